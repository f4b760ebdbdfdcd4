// Loops spread over frames: pacing under the manual clock, the delays, the end callback and the
// refusals.
#include "framework/grid/Iterator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace _LMR;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Adds nothing to Component; the tests only need something to start and stop routines on.
class Host : public engine::Component {};

// A sequence whose iterators count how many of them are alive, to see that a stopped routine
// lets go of its place in the sequence.
class CountedSequence {
public:
    using value_type = int;
    // The count stays right because each constructor adds one and the destructor takes one away.
    // Declaring the copy constructor suppresses the implicit move, so a moved iterator is copied
    // and counted too.
    struct iterator {
        const std::vector<int>* values;
        size_t position;
        std::shared_ptr<int> live;
        iterator(const std::vector<int>* v, size_t p, std::shared_ptr<int> l)
            : values(v), position(p), live(std::move(l)) {
            ++*live;
        }
        iterator(const iterator& o) : values(o.values), position(o.position), live(o.live) { ++*live; }
        // Assignment is deleted, so the constructors and the destructor are the only places that
        // touch the count.
        iterator& operator=(const iterator&) = delete;
        // The body runs before the member live is destroyed, so the counter still exists when it
        // is lowered.
        ~iterator() { --*live; }
        const int& operator*() const { return (*values)[position]; }
        iterator& operator++() {
            ++position;
            return *this;
        }
        // Compares positions only, which is enough for a begin and end pair taken from the same
        // sequence.
        bool operator!=(const iterator& o) const { return position != o.position; }
    };
    explicit CountedSequence(std::vector<int> values) : _values(std::move(values)) {}
    // The iterator points into this object's vector, so the sequence must outlive any routine that
    // walks it.
    iterator begin() const { return {&_values, 0, live}; }
    iterator end() const { return {&_values, _values.size(), live}; }

    // Shared with each iterator, so the counter survives as long as the last of them. It starts at
    // 0, and any value above that means somebody still holds a place in the sequence.
    std::shared_ptr<int> live = std::make_shared<int>(0);

private:
    std::vector<int> _values;
};

// Members are built in declaration order, and the loop refers to scene and clock, so it has to
// stay below both. A fresh fixture is made for each test, which starts callFrames and ends from
// scratch.
class IteratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs after the members are constructed and before the host exists, so what an earlier
        // test left in the process-wide state does not reach this one.
        engine::ResetProcessState();
        host = scene.CreateObject("host")->AddComponent<Host>();
    }
    void TearDown() override { engine::ResetProcessState(); }

    // Steady frames of `seconds`, one frame already run so the smoothed duration has settled.
    void SteadyFrames(float seconds) {
        clock.SetStep(seconds);
        loop.Step();
    }
    uint64_t Frame() const { return engine::Time::FrameCount(); }

    LogCapture log;
    engine::ManualClock clock{60.0f};
    engine::Scene scene;
    engine::FrameLoop loop{scene, clock};
    Host* host = nullptr;
    std::vector<uint64_t> callFrames;  // the frame of each call
    int ends = 0;
    std::function<void()> countEnd = [this] { ++ends; };
};

// The list framesAfterStart has one entry per call, so its length must equal calls.
struct PacingCase {
    float waitPerIteration;
    float frameSeconds;
    int calls;
    std::vector<uint64_t> framesAfterStart;  // frame of each call, counted from the start frame
};

// gtest finds this overload through the namespace of PacingCase, so it has to stay beside the
// type.
void PrintTo(const PacingCase& c, std::ostream* os) {
    *os << c.waitPerIteration << " s per call, " << c.frameSeconds << " s frames";
}

class IteratorPacingTest : public IteratorTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(IteratorPacingTest, CallsFollowTheBudgetPerIteration) {
    const PacingCase& c = GetParam();
    SteadyFrames(c.frameSeconds);
    // Taken before the start, because StartRoutine runs the routine up to its first wait at once;
    // a first call without delay therefore counts as frame 0.
    const uint64_t start = Frame();
    host->StartRoutine(Iterator::Iterate(
        c.calls, IteratorSettings(c.waitPerIteration), [this, start](int) { callFrames.push_back(Frame() - start); },
        countEnd));
    // The longest case makes its last call in frame 6, so 20 frames leave room for the end and
    // would also expose calls too many.
    loop.StepFrames(20);
    EXPECT_EQ(callFrames, c.framesAfterStart);
    EXPECT_EQ(ends, 1);
}

// One rule fits all the rows: each call adds its wait to a debt, and a frame is waited, paying off
// its length, for as long as the debt is at least one frame. With 0.25 s calls in 0.5 s frames the
// first call owes 0.25 and runs on, the second makes it 0.5 and waits. All these lengths are exact
// in binary, so rounding cannot shift a call.
INSTANTIATE_TEST_SUITE_P(
    Budgets, IteratorPacingTest,
    ::testing::Values(
        // 0.75 s per call with 0.5 s frames: 1, 2, 1, 2 waited frames (t: 0.75 -> 0.25, 1.0 -> 0.5 -> 0, ...)
        PacingCase{0.75f, 0.5f, 5, {0, 1, 3, 4, 6}},
        // 0.25 s per call with 0.5 s frames: two calls per frame
        PacingCase{0.25f, 0.5f, 6, {0, 0, 1, 1, 2, 2}},
        // exactly one frame per call
        PacingCase{0.5f, 0.5f, 3, {0, 1, 2}},
        // no budget: everything in the first frame
        PacingCase{0.0f, 0.5f, 4, {0, 0, 0, 0}}));

TEST_F(IteratorTest, CountZeroCallsNothingAndEndsAfterTheEndDelay) {
    SteadyFrames(0.5f);
    int calls = 0;
    // The settings are the wait per call, the start delay and the end delay, in seconds. An end
    // delay of 1 s is two frames of 0.5 s, hence nothing after the first step and the end after
    // the second.
    host->StartRoutine(Iterator::Iterate(
        0, IteratorSettings(0.1f, 0.0f, 1.0f), [&](int) { ++calls; }, countEnd));
    loop.Step();
    EXPECT_EQ(ends, 0);
    loop.Step();  // 1 s later
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(calls, 0);
}

// The last call is charged its wait like the others: call 1 comes in frame 3, its 0.5 s lasts
// until frame 4, and the 1.5 s end delay adds three frames, which makes 7 and not 6.
TEST_F(IteratorTest, DelaysComeBeforeTheFirstCallAndBeforeTheEnd) {
    SteadyFrames(0.5f);
    const uint64_t start = Frame();
    std::vector<std::string> events;
    host->StartRoutine(Iterator::Iterate(
        2, IteratorSettings(0.5f, 1.0f, 1.5f),
        [&](int i) { events.push_back("call" + std::to_string(i) + "@" + std::to_string(Frame() - start)); },
        [&] { events.push_back("end@" + std::to_string(Frame() - start)); }));
    loop.StepFrames(10);
    // start delay 2 frames; call 0; one frame; call 1; one frame; end delay 3 frames.
    EXPECT_EQ(events, (std::vector<std::string>{"call0@2", "call1@3", "end@7"}));
}

TEST_F(IteratorTest, ElementsArriveInOrderAndTheIndexedVariantCountsFromZero) {
    SteadyFrames(0.5f);
    // The routines are handed a pointer to this vector, so it has to live until both loops have
    // finished.
    const std::vector<std::string> names = {"a", "b", "c"};
    std::vector<std::string> plain, indexed;
    int indexedEnds = 0;
    host->StartRoutine(Iterator::IterateOn(
        &names, IteratorSettings(0.5f), [&](const std::string& s) { plain.push_back(s); }, countEnd));
    host->StartRoutine(Iterator::IterateOn(
        &names, IteratorSettings(0.5f), [&](const std::string& s, int i) { indexed.push_back(s + std::to_string(i)); },
        [&] { ++indexedEnds; }));
    // Checked before any step: both routines have made their first call inside StartRoutine. They
    // run side by side on one host, each with its own position and index.
    EXPECT_EQ(plain, std::vector<std::string>{"a"});
    EXPECT_EQ(indexed, std::vector<std::string>{"a0"});
    loop.StepFrames(5);
    EXPECT_EQ(plain, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(indexed, (std::vector<std::string>{"a0", "b1", "c2"}));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(indexedEnds, 1);
}

TEST_F(IteratorTest, RefusalsLogAndNeverCallTheEnd) {
    const std::vector<int> values = {1, 2};
    // A typed null pointer, since a bare nullptr would not tell the template what kind of sequence
    // it is.
    const std::vector<int>* none = nullptr;
    const std::string nullSequence = "Cannot iterate over null IEnumerable";
    const std::string nullCallback = "onIteration parameter is null. No point of iterating without a callback.";
    struct Case {
        const char* name;
        // A factory rather than a finished routine, so the routine is created inside the loop,
        // after the log is cleared. The error then counts for its own case whether it is logged on
        // creation or on the first run.
        std::function<engine::Routine()> make;
        std::string error;
    };
    std::vector<Case> cases = {
        {"count without callback", [&] { return Iterator::Iterate(3, IteratorSettings(0.1f), {}, countEnd); },
         nullCallback},
        {"null sequence",
         [&] {
             // Each case has a single fault: here the callback is valid and only the sequence is
             // missing, so the expected message is unambiguous.
             return Iterator::IterateOn(none, IteratorSettings(0.1f),
                                        std::function<void(const int&)>([](const int&) {}), countEnd);
         },
         nullSequence},
        {"elements without callback",
         [&] {
             // The reverse fault, a real sequence with an empty std::function.
             return Iterator::IterateOn(&values, IteratorSettings(0.1f), std::function<void(const int&)>(), countEnd);
         },
         nullCallback},
        {"indexed null sequence",
         [&] {
             return Iterator::IterateOn(none, IteratorSettings(0.1f),
                                        std::function<void(const int&, int)>([](const int&, int) {}), countEnd);
         },
         nullSequence},
        {"indexed without callback",
         [&] {
             return Iterator::IterateOn(&values, IteratorSettings(0.1f), std::function<void(const int&, int)>(),
                                        countEnd);
         },
         nullCallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, errors of earlier cases would add up and the count of exactly 1 would
        // fail from the second case on.
        log.Clear();
        host->StartRoutine(c.make());
        loop.StepFrames(3);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        // The counter is not reset between cases, so one wrong end callback also fails the cases
        // that follow it.
        EXPECT_EQ(ends, 0);
    }
}

// Frames that take no time cannot pay off a budget: one call per frame instead of waiting forever.
TEST_F(IteratorTest, FramesWithoutDurationGiveOneCallPerFrame) {
    SteadyFrames(0.0f);
    // Fatal, because with any remaining duration the test would exercise ordinary pacing instead
    // of the zero case.
    ASSERT_EQ(engine::Time::SmoothDeltaTime(), 0.0f);
    const uint64_t start = Frame();
    host->StartRoutine(Iterator::Iterate(
        3, IteratorSettings(0.75f), [&](int) { callFrames.push_back(Frame() - start); }, countEnd));
    loop.StepFrames(5);
    EXPECT_EQ(callFrames, (std::vector<uint64_t>{0, 1, 2}));
    EXPECT_EQ(ends, 1);
}

TEST_F(IteratorTest, FramesWithoutDurationAndNoBudgetRunEverythingAtOnce) {
    SteadyFrames(0.0f);
    host->StartRoutine(Iterator::Iterate(
        4, IteratorSettings(0.0f), [&](int) { callFrames.push_back(Frame()); }, countEnd));
    // No frame is stepped after the start, so all four calls and the end must have happened inside
    // StartRoutine.
    EXPECT_EQ(callFrames.size(), 4u);
    EXPECT_EQ(ends, 1);
}

// A smoothed duration that decays towards zero after time stopped must not stretch the waits
// without bound either.
TEST_F(IteratorTest, DurationDecayingTowardsZeroStillAdvances) {
    SteadyFrames(0.5f);
    clock.SetStep(0.0f);
    // After 200 frames 0.5 s has shrunk to about 2e-20 s. Paying off a 1 s wait in such portions
    // would take some 5e19 frames.
    loop.StepFrames(200);  // the smoothed duration shrinks by a fifth per frame
    // Makes sure the duration is positive at most by a trace and lies under the threshold, where a
    // frame no longer has to pay off the budget.
    ASSERT_LT(engine::Time::SmoothDeltaTime(), Iterator::kMinFrameDuration);
    host->StartRoutine(Iterator::Iterate(
        3, IteratorSettings(1.0f), [&](int) { callFrames.push_back(Frame()); }, countEnd));
    // The first call comes at the start, the other two in the next frames, and the third step
    // leaves room for the end.
    loop.StepFrames(3);
    EXPECT_EQ(callFrames.size(), 3u);
    EXPECT_EQ(ends, 1);
}

TEST_F(IteratorTest, StoppedRoutineMakesNoMoreCallsAndLetsGoOfTheSequence) {
    SteadyFrames(0.5f);
    CountedSequence sequence({10, 20, 30, 40});
    std::vector<int> seen;
    engine::RoutineHandle handle = host->StartRoutine(
        Iterator::IterateOn(&sequence, IteratorSettings(0.5f),
                            std::function<void(const int&)>([&](const int& v) { seen.push_back(v); }), countEnd));
    // 10 was delivered by StartRoutine itself, so one step brings only 20.
    loop.Step();
    EXPECT_EQ(seen, (std::vector<int>{10, 20}));
    // Shows that the suspended routine really holds iterators; without this the zero below would
    // prove nothing.
    EXPECT_GT(*sequence.live, 0);
    host->StopRoutine(handle);
    // Read straight after the stop, with no frame between: the routine's iterators must be
    // destroyed by StopRoutine itself, not at some later step.
    EXPECT_EQ(*sequence.live, 0);
    loop.StepFrames(5);
    EXPECT_EQ(seen, (std::vector<int>{10, 20}));
    // Stopping is not finishing, so the end callback stays silent.
    EXPECT_EQ(ends, 0);
}

TEST_F(IteratorTest, FinishedRoutineAlsoLetsGoOfTheSequence) {
    SteadyFrames(0.5f);
    CountedSequence sequence({1, 2});
    host->StartRoutine(Iterator::IterateOn(&sequence, IteratorSettings(0.0f),
                                           std::function<void(const int&)>([](const int&) {}), countEnd));
    EXPECT_EQ(ends, 1);
    // With no wait the loop finishes inside StartRoutine, and its iterators must be gone by then,
    // although no frame has run and nobody stopped it.
    EXPECT_EQ(*sequence.live, 0);
}

}  // namespace
