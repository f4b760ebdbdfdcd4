// The hint button's service: the hand shows a tap that keeps the level winnable, three hints a
// level are free and later ones cost money, what is left is saved with its level, and answers
// that show no tap cost nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "framework/feedback/UIFlyingObjController.h"
#include "framework/level/GameManager.h"
#include "framework/level/LevelLoader.h"
#include "game/StackHints.h"
#include "game/TutoFinger.h"
#include "game/support/StackPuzzleWorld.h"

namespace hints_game_test {

using stack_test::StackPuzzleWorld;
using Answer = StackHints::Answer;

constexpr int kPrice = 150;

class StackHintsTest : public ::testing::Test {
protected:
    // Columns of one kind, three deep, and a row of four slots: sending the front R, B and G
    // first leaves no winning tap (any fourth character fills the row).
    void SetUp() override {
        world.scene.CreateObject("GameManager")->AddComponent<_LMR::GameManager>();
        engine::GameObject* handObject = world.scene.CreateObject("HintHand");
        hand = handObject->AddComponent<TutoFinger>();
        hand->showsHints = true;
        hints = world.scene.CreateObject("Hints")->AddComponent<StackHints>();
        hints->hand = hand;
        hints->hintPrice = kPrice;
        hints->OnAnswer.Subscribe([this](Answer a) { answers.push_back(a); });
        world.Begin();
        level = world.Level("Columns", {world.Part({{"RBG", "RBG", "RBG"}})});
        world.Load(level);
        ASSERT_TRUE(world.StepUntilIdle());
    }

    static int Money() { return _LMR::UIFlyingObjController::MoneyAmount(); }
    static void SetMoney(int amount) {
        engine::PrefsStore::Instance().SetInt(_LMR::UIFlyingObjController::kMoneyAmountKey, amount);
    }

    // Asks for a hint, checks that the hand shows it over a stack, taps it and lets it settle.
    void TakeHint() {
        ASSERT_EQ(hints->RequestHint(), Answer::Shown);
        const std::optional<engine::Int2> cell = hints->ShownCell();
        ASSERT_TRUE(cell.has_value());
        const StackCharacter* top = world.At(cell->x, cell->y);
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(top->IsReady());
        EXPECT_NEAR(hand->transform().Position().x, top->transform().Position().x, 1e-4f);
        EXPECT_NEAR(hand->transform().Position().z, top->transform().Position().z, 1e-4f);
        world.Tap(cell->x, cell->y);
        EXPECT_FALSE(hand->gameObject().ActiveSelf()) << "the tap hides the hand";
        ASSERT_TRUE(world.StepUntilIdle());
    }

    StackPuzzleWorld world{{.slots = 4}};
    TutoFinger* hand = nullptr;
    StackHints* hints = nullptr;
    const _LMR::LevelData* level = nullptr;
    std::vector<Answer> answers;
};

TEST_F(StackHintsTest, ThreeFreeHintsThenEachCostsThePriceWhileTheMoneyLasts) {
    EXPECT_FALSE(hand->gameObject().ActiveSelf()) << "a hint hand starts hidden";
    SetMoney(2 * kPrice + 40);
    for (int i = 0; i < 3; ++i) TakeHint();
    EXPECT_EQ(StackHints::HintsLeft(), 0);
    EXPECT_EQ(Money(), 2 * kPrice + 40) << "the free ones cost nothing";
    TakeHint();
    TakeHint();
    EXPECT_EQ(Money(), 40);
    EXPECT_EQ(hints->RequestHint(), Answer::NotEnoughMoney);
    EXPECT_FALSE(hand->gameObject().ActiveSelf());
    EXPECT_EQ(Money(), 40) << "never in debt";
    SetMoney(kPrice);
    TakeHint();
    EXPECT_EQ(Money(), 0);
}

TEST_F(StackHintsTest, AskingAgainWhileTheHandShowsCostsNothing) {
    ASSERT_EQ(hints->RequestHint(), Answer::Shown);
    const std::optional<engine::Int2> first = hints->ShownCell();
    ASSERT_EQ(hints->RequestHint(), Answer::Shown);
    EXPECT_EQ(hints->ShownCell(), first);
    EXPECT_EQ(StackHints::HintsLeft(), 2);
}

TEST_F(StackHintsTest, TheHintsLeftAreSavedWithTheirLevel) {
    TakeHint();
    TakeHint();
    EXPECT_EQ(engine::PrefsStore::Instance().GetInt(StackHints::kHintsLeftKey, -1), 1);
    // A restart of the same level gives none back.
    world.Load(level);
    ASSERT_TRUE(world.StepUntilIdle());
    EXPECT_EQ(StackHints::HintsLeft(), 1);
    // Another level starts with three again.
    engine::PrefsStore::Instance().SetInt(_LMR::LevelLoader::kGlobalLevelIndexKey, 5);
    world.Load(level);
    ASSERT_TRUE(world.StepUntilIdle());
    EXPECT_EQ(StackHints::HintsLeft(), 3);
    EXPECT_EQ(engine::PrefsStore::Instance().GetInt(StackHints::kHintsLevelKey, -1), 5);
}

TEST_F(StackHintsTest, HintsTakenToTheEndWinTheLevel) {
    SetMoney(100 * kPrice);
    for (int i = 0; i < 8; ++i) TakeHint();
    ASSERT_EQ(hints->RequestHint(), Answer::Shown);
    world.Tap(hints->ShownCell()->x, hints->ShownCell()->y);
    world.StepSeconds(2.0f);
    EXPECT_TRUE(world.LiveCharacters().empty());
    EXPECT_EQ(hints->RequestHint(), Answer::NotPlaying);
}

TEST_F(StackHintsTest, NoWinningTapIsSaidForFreeAndAfterAFreshStartHintsComeBack) {
    for (const int x : {0, 1, 2}) {
        world.Tap(x, 0);
        ASSERT_TRUE(world.StepUntilIdle());
    }
    EXPECT_EQ(hints->RequestHint(), Answer::NoWinningTap);
    EXPECT_FALSE(hand->gameObject().ActiveSelf());
    EXPECT_EQ(StackHints::HintsLeft(), 3);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.back(), Answer::NoWinningTap);

    world.Load(level);  // what Restart does
    ASSERT_TRUE(world.StepUntilIdle());
    EXPECT_EQ(hints->RequestHint(), Answer::Shown);
}

TEST_F(StackHintsTest, NoHintWhileNoPartIsInPlay) {
    // A loss blocks input: the level is over.
    for (const int x : {0, 1, 2}) {
        world.Tap(x, 0);
        ASSERT_TRUE(world.StepUntilIdle());
    }
    world.Tap(0, 1);
    world.StepSeconds(3.0f);
    EXPECT_EQ(hints->RequestHint(), Answer::NotPlaying);
    EXPECT_EQ(StackHints::HintsLeft(), 3);
}

}  // namespace hints_game_test
