// CPU particle systems under the manual clock: emission, lifetimes, stopping and the stop notice.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

namespace {

class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        ParticleSystem::Install(loop);
    }
    void TearDown() override { ResetProcessState(); }

    // A puff: `burst` particles at once that live `lifetime` seconds; the emission lasts one frame.
    // A particle is born at age 0 at the end of its frame's step and ages from the next frame on.
    static ParticleSettings Puff(int burst, float lifetime) {
        ParticleSettings s;
        s.duration = 0.1f;
        s.emissionRate = 0.0f;
        s.bursts = {{0.0f, burst}};
        s.startLifetimeMin = s.startLifetimeMax = lifetime;
        return s;
    }

    ParticleSystem* AddSystem(ParticleSettings settings, Transform* parent = nullptr) {
        GameObject* o = scene.CreateObject("fx", parent);
        auto* system = o->AddComponent<ParticleSystem>(std::move(settings));
        system->OnStopped.Subscribe([this](ParticleSystem& s) {
            stoppedAt.push_back(Time::FrameCount());
            stoppedWith.push_back(&s);
        });
        return system;
    }

    ManualClock clock{10.0f};  // 0.1 s frames keep the arithmetic readable
    Scene scene;
    FrameLoop loop{scene, clock};
    std::vector<uint64_t> stoppedAt;
    std::vector<ParticleSystem*> stoppedWith;
};

// A loop simulates the systems of its own scene only; a system of a scene that ends goes with it.
TEST_F(ParticlesTest, ALoopSimulatesOnlyTheSystemsOfItsScene) {
    ParticleSystem* own = AddSystem(Puff(5, 1.0f));
    {
        Scene other;
        auto* elsewhere = other.CreateObject("fx")->AddComponent<ParticleSystem>(Puff(5, 1.0f));
        other.Begin();
        loop.Step();
        EXPECT_EQ(own->ParticleCount(), 5);
        EXPECT_EQ(elsewhere->ParticleCount(), 0);
        ParticleSystem::SimulateAll(other, 0.1f);
        EXPECT_EQ(elsewhere->ParticleCount(), 5);
    }
    loop.Step();
    EXPECT_EQ(own->ParticleCount(), 5);
}

TEST_F(ParticlesTest, StopNoticeComesOnceTheLastParticleDiesAfterStop) {
    ParticleSystem* fx = AddSystem(Puff(5, 0.45f));
    fx->Settings().looping = true;  // would go on for ever if not stopped
    loop.Step();                    // frame 1: the burst
    ASSERT_EQ(fx->ParticleCount(), 5);
    EXPECT_TRUE(fx->IsPlaying());

    fx->Stop();
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(fx->IsAlive());
    loop.StepFrames(4);  // frames 2..5: the particles are 0.4 s old
    EXPECT_EQ(fx->ParticleCount(), 5);
    EXPECT_TRUE(stoppedAt.empty());

    loop.Step();  // frame 6: 0.5 s old, past their lifetime
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsAlive());
    ASSERT_EQ(stoppedAt.size(), 1u);
    EXPECT_EQ(stoppedAt[0], 6u);
    EXPECT_EQ(stoppedWith[0], fx);

    loop.StepFrames(5);
    EXPECT_EQ(stoppedAt.size(), 1u);  // once only
}

TEST_F(ParticlesTest, StopNoticeComesAfterTheEmissionEndsAndItsParticlesDie) {
    ParticleSettings s;
    s.duration = 1.0f;
    s.emissionRate = 10.0f;
    s.startLifetimeMin = s.startLifetimeMax = 0.35f;
    ParticleSystem* fx = AddSystem(s);

    loop.StepFrames(10);  // one second of emission, one particle a frame
    EXPECT_FALSE(fx->IsEmitting());
    EXPECT_TRUE(fx->IsPlaying());  // still playing while its particles live
    EXPECT_GT(fx->ParticleCount(), 0);
    EXPECT_TRUE(stoppedAt.empty());

    ASSERT_TRUE(loop.StepUntil([&] { return !stoppedAt.empty(); }, 20));
    // The last particle was born in frame 10 and is 0.4 s old in frame 14.
    EXPECT_EQ(stoppedAt[0], 14u);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_EQ(fx->ParticleCount(), 0);
}

TEST_F(ParticlesTest, StopAndClearEmptiesAtOnceAndNotifiesFromTheNextSimulation) {
    ParticleSystem* fx = AddSystem(Puff(8, 5.0f));
    loop.Step();
    ASSERT_EQ(fx->ParticleCount(), 8);

    fx->Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsAlive());
    EXPECT_TRUE(stoppedAt.empty());  // never from inside Stop
    loop.Step();
    EXPECT_EQ(stoppedAt.size(), 1u);
}

TEST_F(ParticlesTest, StoppingASystemThatIsNotPlayingAnnouncesNothing) {
    ParticleSettings s = Puff(3, 1.0f);
    s.playOnEnable = false;
    ParticleSystem* fx = AddSystem(s);
    loop.Step();
    EXPECT_FALSE(fx->IsAlive());
    fx->Stop();
    loop.StepFrames(3);
    EXPECT_TRUE(stoppedAt.empty());

    fx->Play();
    loop.Step();
    EXPECT_EQ(fx->ParticleCount(), 3);
}

TEST_F(ParticlesTest, LoopingRepeatsBurstsEveryCycleAndRateEmitsExactly) {
    ParticleSettings s = Puff(3, 100.0f);
    s.looping = true;
    s.duration = 1.0f;
    ParticleSystem* bursts = AddSystem(s);

    ParticleSettings r;
    r.duration = 2.0f;
    r.emissionRate = 7.0f;
    r.startLifetimeMin = r.startLifetimeMax = 100.0f;
    ParticleSystem* rate = AddSystem(r);

    loop.StepFrames(25);  // 2.5 s: cycles starting at 0, 1 and 2
    EXPECT_EQ(bursts->ParticleCount(), 9);
    EXPECT_TRUE(bursts->IsEmitting());
    EXPECT_EQ(rate->ParticleCount(), 14);  // 7 a second for its 2 s duration
    EXPECT_FALSE(rate->IsEmitting());
}

TEST_F(ParticlesTest, StartDelayHoldsTheFirstEmissionBack) {
    ParticleSettings s = Puff(4, 10.0f);
    s.startDelay = 0.25f;
    ParticleSystem* fx = AddSystem(s);
    loop.StepFrames(2);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsEmitting());
    loop.Step();
    EXPECT_EQ(fx->ParticleCount(), 4);
    EXPECT_NEAR(fx->PlaybackTime(), 0.3f, 1e-5f);
}

TEST_F(ParticlesTest, BufferCapacityCapsTheParticles) {
    ParticleSettings s = Puff(50, 1.0f);
    s.maxParticles = 12;
    ParticleSystem* fx = AddSystem(s);
    loop.Step();
    EXPECT_EQ(fx->ParticleCount(), 12);
    EXPECT_EQ(fx->Particles().size(), 12u);
}

TEST_F(ParticlesTest, SameSeedGivesTheSameParticles) {
    auto run = [this](uint32_t seed) {
        Random::InitState(seed);
        ParticleSettings s = Puff(6, 1.0f);
        s.startSpeedMin = 1.0f;
        s.startSpeedMax = 4.0f;
        s.startSizeMin = 0.5f;
        s.startSizeMax = 2.0f;
        ParticleSystem* fx = AddSystem(s);
        loop.StepFrames(3);
        std::vector<Vec3> positions;
        for (const Particle& p : fx->Particles()) positions.push_back(p.position);
        scene.Destroy(&fx->gameObject());
        loop.Step();
        return positions;
    };
    const auto a = run(42), b = run(42), c = run(43);
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    bool differs = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i], b[i]);
        differs = differs || a[i] != c[i];
    }
    EXPECT_TRUE(differs);
}

TEST_F(ParticlesTest, ParticlesMoveFallAndFadeOverTheirLife) {
    ParticleSettings s = Puff(1, 1.0f);
    s.startSpeedMin = s.startSpeedMax = 0.0f;
    s.radius = 0.0f;
    s.gravity = 1.0f;
    s.startSizeMin = s.startSizeMax = 2.0f;
    s.endSizeMultiplier = 0.0f;
    s.endAlphaMultiplier = 0.0f;
    s.startColor = {1, 0.5f, 0.25f, 1};
    GameObject* holder = scene.CreateObject("holder");
    holder->transform().SetPosition({3, 10, -2});
    ParticleSystem* fx = AddSystem(s, &holder->transform());
    loop.Step();
    ASSERT_EQ(fx->ParticleCount(), 1);
    EXPECT_TRUE(Approximately(fx->Particles()[0].position, Vec3(3, 10, -2)));

    loop.StepFrames(5);  // half its life
    const Particle& p = fx->Particles()[0];
    EXPECT_NEAR(p.age, 0.5f, 1e-5f);
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
    // Stepped integration: 9.81 * 0.1^2 * (1 + 2 + 3 + 4 + 5) below the start.
    EXPECT_NEAR(p.position.y, 10.0f - 9.81f * 0.01f * 15.0f, 1e-3f);
    EXPECT_NEAR(p.size, 1.0f, 1e-5f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(p.color.r, 1.0f);
}

TEST_F(ParticlesTest, ShapesPlaceAndAimParticlesFromTheEmitter) {
    ParticleSettings sphere = Puff(200, 10.0f);
    sphere.radius = 2.0f;
    sphere.maxParticles = 200;
    ParticleSystem* ball = AddSystem(sphere);
    ball->transform().SetPosition({0, 5, 0});

    ParticleSettings cone = Puff(200, 10.0f);
    cone.shape = ParticleShape::Cone;
    cone.radius = 0.5f;
    cone.coneAngle = 20.0f;
    cone.maxParticles = 200;
    ParticleSystem* jet = AddSystem(cone);
    jet->transform().SetRotation(EulerToQuat({-90, 0, 0}));  // its +z points up

    loop.Step();  // emitted at once; one 0.1 s step has not run on them yet
    ASSERT_EQ(ball->ParticleCount(), 200);
    for (const Particle& p : ball->Particles()) {
        const Vec3 offset = p.position - Vec3(0, 5, 0);
        EXPECT_LE(glm::length(offset), 2.0f + 1e-4f);
        EXPECT_NEAR(glm::length(p.velocity), 5.0f, 1e-3f);
        if (glm::length(offset) > 1e-3f) {
            EXPECT_GT(glm::dot(offset, p.velocity), 0.0f);  // outwards
        }
    }
    ASSERT_EQ(jet->ParticleCount(), 200);
    const float cosMax = std::cos(20.0f * kDeg2Rad);
    for (const Particle& p : jet->Particles()) {
        EXPECT_NEAR(p.position.y, 0.0f, 1e-4f);  // on the disc across the emitter's forward
        EXPECT_LE(std::hypot(p.position.x, p.position.z), 0.5f + 1e-4f);
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), Vec3(0, 1, 0)), cosMax - 1e-4f);
    }
}

TEST_F(ParticlesTest, ParentIsNotStoppedUntilItsChildSystemsAreDoneToo) {
    ParticleSystem* parent = AddSystem(Puff(2, 0.05f));
    ParticleSystem* child = AddSystem(Puff(2, 0.45f), &parent->transform());
    loop.Step();
    parent->Stop();  // stops the child as well
    EXPECT_FALSE(child->IsPlaying());
    loop.Step();  // the parent's own particles are gone, the child's live on
    EXPECT_EQ(parent->ParticleCount(), 0);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive());
    EXPECT_TRUE(stoppedAt.empty());

    ASSERT_TRUE(loop.StepUntil([&] { return stoppedAt.size() == 2; }, 10));
    // Child and parent both announce in the frame the child's particles die.
    EXPECT_EQ(stoppedAt[0], stoppedAt[1]);
    EXPECT_EQ(stoppedAt[0], 6u);
}

TEST_F(ParticlesTest, HandlerMayDespawnTheEffectAndOthersKeepRunning) {
    ParticleSystem* first = AddSystem(Puff(1, 0.15f));
    ParticleSystem* second = AddSystem(Puff(1, 0.15f));
    ParticleSystem* steady = AddSystem(Puff(1, 10.0f));
    // Like a pooled effect: it takes itself away when its particles are done.
    first->OnStopped.Subscribe([this](ParticleSystem& s) { scene.Destroy(&s.gameObject()); });
    second->OnStopped.Subscribe([](ParticleSystem& s) { s.gameObject().SetActive(false); });
    loop.StepFrames(4);
    EXPECT_EQ(stoppedAt.size(), 2u);
    EXPECT_FALSE(second->gameObject().ActiveSelf());
    EXPECT_EQ(steady->ParticleCount(), 1);
    EXPECT_TRUE(steady->IsPlaying());
}

TEST_F(ParticlesTest, DeactivatingClearsSilentlyAndReactivatingPlaysAgain) {
    ParticleSystem* fx = AddSystem(Puff(3, 10.0f));
    loop.Step();
    ASSERT_EQ(fx->ParticleCount(), 3);
    fx->gameObject().SetActive(false);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsPlaying());
    loop.StepFrames(3);
    EXPECT_TRUE(stoppedAt.empty());

    fx->gameObject().SetActive(true);  // as the pool hands it out again
    EXPECT_TRUE(fx->IsPlaying());
    loop.Step();
    EXPECT_EQ(fx->ParticleCount(), 3);
}

TEST_F(ParticlesTest, PlayWhilePlayingDoesNotRestartTheCycle) {
    ParticleSystem* fx = AddSystem(Puff(2, 10.0f));
    loop.StepFrames(2);
    fx->Play();
    loop.StepFrames(2);
    EXPECT_EQ(fx->ParticleCount(), 2);
    EXPECT_NEAR(fx->PlaybackTime(), 0.4f, 1e-5f);
}

}  // namespace
