// Effects by name from the pool, effects that return to the pool when their particles are gone,
// and the reward picture's choice (including the cases with fewer than two pictures).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Image.h"
#include "framework/feedback/FxManager.h"
#include "framework/feedback/InGameFeedbackText.h"
#include "framework/feedback/PooledParticleSystem.h"
#include "support/GlmPrinters.h"

using namespace _LMR;
using engine::GameObject;
using engine::ParticleSettings;
using engine::ParticleSystem;
using engine::Prefab;
using engine::Scene;
using engine::Vec3;

namespace {

// A puff of `burst` particles that live `lifetime` seconds, emitted in one frame.
ParticleSettings Puff(int burst, float lifetime, bool looping = false) {
    // With the emission rate at zero the burst is the only source of particles. Equal minimum and
    // maximum lifetimes make the particles of one burst die together, so tests can count frames
    // exactly.
    ParticleSettings s;
    s.duration = 0.1f;
    s.looping = looping;
    s.emissionRate = 0.0f;
    s.bursts = {{0.0f, burst}};
    s.startLifetimeMin = s.startLifetimeMax = lifetime;
    return s;
}

// A template with a particle system and, optionally, the component that pools it.
Prefab ParticlePrefab(const std::string& name, ParticleSettings settings, bool pooled = true,
                      bool pooledComponentFirst = false) {
    // The lambda captures by value because the prefab builds its copies long after this function's
    // arguments are gone. The component order can be swapped to test a pooling component that is
    // added while the object has no particle system yet.
    return Prefab{name, [=](Scene& scene) {
                      GameObject* o = scene.CreateObject(name);
                      if (pooled && pooledComponentFirst) o->AddComponent<PooledParticleSystem>();
                      o->AddComponent<ParticleSystem>(settings);
                      if (pooled && !pooledComponentFirst) o->AddComponent<PooledParticleSystem>();
                      return o;
                  }};
}

class FxManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        // A fixed seed keeps the random draws the same on every run.
        engine::Random::InitState(11);
        ParticleSystem::Install(loop);
        fx = scene.CreateObject("FxManager")->AddComponent<FxManager>();
        slotRow = scene.CreateObject("SlotRow");
        slotRow->transform().SetPosition({0.0f, 0.0f, -4.0f});
        loop.Step();  // the scene has begun: spawned copies wake at once
    }
    void TearDown() override { engine::ResetProcessState(); }

    void Register(const std::string& name, const Prefab& prefab, Vec3 offset = Vec3(0.0f)) {
        // The entry holds the prefab's address, not a copy, so the prefab must outlive every spawn
        // made from it. SourcePrefab is compared by that same address.
        fx->StringToFxPrefab()[name] = FxManager::FxData{&prefab, offset};
    }
    // Adding one half before the cast rounds to the nearest frame, so a product that lands just
    // under a whole number does not lose one. For example, 4.9 s becomes 49.5 and then 49 frames.
    void Seconds(float s) { loop.StepFrames(static_cast<int>(s * 10.0f + 0.5f)); }

    engine::ManualClock clock{10.0f};  // 0.1 s frames
    Scene scene;
    engine::FrameLoop loop{scene, clock};
    FxManager* fx = nullptr;
    GameObject* slotRow = nullptr;

    // 3 particles of 0.25 s, born in the first frame after the spawn: gone in the fourth.
    Prefab explosion = ParticlePrefab("Box_Explosion", Puff(3, 0.25f));
    Prefab poof = ParticlePrefab("Poof", Puff(2, 0.25f));
    Prefab sparkle = ParticlePrefab("Sparkle", Puff(1, 0.25f, /*looping=*/true));
    // No particle system: only a lifetime sends it back.
    Prefab walk{"Walk", [](Scene& scene) { return scene.CreateObject("Walk"); }};
};

TEST_F(FxManagerTest, UnknownNamesAndEmptyEntriesSpawnNothingAndLogNothing) {
    // This name is found but its prefab is null, which is a different path from a name that is not
    // in the map at all.
    fx->StringToFxPrefab()["Pipe_Spawn"] = FxManager::FxData{};  // authored without a template
    engine::LogCapture log;
    const size_t objectsBefore = scene.Objects().size();

    EXPECT_EQ(fx->SpawnFx("Box_Explosion", Vec3(0.0f), engine::QuatIdentity()), nullptr);
    // A lifetime is passed on purpose: a spawn that yields nothing must not leave a delayed return
    // behind, which the pending count below checks.
    EXPECT_EQ(fx->SpawnFx("Pipe_Spawn", Vec3(0.0f), engine::QuatIdentity(), nullptr, 5.0f), nullptr);

    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(scene.Objects().size(), objectsBefore);
    EXPECT_EQ(scene.Pool().PendingDelayedCount(), 0);
}

TEST_F(FxManagerTest, CopyIsPlacedAtPositionPlusOffsetWithRotationUnderParent) {
    Register("Poof", poof, Vec3(0.0f, 0.5f, 0.0f));
    const engine::Quat turned = engine::EulerToQuat({0.0f, 90.0f, 0.0f});

    GameObject* copy = fx->SpawnFx("Poof", {1.0f, 0.0f, 2.0f}, turned, &slotRow->transform());

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->SourcePrefab(), &poof);
    EXPECT_EQ(copy->transform().Parent(), &slotRow->transform());
    // The position is in world space even though there is a parent. The slot row sits at z = -4,
    // so reading (1, 0, 2) as local would put the copy at z = -2. The offset then lifts y from 0
    // to 0.5.
    EXPECT_NEAR(glm::distance(copy->transform().Position(), Vec3(1.0f, 0.5f, 2.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(copy->transform().Rotation(), turned)), 1.0f, 1e-5f);
    EXPECT_TRUE(copy->GetComponent<ParticleSystem>()->IsPlaying());
}

TEST_F(FxManagerTest, ParticleEffectReturnsToThePoolWhenItsParticlesAreGoneWithoutALifetime) {
    Register("Box_Explosion", explosion);
    GameObject* copy = fx->SpawnFx("Box_Explosion", {2.0f, 0.0f, 1.0f}, engine::QuatIdentity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(scene.Pool().PendingDelayedCount(), 0);  // no timer: the particles decide

    // The particles are born in the first frame and have aged 0.2 s by the third, still under 0.25
    // s. The fourth frame takes them to 0.3 s.
    loop.StepFrames(3);  // the burst is out and still alive
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_FALSE(copy->IsInPool());
    EXPECT_GT(copy->GetComponent<ParticleSystem>()->ParticleCount(), 0);

    loop.Step();  // the last particle dies: straight back to the pool
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(copy->IsInPool());
    EXPECT_EQ(scene.Pool().FreeCount(explosion), 1);

    // The next request reuses that copy, which plays again and comes back again.
    GameObject* again = fx->SpawnFx("Box_Explosion", Vec3(0.0f), engine::QuatIdentity());
    // The pool held one free copy, so the same object must come back rather than a new one. Its
    // particle system has to restart, or it would have no burst to wait for.
    EXPECT_EQ(again, copy);
    EXPECT_TRUE(again->GetComponent<ParticleSystem>()->IsPlaying());
    loop.StepFrames(4);
    EXPECT_TRUE(again->IsInPool());
}

TEST_F(FxManagerTest, PoofSpawnedUnderTheSlotRowIsDetachedWhenItGoesBack) {
    Register("Poof", poof);
    // The copy has both a 5 s lifetime and particles that end sooner. Whichever finishes first
    // sends it back, here the particles after four frames.
    GameObject* copy = fx->SpawnFx("Poof", Vec3(0.0f), engine::QuatIdentity(), &slotRow->transform(), 5.0f);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(slotRow->transform().ChildCount(), 1);

    loop.StepFrames(4);

    EXPECT_TRUE(copy->IsInPool());
    EXPECT_EQ(copy->transform().Parent(), nullptr);
    // Both ends of the link are checked, since a copy resting in the pool must not still count as
    // a child of the row.
    EXPECT_EQ(slotRow->transform().ChildCount(), 0);
}

TEST_F(FxManagerTest, DespawnNoticeDetachesTheCopyItself) {
    Register("Poof", poof);
    GameObject* copy = fx->SpawnFx("Poof", Vec3(0.0f), engine::QuatIdentity(), &slotRow->transform());
    ASSERT_NE(copy, nullptr);
    // The notice is called directly, without the pool, to show that the component itself does the
    // detaching.
    copy->GetComponent<PooledParticleSystem>()->OnDespawn();
    EXPECT_EQ(copy->transform().Parent(), nullptr);
}

TEST_F(FxManagerTest, LifetimeSendsBackAnEffectWithoutParticles) {
    Register("Walk", walk);
    GameObject* copy = fx->SpawnFx("Walk", Vec3(0.0f), engine::QuatIdentity(), nullptr, 5.0f);
    ASSERT_NE(copy, nullptr);

    // The two checks stand one frame either side of the 5 s lifetime, at 4.9 s and 5.1 s, so a
    // small rounding error in the summed frame times cannot change the result.
    Seconds(4.9f);
    EXPECT_FALSE(copy->IsInPool());
    Seconds(0.2f);
    EXPECT_TRUE(copy->IsInPool());
}

TEST_F(FxManagerTest, EarlyReturnLeavesTheReusedCopyAloneWhenTheOldLifetimeEnds) {
    Register("Box_Explosion", explosion);
    GameObject* first = fx->SpawnFx("Box_Explosion", Vec3(0.0f), engine::QuatIdentity(), nullptr, 5.0f);
    loop.StepFrames(4);  // particles gone: back in the pool long before its 5 s
    ASSERT_TRUE(first->IsInPool());

    GameObject* reused = fx->SpawnFx("Box_Explosion", Vec3(0.0f), engine::QuatIdentity());
    ASSERT_EQ(reused, first);
    // Without looping, the second copy would go back by itself after four frames, and the final
    // check could not tell that from the old timer firing.
    reused->GetComponent<ParticleSystem>()->Settings().looping = true;  // keeps it out
    // The first spawn was 0.4 s earlier, so this runs to 5.9 s after it, well past the first
    // request's 5 s limit.
    Seconds(5.5f);

    EXPECT_FALSE(reused->IsInPool());  // the first request's timer did not take the second copy
}

TEST_F(FxManagerTest, StoppingALoopingEffectSendsItBackOnceItsParticlesDie) {
    Register("Sparkle", sparkle);
    GameObject* copy = fx->SpawnFx("Sparkle", Vec3(0.0f), engine::QuatIdentity());
    auto* pooled = copy->GetComponent<PooledParticleSystem>();
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(pooled->ParticleSystem(), copy->GetComponent<ParticleSystem>());

    Seconds(3.0f);
    EXPECT_FALSE(copy->IsInPool());  // looping: never over by itself

    // Stopping only ends emission, so the return must wait for the living particles. Two frames
    // age the youngest by 0.2 s, and the third takes it past 0.25 s.
    pooled->Stop();  // stop emitting; the particles out live on (the youngest for 0.25 s)
    loop.StepFrames(2);
    EXPECT_FALSE(copy->IsInPool());
    EXPECT_GT(copy->GetComponent<ParticleSystem>()->ParticleCount(), 0);
    loop.Step();
    EXPECT_TRUE(copy->IsInPool());
}

TEST_F(FxManagerTest, StopAndClearSendsItBackAtTheNextStep) {
    Register("Sparkle", sparkle);
    GameObject* copy = fx->SpawnFx("Sparkle", Vec3(0.0f), engine::QuatIdentity());
    Seconds(1.0f);

    copy->GetComponent<PooledParticleSystem>()->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(copy->IsInPool());  // never from inside Stop
    // Clearing leaves no particles to wait for, so a single frame is enough, where a plain stop
    // needs three. Until that frame the caller can still use the copy.
    loop.Step();
    EXPECT_TRUE(copy->IsInPool());
}

TEST_F(FxManagerTest, TemplateThatAddsItsParticleSystemLastStillReturns) {
    Prefab late = ParticlePrefab("Late", Puff(2, 0.25f), true, /*pooledComponentFirst=*/true);
    Register("Late", late);
    GameObject* copy = fx->SpawnFx("Late", Vec3(0.0f), engine::QuatIdentity());
    // The pooling component was added before the particle system existed, so it must not settle on
    // the null it would have found at that moment.
    ASSERT_NE(copy->GetComponent<PooledParticleSystem>()->ParticleSystem(), nullptr);
    loop.StepFrames(4);
    EXPECT_TRUE(copy->IsInPool());
}

TEST_F(FxManagerTest, SceneEffectThatDidNotComeFromThePoolStaysWhenItStops) {
    // This object is created straight in the scene and has no pool to go back to. When its
    // particles end it must be neither destroyed nor deactivated, and nothing may be logged as a
    // warning.
    GameObject* placed = scene.CreateObject("LevelWinFX");
    auto* system = placed->AddComponent<ParticleSystem>(Puff(2, 0.25f));
    placed->AddComponent<PooledParticleSystem>();
    engine::LogCapture log;

    loop.StepFrames(4);

    EXPECT_TRUE(placed->IsAlive());
    EXPECT_TRUE(placed->ActiveSelf());
    EXPECT_FALSE(system->IsPlaying());
    system->Play();  // and it can be played again
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

// --- the reward picture -------------------------------------------------------------------------

class InGameFeedbackTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::Random::InitState(3);
        GameObject* o = scene.CreateObject("FeedbackText");
        animator = o->AddComponent<engine::Animator>();
        animator->AddTrigger("Play");
        image = o->AddComponent<engine::Image>();
        feedback = o->AddComponent<InGameFeedbackText>();
        feedback->animator = animator;
        feedback->imageToChange = image;
        // One frame runs before any feedback is raised, with the references already in place.
        loop.Step();
    }
    void TearDown() override { engine::ResetProcessState(); }

    void UseSprites(const std::vector<std::string>& names) {
        // Only the list is replaced. The component keeps its memory of the last picture shown,
        // which the test that narrows the list to that picture relies on.
        feedback->sprites.clear();
        for (const std::string& n : names) feedback->sprites.emplace_back(n);
    }

    // Raises the feedback `count` times and returns the picture shown after each.
    std::vector<std::string> Show(int count) {
        std::vector<std::string> shown;
        for (int i = 0; i < count; ++i) {
            // The event is static, so it is raised on the class and reaches the component through
            // its subscription. The image is read straight after with no frame between, so the
            // handler must have done its work by the time Raise returns.
            InGameFeedbackText::ShowSpriteFeedback.Raise();
            shown.push_back(image->GetSprite().name);
        }
        return shown;
    }

    engine::ManualClock clock{60.0f};
    Scene scene;
    engine::FrameLoop loop{scene, clock};
    engine::Animator* animator = nullptr;
    engine::Image* image = nullptr;
    InGameFeedbackText* feedback = nullptr;
};

// One row of the picture table. The label also becomes part of the test's name, so it must be
// unique and made only of letters, digits and underscores.
struct PictureCase {
    const char* label;
    std::vector<std::string> sprites;
    bool showsSomething;
    bool mustAlternate;  // two pictures in a row always differ
};

// Joins the fixture's scene and helpers with a parameter, so each row runs against a freshly built
// component.
class PictureChoiceTest : public InGameFeedbackTextTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureChoiceTest, ShowsAListedPictureEveryTimeAndNeverHangs) {
    const PictureCase& c = GetParam();
    UseSprites(c.sprites);
    const std::vector<std::string> shown = Show(40);

    // The set drops repeats, so {"Great", "Great", "Super"} counts as two distinct pictures.
    const std::set<std::string> listed(c.sprites.begin(), c.sprites.end());
    // With an empty list nothing may happen at all: no trigger, no sprite on the image and no
    // remembered picture. The names gathered by Show mean nothing here, so the test ends early.
    if (!c.showsSomething) {
        EXPECT_EQ(animator->TriggerCount("Play"), 0);
        EXPECT_FALSE(image->GetSprite().IsSet());
        EXPECT_FALSE(feedback->LastShownSprite().has_value());
        return;
    }
    EXPECT_EQ(animator->TriggerCount("Play"), 40);
    for (const std::string& s : shown) EXPECT_TRUE(listed.count(s)) << s;
    ASSERT_TRUE(feedback->LastShownSprite().has_value());
    EXPECT_EQ(feedback->LastShownSprite()->name, shown.back());
    if (c.mustAlternate) {
        // Comparison is by name, not by place in the list, so moving from one "Great" entry to the
        // other would still count as a repeat.
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]) << "feedback " << i;
        // Over 40 draws each distinct picture must turn up at least once, which rules out a choice
        // that swaps between two and ignores a third.
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), listed.size());
    }
}

// "One" and "SameTwice" guard against an endless loop: redrawing until the name changes can never
// succeed when only one distinct name is listed, even if the list has two entries. "TwoWithRepeat"
// has a repeat too, but a second name to move to.
INSTANTIATE_TEST_SUITE_P(Pictures, PictureChoiceTest,
                         ::testing::Values(PictureCase{"None", {}, false, false},
                                           PictureCase{"One", {"Great"}, true, false},
                                           PictureCase{"SameTwice", {"Great", "Great"}, true, false},
                                           PictureCase{"Two", {"Great", "Super"}, true, true},
                                           PictureCase{"Three", {"Great", "Super", "Wow"}, true, true},
                                           PictureCase{"TwoWithRepeat", {"Great", "Great", "Super"}, true, true}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(InGameFeedbackTextTest, DrawsAgainFromTheGlobalGeneratorUntilThePictureChanges) {
    UseSprites({"A", "B", "C", "D"});
    // The same draws by hand: a position in [0, 4), again while it names the last picture.
    engine::Random::InitState(99);
    std::vector<std::string> expected;
    // Empty at first, so the opening draw is accepted whatever it is.
    std::optional<std::string> last;
    for (int i = 0; i < 12; ++i) {
        std::string pick;
        do {
            // The upper bound is excluded, so the draw is a valid index from 0 to 3. If the draws
            // were 2, 2, 1, the pictures would be C and then B, with the middle draw thrown away.
            pick = feedback->sprites[static_cast<size_t>(engine::Random::Range(0, 4))].name;
        } while (last && pick == *last);
        expected.push_back(pick);
        last = pick;
    }

    // Seeding again replays the same sequence for the component. One extra or missing draw, or a
    // different range, would shift the picks that follow and break the match.
    engine::Random::InitState(99);
    EXPECT_EQ(Show(12), expected);
}

TEST_F(InGameFeedbackTextTest, OnePictureIsShownAgainAndAgain) {
    UseSprites({"Great"});
    // With a single picture the rule against repeats has to give way, and each raise must still
    // set the trigger.
    EXPECT_EQ(Show(3), (std::vector<std::string>{"Great", "Great", "Great"}));
    EXPECT_EQ(animator->TriggerCount("Play"), 3);
}

TEST_F(InGameFeedbackTextTest, PicturesChangedToOnlyTheLastShownOneStillShow) {
    UseSprites({"Great", "Super"});
    // The picture is taken from the run rather than written in, because the draw decides which of
    // the two comes first. The list is then cut down to that one, leaving nothing different to
    // draw.
    const std::string first = Show(1)[0];
    UseSprites({first});
    EXPECT_EQ(Show(2), (std::vector<std::string>{first, first}));
}

TEST_F(InGameFeedbackTextTest, ListensOnlyWhileEnabled) {
    UseSprites({"Great", "Super"});
    feedback->SetEnabled(false);
    Show(2);
    EXPECT_EQ(animator->TriggerCount("Play"), 0);
    EXPECT_FALSE(image->GetSprite().IsSet());

    feedback->SetEnabled(true);
    // The count goes from 0 to 1 on this raise, so the two raises made while disabled were
    // dropped, not saved up for later.
    Show(1);
    EXPECT_EQ(animator->TriggerCount("Play"), 1);  // subscribed once, not twice
    EXPECT_TRUE(image->GetSprite().IsSet());
}

TEST_F(InGameFeedbackTextTest, WorksWithoutAnImageOrAnAnimatorSet) {
    UseSprites({"Great", "Super"});
    // Only the component's references are cleared. The fixture's own pointers still reach the
    // image and the animator, so Show can read the one and the trigger count can be checked on the
    // other.
    feedback->imageToChange = nullptr;
    feedback->animator = nullptr;
    Show(2);
    // A picture is still chosen and remembered with nothing to show it on.
    ASSERT_TRUE(feedback->LastShownSprite().has_value());
    EXPECT_EQ(animator->TriggerCount("Play"), 0);
}

}  // namespace
