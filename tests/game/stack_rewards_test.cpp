// When the game pays coins: a small burst for a match, a bigger one for a match that clears its
// colour from the board, the biggest when the level is won (and then no match burst), with the
// money counted per landed coin; and the home screen's Play button starting the saved level.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/feedback/FlyingObj.h"
#include "framework/feedback/FlyingObjSpawnTweenSettings.h"
#include "framework/feedback/FlyingObjSpawner.h"
#include "framework/feedback/RewardCoinPrefab.h"
#include "framework/feedback/UIFlyingObjController.h"
#include "framework/feedback/UIFlyingObjImage.h"
#include "framework/ui/StartPlayingButton.h"
#include "game/StackHomePlay.h"
#include "game/StackRewards.h"
#include "game/support/StackPuzzleWorld.h"

using _LMR::FlyingObjSpawnTweenSettings;
using _LMR::UIFlyingObjController;
using stack_test::StackPuzzleWorld;

namespace {

// Checks which coin burst each match pays and how much money it brings, then separately that the
// Play button loads the saved level. The fixture wires spawner, counter and rewards together
// before the world begins; taps produce matches, the rewards component pays a burst, and money is
// added as the coins land. The bursts are given 1, 2 and 4 coins at 10 each, so the final sum also
// shows which ones were paid. Money may therefore be read only after the coins have landed.
std::unique_ptr<FlyingObjSpawnTweenSettings> Reward(const char* name, int coins) {
    auto s = std::make_unique<FlyingObjSpawnTweenSettings>(name);
    // Equal limits leave nothing to chance: a burst always has exactly this many coins.
    s->minFlyingObjAmount = s->maxFlyingObjAmount = coins;
    s->minSequenceDelay = s->maxSequenceDelay = 0.0f;
    s->minExplosionRange = s->maxExplosionRange = 0.5f;
    s->explosionDuration = 0.1f;
    s->movementDuration = 0.2f;
    return s;
}

class StackRewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Built before the scene begins, as the app does: the counter listens from the start.
        engine::GameObject* counterObject = world.scene.CreateObject("MoneyCounter");
        counterObject->AddComponent<engine::RectTransform>();
        image = counterObject->AddComponent<_LMR::UIFlyingObjImage>();
        image->fallbackDistance = 6.0f;
        spawner = world.scene.CreateObject("RewardCoins")->AddComponent<_LMR::FlyingObjSpawner>();
        // The spawner keeps the address of the fixture's prefab, which therefore has to outlive
        // every spawn.
        spawner->flyingObjPrefab = &coin;
        spawner->flyingObjUI = image;
        counter = counterObject->AddComponent<UIFlyingObjController>();
        counter->flyingObjSpawner = spawner;
        // Only plain pointers are handed over; the fixture keeps ownership of the settings.
        counter->regularMatchSettings = regular.get();
        counter->sameColorMatchSettings = sameColor.get();
        counter->endWinMatchSettings = endWin.get();
        rewards = world.scene.CreateObject("Rewards")->AddComponent<StackRewards>();
        rewards->spawner = spawner;
        rewards->counter = counter;
        world.Begin();
    }
    void TapAndSettle(int x, int y = 0) {
        world.Tap(x, y);
        ASSERT_TRUE(world.StepUntilIdle()) << "tap at " << x << "," << y;
    }
    // Holds at once when no coin is in flight, so a test expecting a payment first waits for the
    // paid count.
    bool LandAllCoins() {
        return world.StepUntil([this] { return spawner->CoinsInFlight() == 0; }, 600);
    }
    // Counts bursts, not coins: a same-colour burst of two coins adds 1.
    int Paid(StackRewards::Reward r) const { return rewards->PaidCount(r); }

    StackPuzzleWorld world;
    engine::Prefab coin = _LMR::MakeRewardCoinPrefab("TestCoin");
    std::unique_ptr<FlyingObjSpawnTweenSettings> regular = Reward("RegularMatch", 1);
    std::unique_ptr<FlyingObjSpawnTweenSettings> sameColor = Reward("SameColorMatch", 2);
    std::unique_ptr<FlyingObjSpawnTweenSettings> endWin = Reward("EndWinMatch", 4);
    _LMR::UIFlyingObjImage* image = nullptr;
    _LMR::FlyingObjSpawner* spawner = nullptr;
    UIFlyingObjController* counter = nullptr;
    StackRewards* rewards = nullptr;
};

TEST_F(StackRewardsTest, AMatchPaysASmallBurstAndClearingAColourPaysABiggerOne) {
    world.Load(world.Level("Reds", {world.Part({{"RRRRRRB"}})}));
    for (int x = 0; x < 2; ++x) TapAndSettle(x);
    world.Tap(2, 0);
    // Coins leave once the three play their match, from where they stand in the row.
    ASSERT_TRUE(world.StepUntil([&] { return Paid(StackRewards::Reward::RegularMatch) == 1; }));
    for (const StackCharacter* red : world.stackManager->MatchList()) EXPECT_TRUE(red->IsDespawning());
    std::vector<_LMR::FlyingObj*> coins;
    world.scene.FindComponents<_LMR::FlyingObj>(coins);
    ASSERT_EQ(coins.size(), 1u);
    // The triple fills slots 0 to 2, so slot 1 is its middle.
    const engine::Vec3 middleSlot = world.SlotPosition(1);
    EXPECT_NEAR(coins[0]->transform().Position().x, middleSlot.x, 0.3f);
    EXPECT_NEAR(coins[0]->transform().Position().z, middleSlot.z, 0.3f);
    ASSERT_TRUE(world.StepUntilIdle());
    EXPECT_EQ(Paid(StackRewards::Reward::SameColorMatch), 0) << "three reds are still on the board";

    for (int x = 3; x < 5; ++x) TapAndSettle(x);
    world.Tap(5, 0);
    // The second triple takes the last reds off the board, so it pays the bigger burst in place of
    // the regular one.
    ASSERT_TRUE(world.StepUntil([&] { return Paid(StackRewards::Reward::SameColorMatch) == 1; }));
    ASSERT_TRUE(world.StepUntilIdle());
    ASSERT_TRUE(LandAllCoins());
    EXPECT_EQ(Paid(StackRewards::Reward::RegularMatch), 1);
    EXPECT_EQ(Paid(StackRewards::Reward::EndWin), 0) << "a blue is left: the level is not won";
    // One regular coin and two same-colour coins at 10 each make 30.
    EXPECT_EQ(UIFlyingObjController::MoneyAmount(), 30);
    EXPECT_EQ(engine::PrefsStore::Instance().GetInt("PlayerMoneyAmount", 0), 30);
}

TEST_F(StackRewardsTest, TheWinningMatchPaysTheEndOfLevelBurstAlone) {
    world.Load(world.Level("Win", {world.Part({{"RRR"}})}));
    TapAndSettle(0);
    TapAndSettle(1);
    world.Tap(2, 0);
    ASSERT_TRUE(world.StepUntil([&] { return Paid(StackRewards::Reward::EndWin) == 1; }));
    ASSERT_TRUE(LandAllCoins());
    // Waits past the win delay, so a match burst paid late would be noticed too.
    world.StepSeconds(world.options.waitBeforeWin + 0.2f);
    EXPECT_EQ(Paid(StackRewards::Reward::RegularMatch), 0);
    EXPECT_EQ(Paid(StackRewards::Reward::SameColorMatch), 0);
    // This match also clears the reds, yet only the four end-of-level coins are paid: 4 x 10.
    EXPECT_EQ(UIFlyingObjController::MoneyAmount(), 40);
}

TEST_F(StackRewardsTest, OnlyTheLastPartOfALevelPaysTheEndOfLevelBurst) {
    // Both parts of one size: the test world reads cells with the size of the part made last.
    world.Load(world.Level("TwoParts", {world.Part({{"...", "RRR"}}), world.Part({{"...", "BBB"}})}));
    TapAndSettle(0);
    TapAndSettle(1);
    world.Tap(2, 0);
    // Waits for the second part to be loaded, since the taps that follow are meant for its blues.
    ASSERT_TRUE(world.StepUntil([&] { return world.levelController->CurrentLevelPartIndex() == 1; }, 900));
    EXPECT_EQ(Paid(StackRewards::Reward::SameColorMatch), 1) << "the first part's match cleared the reds";
    EXPECT_EQ(Paid(StackRewards::Reward::EndWin), 0);
    TapAndSettle(0);
    TapAndSettle(1);
    world.Tap(2, 0);
    ASSERT_TRUE(world.StepUntil([&] { return Paid(StackRewards::Reward::EndWin) == 1; }, 900));
    ASSERT_TRUE(LandAllCoins());
    // Two coins for clearing the reds in the first part and four for winning the level.
    EXPECT_EQ(UIFlyingObjController::MoneyAmount(), 20 + 40);
}

TEST_F(StackRewardsTest, ARewardWithoutSettingsIsSkipped) {
    // Cleared after the world has begun, which still works because the settings are looked up when
    // a burst is due.
    counter->regularMatchSettings = nullptr;
    world.Load(world.Level("Reds", {world.Part({{"RRRRRRB"}})}));
    for (int x = 0; x < 3; ++x) TapAndSettle(x);
    ASSERT_TRUE(LandAllCoins());
    // A skipped reward is not counted as paid either.
    EXPECT_EQ(Paid(StackRewards::Reward::RegularMatch), 0);
    EXPECT_EQ(UIFlyingObjController::MoneyAmount(), 0);
}

TEST(StackHomePlayTest, ThePlayButtonStartsTheSavedLevel) {
    StackPuzzleWorld world;
    engine::GameObject* play = world.scene.CreateObject("PlayButton");
    play->AddComponent<engine::RectTransform>();
    auto* button = play->AddComponent<engine::Button>();
    play->AddComponent<_LMR::StartPlayingButton>();
    world.scene.CreateObject("HomePlay")->AddComponent<StackHomePlay>();
    world.Begin();
    _LMR::LevelDataContainer main("main");
    main.levels = {world.Level("First", {world.Part({{"RRR"}})}), world.Level("Second", {world.Part({{"BBB"}})})};
    world.loader->mainLevelsContainer = &main;
    // The index starts at 0, so 1 means the second level; a button that simply loaded the first
    // one would fail here.
    engine::PrefsStore::Instance().SetInt("GlobalLevelIndex", 1);
    std::vector<const _LMR::LevelData*> loaded;
    _LMR::LevelLoader::OnLoadLevelData.Subscribe([&](const _LMR::LevelData* level) { loaded.push_back(level); });
    button->OnClick().Raise();
    // No frame is stepped after the click, so the level has to be loaded within the click itself,
    // and only once.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], main.levels[1]);
    EXPECT_EQ(_LMR::LevelLoader::GlobalLevelIndex(), 1) << "playing does not move the saved level";
}

}  // namespace
