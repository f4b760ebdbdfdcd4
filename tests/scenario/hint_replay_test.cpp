// Every shipped level is won by hints alone in the real game: press the hint button, tap the
// stack the hand points at, both through the screen, wait for the board to settle, repeat. The player
// has money enough to buy every hint after the three free ones.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/GameUiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/feedback/UIFlyingObjController.h"
#include "framework/level/assets/AssetDatabase.h"
#include "framework/level/assets/AssetLoader.h"
#include "game/StackGridLevelController.h"
#include "game/StackHints.h"
#include "game/StackPlayerController.h"
#include "game/TutoFinger.h"
#include "scenario/support/ScenarioWorld.h"

namespace {

using scenario::ScenarioWorld;
using scenario::Seconds;

std::vector<std::string> ShippedLevelNames() {
    engine::Log::SetConsoleEnabled(false);
    _LMR::AssetDatabase database;
    _LMR::AssetLoader::LoadFolder(SP_ASSETS_DIR, database);
    std::vector<std::string> names;
    for (const char* list : {"main", "procedural"})
        if (const _LMR::LevelDataContainer* container = database.FindContainer(list))
            for (const _LMR::LevelData* level : container->LevelDatas())
                if (level != nullptr) names.push_back(level->Name());
    return names;
}

class HintReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(HintReplay, TheLevelIsWonByTappingWhatTheHintShows) {
    ScenarioWorld world;
    ASSERT_TRUE(world.Built()) << world.Error();
    const int globalIndex = world.GlobalIndexOf(GetParam());
    ASSERT_GE(globalIndex, 0);
    engine::PrefsStore::Instance().SetInt(_LMR::UIFlyingObjController::kMoneyAmountKey, 1'000'000);
    ASSERT_TRUE(world.Start(globalIndex));
    auto* hints = world.Game().GetScene().FindComponent<StackHints>();
    ASSERT_NE(hints, nullptr);
    ASSERT_NE(hints->hand.Get(), nullptr);
    const engine::Button* hintButton = world.Game().Interface()->hintButton;
    ASSERT_NE(hintButton, nullptr);
    std::optional<StackHints::Answer> answer;
    hints->OnAnswer.Subscribe([&answer](StackHints::Answer a) { answer = a; });

    // The cells whose stacks the game sent: the press must reach the stack the hand shows.
    std::vector<engine::Int2> sent;
    StackPlayerController::OnStackSent.Subscribe([&sent](engine::Int2 cell) { sent.push_back(cell); });

    int taps = 0;
    while (!world.Driver().Won()) {
        ASSERT_FALSE(world.Driver().Lost()) << "lost after " << taps << " hinted taps";
        ASSERT_LT(taps, 400) << "the hints go round in circles";
        answer.reset();
        world.PressButton(*hintButton);
        ASSERT_EQ(answer, StackHints::Answer::Shown) << "after " << taps << " hinted taps";
        const std::optional<engine::Int2> cell = hints->ShownCell();
        ASSERT_TRUE(cell.has_value());
        ASSERT_TRUE(hints->hand->gameObject().ActiveSelf()) << "the hand shows the hint";
        ASSERT_TRUE(world.Tap(*cell)) << "no stack at " << cell->x << "," << cell->y;
        ASSERT_EQ(sent.size(), static_cast<size_t>(taps + 1))
            << "the tap on " << cell->x << "," << cell->y << " sent nothing";
        ASSERT_EQ(sent.back(), *cell) << "the press reached another stack";
        EXPECT_FALSE(hints->ShownCell().has_value()) << "the tap hides the hand";
        ++taps;
        // The board settles, or the level is won (and never rests in play again).
        int rest = 0;
        ASSERT_TRUE(world.StepUntil(
            [&] {
                rest = world.Driver().IsIdle() ? rest + 1 : 0;
                return world.Driver().Won() || world.Driver().Lost() || rest >= 3;
            },
            Seconds(20)));
    }
    EXPECT_EQ(world.State(), _LMR::GameState::EndWin);
    EXPECT_TRUE(world.Row().empty());
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, HintReplay, ::testing::ValuesIn(ShippedLevelNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
