// The hint button on the play screen of the real game, pressed through the screen: its badge
// counts the free hints down and then shows the price, a hint the player cannot pay for is said
// and goes again, and a level without a winning tap says so and offers Restart, which plays the
// level again with hints that work.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameUiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/feedback/UIFlyingObjController.h"
#include "framework/level/LevelLoader.h"
#include "framework/ui/CallbackButtons.h"
#include "game/StackHintButton.h"
#include "game/StackHints.h"
#include "scenario/support/ScenarioWorld.h"

using scenario::ScenarioWorld;
using scenario::Seconds;

namespace {

class HintButton : public ::testing::Test {
protected:
    void Open(const std::string& levelFile = "") {
        world = std::make_unique<ScenarioWorld>(scenario::ScenarioOptions{.levelFile = levelFile});
        ASSERT_TRUE(world->Built()) << world->Error();
        engine::PrefsStore::Instance().SetInt(_LMR::UIFlyingObjController::kMoneyAmountKey, 0);
        ASSERT_TRUE(world->Start(levelFile.empty() ? std::optional<int>(0) : std::nullopt));
        ui = world->Game().Interface();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(ui->hintButton, nullptr);
        hints = world->Game().GetScene().FindComponent<StackHints>();
        ASSERT_NE(hints, nullptr);
    }
    void Press() { world->PressButton(*ui->hintButton); }
    std::string Badge() const { return ui->hintBadgeText->GetText(); }
    bool MessageShows() const { return ui->hintMessage->ActiveInHierarchy(); }

    std::unique_ptr<ScenarioWorld> world;
    const _LMR::GameUi* ui = nullptr;
    StackHints* hints = nullptr;
};

TEST_F(HintButton, TheBadgeCountsTheFreeHintsThenShowsThePriceAndNoMoneyIsSaid) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Badge(), "3");
    EXPECT_FALSE(ui->hintBadgeCoin->ActiveSelf());
    for (const char* left : {"2", "1"}) {
        Press();
        ASSERT_TRUE(hints->ShownCell().has_value());
        EXPECT_EQ(Badge(), left);
        ASSERT_TRUE(world->TapAndSettle(*hints->ShownCell()));
    }
    Press();
    ASSERT_TRUE(hints->ShownCell().has_value());
    EXPECT_EQ(Badge(), std::to_string(hints->hintPrice));
    EXPECT_TRUE(ui->hintBadgeCoin->ActiveSelf());
    ASSERT_TRUE(world->TapAndSettle(*hints->ShownCell()));

    // No free hint left and no money: said for a while, nothing shown, nothing taken.
    Press();
    EXPECT_FALSE(hints->ShownCell().has_value());
    EXPECT_TRUE(MessageShows());
    EXPECT_EQ(ui->hintMessageText->GetText(), StackHintButton::kNotEnoughMoneyText);
    EXPECT_FALSE(ui->hintRestartButton->gameObject().ActiveSelf());
    world->StepSeconds(3.0f);
    EXPECT_FALSE(MessageShows());
    EXPECT_EQ(_LMR::UIFlyingObjController::MoneyAmount(), 0);
}

TEST_F(HintButton, ALevelWithoutAWinningTapSaysSoAndRestartPlaysItAgain) {
    // Eight colours, one character each: no tap can ever win.
    ASSERT_NO_FATAL_FAILURE(Open("FullRow.json"));
    Press();
    EXPECT_FALSE(hints->ShownCell().has_value());
    ASSERT_TRUE(MessageShows());
    EXPECT_EQ(ui->hintMessageText->GetText(), StackHintButton::kNoWinningTapText);
    ASSERT_TRUE(ui->hintRestartButton->gameObject().ActiveInHierarchy());
    world->StepSeconds(5.0f);
    EXPECT_TRUE(MessageShows()) << "stays until the player restarts";
    EXPECT_EQ(StackHints::HintsLeft(), 3) << "saying so costs nothing";

    ASSERT_TRUE(world->Tap({0, 0}));
    ASSERT_TRUE(world->WaitUntilIdle());
    EXPECT_EQ(world->Row().size(), 1u);
    world->PressButton(*ui->hintRestartButton);
    ASSERT_TRUE(world->WaitUntilIdle());
    EXPECT_FALSE(MessageShows());
    EXPECT_TRUE(world->Row().empty()) << "the level starts again";
    EXPECT_EQ(world->StackTypes({0, 0}), (std::vector<std::string>{"Red"}));
}

}  // namespace
