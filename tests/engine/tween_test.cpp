// Tweens and sequences under the manual clock: timing, callbacks, kills, jumps, rotations, paths,
// ordering, eases, and the designer-configured TweenAnimation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Tags an event with the frame in which it happened, so one string comparison checks both order
// and timing: "complete@10" means the callback ran in frame 10.
std::string At(const std::string& what) { return what + "@" + std::to_string(Time::FrameCount()); }

// Ten frames a second, so durations read as frame counts.
class TweenTest : public ::testing::Test {
protected:
    // gtest builds the fixture first, so scene and loop already exist here. The reset comes first
    // to clear process-wide state left by an earlier test, such as a changed default ease, before
    // the tweens are hooked to this loop.
    void SetUp() override {
        ResetProcessState();
        Tweens::Install(loop);
    }
    // Runs while the fixture's members are still alive, so the process state is cleared before the
    // scene and loop are destroyed.
    void TearDown() override { ResetProcessState(); }

    // Makes a new object on each call, even when the name repeats, so tests that call it inside a
    // loop start every case from an untouched transform.
    Transform& Object(const char* name = "object") { return scene.CreateObject(name)->transform(); }
    // The text is copied into the callback, but the frame number is read when the callback runs,
    // not when Note is called. The callback holds the fixture pointer, so it may run only while
    // the test lives.
    std::function<void()> Note(const std::string& what) {
        return [this, what] { log.push_back(At(what)); };
    }

    // loop is built from scene and clock, so it has to be declared after them. Members are
    // destroyed in reverse order, which means the loop goes before the two objects it was given.
    Scene scene;
    // One step is 0.1 s: a 0.5 s tween takes five frames. Tests that need finer sampling change
    // the step, and since each test gets its own fixture the change does not spread.
    ManualClock clock{10.0f};
    FrameLoop loop{scene, clock};
    std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// Eases

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // 31 fits one single entry followed by ten families of three curves, the layout the mirror
    // test below walks by index. A curve added outside that pattern would shift the triples, so
    // the count is asserted before anything else.
    ASSERT_EQ(AllEases().size(), 31u);
    for (Ease e : AllEases()) {
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_NEAR(EvaluateEase(e, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(EvaluateEase(e, 1.0f), 1.0f, 1e-5f);
        // Outside 0..1 the curve is held at its ends.
        EXPECT_NEAR(EvaluateEase(e, -0.5f), 0.0f, 1e-5f);
        EXPECT_NEAR(EvaluateEase(e, 1.5f), 1.0f, 1e-5f);
    }
}

// Checks the two symmetries of the curve families: InOut curves cross (0.5, 0.5), and an In curve
// is its Out curve turned around that same middle point.
TEST(EaseTest, InOutCurvesPassTheMiddleAndInMirrorsOut) {
    const Ease inOut[] = {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,   Ease::InOutQuint,
                          Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack,  Ease::InOutElastic, Ease::InOutBounce};
    for (Ease e : inOut) {
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_NEAR(EvaluateEase(e, 0.5f), 0.5f, 1e-4f);
    }
    // In(t) = 1 - Out(1 - t) for every family.
    for (size_t i = 1; i + 2 < AllEases().size(); i += 3) {
        // Index 0 stands outside the families; from index 1 on, entries come as In, Out, InOut.
        // The loop visits 1, 4, ... 28, and its bound keeps i + 2 inside the list, at most 30.
        const Ease in = AllEases()[i];
        const Ease out = AllEases()[i + 1];
        SCOPED_TRACE(std::string(EaseName(in)));
        // For the quadratic pair at t = 0.3: In gives 0.3 * 0.3 = 0.09, Out at 0.7 gives 1 - 0.3 *
        // 0.3 = 0.91, and 1 - 0.91 is 0.09 again.
        for (float t : {0.1f, 0.3f, 0.7f}) EXPECT_NEAR(EvaluateEase(in, t), 1.0f - EvaluateEase(out, 1.0f - t), 1e-4f);
    }
}

// Pins a few curves to hand-computed values, since the symmetry checks above would also accept a
// wrong power. InQuad at one half is 0.5 squared, InCubic is 0.5 cubed, and OutSine is the sine of
// 45 degrees.
TEST(EaseTest, KnownValuesAndOvershoot) {
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_NEAR(EvaluateEase(Ease::OutSine, 0.5f), std::sqrt(0.5f), 1e-6f);
    // The seeds lie at the opposite ends, so the first sample can already replace them. The Back
    // curves leave the 0..1 range on purpose: InBack dips below zero before rising and OutBack
    // passes one before settling, which is why callers must not assume eased progress stays in
    // range.
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        lowest = std::min(lowest, EvaluateEase(Ease::InBack, i / 100.0f));
        highest = std::max(highest, EvaluateEase(Ease::OutBack, i / 100.0f));
    }
    EXPECT_LT(lowest, -0.05f);
    EXPECT_GT(highest, 1.05f);
}

// Two lookups with different failure behaviour: EaseFromName throws on an unknown name, while
// TryParseEase returns false.
TEST(EaseTest, NamesRoundTripAndUnknownOnesThrow) {
    for (Ease e : AllEases()) EXPECT_EQ(EaseFromName(EaseName(e)), e);
    EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("Unset"), Ease::Unset);
    Ease out = Ease::Linear;
    // Names are matched case-sensitively, and a failed parse leaves the output argument as it was,
    // so a caller may preload it with a fallback.
    EXPECT_FALSE(TryParseEase("outback", out));
    EXPECT_EQ(out, Ease::Linear);
    try {
        // The exception text has to contain the word "name" and the rejected text itself, so a
        // typo in configured data can be found from the message.
        EaseFromName("Wobble");
        FAIL() << "no throw";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("name"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Wobble"), std::string::npos);
    }
    // The reverse lookup is strict too: a number that is no ease throws instead of yielding an
    // empty name.
    EXPECT_THROW(EaseName(static_cast<Ease>(200)), std::out_of_range);
}

// The default ease is process-wide and this test has no fixture, so it resets the state itself at
// both ends. The checks are EXPECTs, which do not leave the test on failure, so the last reset
// still runs.
TEST(EaseTest, DefaultEaseIsOutQuadSettableAndReset) {
    ResetProcessState();
    EXPECT_EQ(DefaultEase(), Ease::OutQuad);
    // Unset is resolved when it is evaluated, not stored as a fixed curve: the same call gives
    // OutQuad's 0.75 now and InQuad's 0.25 after the default changes.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Unset, 0.5f), 0.75f);
    SetDefaultEase(Ease::InQuad);
    EXPECT_EQ(DefaultEase(), Ease::InQuad);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Unset, 0.5f), 0.25f);
    // Unset stands for the default, so taking it as the default would leave nothing to resolve to.
    SetDefaultEase(Ease::Unset);  // ignored
    EXPECT_EQ(DefaultEase(), Ease::InQuad);
    ResetProcessState();
    EXPECT_EQ(DefaultEase(), Ease::OutQuad);
}

// ---------------------------------------------------------------------------------------------
// Single tweens

TEST_F(TweenTest, MoveAdvancesOncePerFrameAndLandsOnItsEnd) {
    // With a linear ease the position is simply ten times the elapsed seconds, so frame 5 must
    // show x = 5.
    Transform& t = Object();
    Tween tween =
        Tweens::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(Note("complete")).OnKill(Note("kill"));
    EXPECT_FLOAT_EQ(tween.Duration(), 1.0f);
    EXPECT_TRUE(tween.IsPlaying());
    loop.StepFrames(5);
    EXPECT_NEAR(t.Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-5f);
    loop.StepFrames(5);
    // Exact equality, unlike the check at half time: the last frame has to write the end value
    // itself, not a sum of frame steps that carries rounding errors.
    EXPECT_EQ(t.Position(), Vec3(10, 0, 0));
    EXPECT_EQ(log, (Strings{"complete@10", "kill@10"}));
    EXPECT_FALSE(tween.IsActive());  // auto-killed
    // Further frames show that neither callback fires a second time once the tween is gone.
    loop.StepFrames(3);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenTest, NewTweensUseTheDefaultEaseAndUnsetMeansDefault) {
    Transform& t = Object();
    // The returned handle is dropped and the tween still runs: a handle refers to a tween but does
    // not keep it alive.
    Tweens::Move(t, {1, 0, 0}, 1.0f);
    loop.StepFrames(5);
    EXPECT_NEAR(t.Position().x, 0.75f, 1e-4f);  // OutQuad at half time

    // Changing the default while tweens exist affects tweens made from here on, and an explicit
    // Unset means the same as setting no ease. InQuad at half time gives 0.25 where OutQuad gave
    // 0.75.
    SetDefaultEase(Ease::InQuad);
    Transform& u = Object("u");
    Tweens::Move(u, {1, 0, 0}, 1.0f).SetEase(Ease::Unset);
    loop.StepFrames(5);
    EXPECT_NEAR(u.Position().x, 0.25f, 1e-4f);
}

// Fixes the order in which a delayed tween begins: the delay runs out, OnStart is called, and
// after that the start value is read. Reading it earlier would make the object jump back to where
// it stood at creation.
TEST_F(TweenTest, StartValuesAreReadWhenTheTweenBeginsAfterOnStart) {
    Transform& t = Object();
    Tween tween = Tweens::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.3f);
    tween.OnStart([&t] { t.SetLocalPosition({4, 0, 0}); });  // places the object first, like a slide
    t.SetLocalPosition({2, 0, 0});                           // moved during the delay
    loop.StepFrames(3);
    EXPECT_EQ(t.LocalPosition(), Vec3(4, 0, 0));  // began this frame, at progress 0
    // Five of ten frames from the start value 4 towards 10: 4 + 0.5 * 6 = 7. A start captured at
    // creation or during the delay would give 5 or 6 instead.
    loop.StepFrames(5);
    EXPECT_NEAR(t.LocalPosition().x, 7.0f, 1e-4f);
}

// Relative means start plus given value: (1, 2, 3) + (1, 0, -1) = (2, 2, 2). The scale tween is
// left absolute for contrast; if it were relative it would end at 3, not 2.
TEST_F(TweenTest, RelativeEndValuesAddToTheStart) {
    Transform& t = Object();
    t.SetPosition({1, 2, 3});
    Tweens::Move(t, {1, 0, -1}, 0.5f).SetRelative();
    Tween scale = Tweens::Scale(t, 2.0f, 0.5f);
    loop.StepFrames(5);
    EXPECT_EQ(t.Position(), Vec3(2, 2, 2));
    EXPECT_EQ(t.LocalScale(), Vec3(2, 2, 2));
    EXPECT_FALSE(scale.IsActive());
}

TEST_F(TweenTest, FloatTweenUsesGetterAndSetterAndItsLink) {
    float value = 1.0f;
    // The getter supplies the start value 1 when the tween begins, so half time is 2. Both lambdas
    // hold a reference to value, which therefore has to outlive the tween.
    Tween a = Tweens::Float([&] { return value; }, [&](float v) { value = v; }, 3.0f, 1.0f).SetEase(Ease::Linear);
    loop.StepFrames(5);
    EXPECT_NEAR(value, 2.0f, 1e-4f);
    GameObject* owner = scene.CreateObject("owner");
    // A float tween has no object of its own, so the link is what ties its lifetime to one.
    // Without it the tween would go on after owner is destroyed.
    a.SetLink(*owner).OnKill(Note("kill"));
    scene.Destroy(owner);
    loop.Step();
    EXPECT_NEAR(value, 2.0f, 1e-4f);  // stopped where it was
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(log.empty());  // killed silently
}

TEST_F(TweenTest, TweensOfADestroyedObjectAreKilledSilently) {
    Transform& t = Object();
    // The object is the target of two tweens, one on its own and one nested in a sequence, because
    // the loss of a target has to be handled on both routes.
    Tween move = Tweens::Move(t, {5, 0, 0}, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
    TweenSequence s = Tweens::Sequence();
    Transform& other = Object("other");
    // The sequence first moves a different object and reaches t after 0.2 s. Losing the target of
    // one nested tween ends the whole sequence, even though its other target is still there.
    s.Append(Tweens::Move(other, {1, 0, 0}, 0.2f)).Append(Tweens::Scale(t, 3.0f, 0.5f)).OnKill(Note("seqKill"));
    loop.StepFrames(2);
    scene.Destroy(&t.gameObject());
    loop.StepFrames(10);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(log.empty());
    // Inactive handles alone would not show that the manager has let go of the tweens, so its own
    // count is checked as well.
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

// A nested tween whose object went away before its turn starts nothing: its OnStart, which may
// reach for the object, is not run.
TEST_F(TweenTest, ANestedTweenOfADestroyedObjectDoesNotStart) {
    Transform& t = Object();
    Transform& other = Object("other");
    TweenSequence s = Tweens::Sequence();
    s.Append(Tweens::Move(other, {1, 0, 0}, 0.2f)).Append(Tweens::Scale(t, 3.0f, 0.5f).OnStart(Note("start")));
    // One frame puts the sequence at 0.1 s, before the scale's turn at 0.2 s. The object is
    // destroyed in that gap, so the nested tween would begin in a later frame unless the loss is
    // noticed first.
    loop.Step();
    scene.Destroy(&t.gameObject());
    loop.StepFrames(5);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(log.empty());
}

// A handle names a slot by index plus a generation. Reusing the slot keeps the index, so the
// handle has to be told apart by more than the index, or old code could kill an unrelated tween.
TEST_F(TweenTest, HandlesReadInvalidOnceTheTweenIsGoneEvenWhenItsSlotIsReused) {
    Transform& t = Object();
    Tween old = Tweens::Move(t, {1, 0, 0}, 1.0f);
    // Kill makes the handle inactive at once, but the slot becomes free for reuse with the next
    // step. Creating the new tween before that step would not give the same index.
    old.Kill();
    EXPECT_FALSE(old.IsActive());
    loop.Step();  // frees it
    Tween fresh = Tweens::Move(t, {2, 0, 0}, 1.0f);
    EXPECT_EQ(fresh.Id().index, old.Id().index);  // same slot...
    EXPECT_FALSE(old.IsActive());                 // ...but the old handle does not reach the new tween
    EXPECT_TRUE(fresh.IsActive());
    // Control calls through a stale handle must do nothing at all, neither kill nor finish the
    // tween that now sits in the slot.
    old.Kill();
    old.Complete();
    EXPECT_TRUE(fresh.IsActive());
    // A default-constructed handle refers to nothing and accepts the same calls, so members can be
    // declared without a tween and controlled without a check.
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Kill();  // harmless
}

TEST_F(TweenTest, KillingInsideCallbacksIsSafe) {
    Transform& t = Object();
    // Declared before it is assigned so that the lambda can capture it by reference. Updates run
    // from the loop's steps, by which time the assignment below has happened.
    Tween self;
    int updates = 0;
    self = Tweens::Move(t, {10, 0, 0}, 1.0f).OnUpdate([&] {
        if (++updates == 2) self.Kill();
    });
    // The victim is created before its killer, so it has already advanced in frame 1 when the
    // killer's update ends it. Its kill callback runs inside that update. In later frames the
    // killer calls Kill on a dead handle, which must not log again.
    Tween victim = Tweens::Move(Object("victim"), {1, 0, 0}, 1.0f).OnKill(Note("victimKill"));
    Tweens::Move(Object("killer"), {1, 0, 0}, 1.0f).OnUpdate([&] { victim.Kill(); });
    loop.StepFrames(4);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(log, (Strings{"victimKill@1"}));

    TweenSequence s = Tweens::Sequence();
    // The first callback kills the sequence in the middle of its own step. The next callback sits
    // at the same time on the timeline, so it would run in the same pass if the sequence did not
    // stop right there.
    s.AppendCallback([&] { s.Kill(); }).AppendCallback(Note("never")).Append(Tweens::Move(t, {0, 0, 0}, 1.0f));
    s.OnKill(Note("seqKill"));
    loop.StepFrames(3);
    EXPECT_EQ(log, (Strings{"victimKill@1", "seqKill@5"}));
}

TEST_F(TweenTest, ControlCallsOnItsOwnSequenceFromItsCallbacksTakeOverCleanly) {
    // Restarting itself from its last callback: a hand-made loop, never completing.
    Transform& t = Object();
    // The pass is two frames long: "a" in frame 1, "b" and the restart in frame 2. The restart has
    // to cancel the rest of that step, or OnComplete would run although the sequence is starting
    // over.
    TweenSequence looping = Tweens::Sequence();
    looping.AppendCallback(Note("a"))
        .Append(Tweens::Move(t, {1, 0, 0}, 0.2f).SetEase(Ease::Linear))
        .AppendCallback([&] {
            log.push_back(At("b"));
            looping.Restart();
        })
        .OnComplete(Note("never"));
    loop.StepFrames(3);
    // Frame 3 is the first frame of the second pass: the move began again from 0 and has done one
    // of its two frames, hence 0.5.
    EXPECT_NEAR(t.Position().x, 0.5f, 1e-4f);
    loop.Step();
    EXPECT_EQ(log, (Strings{"a@1", "b@2", "a@3", "b@4"}));
    EXPECT_TRUE(looping.IsActive());
    looping.Kill();
    log.clear();

    // A nested tween's OnComplete completing the whole sequence: every callback runs once.
    TweenSequence s = Tweens::Sequence();
    // Made in frame 4, so the first move ends in frame 6. Its callback completes the sequence
    // while that sequence is still being advanced. The inner call does the remaining work, and the
    // step that is resumed afterwards must not run those callbacks again.
    s.Append(Tweens::Move(t, {2, 0, 0}, 0.2f).OnComplete([&] { s.Complete(); }))
        .AppendCallback(Note("middle"))
        .Append(Tweens::Move(t, {3, 0, 0}, 0.2f).OnComplete(Note("secondDone")))
        .AppendCallback(Note("end"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    // The sequence is finished in frame 6; the two frames after that would show any callback that
    // ran twice.
    loop.StepFrames(4);
    EXPECT_EQ(log, (Strings{"middle@6", "secondDone@6", "end@6", "complete@6", "kill@6"}));
    EXPECT_EQ(t.Position(), Vec3(3, 0, 0));
}

TEST_F(TweenTest, TweensStartedInOneFrameAdvanceInTheOrderTheyWereCreated) {
    float value = 0.0f;
    // Three tweens write the same variable with different end values, so the value left after a
    // frame shows which one ran last. Each logs its name to show the full order.
    auto writer = [&](float to, const char* name) {
        return Tweens::Float([&] { return value; }, [&value](float v) { value = v; }, to, 1.0f).OnUpdate(Note(name));
    };
    writer(10.0f, "first");
    Tween second = writer(20.0f, "second");
    // Pausing and playing must not move a tween to the back of the line. Creation decides the
    // order, so a later Play cannot change which tween has the last word on a shared value.
    second.Pause();
    writer(30.0f, "third");
    second.Play();  // played later, keeps its place
    loop.Step();
    EXPECT_EQ(log, (Strings{"first@1", "second@1", "third@1"}));
    loop.StepFrames(9);
    EXPECT_EQ(value, 30.0f);  // the last one created writes last
}

// A component that starts a tween and a routine of the same length in the same Update.
class Starter : public Component {
public:
    // Must be set before go is raised, since Update writes through it without a check.
    std::vector<std::string>* log = nullptr;
    bool go = false;
    void Update() override {
        if (!go) return;
        // Cleared before the work, so the tween and the routine are started once and not again in
        // the following frame.
        go = false;
        log->push_back(At("start"));
        // The delayed call and the routine wait the same 0.3 s from the same Update, which lets
        // their finishing frames be compared directly. Both hold this, so the component has to
        // outlive them.
        Tweens::DelayedCall(0.3f, [this] { log->push_back(At("tween")); });
        StartRoutine(Wait());
    }
    Routine Wait() {
        co_await WaitSeconds{0.3f};
        log->push_back(At("routine"));
    }
};

TEST_F(TweenTest, ATweenStartedDuringAFrameRunsFromTheNextFrameLikeARoutine) {
    auto* starter = scene.CreateObject("starter")->AddComponent<Starter>();
    starter->log = &log;
    // A first frame with go still false puts the start in frame 2. From there 0.3 s counts frames
    // 3, 4 and 5. Counting the starting frame too would end both in frame 4. Within frame 5 the
    // routine runs before the tween.
    loop.Step();
    starter->go = true;
    loop.StepFrames(5);
    EXPECT_EQ(log, (Strings{"start@2", "routine@5", "tween@5"}));
}

// ---------------------------------------------------------------------------------------------
// Sequences

TEST_F(TweenTest, SequenceTimelinePlacesAppendJoinInsertIntervalAndCallbacks) {
    Transform& a = Object("a");
    Transform& b = Object("b");
    // The cursor runs like this: move at 0 to 0.5, Join puts the scale at the same start (0 to
    // 0.2), the interval lasts to 0.8, and b's move takes 0.8 to 1.1 with its own 0.1 delay first.
    // The inserted callback at 0.1 and the rotation from 0 to 0.4 use absolute times and do not
    // move the cursor.
    TweenSequence s = Tweens::Sequence();
    s.AppendCallback(Note("begin"))
        .Append(Tweens::Move(a, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(Note("moveDone")))
        .Join(Tweens::Scale(a, 2.0f, 0.2f).SetEase(Ease::Linear).OnComplete(Note("scaleDone")))
        .AppendInterval(0.3f)
        .AppendCallback(Note("afterInterval"))
        .Append(Tweens::Move(b, {0, 1, 0}, 0.2f).SetDelay(0.1f).OnStart(Note("bStart")))
        .InsertCallback(0.1f, Note("inserted"))
        .Insert(0.0f, Tweens::LocalRotate(b, {0, 90, 0}, 0.4f).OnComplete(Note("rotateDone")))
        .OnStart(Note("seqStart"))
        .OnComplete(Note("seqComplete"))
        .OnKill(Note("seqKill"));
    // 0.5 + 0.3 + 0.1 + 0.2 = 1.1. A nested tween's delay counts into the length, while the joined
    // and inserted items end earlier and add nothing.
    EXPECT_NEAR(s.Duration(), 1.1f, 1e-6f);
    loop.StepFrames(12);
    // Items due in the same frame run in timeline order, not in the order they were added: "begin"
    // at 0 comes before "inserted" at 0.1. The sequence's own OnStart precedes its contents. b's
    // OnStart waits for its nested delay and so comes in frame 9, not 8.
    EXPECT_EQ(log, (Strings{"seqStart@1", "begin@1", "inserted@1", "scaleDone@2", "rotateDone@4", "moveDone@5",
                            "afterInterval@8", "bStart@9", "seqComplete@11", "seqKill@11"}));
    EXPECT_EQ(a.Position(), Vec3(1, 0, 0));
    EXPECT_EQ(a.LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(b.Position(), Vec3(0, 1, 0));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceStartDelayPauseAndPlay) {
    Transform& t = Object();
    TweenSequence s = Tweens::Sequence();
    // The sequence's own delay is kept apart from its length: Delay is 0.2 and Duration stays 0.4.
    // This differs from the delay of a nested tween, which becomes part of its parent's length.
    s.Append(Tweens::Move(t, {1, 0, 0}, 0.4f).SetEase(Ease::Linear)).SetDelay(0.2f).OnStart(Note("start"));
    EXPECT_FLOAT_EQ(s.Delay(), 0.2f);
    EXPECT_FLOAT_EQ(s.Duration(), 0.4f);
    // The delay runs out in frame 2, where OnStart fires with progress still 0. The first visible
    // movement, 0.1 of 0.4 s, follows in frame 3.
    loop.StepFrames(2);
    EXPECT_EQ(log, (Strings{"start@2"}));
    loop.Step();
    EXPECT_NEAR(t.Position().x, 0.25f, 1e-4f);
    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    loop.StepFrames(3);
    EXPECT_NEAR(t.Position().x, 0.25f, 1e-4f);
    // Play resumes from the paused point: one of four frames is done, so three more finish the
    // move. The paused frames do not count.
    s.Play();
    loop.StepFrames(3);
    EXPECT_EQ(t.Position(), Vec3(1, 0, 0));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, CompleteJumpsToTheEndRunningEveryCallbackButKillDoesNot) {
    // One row for each way to end a sequence early. Kill(true) has to act exactly like Complete,
    // so the two rows expect the same list.
    struct Case {
        const char* name;
        int action;  // 0 Complete, 1 Kill, 2 Kill(complete)
        Strings expected;
        Vec3 position;
    };
    const Case cases[] = {
        {"complete", 0, {"middle", "jumpDone", "end", "seqComplete", "seqKill"}, {3, 0, 0}},
        {"kill", 1, {"seqKill"}, {0, 0, 0}},
        {"kill with complete", 2, {"middle", "jumpDone", "end", "seqComplete", "seqKill"}, {3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strings seen;
        // Logs without a frame number, because the sequence is ended before the loop takes a step
        // and just the order matters. The pointer stays valid since the callers pass string
        // literals.
        auto note = [&seen](const char* what) { return [&seen, what] { seen.push_back(what); }; };
        Transform& t = Object();
        TweenSequence s = Tweens::Sequence();
        // Nothing has begun when the action is applied, so completing has to start, finish and
        // report both nested tweens within one call. The jump must land on its target although no
        // frame was ever drawn.
        s.Append(Tweens::Rotate(t, {0, 180, 0}, 0.5f))
            .AppendCallback(note("middle"))
            .Append(Tweens::Jump(t, {3, 0, 0}, 1.0f, 1, 0.5f).OnComplete(note("jumpDone")))
            .AppendCallback(note("end"))
            .OnComplete(note("seqComplete"))
            .OnKill(note("seqKill"));
        if (c.action == 0) s.Complete();
        if (c.action == 1) s.Kill();
        if (c.action == 2) s.Kill(true);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(t.Position(), c.position);
        EXPECT_FALSE(s.IsActive());
        // Twelve frames outlast the full 1.0 s timeline, so a sequence that was not really gone
        // would show up as extra entries.
        loop.StepFrames(12);
        EXPECT_EQ(seen, c.expected);  // nothing more afterwards
    }
}

TEST_F(TweenTest, AKilledSequenceRunsItsEndActionsAtOnce) {
    // A page's show transition: shown again while showing, the running sequence is killed without
    // completing; its end actions mark the page visible and clear the stored sequence.
    CanvasGroup* group = scene.CreateObject("page")->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    bool visible = false;
    TweenSequence showing;
    auto show = [&] {
        // Kill runs the old sequence's end actions before it returns, and those clear showing.
        // That has to happen before the new sequence is stored further down; the other way round,
        // the end actions would wipe the new handle.
        if (showing.IsActive()) showing.Kill();
        TweenSequence s = Tweens::Sequence();
        s.AppendCallback(Note("transitionStart"))
            .Append(Tweens::Fade(*group, 1.0f, 0.5f).SetEase(Ease::Linear))
            .OnKill([&, s] {
                // The callback holds its own copy of the handle and finds it inactive already: by
                // the time OnKill runs, the sequence no longer counts as running. The expected log
                // has no "(active)" entry.
                log.push_back(At(s.IsActive() ? "endActions(active)" : "endActions"));
                visible = true;
                showing = TweenSequence();
            });
        // Stored last, after the old end actions have run and the new sequence is fully built.
        showing = s;
    };
    show();
    loop.StepFrames(2);
    EXPECT_FALSE(visible);
    const float halfway = group->Alpha();
    EXPECT_GT(halfway, 0.0f);
    // Second show in frame 2, with alpha at 0.4. The new fade reads its start value from there and
    // takes five frames to 1, which gives the entries at frames 3 and 7.
    show();  // kills the first one: end actions at once, then the new sequence is stored
    EXPECT_TRUE(visible);
    EXPECT_TRUE(showing.IsActive());
    EXPECT_EQ(group->Alpha(), halfway);  // a kill leaves values where they are
    loop.StepFrames(5);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_FALSE(showing.IsActive());
    EXPECT_EQ(log, (Strings{"transitionStart@1", "endActions@2", "transitionStart@3", "endActions@7"}));
}

TEST_F(TweenTest, RestartRunsTheStartDelayAgainAndPutsStartValuesBack) {
    Transform& t = Object();
    TweenSequence s = Tweens::Sequence();
    // With the 0.3 s delay and 0.4 s of movement one run takes seven frames: start in frame 3,
    // complete in frame 7.
    s.Append(Tweens::Move(t, {1, 0, 0}, 0.4f).SetEase(Ease::Linear))
        .SetDelay(0.3f)
        .SetAutoKill(false)
        .OnStart(Note("start"))
        .OnComplete(Note("complete"));
    loop.StepFrames(7);
    EXPECT_EQ(t.Position(), Vec3(1, 0, 0));
    EXPECT_TRUE(s.IsComplete());
    EXPECT_TRUE(s.IsActive());  // kept: no auto-kill
    EXPECT_FALSE(s.IsPlaying());

    // Restart writes the start value back within the call, before a frame passes, and a completed
    // sequence plays again without a separate Play. That needs auto-kill off; otherwise nothing
    // would be left to restart.
    s.Restart();
    EXPECT_EQ(t.Position(), Vec3(0, 0, 0));
    EXPECT_TRUE(s.IsPlaying());
    loop.StepFrames(3);  // the delay again
    EXPECT_EQ(t.Position(), Vec3(0, 0, 0));
    loop.StepFrames(2);
    EXPECT_NEAR(t.Position().x, 0.5f, 1e-4f);
    // Skipping the delay lets the next frame move at once: x is 0.25 in frame 13, and OnStart
    // fires again in that frame, not inside Restart. Three more frames bring the second "complete"
    // in frame 16.
    s.Restart(false);  // mid-way, without the delay
    EXPECT_EQ(t.Position(), Vec3(0, 0, 0));
    loop.Step();
    EXPECT_NEAR(t.Position().x, 0.25f, 1e-4f);
    loop.StepFrames(3);
    EXPECT_EQ(log, (Strings{"start@3", "complete@7", "start@10", "start@13", "complete@16"}));
}

TEST_F(TweenTest, RewindRestsAtTheStartUntilPlayed) {
    Transform& t = Object();
    TweenSequence s = Tweens::Sequence();
    // Timeline: the callback at 0, growing from 0.2 to 0.4, the interval to 0.5, shrinking from
    // 0.7 to 0.9. The nested delays are part of it, so the length is 0.9.
    s.AppendCallback([&t] { t.SetLocalScale(Vec3(0.0f)); })
        .Append(Tweens::Scale(t, 1.0f, 0.2f).SetDelay(0.2f))
        .AppendInterval(0.1f)
        .Append(Tweens::Scale(t, 0.0f, 0.2f).SetDelay(0.2f))
        .SetAutoKill(false);
    // On a fresh sequence the callback has not run, so the scale stays 1 here. Had Rewind run it,
    // the scale would be 0.
    s.Rewind();  // fresh: nothing to put back, but it rests paused
    EXPECT_EQ(t.LocalScale(), Vec3(1.0f));
    loop.StepFrames(3);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_FLOAT_EQ(s.Duration(), 0.9f);

    s.Restart();
    loop.StepFrames(4);
    EXPECT_EQ(t.LocalScale(), Vec3(1.0f));  // grown back from 0 after its own delay
    // Time 0.8 is halfway through the shrinking. The default OutQuad has covered 0.75 by then, so
    // 1 - 0.75 = 0.25 is left.
    loop.StepFrames(4);
    EXPECT_NEAR(t.LocalScale().x, 0.25f, 1e-4f);  // shrinking, after the interval and its delay
    // Rewind restores what the tweens read as they began. The scale of 1 from before the callback
    // does not come back, because a callback's own write is not recorded by a tween.
    s.Rewind();
    EXPECT_EQ(t.LocalScale(), Vec3(0.0f));  // the first tween's start value (set by the callback)
    loop.StepFrames(3);
    EXPECT_EQ(t.LocalScale(), Vec3(0.0f));
    s.Play();
    loop.StepFrames(9);
    EXPECT_EQ(t.LocalScale(), Vec3(0.0f));
    EXPECT_TRUE(s.IsComplete());
}

// A sequence's timeline is fixed once it has started. A late Append is turned down with one
// warning, and the tween passed in stays an independent one instead of being lost.
TEST_F(TweenTest, AppendingToAStartedSequenceIsRefused) {
    LogCapture capture;
    Transform& t = Object();
    TweenSequence s = Tweens::Sequence();
    s.Append(Tweens::Move(t, {1, 0, 0}, 0.5f));
    loop.Step();
    Tween late = Tweens::Scale(t, 2.0f, 0.1f);
    s.Append(late);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    EXPECT_FALSE(late.IsNested());
    // The late tween was made in frame 1 and lasts one frame, so it ends in frame 2 under its own
    // power.
    loop.StepFrames(2);
    EXPECT_EQ(t.LocalScale(), Vec3(2.0f));  // it just ran on its own
}

TEST_F(TweenTest, NestedTweensIgnoreTheirOwnControls) {
    Transform& t = Object();
    Tween move = Tweens::Move(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    TweenSequence s = Tweens::Sequence();
    s.Append(move);
    EXPECT_TRUE(move.IsNested());
    // Once nested, a tween is driven by its sequence alone. Calls on its own handle do nothing,
    // since honouring them would leave a hole in the parent's timeline.
    move.Kill();
    move.Pause();
    move.Complete();
    EXPECT_TRUE(move.IsActive());
    EXPECT_EQ(t.Position(), Vec3(0.0f));
    loop.StepFrames(5);
    EXPECT_EQ(t.Position(), Vec3(1, 0, 0));
    EXPECT_FALSE(move.IsActive());  // gone with its sequence
}

TEST_F(TweenTest, QueuedSequencesPlayOneAfterAnotherAndCompleteTogether) {
    // A character's jump queue: each jump is wrapped in a paused sequence; the next one is played
    // when the front one completes; despawning completes everything still queued, in order.
    Transform& t = Object();
    std::vector<TweenSequence> queue;
    // Wraps a jump in a sequence that stays paused until its turn. Without Paused the queued jumps
    // would all run at once and fight over the same position. A lone entry is played right away,
    // since no earlier one will finish and trigger it.
    auto enqueue = [&](Tween jump, const char* name) {
        TweenSequence s = Tweens::Sequence();
        s.Append(jump).Paused();
        s.OnComplete([&, name] {
            // The finished entry is removed first, so that front() is the next jump when it is
            // played. The empty check covers the last one.
            queue.erase(queue.begin());
            if (!queue.empty()) queue.front().Play();
            log.push_back(At(name));
        });
        queue.push_back(s);
        if (queue.size() == 1) s.Play();
    };
    enqueue(Tweens::Jump(t, {1, 0, 0}, 1.0f, 1, 0.3f), "first");
    enqueue(Tweens::Jump(t, {2, 0, 0}, 1.0f, 1, 0.3f), "second");
    enqueue(Tweens::Jump(t, {3, 0, 0}, 1.0f, 1, 0.3f), "third");
    // The first jump lands in frame 3 and its callback plays the second, which makes its first
    // move in frame 4.
    loop.StepFrames(3);
    EXPECT_EQ(t.Position(), Vec3(1, 0, 0));
    loop.Step();  // the second was played during frame 3: it starts in frame 4
    EXPECT_GT(t.Position().y, 0.0f);
    while (!queue.empty()) {
        // A copy of the handle is needed: completing it runs the callback, which erases the
        // queue's front element while the call is still under way. That erase is also what ends
        // this loop. Completing the second plays the third, which the next pass completes in the
        // same frame 4.
        TweenSequence front = queue.front();
        front.Complete();
    }
    EXPECT_EQ(t.Position(), Vec3(3, 0, 0));
    EXPECT_EQ(log, (Strings{"first@3", "second@4", "third@4"}));
    loop.StepFrames(5);
    EXPECT_EQ(t.Position(), Vec3(3, 0, 0));
}

// The sequence's ease bends time for its whole contents. At 0.5 of 1.0 s InQuad gives 0.25, so the
// contents stand at 0.25 s, halfway through the first move: x = 0.5. Without the ease x would be 1
// there.
TEST_F(TweenTest, SequenceEaseShapesTheWholeTimeline) {
    Transform& t = Object();
    TweenSequence s = Tweens::Sequence();
    s.Append(Tweens::Move(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::Move(t, {2, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .SetEase(Ease::InQuad);
    loop.StepFrames(5);
    EXPECT_NEAR(t.Position().x, 0.5f, 1e-4f);  // a quarter of the timeline at half time
    loop.StepFrames(5);
    EXPECT_EQ(t.Position(), Vec3(2, 0, 0));
}

TEST_F(TweenTest, NestedSequencesRunInsideTheirParent) {
    Transform& t = Object();
    // The inner sequence is placed like a single tween 0.2 s long, from 0.1 to 0.3, so its
    // callback falls in frame 3. The parent's length is 0.1 + 0.2 + 0.2 = 0.5.
    TweenSequence inner = Tweens::Sequence();
    inner.Append(Tweens::Move(t, {1, 0, 0}, 0.2f)).AppendCallback(Note("innerEnd"));
    TweenSequence outer = Tweens::Sequence();
    outer.AppendInterval(0.1f).Append(inner).Append(Tweens::Move(t, {1, 1, 0}, 0.2f)).OnComplete(Note("outerEnd"));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
    loop.StepFrames(5);
    EXPECT_EQ(log, (Strings{"innerEnd@3", "outerEnd@5"}));
    EXPECT_EQ(t.Position(), Vec3(1, 1, 0));
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    float value = 0.0f;
    Tween restart = Tweens::Float([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.4f)
                        .SetEase(Ease::Linear)
                        .SetLoops(3)
                        .OnStepComplete(Note("step"));
    // Duration covers the three loops, 3 * 0.4 = 1.2, unless false is passed, which gives one
    // loop.
    EXPECT_FLOAT_EQ(restart.Duration(), 1.2f);
    EXPECT_FLOAT_EQ(restart.Duration(false), 0.4f);
    // 0.5 s is one full loop of 0.4 plus 0.1 into the next, so the value has gone back to 0 and
    // risen to 0.25 again.
    loop.StepFrames(5);
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    EXPECT_EQ(restart.CompletedLoops(), 1);
    loop.StepFrames(7);
    EXPECT_EQ(value, 1.0f);
    // OnStepComplete also fires for the last loop, so three loops give three entries.
    EXPECT_EQ(log, (Strings{"step@4", "step@8", "step@12"}));

    Transform& t = Object();
    TweenSequence yoyo = Tweens::Sequence();
    // Yoyo plays the second loop backwards. At 0.6 s it is halfway back, x = 1, and after 0.8 s
    // the object rests where it began instead of at the move's target.
    yoyo.Append(Tweens::Move(t, {2, 0, 0}, 0.4f).SetEase(Ease::Linear)).SetLoops(2, LoopType::Yoyo);
    loop.StepFrames(6);
    EXPECT_NEAR(t.Position().x, 1.0f, 1e-4f);  // on its way back
    loop.StepFrames(2);
    EXPECT_EQ(t.Position(), Vec3(0.0f));
    EXPECT_FALSE(yoyo.IsActive());
}

// An endless tween has an infinite length and therefore no final moment to jump to. Complete
// finishes the loop in progress instead: the object gets the end value, and complete and auto-kill
// follow as usual. Frame 6 is the middle of the second loop.
TEST_F(TweenTest, CompletingAnEndlessLoopEndsItsCurrentLoop) {
    Transform& t = Object();
    Tween spin = Tweens::Move(t, {1, 0, 0}, 0.4f).SetLoops(-1).OnComplete(Note("complete"));
    EXPECT_TRUE(std::isinf(spin.Duration()));
    loop.StepFrames(6);
    EXPECT_FALSE(spin.IsComplete());
    spin.Complete();
    EXPECT_EQ(t.Position(), Vec3(1, 0, 0));
    EXPECT_EQ(log, (Strings{"complete@6"}));
    EXPECT_FALSE(spin.IsActive());
}

TEST_F(TweenTest, GotoMovesBothWaysAndStaysPaused) {
    Transform& t = Object();
    TweenSequence s = Tweens::Sequence();
    s.Append(Tweens::Move(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::Move(t, {1, 1, 0}, 0.5f).SetEase(Ease::Linear))
        .SetAutoKill(false);
    // At 0.75 s the first move is finished, x exactly 1, and the second is halfway. Goto applies
    // this at once and leaves the sequence paused.
    s.Goto(0.75f);
    EXPECT_NEAR(t.Position().y, 0.5f, 1e-4f);
    EXPECT_EQ(t.Position().x, 1.0f);
    // Going back over the second move has to undo it: y returns exactly to its start value 0 while
    // x is set to the middle of the first move.
    s.Goto(0.25f);
    EXPECT_NEAR(t.Position().x, 0.5f, 1e-4f);
    EXPECT_EQ(t.Position().y, 0.0f);
    loop.StepFrames(3);
    EXPECT_NEAR(t.Position().x, 0.5f, 1e-4f);
    // The second argument makes it play on from there. Eight frames from 0.25 s go past the 1.0 s
    // end, and with auto-kill off the finished sequence can still be asked for its state.
    s.Goto(0.25f, true);
    loop.StepFrames(8);
    EXPECT_EQ(t.Position(), Vec3(1, 1, 0));
    EXPECT_TRUE(s.IsComplete());
}

// ---------------------------------------------------------------------------------------------
// Jumps

TEST_F(TweenTest, JumpArcsRiseToItsPowerAndLandExactlyOnTarget) {
    struct Case {
        Ease ease;
        float duration;
        int jumps;
    };
    // The durations 0.37 and 0.73 are no whole number of 1/60 s frames, so the last step
    // overshoots the end. OutBack also passes its end value on the way. Neither may leave the
    // object off its target.
    const Case cases[] = {{Ease::Linear, 1.0f, 1}, {Ease::OutBack, 0.37f, 1}, {Ease::OutQuad, 0.73f, 3}};
    clock.SetStep(1.0f / 60.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " x" + std::to_string(c.jumps));
        Transform& t = Object();
        t.SetPosition({0.1f, 0.3f, -0.7f});
        const Vec3 target{4.3f, 0.3f, 2.9f};
        Tween jump = Tweens::Jump(t, target, 2.0f, c.jumps, c.duration).SetEase(c.ease);
        // Counts touch-downs by watching the height turn from falling to rising. The last landing
        // is not followed by a rise and so is not counted, which is why three jumps give two.
        float highest = 0.0f;
        int landings = 0;
        float previousY = t.Position().y;
        bool rising = true;
        while (jump.IsActive()) {
            loop.Step();
            const float y = t.Position().y;
            highest = std::max(highest, y);
            if (rising && y < previousY) rising = false;
            if (!rising && y > previousY) {
                ++landings;
                rising = true;
            }
            previousY = y;
        }
        EXPECT_EQ(t.Position(), target);  // exactly, whatever the ease and frame rate
        // The power is measured from the starting height, 0.3 + 2.0. The tolerance is there
        // because a frame need not fall on the top of the arc.
        EXPECT_NEAR(highest, 0.3f + 2.0f, 0.05f);
        EXPECT_EQ(landings, c.jumps - 1);  // touch-downs between the hops
    }
}

TEST_F(TweenTest, JumpTargetsAreRelativeWhenAsked) {
    Transform& t = Object();
    t.SetLocalPosition({1, 0, 1});
    Tweens::LocalJump(t, {0, 0, 2}, 1.0f, 2, 0.4f).SetRelative().SetEase(Ease::Linear);
    // Two hops share 0.4 s, so after 0.2 s the object touches down at its starting height. The
    // relative target is (1, 0, 1) + (0, 0, 2) = (1, 0, 3).
    loop.StepFrames(2);
    EXPECT_NEAR(t.LocalPosition().y, 0.0f, 1e-5f);  // between the two hops
    loop.StepFrames(2);
    EXPECT_EQ(t.LocalPosition(), Vec3(1, 0, 3));
}

// ---------------------------------------------------------------------------------------------
// Rotations

float AngleBetween(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. The clamp to 1
    // guards acos against rounding: a value slightly above 1 would give NaN. The dot product is
    // the cosine of half the angle, hence the factor 2 below.
    const float d = std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return 2.0f * std::acos(d) * kRad2Deg;
}

TEST_F(TweenTest, RotationTakesTheShortestWayOrGoesBeyondAFullTurn) {
    struct Case {
        const char* name;
        RotateMode mode;
        bool relative;
        Vec3 angles;
        float halfwayYaw;  // world yaw at half time, from a start yaw of 30
        float endYaw;
    };
    // How the numbers come about, from yaw 30. Fast to 270 turns by -120, half is 30 - 60 = -30.
    // FastBeyond360 to 450 turns by 420, half is 30 + 210 = 240, and the end 450 equals 90.
    // Relative by 540 gives 300, then 570, equal to 210. WorldAxisAdd adds its 450 even without
    // the relative flag: 30 + 225 = 255, then 480, equal to 120.
    const Case cases[] = {
        {"to 270 the short way is -120", RotateMode::Fast, false, {0, 270, 0}, -30.0f, 270.0f},
        {"to 90 the short way is +60", RotateMode::Fast, false, {0, 90, 0}, 60.0f, 90.0f},
        {"relative, the short way", RotateMode::Fast, true, {0, 90, 0}, 75.0f, 120.0f},
        {"to 450 as numbers", RotateMode::FastBeyond360, false, {0, 450, 0}, 240.0f, 90.0f},
        {"by 540 as numbers", RotateMode::FastBeyond360, true, {0, 540, 0}, 300.0f, 210.0f},
        {"450 about the world axis", RotateMode::WorldAxisAdd, false, {0, 450, 0}, 255.0f, 120.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Object();
        // A start yaw other than zero is needed to tell absolute from relative targets; from 0
        // both would end alike.
        t.SetEulerAngles({0, 30, 0});
        Tween r = Tweens::Rotate(t, c.angles, 1.0f, c.mode).SetEase(Ease::Linear).SetRelative(c.relative);
        loop.StepFrames(5);
        EXPECT_LT(AngleBetween(t.Rotation(), EulerToQuat({0, c.halfwayYaw, 0})), 0.05f);
        loop.StepFrames(5);
        EXPECT_LT(AngleBetween(t.Rotation(), EulerToQuat({0, c.endYaw, 0})), 0.01f);
        EXPECT_FALSE(r.IsActive());
    }
}

TEST_F(TweenTest, LocalAxisSpinAddsToOtherRotations) {
    // A coin's picture spins about its own axis while another tween turns the whole coin.
    Transform& coin = Object("coin");
    Transform& picture = Object("picture");
    picture.SetParent(&coin);
    picture.SetLocalEulerAngles({90, 0, 0});
    // Taken before the tweens start, as the base for the expected result.
    const Quat tilted = picture.LocalRotation();
    // This tween and the next turn the same local rotation. Each has to add its own turn to the
    // current rotation instead of writing an absolute one, or the later writer would erase the
    // other's share. Two full turns cancel out, so what remains at the end is the quarter turn.
    Tweens::LocalRotate(picture, Vec3(0, 0, 1) * (2.0f * 360.0f), 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Tweens::LocalRotate(picture, {0, 90, 0}, 0.5f, RotateMode::WorldAxisAdd).SetEase(Ease::Linear);
    loop.StepFrames(10);
    // Two full turns about its own z, and a quarter turn about its parent's y.
    const Quat expected = glm::angleAxis(90.0f * kDeg2Rad, Vec3(0, 1, 0)) * tilted;
    EXPECT_LT(AngleBetween(picture.LocalRotation(), expected), 0.05f);

    // The full turns above leave no trace in the end pose, so a second object is checked halfway,
    // where a 360 degree spin must stand at 180.
    Transform& spinner = Object("spinner");
    Tween spin = Tweens::LocalRotate(spinner, {0, 0, 360}, 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    loop.StepFrames(5);
    EXPECT_LT(AngleBetween(spinner.LocalRotation(), EulerToQuat({0, 0, 180})), 0.05f);
    EXPECT_TRUE(spin.IsActive());
}

// ---------------------------------------------------------------------------------------------
// Paths

TEST_F(TweenTest, CubicBezierPathStartsWhereTheObjectIsAndEndsOnTarget) {
    // The curved flight: two segments through a bend point K, given as (waypoint, control out,
    // control in) per segment.
    Transform& t = Object();
    const Vec3 s{0, 0, 0}, target{10, 0, 0};
    const Vec3 v{1, 0, 0};
    const Vec3 k{5, 0, 0.7f};
    // The two control points beside the bend lie at k - v and k + v, on one line through k. The
    // curve therefore passes the bend without a corner.
    const Vec3 points[] = {k, s, k - v, target, k + v, target};
    clock.SetStep(0.01f);
    Tween flight =
        Tweens::Path(t, points, 1.0f, {.type = PathType::CubicBezier, .resolution = 5}).SetEase(Ease::Linear);
    t.SetPosition({0, 2, 0});  // where it is when the flight starts is where the path starts
    // Jumping to time 0 makes the tween begin, which is when the path takes its start from the
    // object: (0, 2, 0), not the origin where it stood at creation. Goto leaves it paused, so Play
    // has to follow.
    flight.Goto(0.0f);
    EXPECT_EQ(t.Position(), Vec3(0, 2, 0));
    flight.Play();
    float furthestSide = 0.0f;
    while (flight.IsActive()) {
        loop.Step();
        furthestSide = std::max(furthestSide, t.Position().z);
    }
    EXPECT_EQ(t.Position(), target);
    // The bend's 0.7 is the largest z among the points, and a Bézier curve stays within the hull
    // of its points, so the peak can come close to 0.7 but not exceed it.
    EXPECT_NEAR(furthestSide, 0.7f, 0.05f);  // passes the bend point
}

TEST_F(TweenTest, CatmullRomPathPassesThroughItsWaypointAndCanFaceAlongIt) {
    Transform& t = Object();
    t.SetPosition({0, 0, 0});
    const Vec3 points[] = {{5, 1, 2}, {10, 0, 0}};
    Tween path = Tweens::Path(t, points, 1.0f, {.type = PathType::CatmullRom, .resolution = 20, .orientToPath = true})
                     .SetEase(Ease::Linear);
    float closest = 100.0f;
    // At 200 frames for a path somewhat over 10 units long, neighbouring frames lie about 0.05
    // apart, close enough to see the object pass within 0.05 of the waypoint.
    clock.SetStep(1.0f / 200.0f);
    while (path.IsActive()) {
        loop.Step();
        closest = std::min(closest, glm::length(t.Position() - Vec3(5, 1, 2)));
        // The first and last half unit are left out, so the facing is checked on the stretch
        // between the ends.
        if (t.Position().x > 0.5f && t.Position().x < 9.5f) {
            // Facing the way it moves: forward has a positive x component all along.
            EXPECT_GT(t.Forward().x, 0.3f);
        }
    }
    EXPECT_LT(closest, 0.05f);
    EXPECT_EQ(t.Position(), Vec3(10, 0, 0));
}

TEST(TweenPathTest, ResolutionMeasuresTheCurveAndKeepsPointsOnIt) {
    // Given as end point, control out, control in. The start is not in the list; it is supplied by
    // SetStart, which has to come before sampling.
    const Vec3 points[] = {{4, 0, 0}, {0, 3, 0}, {4, 3, 0}};  // one Bézier segment
    float previous = 0.0f;
    for (int resolution : {1, 2, 4, 16, 64}) {
        SCOPED_TRACE(resolution);
        TweenPath path(PathType::CubicBezier, points, resolution);
        path.SetStart({0, 0, 0});
        std::vector<Vec3> samples;
        path.SamplePoints(samples);
        // The resolution is the number of straight pieces for the segment, so there is one more
        // sample than pieces.
        EXPECT_EQ(samples.size(), static_cast<size_t>(resolution) + 1);
        EXPECT_EQ(path.Evaluate(0.0f), Vec3(0, 0, 0));
        EXPECT_EQ(path.Evaluate(1.0f), Vec3(4, 0, 0));
        // Straight pieces cut the corners of the curve, so a rough measurement comes out short.
        // One piece sees just the chord of 4 units from start to end.
        EXPECT_GT(path.Length(), previous);  // finer measuring finds more of the curve
        previous = path.Length();
    }
    // With one piece the fraction is the curve parameter; with many it is the share of the length.
    TweenPath coarse(PathType::CubicBezier, points, 1);
    coarse.SetStart({0, 0, 0});
    EXPECT_LT(glm::length(coarse.Evaluate(0.5f) - coarse.SegmentPoint(0, 0.5f)), 1e-5f);
    TweenPath fine(PathType::CubicBezier, points, 200);
    fine.SetStart({0, 0, 0});
    std::vector<Vec3> samples;
    fine.SamplePoints(samples);
    const Vec3 half = fine.Evaluate(0.5f);
    float before = 0.0f;
    // Adds up the pieces that lie before the halfway point. Comparing x is enough because x = 12t²
    // - 8t³ does not decrease for t from 0 to 1 on this curve. The sum may be off by about one
    // piece of 200, well inside the tolerance.
    for (size_t i = 1; i < samples.size() && samples[i].x < half.x; ++i)
        before += glm::length(samples[i] - samples[i - 1]);
    EXPECT_NEAR(before / fine.Length(), 0.5f, 0.02f);
    // previous still holds the length measured with 64 pieces; by then the measurement has settled
    // to within 0.01.
    EXPECT_NEAR(fine.Length(), previous, 0.01f);
}

TEST(TweenPathTest, SegmentsAndBadPointCounts) {
    LogCapture capture;
    // A cubic segment takes three points, so the fourth has no segment. It is reported once as an
    // error and left out, and the path ends at (1, 0, 0), not at the stray point.
    const Vec3 four[] = {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {9, 9, 9}};
    TweenPath bezier(PathType::CubicBezier, four, 3);
    EXPECT_EQ(bezier.SegmentCount(), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    bezier.SetStart({0, 0, 0});
    EXPECT_EQ(bezier.Evaluate(1.0f), Vec3(1, 0, 0));

    // A linear path takes one point per segment. From the origin that makes three legs of length
    // 1, and half of the total is 1.5: halfway along the second leg, at (1, 0.5, 0).
    const Vec3 line[] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    TweenPath linear(PathType::Linear, line, 1);
    linear.SetStart({0, 0, 0});
    EXPECT_EQ(linear.SegmentCount(), 3);
    EXPECT_FLOAT_EQ(linear.Length(), 3.0f);
    EXPECT_LT(glm::length(linear.Evaluate(0.5f) - Vec3(1, 0.5f, 0)), 1e-5f);

    // Without waypoints there is no segment to evaluate, and the path answers with its start
    // point.
    TweenPath empty(PathType::CatmullRom, {}, 5);
    empty.SetStart({2, 2, 2});
    EXPECT_EQ(empty.Evaluate(0.5f), Vec3(2, 2, 2));
}

// ---------------------------------------------------------------------------------------------
// UI tweens and TweenAnimation

TEST_F(TweenTest, UiTweensFadeSlideAndResize) {
    GameObject* panel = scene.CreateObject("panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* rect = panel->AddComponent<RectTransform>();
    group->SetAlpha(0.0f);
    Tweens::Fade(*group, 1.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::AnchorPos(*rect, {300, -20}, 0.5f);
    Tween size = Tweens::SizeDelta(*rect, {50, 60}, 0.5f);
    // Two of five linear frames give an alpha of 0.4. The three tweens drive two components of one
    // object and do not disturb each other.
    loop.StepFrames(2);
    EXPECT_NEAR(group->Alpha(), 0.4f, 1e-4f);
    loop.StepFrames(3);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(300, -20));
    EXPECT_EQ(rect->SizeDelta(), Vec2(50, 60));

    Tween again = Tweens::SizeDelta(*rect, {0, 0}, 0.5f);
    // Destroys the component alone while the panel lives on. The tween is tied to the component it
    // writes to, so it has to end with it.
    scene.Destroy(rect);
    loop.Step();
    EXPECT_FALSE(again.IsActive());
    (void)size;
}

TEST_F(TweenTest, TweenAnimationPlaysOnItsFirstFrame) {
    GameObject* badge = scene.CreateObject("badge");
    auto* anim = badge->AddComponent<TweenAnimation>();
    // The fields are filled in before the first step, because the component reads them when it
    // makes its tween.
    anim->kind = TweenAnimationKind::Scale;
    anim->endValue = Vec3(2.0f);
    anim->duration = 0.3f;
    anim->delay = 0.1f;
    anim->ease = Ease::Linear;
    loop.Step();  // Start makes the tween; it runs from the next frame
    EXPECT_TRUE(anim->GetTween().IsPlaying());
    // The tween runs from frame 2, which the 0.1 s delay uses up. Frame 3 is the first of three
    // moving frames: 1 + (2 - 1) / 3 = 4/3.
    loop.StepFrames(2);
    EXPECT_NEAR(badge->transform().LocalScale().x, 4.0f / 3.0f, 1e-4f);
    loop.StepFrames(2);
    EXPECT_EQ(badge->transform().LocalScale(), Vec3(2.0f));
    EXPECT_FALSE(anim->GetTween().IsActive());  // auto-killed
}

TEST_F(TweenTest, TweenAnimationForAPageRewindsCompletesAndRestartsWithItsDelay) {
    GameObject* button = scene.CreateObject("button");
    auto* group = button->AddComponent<CanvasGroup>();
    auto* anim = button->AddComponent<TweenAnimation>();
    anim->kind = TweenAnimationKind::Fade;
    // A fade needs a single number and takes it from x of the end value; y and z are not used.
    anim->endValue = Vec3(1.0f, 0, 0);
    anim->duration = 0.2f;
    anim->delay = 0.2f;
    anim->ease = Ease::Linear;
    // Set before the tween is first used, so that 0 is the start value that rewinding and
    // restarting bring back.
    group->SetAlpha(0.0f);
    ASSERT_TRUE(anim->AutoKill());
    // The page needs the same tween again for later shows. With auto-kill left on, the first
    // Complete would end it and the Restart below would have nothing to act on.
    anim->SetAutoKill(false);  // what a page does when it is created

    // Shown at once: rewind and complete.
    anim->Rewind();
    anim->Complete();
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(anim->GetTween().IsActive());

    // Shown with a transition: restart, start delay included.
    anim->Restart();
    // Restart puts the start value back within the call. Two frames of delay follow without
    // change, then the first of two fading frames gives 0.5.
    EXPECT_EQ(group->Alpha(), 0.0f);
    loop.StepFrames(2);
    EXPECT_EQ(group->Alpha(), 0.0f);
    loop.Step();
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-4f);
    // Hidden: complete.
    anim->Complete();
    EXPECT_EQ(group->Alpha(), 1.0f);
    loop.StepFrames(5);
    EXPECT_TRUE(anim->GetTween().IsActive());  // kept for the next show

    // Destroying the component ends the tween it kept alive, with no step needed in between.
    scene.Destroy(anim);
    EXPECT_FALSE(anim->GetTween().IsActive());
}

TEST_F(TweenTest, TweenAnimationWithoutItsComponentLogsAndKindsHaveNames) {
    LogCapture capture;
    GameObject* plain = scene.CreateObject("plain");
    auto* anim = plain->AddComponent<TweenAnimation>();
    // Resizing needs a RectTransform, which this object lacks. The problem is found when the tween
    // is to be made in the first frame, and it is logged as an error naming the object and the
    // kind; the handle stays inactive.
    anim->kind = TweenAnimationKind::SizeDelta;
    loop.Step();
    EXPECT_FALSE(anim->GetTween().IsActive());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "TweenAnimation on 'plain': 'plain' has nothing to SizeDelta."));

    EXPECT_EQ(TweenAnimationKindFromName("AnchorPos"), TweenAnimationKind::AnchorPos);
    EXPECT_EQ(TweenAnimationKindName(TweenAnimationKind::LocalRotate), "LocalRotate");
    EXPECT_THROW(TweenAnimationKindFromName("Spin"), std::out_of_range);
}

TEST_F(TweenTest, KillTweensOfFindsTweensInsideSequences) {
    Transform& a = Object("a");
    Transform& b = Object("b");
    Tweens::Move(a, {1, 0, 0}, 1.0f);
    TweenSequence s = Tweens::Sequence();
    // The scale on a is nested and its turn has not come yet, since the interval is first. It
    // still has to be found, by looking inside the sequence.
    s.AppendInterval(0.2f).Append(Tweens::Scale(a, 2.0f, 0.5f));
    Tween other = Tweens::Move(b, {1, 0, 0}, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(a.gameObject()));
    // Counts what was ended: the move and the sequence holding the scale. A nested tween cannot be
    // taken out alone, so its whole sequence goes, while b's tween is left running.
    EXPECT_EQ(Tweens::KillTweensOf(a.gameObject()), 2);
    EXPECT_FALSE(Tweens::IsTweening(a.gameObject()));
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1u);
}

// Tweens belong to the scene that was current when they were made: another scene's loop does not
// advance them, and the scene's end drops them without a callback.
TEST_F(TweenTest, ASceneAdvancesOnlyItsOwnTweensAndDropsThemSilentlyWhenItEnds) {
    Transform& own = Object();
    Tween ownMove = Tweens::Move(own, {1, 0, 0}, 1.0f);
    auto other = std::make_unique<Scene>();
    // Decides where the next tween is registered. The manager reached through Instance is the
    // current scene's, so the count of 1 below leaves out the tween made for the fixture's scene.
    other->MakeCurrent();
    Transform& t = other->CreateObject("elsewhere")->transform();
    Tween move = Tweens::Move(t, {1, 0, 0}, 1.0f).OnKill(Note("kill")).OnComplete(Note("complete"));
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1u);
    EXPECT_TRUE(move.IsActive());
    scene.MakeCurrent();
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1u);

    // The loop was built for the fixture's scene. Twelve frames finish that scene's tween, while
    // the other one is not moved at all.
    loop.StepFrames(12);
    EXPECT_EQ(own.Position(), Vec3(1, 0, 0));
    EXPECT_EQ(t.Position(), Vec3(0, 0, 0));  // nothing drives the other scene
    // Ending the scene drops its tween without OnKill or OnComplete, whose captured objects might
    // already be gone at that point.
    other.reset();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(ownMove.IsActive());
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

// Each scene's first tween takes the first slot of its own manager: a handle of one scene, used
// while another is current, must not reach the other's tween in the same slot.
TEST_F(TweenTest, AHandleNeverReachesTheTweenInTheSameSlotOfAnotherScene) {
    Transform& own = Object();
    Tween ownMove = Tweens::Move(own, {1, 0, 0}, 1.0f);
    auto other = std::make_unique<Scene>();
    other->MakeCurrent();
    Transform& t = other->CreateObject("elsewhere")->transform();
    Tween move = Tweens::Move(t, {1, 0, 0}, 1.0f).OnKill(Note("other killed"));
    // Asserted, because the rest proves something only if index and generation are both equal. The
    // handles must then be told apart by the manager they came from.
    ASSERT_EQ(move.Id().index, ownMove.Id().index);
    ASSERT_EQ(move.Id().generation, ownMove.Id().generation);

    EXPECT_FALSE(ownMove.IsActive()) << "this scene's manager has no such tween";
    // Made while the other scene is current, these calls must fall through: neither may hit the
    // tween with the same id there.
    ownMove.Kill();
    ownMove.Complete();
    EXPECT_TRUE(move.IsActive());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(t.Position(), Vec3(0, 0, 0));

    // Whether a handle reads active depends on the current scene. Switching back revives this one,
    // since its tween was never touched, and turns the other scene's handle inactive.
    scene.MakeCurrent();
    EXPECT_TRUE(ownMove.IsActive()) << "its own scene still has it";
    EXPECT_FALSE(move.IsActive());
    other.reset();
    // A handle kept past its scene names nothing in the next scene's manager either.
    auto next = std::make_unique<Scene>();
    next->MakeCurrent();
    Tween fresh = Tweens::Move(next->CreateObject("next")->transform(), {1, 0, 0}, 1.0f);
    // The slot is the same once more, so the old handle must be refused although its scene is gone
    // and a new manager now stands in its place.
    ASSERT_EQ(fresh.Id().index, move.Id().index);
    EXPECT_FALSE(move.IsActive());
    move.Kill();
    EXPECT_TRUE(fresh.IsActive());
    // The fixture's scene is made current again before next goes out of scope at the end of the
    // test, so the current scene is not the one being destroyed.
    scene.MakeCurrent();
}

}  // namespace
