// Object pool reuse, notifications and delayed despawn.
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/pool/ObjectPool.h"

using namespace engine;

namespace {

// Counts each callback separately, so a test can tell reuse from a rebuild: when one object is
// spawned twice, spawns reaches 2 while awakes stays at 1.
struct Pooled : Component {
    int spawns = 0, despawns = 0, awakes = 0;
    void Awake() override { ++awakes; }
    void OnSpawn() override { ++spawns; }
    void OnDespawn() override { ++despawns; }
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the step, and the step before the test body, so no test body
        // begins on the loop's first frame.
        ResetProcessState();
        loop.Step();
    }
    void TearDown() override { ResetProcessState(); }
    // Members are built in declaration order, so clock and scene must stay above loop, whose
    // construction takes them both.
    ManualClock clock{60.0f};
    Scene scene;
    FrameLoop loop{scene, clock};
    Prefab prefab{"thing", [](Scene& s) {
                      GameObject* o = s.CreateObject("thing");
                      o->AddComponent<Pooled>();
                      return o;
                  }};
};

TEST_F(PoolTest, DespawnedCopyIsInactiveDetachedAndReusedByNextSpawn) {
    GameObject* parent = scene.CreateObject("parent");
    GameObject* a = scene.Pool().Spawn(prefab, {1, 2, 3}, QuatIdentity(), &parent->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().Parent(), &parent->transform());
    EXPECT_TRUE(Approximately(a->transform().Position(), Vec3(1, 2, 3)));
    auto* p = a->GetComponent<Pooled>();
    EXPECT_EQ(p->spawns, 1);

    scene.Pool().Despawn(a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->transform().Parent(), nullptr);
    EXPECT_EQ(p->despawns, 1);
    EXPECT_EQ(scene.Pool().FreeCount(prefab), 1);

    // No parent is passed this time, and p still points at the component of the first spawn. Its
    // counters going on from their old values shows that the same component came back.
    GameObject* b = scene.Pool().Spawn(prefab, {4, 5, 6}, QuatIdentity());
    EXPECT_EQ(b, a);
    EXPECT_TRUE(b->ActiveInHierarchy());
    EXPECT_TRUE(Approximately(b->transform().Position(), Vec3(4, 5, 6)));
    EXPECT_EQ(p->spawns, 2);
    EXPECT_EQ(p->awakes, 1);
}

TEST_F(PoolTest, DoubleDespawnIsHarmless) {
    GameObject* a = scene.Pool().Spawn(prefab, {}, QuatIdentity());
    scene.Pool().Despawn(a);
    // If this second call queued the object again, the free count would be 2 and two later spawns
    // could receive the same object.
    scene.Pool().Despawn(a);
    EXPECT_EQ(scene.Pool().FreeCount(prefab), 1);
    EXPECT_EQ(a->GetComponent<Pooled>()->despawns, 1);
}

TEST_F(PoolTest, DelayedDespawnWaitsGameTime) {
    GameObject* a = scene.Pool().Spawn(prefab, {}, QuatIdentity());
    scene.Pool().Despawn(a, 0.5f);
    // At 60 frames a second, 0.5 s is 30 frames: after 29 the object must still be active, and the
    // next step takes it away.
    loop.StepFrames(29);
    EXPECT_TRUE(a->ActiveSelf());
    loop.Step();
    EXPECT_FALSE(a->ActiveSelf());
}

TEST_F(PoolTest, DelayedDespawnsEachGoAtTheirOwnTimeWhateverOrderTheyCameIn) {
    // Delays in frames of 1/60 s, queued out of order; the last comes after some frames have run
    // and falls due before one queued earlier.
    struct Step {
        int frameQueued;
        float delay;
        int frameGone;
    };
    // The fourth entry is queued at frame 20 with 0.1 s, which is 6 frames, so it goes at 26,
    // ahead of the first entry, queued at frame 0 and due at 30.
    const Step steps[] = {{0, 0.5f, 30}, {0, 0.2f, 12}, {0, 0.9f, 54}, {20, 0.1f, 26}, {20, 1.0f, 80}};
    // All are out of the pool before any goes back, so each is its own object.
    std::vector<GameObject*> objects;
    for (size_t i = 0; i < std::size(steps); ++i) objects.push_back(scene.Pool().Spawn(prefab, {}, QuatIdentity()));
    for (int frame = 0; frame <= 80; ++frame) {
        for (size_t i = 0; i < std::size(steps); ++i) {
            // Queuing comes before the check and the step, so frame counts the steps already run
            // since the spawns. A delay of 12 frames queued at 0 is therefore seen as gone when
            // frame is 12.
            if (steps[i].frameQueued == frame) scene.Pool().Despawn(objects[i], steps[i].delay);
            EXPECT_EQ(objects[i]->ActiveSelf(), frame < steps[i].frameGone) << "object " << i << " frame " << frame;
        }
        loop.Step();
    }
    EXPECT_EQ(scene.Pool().PendingDelayedCount(), 0);
}

TEST_F(PoolTest, DelayedDespawnDoesNotHitTheNextIncarnation) {
    GameObject* a = scene.Pool().Spawn(prefab, {}, QuatIdentity());
    scene.Pool().Despawn(a, 0.5f);
    // The immediate despawn overtakes the delayed one, and the next spawn hands out the same
    // object. The 40 frames below pass the old due time of 30 frames, which must not touch the new
    // use.
    scene.Pool().Despawn(a);
    GameObject* again = scene.Pool().Spawn(prefab, {}, QuatIdentity());
    ASSERT_EQ(again, a);
    loop.StepFrames(40);
    EXPECT_TRUE(again->ActiveSelf());
}

TEST_F(PoolTest, FailingPrefabLogsAndReturnsNull) {
    LogCapture capture;
    Prefab broken{"broken", [](Scene&) -> GameObject* { return nullptr; }};
    EXPECT_EQ(scene.Pool().Spawn(broken, {}, QuatIdentity()), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "ObjectPool: prefab 'broken' failed to build"));
}

TEST_F(PoolTest, DespawningAnObjectNotFromThePoolDestroysIt) {
    LogCapture capture;
    GameObject* loose = scene.CreateObject("loose");
    // The pointer dangles once the object is destroyed, so the result is read through ref. No
    // frame runs in between, so ref must already be empty when Despawn returns.
    Ref<GameObject> ref(loose);
    scene.Pool().Despawn(loose);
    EXPECT_FALSE(ref);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

}  // namespace
