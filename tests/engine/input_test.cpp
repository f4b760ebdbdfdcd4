// Keyboard, pointer and touch input injected the way the platform backend does it, applied in the
// frame loop's Input phase.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// What a finger looked like when an event reported it.
struct Seen {
    // The handlers below write only these two strings, and the tests compare against them
    // literally.
    std::string what;  // "down" or "up"
    // A copy taken inside the handler, so later moves of the live finger do not change what was
    // recorded.
    TouchFinger finger;
    // The frame count read while the handler runs, which shows in which step the event was raised.
    // The first Step after SetUp counts as frame 1.
    uint64_t frame;
};

// Each test queues input, steps the loop and then checks both the recorded events and the state
// Input reports. The handlers capture this fixture, so no finger event may be raised once it is
// gone.
class InputTest : public ::testing::Test {
protected:
    // The reset has to come first, since it would also wipe state set up after it, such as the
    // over-UI query.
    void SetUp() override {
        ResetProcessState();
        Input::Install(loop);
        Input::OnFingerDown.Subscribe([this](const TouchFinger& f) {
            seen.push_back({"down", f, Time::FrameCount()});
        });
        Input::OnFingerUp.Subscribe([this](const TouchFinger& f) { seen.push_back({"up", f, Time::FrameCount()}); });
    }
    void TearDown() override { ResetProcessState(); }

    // Sixty steps make one second, so a finger's age can be worked out from a count of frames.
    ManualClock clock{60.0f};
    Scene scene;
    // Members are built in declaration order, so the scene and clock must stay declared above the
    // loop that is constructed from them.
    FrameLoop loop{scene, clock};
    std::vector<Seen> seen;
};

TEST_F(InputTest, PointerBecomesTheMouseFingerWithDownAndUpRaisedInTheNextFramesInputPhase) {
    Input::QueuePointerDown({100, 200});
    EXPECT_TRUE(seen.empty());  // nothing happens until the frame loop applies the queue
    EXPECT_FALSE(Input::PointerHeld());

    loop.Step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].what, "down");
    EXPECT_EQ(seen[0].frame, 1u);
    EXPECT_EQ(seen[0].finger.index, kMouseFingerIndex);
    EXPECT_TRUE(seen[0].finger.IsMouse());
    EXPECT_EQ(seen[0].finger.screenPosition, Vec2(100, 200));
    EXPECT_EQ(seen[0].finger.startScreenPosition, Vec2(100, 200));
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_TRUE(Input::PointerPressedThisFrame());
    ASSERT_EQ(Input::Fingers().size(), 1u);

    Input::QueuePointerMove({110, 205});
    loop.Step();
    EXPECT_FALSE(Input::PointerPressedThisFrame());
    EXPECT_EQ(Input::PointerPosition(), Vec2(110, 205));
    EXPECT_EQ(Input::FindFinger(kMouseFingerIndex)->screenPosition, Vec2(110, 205));
    // Both the start and the previous position are (100, 200), so the move to (110, 205) gives
    // (10, 5).
    EXPECT_EQ(Input::FindFinger(kMouseFingerIndex)->ScreenDelta(), Vec2(10, 5));

    Input::QueuePointerUp({112, 206});
    loop.Step();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].what, "up");
    EXPECT_TRUE(seen[1].finger.up);
    EXPECT_EQ(seen[1].finger.screenPosition, Vec2(112, 206));
    EXPECT_TRUE(seen[1].finger.tap);  // quick and close to where it started
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
    EXPECT_FALSE(Input::PointerHeld());
    // Still listed for the frame it went up in, gone in the next.
    ASSERT_EQ(Input::Fingers().size(), 1u);
    // Looking a finger up by index skips one that has gone up, even though Fingers() still lists
    // it for this frame. Code that needs the released finger has to take it from the event or the
    // list.
    EXPECT_EQ(Input::FindFinger(kMouseFingerIndex), nullptr);
    loop.Step();
    EXPECT_TRUE(Input::Fingers().empty());
}

TEST_F(InputTest, OverUiFlagsComeFromTheInstalledQuery) {
    // The bottom 100 pixels are a toolbar.
    Input::SetOverUiQuery([](Vec2 p) { return p.y < 100.0f; });

    Input::QueueTouchDown(0, {50, 50});  // starts on the toolbar...
    Input::QueueTouchDown(1, {300, 500});
    loop.Step();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].finger.isOverUi);
    EXPECT_TRUE(seen[0].finger.startedOverUi);
    EXPECT_FALSE(seen[1].finger.isOverUi);
    EXPECT_FALSE(seen[1].finger.startedOverUi);

    Input::QueueTouchMove(0, {50, 400});  // ...and is dragged off it
    Input::QueueTouchMove(1, {300, 40});  // the other is dragged onto it
    loop.Step();
    EXPECT_FALSE(Input::FindFinger(0)->isOverUi);
    // The start flag is settled when the finger goes down and survives the drag, while isOverUi
    // follows the current position.
    EXPECT_TRUE(Input::FindFinger(0)->startedOverUi);
    EXPECT_TRUE(Input::FindFinger(1)->isOverUi);

    Input::QueueTouchUp(0, {50, 400});
    Input::QueueTouchUp(1, {300, 40});
    loop.Step();
    // Entries 0 and 1 are the two downs, so the ups land at 2 and 3 in the order they were queued.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].finger.index, 0);
    EXPECT_FALSE(seen[2].finger.isOverUi);
    EXPECT_TRUE(seen[2].finger.startedOverUi);
    EXPECT_EQ(seen[3].finger.index, 1);
    EXPECT_TRUE(seen[3].finger.isOverUi);
    EXPECT_FALSE(seen[3].finger.startedOverUi);

    // Without a query (and after a reset) nothing is over UI.
    ResetProcessState();
    // The same point counted as over UI at the start of this test, so a false here shows that the
    // reset dropped the query.
    EXPECT_FALSE(Input::IsOverUi({50, 50}));
}

TEST_F(InputTest, QueuedEventsApplyInOrderAndFingersAreTrackedById) {
    Input::QueueTouchDown(7, {10, 10});
    Input::QueueTouchUp(7, {12, 12});
    Input::QueueTouchDown(7, {500, 500});  // the same id again, a new touch in the same frame
    Input::QueueTouchUp(3, {0, 0});        // a finger that never went down: ignored
    Input::QueueTouchMove(4, {0, 0});      // likewise
    loop.Step();
    // Five events were queued but only three are raised: the up for id 3 and the move for id 4
    // match no finger.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].what, "down");
    EXPECT_EQ(seen[1].what, "up");
    EXPECT_EQ(seen[2].what, "down");
    EXPECT_EQ(seen[2].finger.startScreenPosition, Vec2(500, 500));
    // The first touch with id 7 ended in this same frame. The lookup must return the second one,
    // which is still down at (500, 500).
    ASSERT_NE(Input::FindFinger(7), nullptr);
    EXPECT_EQ(Input::FindFinger(7)->screenPosition, Vec2(500, 500));

    Input::QueueTouchDown(7, {1, 1});  // already down: a repeated report, not a new finger
    loop.Step();
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Input::Fingers().size(), 1u);
}

TEST_F(InputTest, InputQueuedByAHandlerWaitsForTheNextFrame) {
    // This runs alongside the fixture's own handler. The check for index 0 keeps finger 1 from
    // queueing itself again when its own down arrives.
    Input::OnFingerDown.Subscribe([](const TouchFinger& f) {
        if (f.index == 0) Input::QueueTouchDown(1, {5, 5});
    });
    Input::QueueTouchDown(0, {1, 1});
    loop.Step();
    // Finger 1 is already queued by now, but the queue being applied does not pick it up until the
    // next step.
    ASSERT_EQ(seen.size(), 1u);
    loop.Step();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].finger.index, 1);
    EXPECT_EQ(seen[1].frame, 2u);
}

TEST_F(InputTest, TapNeedsAQuickReleaseCloseToTheStart) {
    struct Case {
        const char* label;
        int framesHeld;  // at 60 frames a second
        Vec2 release;
        bool tap;
    };
    // The small slip ends about 14 pixels from the start and the drag 60 pixels away. Three held
    // frames give an age of 4/60, about 0.07 seconds, and forty give 41/60, about 0.68.
    const Case cases[] = {
        {"quick, still", 3, {100, 100}, true},
        {"quick, small slip", 3, {110, 110}, true},
        {"quick, dragged", 3, {160, 100}, false},
        {"held long", 40, {100, 100}, false},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Drops the previous case's events, so that entry 0 is this case's down and entry 1 its
        // up.
        seen.clear();
        Input::QueueTouchDown(id, {100, 100});
        loop.Step();
        loop.StepFrames(c.framesHeld);
        Input::QueueTouchUp(id, c.release);
        loop.Step();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[1].finger.tap, c.tap);
        // Age is 0 in the frame of the down. Each held frame adds 1/60, and so does the step that
        // applies the up, hence the + 1.
        EXPECT_NEAR(seen[1].finger.age, static_cast<float>(c.framesHeld + 1) / 60.0f, 1e-4f);
        ++id;
    }
}

TEST_F(InputTest, KeysArePressedForOneFrameAndHeldUntilReleased) {
    Input::QueueKeyDown(Key::Return);
    loop.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
    EXPECT_TRUE(Input::GetKey(Key::Return));
    EXPECT_TRUE(Input::AnyKeyDown());
    EXPECT_FALSE(Input::GetKeyDown(Key::F));

    Input::QueueKeyDown(Key::Return);  // key repeat while held
    loop.Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Return));
    EXPECT_TRUE(Input::GetKey(Key::Return));
    EXPECT_FALSE(Input::AnyKeyDown());

    Input::QueueKeyUp(Key::Return);
    loop.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Return));
    EXPECT_FALSE(Input::GetKey(Key::Return));
    loop.Step();
    EXPECT_FALSE(Input::GetKeyUp(Key::Return));

    // Pressed and released between two frames: both seen in the one frame.
    Input::QueueKeyDown(Key::P);
    Input::QueueKeyUp(Key::P);
    loop.Step();
    // The pressed and released flags are kept apart from the held state, so a key tapped between
    // frames is not lost even though it is never seen as held.
    EXPECT_TRUE(Input::GetKeyDown(Key::P));
    EXPECT_TRUE(Input::GetKeyUp(Key::P));
    EXPECT_FALSE(Input::GetKey(Key::P));
}

TEST_F(InputTest, ReleaseAllLetsGoOfKeysPointerAndFingers) {
    Input::QueueKeyDown(Key::Space);
    Input::QueuePointerDown({1, 1});
    Input::QueueTouchDown(2, {3, 3});
    loop.Step();
    Input::QueueReleaseAll();
    loop.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
    int ups = 0;
    for (const Seen& s : seen) ups += s.what == "up";
    // One up is for the mouse finger that the pointer press created, the other for touch 2.
    EXPECT_EQ(ups, 2);
}

TEST_F(InputTest, FingerRayGoesThroughTheCamera) {
    GameObject* o = scene.CreateObject("camera");
    auto* camera = o->AddComponent<Camera>();
    camera->SetViewport(200, 400);
    o->transform().SetPosition({0, 10, 0});
    o->transform().SetRotation(EulerToQuat({90, 0, 0}));  // looking straight down
    // The centre of the 200 by 400 viewport, so the ray must run along the camera's own forward
    // direction, straight down.
    Input::QueueTouchDown(0, {100, 200});
    loop.Step();
    ASSERT_EQ(seen.size(), 1u);
    const Ray ray = seen[0].finger.GetRay(*camera);
    EXPECT_TRUE(Approximately(ray.direction, Vec3(0, -1, 0)));
    EXPECT_TRUE(Approximately(ray.origin, camera->ScreenPointToRay({100, 200}).origin));
}

TEST_F(InputTest, NegativeTouchIdsAndTooManyFingersAreRefusedWithAWarning) {
    LogCapture log;
    Input::QueueTouchDown(-1, {0, 0});
    // The negative id is refused as it is queued, before any step.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Queues two fingers more than fit, and each one over the limit adds a warning: 1 + 2 = 3.
    for (int id = 0; id < Input::kMaxFingers + 2; ++id) Input::QueueTouchDown(id, {0, 0});
    loop.Step();
    EXPECT_EQ(static_cast<int>(Input::Fingers().size()), Input::kMaxFingers);
    EXPECT_EQ(static_cast<int>(seen.size()), Input::kMaxFingers);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST(KeyNames, RoundTripAndRejectUnknownValues) {
    for (int k = 0; k < kKeyCount; ++k) EXPECT_EQ(KeyFromName(ToString(static_cast<Key>(k))), static_cast<Key>(k));
    EXPECT_EQ(ToString(Key::Return), "Return");
    EXPECT_EQ(ToString(Key::Digit7), "Digit7");
    EXPECT_EQ(KeyFromName("F"), Key::F);
    EXPECT_THROW(ToString(Key::Count), std::out_of_range);
    // Names are matched with their case, so "return" is not Return.
    EXPECT_THROW(KeyFromName("return"), std::out_of_range);
    // EXPECT_THROW cannot look at the message, so the exception is caught by hand. The text must
    // say that a name was wrong and quote it.
    try {
        KeyFromName("Hyper");
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("name"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Hyper"), std::string::npos);
    }
}

}  // namespace
