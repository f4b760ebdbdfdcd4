// Reward coins: bursts of pooled coins that pop out, spin and fly to the money counter; the
// counter's bounce; the money rising by a coin's value at every arrival and saved at once; the
// reward settings files.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pool/ObjectPool.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "framework/feedback/FlyingObj.h"
#include "framework/feedback/FlyingObjSpawnTweenSettings.h"
#include "framework/feedback/FlyingObjSpawner.h"
#include "framework/feedback/RewardCoinPrefab.h"
#include "framework/feedback/UIFlyingObjController.h"
#include "framework/feedback/UIFlyingObjImage.h"
#include "framework/level/assets/AssetSource.h"
#include "support/GlmPrinters.h"

using namespace _LMR;
using engine::LogLevel;
using engine::Vec3;

namespace {

// The height of 0.5 is the lower limit for the coins' heights checked below.
const Vec3 kSpawn{1.0f, 0.5f, -3.0f};
// Without a camera the counter's world point is its own transform position.
const Vec3 kCounterWorld{4.0f, 6.0f, 9.0f};

// A burst of `count` coins with quick, fixed timings.
std::unique_ptr<FlyingObjSpawnTweenSettings> Burst(int count, float minDelay = 0.0f, float maxDelay = 0.0f) {
    // Each minimum equals its maximum except for the delays, which a caller may spread, so count
    // and distance are known in advance. Tests often pass *Burst(...) straight into the spawn
    // call. The settings are then destroyed at the end of that statement, while the coins are
    // still in flight, so nothing may read them later.
    auto owned = std::make_unique<FlyingObjSpawnTweenSettings>("TestBurst");
    FlyingObjSpawnTweenSettings& s = *owned;
    s.minFlyingObjAmount = s.maxFlyingObjAmount = count;
    s.minSequenceDelay = minDelay;
    s.maxSequenceDelay = maxDelay;
    s.minExplosionRange = s.maxExplosionRange = 1.5f;
    s.explosionDuration = 0.2f;
    s.explosionMovementEase = engine::Easing::Linear;
    s.apparitionTime = 0.1f;
    s.apparitionEase = engine::Easing::Linear;
    s.rotationDuration = 0.3f;
    s.rotationEase = engine::Easing::Linear;
    s.flyingObjRotationAxis = Vec3(0.0f, 0.0f, 1.0f);
    // A quarter of a full turn, 90 degrees.
    s.rotationTurnCount = 0.25f;
    s.movementDuration = 0.5f;
    s.movementEase = engine::Easing::InQuad;
    return owned;
}

// What the counter, the store and the coin looked like at the moment a coin arrived. The values
// are copied because the coin goes back to the pool and the money keeps rising.
struct Arrival {
    int money;
    // -1 if nothing had been saved yet.
    int stored;
    std::string text;
    Vec3 position;
    uint64_t frame;
};

// The counter (picture, text, controller) and the spawner, in one scene.
struct RewardScene {
    explicit RewardScene(engine::Clock& clock) : loop(scene, clock) {
        // The coins move by tweens and their trails are particles. Both are hooked into this loop,
        // so stepping it drives them.
        engine::Tweens::Install(loop);
        engine::ParticleSystem::Install(loop);
        engine::Canvas::SetScreenSize(engine::Vec2(1080, 1920));
        engine::Canvas* canvas = engine::CreateCanvas(scene, "Canvas");
        engine::RectTransform* icon =
            engine::CreateUiObject(scene, "MoneyIcon", &canvas->transform(), engine::Vec2(1.0f), engine::Vec2(1.0f),
                                   engine::Vec2(0.5f), engine::Vec2(-240.0f, -100.0f), engine::Vec2(96.0f));
        icon->gameObject().AddComponent<engine::Image>()->SetSprite(engine::Sprite("coin"));
        // Replaces the place that the anchors gave the icon, so that without a camera the coins
        // have a known target.
        icon->transform().SetPosition(kCounterWorld);
        image = icon->gameObject().AddComponent<UIFlyingObjImage>();
        text =
            engine::CreateUiObject(scene, "MoneyText", &canvas->transform())->gameObject().AddComponent<engine::Text>();
        spawner = scene.CreateObject("Rewards")->AddComponent<FlyingObjSpawner>();
        spawner->flyingObjPrefab = &coinPrefab;
        spawner->flyingObjUI = image;
        controller = scene.CreateObject("MoneyCounter")->AddComponent<UIFlyingObjController>();
        controller->flyingObjImage = image;
        controller->text = text;
        controller->flyingObjSpawner = spawner;
        // The first frame runs only after all references are set. When the constructor is done,
        // the counter already shows the stored money.
        loop.Step();
    }

    std::vector<FlyingObj*> Coins() const {
        std::vector<FlyingObj*> coins;
        scene.FindComponents<FlyingObj>(coins);
        return coins;
    }
    // A landed coin is not destroyed but switched off for reuse, so the active ones are those
    // still on their way.
    std::vector<FlyingObj*> ActiveCoins() const {
        std::vector<FlyingObj*> active;
        for (FlyingObj* coin : Coins())
            if (coin->gameObject().ActiveInHierarchy()) active.push_back(coin);
        return active;
    }
    // Called after the constructor, so this listener joins once the counter is already wired up.
    // The tests expect money, store and text to have been updated by the time it runs. The
    // callback holds this pointer, so the RewardScene must stay where it is.
    void RecordArrivals() {
        spawner->SubscribeFlyingObjArrivedToUI([this](FlyingObj* coin) {
            arrivals.push_back({UIFlyingObjController::MoneyAmount(),
                                engine::PrefsStore::Instance().GetInt("PlayerMoneyAmount", -1), text->GetText(),
                                coin->transform().Position(), engine::Time::FrameCount()});
        });
    }
    // Steps until no coin is in flight and returns false if that takes more than maxFrames. 600
    // frames are 10 seconds at 60 frames per second.
    bool RunUntilLanded(int maxFrames = 600) {
        return loop.StepUntil([this] { return spawner->CoinsInFlight() == 0; }, maxFrames);
    }

    // Declared before the scene and therefore destroyed after it, because the spawner in the scene
    // holds a pointer to this template.
    engine::Prefab coinPrefab = MakeRewardCoinPrefab("TestCoin");
    engine::Scene scene;
    // Must stay below the scene, since members are built in the order of their declaration and the
    // loop is constructed from the scene.
    engine::FrameLoop loop;
    UIFlyingObjImage* image = nullptr;
    engine::Text* text = nullptr;
    FlyingObjSpawner* spawner = nullptr;
    UIFlyingObjController* controller = nullptr;
    std::vector<Arrival> arrivals;
};

class RewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        // Coin counts, delays and pop-out directions are random. The fixed seed makes each run
        // draw the same ones.
        engine::Random::InitState(7);
    }
    void TearDown() override { engine::ResetProcessState(); }

    // Time moves only when the loop is stepped, by 1/60 s a frame, so frame counts translate
    // exactly into seconds.
    engine::ManualClock clock{60.0f};
};

TEST_F(RewardsTest, AFreshInstallShowsNoMoney) {
    RewardScene r(clock);
    EXPECT_EQ(UIFlyingObjController::MoneyAmount(), 0);
    EXPECT_EQ(r.text->GetText(), "0");
    EXPECT_FALSE(engine::PrefsStore::Instance().HasKey("PlayerMoneyAmount")) << "showing the amount writes nothing";
}

TEST_F(RewardsTest, ThreeCoinsRaiseTheMoneyByTenAtEachArrivalAndSaveEachStep) {
    RewardScene r(clock);
    r.RecordArrivals();
    r.spawner->SpawnFlyingObjects(kSpawn, *Burst(3, 0.0f, 0.6f));
    // All coins are taken out during the call, including those whose delay keeps them waiting.
    EXPECT_EQ(r.ActiveCoins().size(), 3u);
    EXPECT_EQ(UIFlyingObjController::MoneyAmount(), 0) << "nothing is counted before a coin arrives";
    ASSERT_TRUE(r.RunUntilLanded());
    ASSERT_EQ(r.arrivals.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // A coin is worth 10 by default, so the arrivals must show 10, 20 and 30.
        const int expected = 10 * static_cast<int>(i + 1);
        EXPECT_EQ(r.arrivals[i].money, expected) << "arrival " << i;
        EXPECT_EQ(r.arrivals[i].stored, expected) << "saved at once, arrival " << i;
        EXPECT_EQ(r.arrivals[i].text, std::to_string(expected)) << "the counter shows it, arrival " << i;
    }
    EXPECT_LT(r.arrivals.front().frame, r.arrivals.back().frame) << "the random delays spread the arrivals";
    EXPECT_TRUE(r.ActiveCoins().empty()) << "every coin went back to the pool";
    EXPECT_EQ(r.scene.Pool().FreeCount(r.coinPrefab), 3);
}

TEST_F(RewardsTest, TheCoinValueIsTheControllersObjectValue) {
    RewardScene r(clock);
    // Set after the counter's first frame and still used, so the value is read when a coin arrives
    // and not remembered from the start.
    r.controller->objectValue = 25;
    r.spawner->SpawnFlyingObjects(kSpawn, *Burst(2));
    ASSERT_TRUE(r.RunUntilLanded());
    EXPECT_EQ(UIFlyingObjController::MoneyAmount(), 50);
    EXPECT_EQ(r.text->GetText(), "50");
}

TEST_F(RewardsTest, WithTheInitialDelaysEveryCoinStartsAQuarterSecondAfterTheBurst) {
    RewardScene r(clock);
    r.RecordArrivals();
    auto s = Burst(3);
    s->minSequenceDelay = s->maxSequenceDelay = 0.25f;  // the initial values
    r.spawner->SpawnFlyingObjects(kSpawn, *s);
    const std::vector<FlyingObj*> coins = r.ActiveCoins();
    ASSERT_EQ(coins.size(), 3u);
    // 14 frames are less than the 0.25 s delay and the 17 reached below are more, so the start is
    // pinned between the two. A waiting coin is active but has scale zero.
    r.loop.StepFrames(14);  // 0.233 s
    for (FlyingObj* coin : coins) {
        EXPECT_EQ(coin->transform().LocalScale(), Vec3(0.0f)) << "still invisible";
        EXPECT_EQ(coin->transform().Position(), kSpawn) << "still waiting at the spawn point";
    }
    r.loop.StepFrames(3);  // 0.283 s
    for (FlyingObj* coin : coins) {
        EXPECT_GT(coin->transform().LocalScale().x, 0.0f) << "growing";
        EXPECT_NE(coin->transform().Position(), kSpawn) << "popping out";
    }
    ASSERT_TRUE(r.RunUntilLanded());
    ASSERT_EQ(r.arrivals.size(), 3u);
    EXPECT_EQ(r.arrivals[0].frame, r.arrivals[2].frame) << "same delays, same timings: they arrive together";
}

TEST_F(RewardsTest, TheCoinCountIncludesBothEndsOfItsRange) {
    RewardScene r(clock);
    // The count of 0 is only a placeholder; the range is set next.
    auto s = Burst(0);
    s->minFlyingObjAmount = 1;
    s->maxFlyingObjAmount = 3;
    std::vector<int> seen(5, 0);
    // If the three counts are equally likely, the chance that 60 draws miss a given one is
    // (2/3)^60, far below one in a billion.
    for (int burst = 0; burst < 60; ++burst) {
        const int before = r.spawner->CoinsInFlight();
        r.spawner->SpawnFlyingObjects(kSpawn, *s);
        const int spawned = r.spawner->CoinsInFlight() - before;
        // These limits must be asserted before the count is used as an index into seen.
        ASSERT_GE(spawned, 1);
        ASSERT_LE(spawned, 3);
        ++seen[static_cast<size_t>(spawned)];
        ASSERT_TRUE(r.RunUntilLanded());
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0) << "the largest count is drawn too";
}

TEST_F(RewardsTest, TheInitialAmountRangeSpawnsNoCoin) {
    RewardScene r(clock);
    engine::LogCapture log;
    // Settings left at their initial values ask for no coins. That counts as a valid request:
    // nothing is created, nothing stays in flight and no error is logged.
    r.spawner->SpawnFlyingObjects(kSpawn, FlyingObjSpawnTweenSettings("Initial"));
    EXPECT_TRUE(r.Coins().empty());
    EXPECT_EQ(r.spawner->CoinsInFlight(), 0);
    r.loop.StepSeconds(1.0f);
    EXPECT_EQ(UIFlyingObjController::MoneyAmount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(RewardsTest, ABurstWithoutATargetPictureIsRefused) {
    RewardScene r(clock);
    r.spawner->flyingObjUI = nullptr;
    engine::LogCapture log;
    r.spawner->SpawnFlyingObjects(kSpawn, *Burst(3));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot tween to null FlyingObj UI."));
    // The target is checked before any coin is taken from the pool, so a refused burst leaves
    // nothing behind.
    EXPECT_TRUE(r.Coins().empty());
}

TEST_F(RewardsTest, ATemplateWithoutACoinIsReportedAndPutBack) {
    RewardScene r(clock);
    // Builds an object without a FlyingObj, which the spawner can only notice once it holds a
    // copy.
    const engine::Prefab plain{"NotACoin", [](engine::Scene& s) { return s.CreateObject("NotACoin"); }};
    r.spawner->flyingObjPrefab = &plain;
    engine::LogCapture log;
    r.spawner->SpawnFlyingObjects(kSpawn, *Burst(3));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The coin template 'NotACoin' has no FlyingObj component."));
    EXPECT_EQ(r.scene.Pool().FreeCount(plain), 1) << "the copy went back to the pool";
    // A refused copy must not be counted. Otherwise the number in flight would never return to
    // zero and RunUntilLanded would run to its limit.
    EXPECT_EQ(r.spawner->CoinsInFlight(), 0);
    r.spawner->flyingObjPrefab = nullptr;
    r.spawner->SpawnFlyingObjects(kSpawn, *Burst(3));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot spawn flying objects without a coin template."));
}

TEST_F(RewardsTest, EachCoinPopsOutUpwardsThenLandsOnTheCounterAtItsPopOutHeight) {
    RewardScene r(clock);
    r.RecordArrivals();
    r.spawner->SpawnFlyingObjects(kSpawn, *Burst(5));
    const std::vector<FlyingObj*> coins = r.ActiveCoins();
    ASSERT_EQ(coins.size(), 5u);
    r.loop.StepFrames(12);  // the 0.2 s pop-out is over, the flight has barely begun
    std::vector<float> popOutHeights;
    for (FlyingObj* coin : coins) {
        const Vec3 p = coin->transform().Position();
        // The tolerance allows for the first moment of the flight, which may already have moved
        // the coin a little.
        EXPECT_NEAR(glm::length(p - kSpawn), 1.5f, 0.05f) << "out by the explosion range";
        EXPECT_GE(p.y, kSpawn.y - 1e-4f) << "always upwards";
        EXPECT_NEAR(coin->transform().LocalScale().x, 1.0f, 1e-5f) << "full size after the apparition";
    }
    ASSERT_TRUE(r.RunUntilLanded());
    ASSERT_EQ(r.arrivals.size(), 5u);
    // Only x and z reach the counter. The counter is at y = 6, but a coin popped out from 0.5 by
    // at most 1.5 arrives between 0.5 and 2.0, because it keeps the height it had when the flight
    // began.
    for (const Arrival& a : r.arrivals) {
        EXPECT_NEAR(a.position.x, kCounterWorld.x, 1e-3f);
        EXPECT_NEAR(a.position.z, kCounterWorld.z, 1e-3f);
        EXPECT_GE(a.position.y, kSpawn.y - 1e-4f) << "the flight keeps the pop-out height";
        EXPECT_LE(a.position.y, kSpawn.y + 1.5f + 1e-4f);
    }
}

TEST_F(RewardsTest, TheCurvedFlightBendsSidewaysByATenthOfItsLength) {
    // The expected middle is the midpoint moved sideways by a tenth of the length. For the flight
    // from z = 0 to z = 20 the side vector is -x and the shift is 2, so (0, 2, 10) becomes (-2, 2,
    // 10).
    struct Case {
        const char* name;
        Vec3 start, target, expectedMiddle;
    };
    const Case cases[] = {
        // Along +x: the side vector is x cross up = +z.
        {"sideways flight", {0, 0, 0}, {10, 0, 0}, {5, 0, 1}},
        {"flight away from the camera", {0, 2, 0}, {0, 2, 20}, {-2, 2, 10}},
        // Straight up: no side vector, the curve runs through the midpoint.
        {"flight straight up", {1, 0, 1}, {1, 8, 1}, {1, 4, 1}},
        // No distance at all: everything collapses onto the start.
        {"no distance", {3, 3, 3}, {3, 3, 3}, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        const auto points = FlyingObjSpawner::CurvedPathWaypoints(c.start, c.target);
        const float length = glm::length(c.target - c.start);
        // The direction of a flight of no length is taken as zero, which avoids a division by zero
        // and lets all six points fall on the start.
        const Vec3 u = length > 0.0f ? (c.target - c.start) / length : Vec3(0.0f);
        // The points form two groups of three: middle, start, middle - u, then target, middle + u,
        // target. For the flight along x they are (5, 0, 1), (0, 0, 0), (4, 0, 1), (10, 0, 0), (6,
        // 0, 1) and (10, 0, 0).
        EXPECT_TRUE(engine::Approximately(points[0], c.expectedMiddle)) << c.name;
        EXPECT_EQ(points[1], c.start) << c.name;
        EXPECT_TRUE(engine::Approximately(points[2], c.expectedMiddle - u)) << c.name;
        EXPECT_EQ(points[3], c.target) << c.name;
        EXPECT_TRUE(engine::Approximately(points[4], c.expectedMiddle + u)) << c.name;
        EXPECT_EQ(points[5], c.target) << c.name;
    }
}

TEST_F(RewardsTest, TheCoinPictureSpinsItsTurnsAboutItsOwnAxis) {
    RewardScene r(clock);
    auto s = Burst(1);
    s->movementDuration = 2.0f;  // the coin is still out when its spin ends
    r.spawner->SpawnFlyingObjects(kSpawn, *s);
    const std::vector<FlyingObj*> coins = r.ActiveCoins();
    ASSERT_EQ(coins.size(), 1u);
    engine::Transform* picture = coins[0]->CoinSpriteRendererTransform();
    ASSERT_NE(picture, nullptr);
    const engine::Quat before = picture->LocalRotation();
    // Longer than the 0.3 s spin and far shorter than the prolonged flight, so the rotation is
    // read after it has finished and before the coin is pooled.
    r.loop.StepSeconds(0.4f);
    // A quarter turn about the picture's own z, added to the pose the template gave it.
    const engine::Quat expected = before * glm::angleAxis(0.5f * engine::kPi, Vec3(0, 0, 1));
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation. The new turn is multiplied on the right, which makes it a turn about the picture's
    // own axis and not the parent's.
    EXPECT_GT(std::abs(glm::dot(picture->LocalRotation(), expected)), 0.9999f);
}

TEST_F(RewardsTest, TheTrailRunsDuringTheFlightAndStopsInThePool) {
    RewardScene r(clock);
    r.spawner->SpawnFlyingObjects(kSpawn, *Burst(1));
    FlyingObj* coin = r.ActiveCoins().at(0);
    ASSERT_NE(coin->TrailRenderer(), nullptr);
    EXPECT_FALSE(coin->TrailRenderer()->IsPlaying()) << "no trail while popping out";
    // By now the 0.2 s pop-out is over, while the 0.5 s flight is still under way.
    r.loop.StepSeconds(0.4f);
    EXPECT_TRUE(coin->TrailRenderer()->IsPlaying()) << "the flight switched it on";
    ASSERT_TRUE(r.RunUntilLanded());
    EXPECT_FALSE(coin->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(coin->TrailRenderer()->IsPlaying());
    // Particles left alive would appear again when the coin is reused at another place.
    EXPECT_EQ(coin->TrailRenderer()->ParticleCount(), 0);

    // The next burst reuses the pooled coin.
    r.spawner->SpawnFlyingObjects(kSpawn, *Burst(1));
    EXPECT_EQ(r.Coins().size(), 1u);
    EXPECT_TRUE(coin->gameObject().ActiveInHierarchy());
    // A reused coin must start invisible like a new one, although it was at full size when it
    // landed.
    EXPECT_EQ(coin->transform().LocalScale(), Vec3(0.0f));
    ASSERT_TRUE(r.RunUntilLanded());
    // Two bursts of one coin, 10 each. The reused coin counts once per flight, so a second
    // subscription left on it would show up here as too much money.
    EXPECT_EQ(UIFlyingObjController::MoneyAmount(), 20);
}

TEST_F(RewardsTest, EveryArrivalBouncesTheCounterPicture) {
    RewardScene r(clock);
    int shakes = 0;
    r.image->SubscribeOnShakeStart([&] { ++shakes; });
    // The delays spread the arrivals, so bounces may begin while an earlier one is still settling.
    // Each still has to report its own start.
    r.spawner->SpawnFlyingObjects(kSpawn, *Burst(3, 0.0f, 0.5f));
    ASSERT_TRUE(r.RunUntilLanded());
    EXPECT_EQ(shakes, 3);
    r.loop.StepSeconds(0.3f);
    EXPECT_NEAR(r.image->transform().LocalScale().x, 1.0f, 1e-5f) << "settled back to its size";
}

TEST_F(RewardsTest, ABounceJumpsToItsScaleAndARepeatStartsAgainFromTheJump) {
    RewardScene r(clock);
    engine::Transform& t = r.image->transform();
    r.image->Shake();
    r.loop.Step();
    // One frame into the settle the scale has barely dropped from the jump, hence a lower limit
    // instead of an exact value.
    EXPECT_GT(t.LocalScale().x, 1.05f) << "jumped to about 1.1";
    EXPECT_LE(t.LocalScale().x, 1.1f + 1e-5f);
    r.loop.StepFrames(9);  // 0.15 s of the 0.2 s settle
    const float midway = t.LocalScale().x;
    EXPECT_LT(midway, 1.05f);
    // The second bounce begins before the first has settled. If it took the scale of that moment
    // as its resting size, the picture would end larger than before, which the final checks for
    // exactly 1 would catch.
    r.image->Shake();
    r.loop.Step();
    EXPECT_GT(t.LocalScale().x, 1.05f) << "back at the jump";
    r.loop.StepSeconds(0.25f);
    EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(t.LocalScale().y, 1.0f, 1e-5f);
}

TEST_F(RewardsTest, TheMoneyStopsAtTheTopOfTheIntRangeInsteadOfWrappingRound) {
    // Stored before the scene is built, so the counter opens with only 5 left below the limit. The
    // first coin's 10 no longer fits and has to be cut to INT_MAX; the second must leave the
    // amount there.
    engine::PrefsStore::Instance().SetInt("PlayerMoneyAmount", INT_MAX - 5);
    RewardScene r(clock);
    r.spawner->SpawnFlyingObjects(kSpawn, *Burst(2));
    ASSERT_TRUE(r.RunUntilLanded());
    EXPECT_EQ(UIFlyingObjController::MoneyAmount(), INT_MAX);
    EXPECT_EQ(r.text->GetText(), std::to_string(INT_MAX));
}

TEST_F(RewardsTest, TheMoneySurvivesARestart) {
    // The seed and the address of this test object go into the name to keep runs from sharing a
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("sp_rewards_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prefs.db";
    {
        // The store has to be opened before the scene is built, since the counter reads the saved
        // amount when it starts.
        ASSERT_NE(engine::PrefsStore::OpenFile(file), nullptr);
        RewardScene r(clock);
        r.spawner->SpawnFlyingObjects(kSpawn, *Burst(4));
        ASSERT_TRUE(r.RunUntilLanded());
        EXPECT_EQ(UIFlyingObjController::MoneyAmount(), 40);
        engine::ResetProcessState();  // quitting: the store lets go of the file
    }
    EXPECT_EQ(UIFlyingObjController::MoneyAmount(), 0) << "a fresh in-memory store knows nothing";
    ASSERT_NE(engine::PrefsStore::OpenFile(file), nullptr);
    {
        RewardScene again(clock);
        EXPECT_EQ(UIFlyingObjController::MoneyAmount(), 40);
        EXPECT_EQ(again.text->GetText(), "40") << "the counter opens on the saved amount";
    }
    // The store must let go of the file first, because some platforms refuse to delete a file that
    // is open.
    engine::ResetProcessState();
    std::filesystem::remove_all(folder);
}

TEST_F(RewardsTest, WithACameraTheCoinsAimAtTheWorldPointUnderTheCounter) {
    RewardScene r(clock);
    engine::GameObject* cameraObject = r.scene.CreateObject("Camera");
    cameraObject->transform().SetPosition(Vec3(0.0f, 12.0f, -9.0f));
    cameraObject->transform().SetEulerAngles(Vec3(55.0f, 0.0f, 0.0f));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The same size as the canvas, so that the icon's screen rectangle and the camera's screen
    // points use the same pixels.
    camera->SetViewport(1080, 1920);
    r.loop.Step();
    const float height = 0.8f;
    // The point at the given height that the camera sees under the icon. The checks below take the
    // way back: projected onto the screen, it must land within half a pixel of the icon's centre.
    const Vec3 p = r.image->WorldPosition(height);
    EXPECT_NEAR(p.y, height, 1e-4f);
    const Vec3 onScreen = camera->WorldToScreenPoint(p);
    const engine::Vec2 centre = r.image->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    EXPECT_NEAR(onScreen.x, centre.x, 0.5f);
    EXPECT_NEAR(onScreen.y, centre.y, 0.5f);
    EXPECT_GT(onScreen.z, 0.0f) << "in front of the camera";

    // A camera looking up never comes down to the coins: a point along its ray instead.
    cameraObject->transform().SetEulerAngles(Vec3(-30.0f, 0.0f, 0.0f));
    const Vec3 q = r.image->WorldPosition(height);
    // The distance is measured from the origin of the ray through the icon's centre, not from the
    // icon or the world origin.
    EXPECT_NEAR(glm::length(q - camera->ScreenPointToRay(centre).origin), r.image->fallbackDistance, 1e-3f);
}

// ---- The reward settings files ----

TEST(RewardSettingsFiles, TheShippedRewardsLoadCleanlyAndTheWonLevelGivesTheMostCoins) {
    // These tests do not use the fixture, so they reset the process state themselves.
    engine::ResetProcessState();
    engine::LogCapture log;
    FileAssetSource source(SP_ASSETS_DIR);
    AssetMessages messages;
    auto regular =
        FlyingObjSpawnTweenSettingsLoader::Load(source, FlyingObjSpawnTweenSettingsLoader::kRegularMatch, messages);
    auto sameColor =
        FlyingObjSpawnTweenSettingsLoader::Load(source, FlyingObjSpawnTweenSettingsLoader::kSameColorMatch, messages);
    auto endWin =
        FlyingObjSpawnTweenSettingsLoader::Load(source, FlyingObjSpawnTweenSettingsLoader::kEndWinMatch, messages);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(sameColor, nullptr);
    ASSERT_NE(endWin, nullptr);
    EXPECT_EQ(messages.Errors(), 0);
    EXPECT_EQ(messages.Warnings(), 0);
    EXPECT_EQ(regular->Name(), "RegularMatch");
    // Raw pointers, because a unique_ptr cannot be copied into an initializer list. The loaded
    // settings keep their owners above.
    for (const FlyingObjSpawnTweenSettings* s : {regular.get(), sameColor.get(), endWin.get()}) {
        EXPECT_GE(s->minFlyingObjAmount, 1) << s->Name() << ": every reward gives coins";
        EXPECT_GT(s->movementDuration, 0.0f) << s->Name() << ": the flight can be seen";
        EXPECT_GT(glm::length(s->flyingObjRotationAxis), 0.0f) << s->Name() << ": the coins spin";
    }
    // Minimum against maximum: even the smallest reward of the better kind must beat the largest
    // of the lesser one, so the random ranges may not overlap.
    EXPECT_GT(sameColor->minFlyingObjAmount, regular->maxFlyingObjAmount);
    EXPECT_GT(endWin->minFlyingObjAmount, sameColor->maxFlyingObjAmount);
    engine::ResetProcessState();
}

TEST(RewardSettingsFiles, LeftOutFieldsKeepTheirInitialValues) {
    engine::ResetProcessState();
    engine::LogCapture log;
    MemoryAssetSource source;
    // Two fields only. A maximum without a minimum is valid, because the minimum stays at 0.
    source.Add("reward_settings/Small.json", R"({"maxFlyingObjAmount": 2, "movementEase": "OutBack"})");
    auto s = FlyingObjSpawnTweenSettingsLoader::Load(source, "Small");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->minFlyingObjAmount, 0);
    EXPECT_EQ(s->maxFlyingObjAmount, 2);
    EXPECT_FLOAT_EQ(s->minSequenceDelay, 0.25f);
    EXPECT_FLOAT_EQ(s->maxSequenceDelay, 0.25f);
    EXPECT_FLOAT_EQ(s->apparitionTime, 0.1f);
    // An easing that the file leaves out stays Unset; the loader does not put a default curve in
    // its place.
    EXPECT_EQ(s->apparitionEase, engine::Easing::Unset);
    EXPECT_EQ(s->movementEase, engine::Easing::OutBack);
    EXPECT_EQ(s->flyingObjRotationAxis, Vec3(0.0f));
    engine::ResetProcessState();
}

TEST(RewardSettingsFiles, ABrokenFileIsRefusedWithTheFieldAndTheReason) {
    struct Case {
        const char* json;
        // The name that must appear in the error. Where a minimum is larger than its maximum, the
        // error goes by the name of the minimum.
        const char* field;
    };
    const Case cases[] = {
        {R"({"movementEase": "Wobbly"})", "movementEase"},
        {R"({"apparitionEase": 3})", "apparitionEase"},
        {R"({"minFlyingObjAmount": 5, "maxFlyingObjAmount": 2})", "minFlyingObjAmount"},
        {R"({"minSequenceDelay": 1.0, "maxSequenceDelay": 0.5})", "minSequenceDelay"},
        {R"({"minExplosionRange": -1})", "minExplosionRange"},
        {R"({"movementDuration": -0.5})", "movementDuration"},
        {R"({"flyingObjRotationAxis": [0, 1]})", "flyingObjRotationAxis"},
        {R"({"maxFlyingObjAmount": "many"})", "maxFlyingObjAmount"},
        {R"([1, 2, 3])", ""},
        {R"({"minFlyingObjAmount": )", ""},
    };
    for (const Case& c : cases) {
        engine::ResetProcessState();
        engine::LogCapture log;
        MemoryAssetSource source;
        source.Add("reward_settings/Broken.json", c.json);
        AssetMessages messages;
        EXPECT_EQ(FlyingObjSpawnTweenSettingsLoader::Load(source, "Broken", messages), nullptr) << c.json;
        EXPECT_GE(messages.Errors(), 1) << c.json;
        bool named = false;
        // File and field must stand in the same error message, so that a single line of the log is
        // enough to find the mistake.
        for (const engine::LogLine& line : log.Lines())
            named = named || (line.level == LogLevel::Error &&
                              line.text.find("reward_settings/Broken.json") != std::string::npos &&
                              line.text.find(c.field) != std::string::npos);
        EXPECT_TRUE(named) << "the error names the file and the field: " << c.json;
    }
    engine::ResetProcessState();
    MemoryAssetSource empty;
    AssetMessages messages;
    engine::LogCapture log;
    // A missing file is reported once and gives no settings, instead of settings with initial
    // values.
    EXPECT_EQ(FlyingObjSpawnTweenSettingsLoader::Load(empty, "Missing", messages), nullptr);
    EXPECT_EQ(messages.Errors(), 1);
}

TEST(RewardSettingsFiles, AMisspeltFieldIsPointedOut) {
    engine::ResetProcessState();
    engine::LogCapture log;
    MemoryAssetSource source;
    source.Add("reward_settings/Typo.json", R"({"maxFlyingObjAmmount": 4})");
    AssetMessages messages;
    // An unknown field does not stop the load. The settings come back with that entry unused, and
    // the one warning is the only sign that maxFlyingObjAmount was not set.
    EXPECT_NE(FlyingObjSpawnTweenSettingsLoader::Load(source, "Typo", messages), nullptr);
    EXPECT_EQ(messages.Warnings(), 1);
    engine::ResetProcessState();
}

}  // namespace
