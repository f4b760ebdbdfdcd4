// The characters' procedural animation under the manual clock: each trigger plays its clip on the
// model and the model comes back to rest (the match holds until the controller is reset), the walk
// fades in and out with "IsMoving", breathing is calmer for a blocked stack, a reset controller puts
// everything back at once, and the same frames always give the same poses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/CharacterAnimation.h"
#include "game/CharacterVisual.h"

namespace character_animation_test {

using engine::Quat;
using engine::Vec3;
using Clip = CharacterAnimation::Clip;

// Runs CharacterAnimation inside a small scene, one CharacterRig per run, and compares the
// resulting poses with the rest pose. A case fires triggers or walking through CharacterVisual,
// which passes them to the Animator; the next loop step lets the animation take them up and write
// the model's transform. Results are therefore read after a step, from CurrentPose, IsPlaying,
// WalkWeight or the rig's AtRest. A rig resets the process-wide state when built and when
// destroyed, so two rigs must not be alive at once. This frame rate drives the clock and also
// turns seconds into frames.
constexpr float kFps = 60.0f;
// Neither this scale nor the rotation below is an identity, so an animation that wrote its pose
// straight to the model, without combining it with the rest pose, would fail AtRest.
const Vec3 kRestScale(0.62f);
const Quat kRestRotation = engine::EulerToQuat(Vec3(0.0f, 180.0f, 0.0f));

bool Near(Vec3 a, Vec3 b, float eps = 1e-4f) { return glm::length(a - b) <= eps; }
// A quaternion and its negative are the same rotation, so the dot product's sign is dropped and
// only its distance from 1 counts.
bool Near(Quat a, Quat b, float eps = 1e-4f) { return std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) <= eps; }

// Settings without breathing, so that rest is exact.
CharacterAnimationSettings Still() {
    CharacterAnimationSettings s;
    // AtRest allows a difference of just 1e-4, which a visible breath would exceed.
    s.idleAmplitude = 0.0f;
    return s;
}

// A character's visual as the prefabs build it: the controller and the animation on "Visual", the
// animated "Model" (turned round, figure-sized) and a sibling the animation must leave alone.
class CharacterRig {
public:
    explicit CharacterRig(CharacterAnimationSettings settings, Vec3 position = Vec3(0.0f)) {
        engine::ResetProcessState();
        engine::Log::SetConsoleEnabled(false);
        scene.MakeCurrent();
        root = scene.CreateObject("Character");
        // Placed before the first step, since where a character stands affects its breathing.
        root->transform().SetPosition(position);
        visual = scene.CreateObject("Visual", &root->transform());
        animator = visual->AddComponent<engine::Animator>();
        animator->AddBool("IsReady", true);
        animator->AddBool("IsMoving");
        for (const char* t : {"FromOtherEntity", "Open", "Match", "Angry", "Lose"}) animator->AddTrigger(t);
        model = &scene.CreateObject("Model", &visual->transform())->transform();
        // The rest pose is written before SetModel and the first step, so that the animation can
        // take it as the pose to return to.
        model->SetLocalPosition(Vec3(0.0f, 0.01f, 0.0f));
        model->SetLocalRotation(kRestRotation);
        model->SetLocalScale(kRestScale);
        sibling = &scene.CreateObject("Other", &visual->transform())->transform();
        looks = visual->AddComponent<CharacterVisual>();
        looks->SetAnimator(animator);
        animation = visual->AddComponent<CharacterAnimation>();
        animation->SetSettings(settings);
        animation->SetModel(model);
        // Gives the components their first frame, so a case's first trigger meets an animation
        // that is already running.
        loop.Step();
    }
    // The body runs before the members are destroyed, so the state is reset while the scene still
    // exists.
    ~CharacterRig() { engine::ResetProcessState(); }

    // Rounds to the nearest frame, so a product that falls just short of a whole number does not
    // lose one; 0.1 s is 6 frames.
    void Seconds(float s) { loop.StepFrames(static_cast<int>(std::lround(s * kFps))); }
    // Reads the transform itself and not the animation's own pose, so it also holds when the
    // animation has no model.
    bool AtRest() const {
        return Near(model->LocalPosition(), Vec3(0.0f, 0.01f, 0.0f)) && Near(model->LocalRotation(), kRestRotation) &&
               Near(model->LocalScale(), kRestScale);
    }

    engine::Scene scene;
    engine::ManualClock clock{kFps};
    engine::FrameLoop loop{scene, clock};
    engine::GameObject* root = nullptr;
    engine::GameObject* visual = nullptr;
    engine::Animator* animator = nullptr;
    engine::Transform* model = nullptr;
    engine::Transform* sibling = nullptr;
    CharacterVisual* looks = nullptr;
    CharacterAnimation* animation = nullptr;
};

TEST(CharacterAnimationTest, StandsAtItsRestPoseWhenNothingHappens) {
    CharacterRig rig(Still());
    rig.Seconds(1.0f);
    EXPECT_TRUE(rig.AtRest());
    EXPECT_EQ(rig.animation->RestScale(), kRestScale);
    EXPECT_FALSE(rig.animation->IsPlayingAnyClip());
}

// ---- The triggers ----

struct ClipCase {
    // Becomes the suffix of the generated test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    std::function<void(CharacterVisual&)> fire;  // through the visual, as the game does
    Clip clip;
    // In seconds. Still() leaves the clip lengths at their defaults, so this value has to follow
    // them if they change.
    float duration;
    bool holds;  // the match stays gone until a reset
    // Needs to be true in one sampled frame only, so the limits can stay looser than the clip's
    // peak values.
    std::function<bool(const CharacterAnimation::Pose&)> visibleMidway;
};

class CharacterAnimationClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(CharacterAnimationClipTest, PlaysItsClipOnTheModelAndComesBackToRest) {
    const ClipCase& c = GetParam();
    CharacterRig rig(Still());
    c.fire(*rig.looks);
    // The trigger is only taken up by the next step, which is why playing and consumption are
    // checked after it.
    rig.loop.Step();
    EXPECT_TRUE(rig.animation->IsPlaying(c.clip));
    EXPECT_FALSE(rig.animator->IsTriggerSet(CharacterAnimation::TriggerName(c.clip)))
        << "the clip consumes its trigger";

    // Some frame of the clip shows it.
    bool seen = false, modelMoved = false;
    // Stops at nine tenths of the clip so that each sample lies inside it: Open runs 0.32 s, and
    // 0.32 * 60 * 0.9 = 17.28 gives 17 frames.
    for (int frame = 0; frame < static_cast<int>(c.duration * kFps * 0.9f); ++frame) {
        rig.loop.Step();
        seen = seen || c.visibleMidway(rig.animation->CurrentPose());
        modelMoved = modelMoved || !rig.AtRest();
    }
    EXPECT_TRUE(seen);
    EXPECT_TRUE(modelMoved);
    // Only the model moves.
    EXPECT_TRUE(Near(rig.visual->transform().LocalPosition(), Vec3(0.0f)));
    // The visual is the model's parent and the sibling shares that parent, so a pose written one
    // level too high would show in these checks.
    EXPECT_TRUE(Near(rig.visual->transform().LocalScale(), Vec3(1.0f)));
    EXPECT_TRUE(Near(rig.sibling->LocalScale(), Vec3(1.0f)));
    EXPECT_TRUE(Near(rig.sibling->LocalRotation(), engine::QuatIdentity()));

    // Brings the total to about 1.1 durations plus 0.05 s, past the clip's end; for Open that is 1
    // + 17 + 7 = 25 frames against 19.2.
    rig.Seconds(c.duration * 0.2f + 0.05f);
    if (c.holds) {
        EXPECT_TRUE(rig.animation->IsPlaying(c.clip));
        EXPECT_FALSE(rig.AtRest());
        // A held clip ends only through a reset of the animator, noticed on the following step;
        // after that both kinds of clip meet the same final checks.
        rig.animator->Rebind();
        rig.loop.Step();
    }
    EXPECT_FALSE(rig.animation->IsPlaying(c.clip));
    EXPECT_TRUE(rig.AtRest());
}

// Match is the one row that holds. Each predicate looks for what marks its clip, such as Lose's
// turn about y combined with a squash, and the last lambda names the tests after their rows.
INSTANTIATE_TEST_SUITE_P(
    Triggers, CharacterAnimationClipTest,
    ::testing::Values(
        ClipCase{"FromOtherEntity", [](CharacterVisual& v) { v.SpawnFromOtherEntity(); }, Clip::FromOtherEntity, 0.35f,
                 false, [](const CharacterAnimation::Pose& p) { return p.scale.y < 0.9f && p.offset.y > 0.05f; }},
        ClipCase{"Open", [](CharacterVisual& v) { v.OpenClose(); }, Clip::Open, 0.32f, false,
                 [](const CharacterAnimation::Pose& p) { return p.scale.y < 0.9f && p.scale.x > 1.05f; }},
        ClipCase{
            "Match", [](CharacterVisual& v) { v.Match(); }, Clip::Match, 0.4f, true,
            [](const CharacterAnimation::Pose& p) { return p.scale.y < 0.5f && std::fabs(p.eulerDegrees.y) > 90.0f; }},
        ClipCase{"Angry", [](CharacterVisual& v) { v.Angry(); }, Clip::Angry, 0.45f, false,
                 [](const CharacterAnimation::Pose& p) { return std::fabs(p.eulerDegrees.z) > 5.0f; }},
        ClipCase{
            "Lose", [](CharacterVisual& v) { v.LoseAnim(); }, Clip::Lose, 0.9f, false,
            [](const CharacterAnimation::Pose& p) { return std::fabs(p.eulerDegrees.y) > 8.0f && p.scale.y < 0.95f; }}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(CharacterAnimationTest, AMatchEndsSmallAndRisenUntilTheControllerIsReset) {
    CharacterRig rig(Still());
    rig.looks->Match();
    rig.Seconds(1.0f);
    // One second is well past the 0.4 s clip, so this is the held end pose; the tolerance accepts
    // a scale from 0 to 0.002.
    EXPECT_NEAR(rig.animation->CurrentPose().scale.y, 0.0f + 1e-3f, 1e-3f);  // endScale 0, kept just above nothing
    EXPECT_NEAR(rig.animation->CurrentPose().offset.y, 0.25f, 1e-4f);
}

TEST(CharacterAnimationTest, FiringATriggerAgainRestartsItsClip) {
    CharacterRig rig(Still());
    rig.looks->Angry();
    rig.Seconds(0.4f);
    rig.looks->Angry();
    rig.Seconds(0.2f);  // past the first clip's end, inside the second
    // At 0.6 s the first run, 0.45 s long, would be over, while the one restarted at 0.4 s is only
    // 0.2 s in.
    EXPECT_TRUE(rig.animation->IsPlaying(Clip::Angry));
    rig.Seconds(0.4f);
    EXPECT_FALSE(rig.animation->IsPlaying(Clip::Angry));
    EXPECT_TRUE(rig.AtRest());
}

TEST(CharacterAnimationTest, ClipsPlayingTogetherAllReachRest) {
    CharacterRig rig(Still());
    rig.looks->OpenClose();
    rig.looks->Angry();
    rig.looks->LoseAnim();
    // All three clips are still running at 0.2 s, the shortest being 0.32 s long; the later 1.0 s
    // takes the total past Lose's 0.9 s.
    rig.Seconds(0.2f);
    EXPECT_TRUE(rig.animation->IsPlaying(Clip::Open));
    EXPECT_TRUE(rig.animation->IsPlaying(Clip::Lose));
    rig.Seconds(1.0f);
    EXPECT_FALSE(rig.animation->IsPlayingAnyClip());
    EXPECT_TRUE(rig.AtRest());
}

// ---- Walking ----

TEST(CharacterAnimationTest, BouncesWhileMovingAndSettlesWhenStopped) {
    CharacterRig rig(Still());
    rig.looks->MoveAnim();
    rig.Seconds(0.1f);  // the blend time
    EXPECT_FLOAT_EQ(rig.animation->WalkWeight(), 1.0f);
    // The lowest value starts far above the 0.06 bounce so that the first sample replaces it; the
    // two maxima can start at zero.
    float highest = 0.0f, lowest = 1.0f, swayMax = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        rig.loop.Step();
        highest = std::max(highest, rig.animation->CurrentPose().offset.y);
        lowest = std::min(lowest, rig.animation->CurrentPose().offset.y);
        swayMax = std::max(swayMax, std::fabs(rig.animation->CurrentPose().eulerDegrees.z));
    }
    EXPECT_NEAR(highest, 0.06f, 0.005f);  // the bounce height
    EXPECT_LT(lowest, 0.01f);             // feet back down between hops
    EXPECT_GT(swayMax, 5.0f);

    rig.looks->Stop();
    rig.loop.Step();
    EXPECT_GT(rig.animation->WalkWeight(), 0.0f) << "the walk fades out rather than snapping";
    rig.Seconds(0.15f);
    // Ten frames after Stop the 0.1 s blend, six frames long, is over, and the weight has to be
    // zero itself, since a small remainder would keep the model moving.
    EXPECT_FLOAT_EQ(rig.animation->WalkWeight(), 0.0f);
    EXPECT_TRUE(rig.AtRest());
}

// ---- Breathing ----

// The largest change of the model's height over two breaths.
float BreathDepth(CharacterRig& rig) {
    float deepest = 0.0f;
    // Two breaths of 2.4 s make 4.8 * 60 = 288 frames, enough to include a peak wherever in the
    // breath the character starts. The 2.4 is written out here and has to agree with the default
    // breath length.
    for (int frame = 0; frame < static_cast<int>(2.0f * 2.4f * kFps); ++frame) {
        rig.loop.Step();
        // Dividing by the rest height leaves the relative swell, which can be compared with
        // idleAmplitude directly whatever the figure's size.
        deepest = std::max(deepest, std::fabs(rig.model->LocalScale().y / kRestScale.y - 1.0f));
    }
    return deepest;
}

TEST(CharacterAnimationTest, BreathesAndABlockedCharacterBreathesMoreCalmly) {
    CharacterAnimationSettings s;
    s.idleAmplitude = 0.05f;
    s.inactiveIdleFactor = 0.4f;
    float ready = 0.0f, blocked = 0.0f;
    {
        CharacterRig rig(s);
        ready = BreathDepth(rig);
        EXPECT_TRUE(Near(rig.model->LocalPosition(), Vec3(0.0f, 0.01f, 0.0f))) << "breathing only swells the figure";
    }
    {
        // The first rig's block has closed by now, so its destructor cannot reset the state
        // underneath this one.
        CharacterRig rig(s);
        // BreathDepth keeps the largest swell of all its frames, so the calmer depth must apply
        // from the first of them and not only after a slow fade.
        rig.animator->SetBool("IsReady", false);
        blocked = BreathDepth(rig);
    }
    EXPECT_NEAR(ready, 0.05f, 0.002f);
    // The amplitude times the inactive factor: 0.05 * 0.4 = 0.02.
    EXPECT_NEAR(blocked, 0.02f, 0.002f);
}

TEST(CharacterAnimationTest, NeighboursDoNotBreatheInStep) {
    CharacterAnimationSettings s;
    s.idleAmplitude = 0.05f;
    std::vector<float> left, right;
    {
        CharacterRig rig(s, Vec3(0.0f, 0.0f, 0.0f));
        // The sample is taken before the step in each round, so the series begins with the pose
        // left by the rig's own first frame.
        for (int i = 0; i < 30; ++i, rig.loop.Step()) left.push_back(rig.model->LocalScale().y);
    }
    {
        CharacterRig rig(s, Vec3(1.0f, 0.0f, 0.0f));
        for (int i = 0; i < 30; ++i, rig.loop.Step()) right.push_back(rig.model->LocalScale().y);
    }
    // The rigs differ only in x, 0 against 1, so one differing sample is enough to show that
    // position shifts the breath.
    EXPECT_NE(left, right);
}

// ---- Reset and determinism ----

TEST(CharacterAnimationTest, ResettingTheControllerStopsEveryClipAndTheWalkAtOnce) {
    CharacterRig rig(Still());
    rig.looks->MoveAnim();
    // Nothing here would stop by itself within the next frame: Match holds, Angry lasts 0.45 s and
    // the walk needs its blend time, so only the reset can explain the rest pose.
    rig.looks->Match();
    rig.looks->Angry();
    rig.Seconds(0.2f);
    // Makes sure there is something to reset; otherwise the checks below would pass on a model
    // that had never moved.
    ASSERT_FALSE(rig.AtRest());

    rig.looks->Clear();  // what a character going back to the pool does
    rig.loop.Step();
    EXPECT_FALSE(rig.animation->IsPlayingAnyClip());
    EXPECT_FLOAT_EQ(rig.animation->WalkWeight(), 0.0f);
    EXPECT_TRUE(rig.AtRest());
}

TEST(CharacterAnimationTest, AResetFollowedByAnArrivalPlaysTheArrivalFromRest) {
    CharacterRig rig(Still());
    rig.looks->Match();
    rig.Seconds(0.5f);
    // A pooled character is spawned again out of a pipe: reset and trigger in the same frame.
    rig.looks->Clear();
    // The reset comes first and the trigger second, with no step between, so one update has to
    // drop the held Match and still start the arrival.
    rig.looks->SpawnFromOtherEntity();
    rig.loop.Step();
    EXPECT_FALSE(rig.animation->IsPlaying(Clip::Match));
    EXPECT_TRUE(rig.animation->IsPlaying(Clip::FromOtherEntity));
    // The arrival starts small, and the frame that takes up the trigger must show time zero of the
    // clip, not a pose already advanced.
    EXPECT_NEAR(rig.animation->CurrentPose().scale.y, 0.25f, 1e-4f);  // the arrival's first frame
}

TEST(CharacterAnimationTest, GoingBackToThePoolPutsTheModelAtRest) {
    CharacterRig rig(Still());
    rig.looks->Match();
    rig.Seconds(0.5f);
    // No step follows, so the model has to be put back within the call, whereas the cases using
    // Clear step once before they check.
    static_cast<engine::Component*>(rig.animation)->OnDespawn();  // as the pool tells it
    EXPECT_TRUE(rig.AtRest());
}

std::vector<float> Replay() {
    CharacterAnimationSettings s;  // breathing on
    CharacterRig rig(s, Vec3(2.0f, 0.0f, 1.0f));
    std::vector<float> samples;
    for (int frame = 0; frame < 120; ++frame) {
        // Inputs are tied to frame numbers, and each is given before that frame's step, so both
        // runs feed the animation the same sequence.
        if (frame == 10) rig.looks->MoveAnim();
        if (frame == 40) rig.looks->Stop();
        if (frame == 50) rig.looks->OpenClose();
        if (frame == 80) rig.looks->Angry();
        rig.loop.Step();
        const engine::Transform& m = *rig.model;
        // Seven values a frame, 840 in all, covering height, width and the full rotation.
        samples.insert(samples.end(), {m.LocalPosition().y, m.LocalScale().x, m.LocalScale().y, m.LocalRotation().x,
                                       m.LocalRotation().y, m.LocalRotation().z, m.LocalRotation().w});
    }
    return samples;
}

// The vectors are compared without tolerance, so a single bit of drift fails. Each call builds and
// destroys its own rig, so state surviving from one run to the next would show up as well.
TEST(CharacterAnimationTest, TheSameFramesGiveTheSamePoses) { EXPECT_EQ(Replay(), Replay()); }

TEST(CharacterAnimationTest, WithoutAModelNothingMoves) {
    CharacterRig rig(Still());
    // Taken away after the rig's first frame, so the animation must cope with losing a model it
    // already had; AtRest still reads the transform through the rig's own pointer.
    rig.animation->SetModel(nullptr);
    rig.looks->Match();
    rig.Seconds(0.5f);
    EXPECT_TRUE(rig.AtRest());
    EXPECT_EQ(rig.animation->Model(), nullptr);
}

TEST(CharacterAnimationTest, TriggerNamesMatchTheControllersParameters) {
    EXPECT_STREQ(CharacterAnimation::TriggerName(Clip::FromOtherEntity), "FromOtherEntity");
    EXPECT_STREQ(CharacterAnimation::TriggerName(Clip::Lose), "Lose");
    // 9 lies outside the five clips, and the lookup must throw instead of reading past its names.
    EXPECT_THROW(CharacterAnimation::TriggerName(static_cast<Clip>(9)), std::out_of_range);
}

}  // namespace character_animation_test
