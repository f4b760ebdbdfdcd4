// Routine timing under the manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// The routines under test. They append to log, mostly with the frame number at that moment, so
// that one comparison of the vector checks what ran, in which order and in which frame.
class Host : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    // The tag is taken by value because a coroutine keeps its parameters in its own frame across
    // waits. A reference to a caller's temporary would be dead by the time the routine resumes.
    Routine Seconds(float s, std::string tag) {
        log.push_back(tag + ":start@" + std::to_string(Time::FrameCount()));
        co_await WaitSeconds{s};
        log.push_back(tag + ":done@" + std::to_string(Time::FrameCount()));
    }
    Routine Frames(int n, std::string tag) {
        for (int i = 0; i < n; ++i) co_await NextFrame{};
        log.push_back(tag + "@" + std::to_string(Time::FrameCount()));
    }
    Routine Until() {
        // The condition is called on later frames and reads flag through this, so it sees changes
        // made after the routine started.
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("until@" + std::to_string(Time::FrameCount()));
    }
    Routine Immediate() {
        log.push_back("immediate");
        // There is no wait here; co_return is what makes the function a coroutine.
        co_return;
    }
    Routine Parent() {
        log.push_back("parent:before");
        // The child routine runs inside this one, which goes on in the very frame the child ends.
        co_await Frames(2, "child");
        log.push_back("parent:after@" + std::to_string(Time::FrameCount()));
        co_await Immediate();
        log.push_back("parent:end");
    }
    Routine StopsItself() {
        log.push_back("a");
        co_await NextFrame{};
        StopAllRoutines();
        log.push_back("b");  // still runs up to the next wait
        co_await NextFrame{};
        log.push_back("never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        host = scene.CreateObject("host")->AddComponent<Host>();
        // The counter stands at 1 when a test body begins, so a wait of n frames started there
        // ends at frame 1 + n.
        loop.Step();  // frame 1
    }
    void TearDown() override { ResetProcessState(); }
    ManualClock clock{60.0f};
    Scene scene;
    // The loop is built from the scene and the clock, and members are constructed in the order
    // they are declared, so it has to stay below both.
    FrameLoop loop{scene, clock};
    Host* host = nullptr;
};

TEST_F(RoutineTest, BodyRunsAtOnceUpToFirstWaitAndSecondsCountGameTime) {
    host->StartRoutine(host->Seconds(0.5f, "s"));
    ASSERT_EQ(host->log.size(), 1u);
    EXPECT_EQ(host->log[0], "s:start@1");
    // After 29 frames of 1/60 s the half second is not yet full. The 30th completes it, at frame 1
    // + 30 = 31.
    loop.StepFrames(29);
    EXPECT_EQ(host->log.size(), 1u);
    loop.Step();
    ASSERT_EQ(host->log.size(), 2u);
    EXPECT_EQ(host->log[1], "s:done@31");  // 30 frames of 1/60 s
}

TEST_F(RoutineTest, ZeroSecondsAndNextFrameWaitOneFrame) {
    // A wait of zero seconds still gives up the current frame and does not fall straight through.
    host->StartRoutine(host->Seconds(0.0f, "z"));
    host->StartRoutine(host->Frames(1, "f"));
    loop.Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"z:start@1", "z:done@2", "f@2"}));
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
    host->StartRoutine(host->Frames(3, "first"));
    host->StartRoutine(host->Frames(3, "second"));
    host->StartRoutine(host->Frames(3, "third"));
    loop.StepFrames(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"first@4", "second@4", "third@4"}));
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrame) {
    host->flag = true;
    host->StartRoutine(host->Until());
    // The flag is already true, yet nothing is logged: the condition is not tried at the start,
    // only from the next step on.
    EXPECT_TRUE(host->log.empty());
    loop.Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"until@2"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    host->StartRoutine(host->Parent());
    // The child waits two frames and ends at frame 3, where the parent goes on and runs Immediate
    // to its end without using another frame. The third step has nothing left to do.
    loop.StepFrames(3);
    EXPECT_EQ(host->log,
              (std::vector<std::string>{"parent:before", "child@3", "parent:after@3", "immediate", "parent:end"}));
}

TEST_F(RoutineTest, AwaitingAHandle) {
    struct Waiter : Component {
        std::vector<std::string>* log;
        Routine Wait(RoutineHandle h) {
            co_await h;
            log->push_back("handle done@" + std::to_string(Time::FrameCount()));
        }
    };
    auto* waiter = scene.CreateObject("w")->AddComponent<Waiter>();
    waiter->log = &host->log;
    RoutineHandle h = host->StartRoutine(host->Frames(2, "target"));
    // The target belongs to another component. The waiter is resumed in the frame the target ends,
    // so both entries carry frame 3.
    waiter->StartRoutine(waiter->Wait(h));
    loop.StepFrames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(host->log, (std::vector<std::string>{"target@3", "handle done@3"}));
}

TEST_F(RoutineTest, TwoRoutinesAwaitingOneHandleBothGoOn) {
    struct Waiter : Component {
        std::vector<std::string>* log;
        std::string tag;
        Routine Wait(RoutineHandle h) {
            co_await h;
            log->push_back(tag + " done@" + std::to_string(Time::FrameCount()));
        }
    };
    auto* first = scene.CreateObject("w1")->AddComponent<Waiter>();
    auto* second = scene.CreateObject("w2")->AddComponent<Waiter>();
    first->log = second->log = &host->log;
    first->tag = "first";
    second->tag = "second";
    RoutineHandle h = host->StartRoutine(host->Frames(2, "target"));
    // Both waiters hang on the same handle, so the second must not replace the first. They resume
    // in the order in which they began to wait.
    first->StartRoutine(first->Wait(h));
    second->StartRoutine(second->Wait(h));
    loop.StepFrames(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"target@3", "first done@3", "second done@3"}));
    EXPECT_EQ(scene.Routines().ActiveCount(), 0u);
}

// The waiter's record is freed once it stops; the routine it was awaiting must not reach it
// when it ends later.
TEST_F(RoutineTest, AWaiterDeactivatedWhileAwaitingAHandleIsLeftAlone) {
    struct Waiter : Component {
        std::vector<std::string>* log;
        Routine Wait(RoutineHandle h) {
            co_await h;
            log->push_back("waiter resumed");
        }
    };
    auto* waiter = scene.CreateObject("w")->AddComponent<Waiter>();
    waiter->log = &host->log;
    RoutineHandle h = host->StartRoutine(host->Frames(2, "target"));
    waiter->StartRoutine(waiter->Wait(h));
    // Deactivating the object stops its routine while the target still has two frames to go. The
    // target then ends as usual, and the waiter adds no entry.
    waiter->gameObject().SetActive(false);
    loop.StepFrames(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"target@3"}));
    EXPECT_EQ(scene.Routines().ActiveCount(), 0u);
}

// A routine awaited with co_await is part of its parent's body: stopping the parent stops it.
TEST_F(RoutineTest, StoppingAParentStopsTheRoutineItAwaits) {
    RoutineHandle parent = host->StartRoutine(host->Parent());
    // One step takes the child halfway through its two waits, so the stop hits the parent while it
    // is suspended on a routine still in progress.
    loop.Step();
    host->StopRoutine(parent);
    // Drops the test's own handle, so that it does not hold on to the stopped routine while the
    // loop steps on.
    parent = {};
    loop.StepFrames(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent:before"}));
    EXPECT_EQ(scene.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameResumesTheSameFrame) {
    struct Eof : Component {
        std::vector<uint64_t> frames;
        Routine Run() {
            co_await EndOfFrame{};
            frames.push_back(Time::FrameCount());
            // Asked for while the end of frame 2 is being handled, this second wait lasts until
            // the end of frame 3, giving one resume per frame.
            co_await EndOfFrame{};
            frames.push_back(Time::FrameCount());
        }
        void Update() override {
            if (Time::FrameCount() == 2) StartRoutine(Run());
        }
    };
    auto* eof = scene.CreateObject("eof")->AddComponent<Eof>();
    loop.StepFrames(3);
    EXPECT_EQ(eof->frames, (std::vector<uint64_t>{2, 3}));
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutines) {
    host->StartRoutine(host->Frames(2, "stopped"));
    host->gameObject().SetActive(false);
    // Switching the object on again does not bring its routines back; the stop is final.
    host->gameObject().SetActive(true);
    loop.StepFrames(3);
    EXPECT_TRUE(host->log.empty());

    host->StartRoutine(host->Frames(1, "destroyed"));
    scene.Destroy(&host->gameObject());
    loop.StepFrames(2);
    // The scene is asked here and not the host, because the host went with its destroyed object.
    EXPECT_EQ(scene.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsRoutinesRunning) {
    host->StartRoutine(host->Frames(1, "kept"));
    // Only the component is disabled. Its object stays active, and that is what a routine depends
    // on, unlike in the deactivation test above.
    host->SetEnabled(false);
    loop.Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"kept@2"}));
}

TEST_F(RoutineTest, StoppingFromInsideRunsToTheNextWaitOnly) {
    host->StartRoutine(host->StopsItself());
    loop.StepFrames(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(scene.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, StopRoutineByHandleLeavesOthers) {
    RoutineHandle a = host->StartRoutine(host->Frames(1, "a"));
    host->StartRoutine(host->Frames(1, "b"));
    // Both routines belong to the same component, so the stop has to go by the handle and not by
    // the owner.
    host->StopRoutine(a);
    loop.Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"b@2"}));
}

TEST_F(RoutineTest, StartingOnInactiveObjectLogsAndDoesNothing) {
    // The capture is made before the failing start, so that it sees the error logged there.
    LogCapture capture;
    host->gameObject().SetActive(false);
    // Immediate would log during the start call itself, so an empty log shows that its body was
    // not entered at all. The handle that comes back can still be asked and reports not running.
    RoutineHandle h = host->StartRoutine(host->Immediate());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

}  // namespace
