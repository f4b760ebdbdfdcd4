// The level flow of the real scene, played through the screen: a level lost by filling the row,
// a level of two parts with its announcements, a restart in the middle of a level, and the board
// deaf to taps while the settings pop-up is open and after a loss.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameUiBuilder.h"
#include "app/SolverLine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/LevelCompletion.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/PlayerController.h"
#include "framework/level/assets/AssetDatabase.h"
#include "framework/ui/CallbackButtons.h"
#include "framework/ui/HardLevelAnnouncerUI.h"
#include "framework/ui/HomeLevelLabel.h"
#include "framework/ui/ParametersPopUp.h"
#include "framework/ui/StartPlayingButton.h"
#include "framework/ui/UILevelPartDot.h"
#include "framework/ui/UILevelParts.h"
#include "framework/ui/UIPage.h"
#include "framework/ui/UIPageFade.h"
#include "framework/ui/UIPageSelector.h"
#include "framework/ui/UIPageSlide.h"
#include "game/StackCameraController.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackGridLevelController.h"
#include "game/StackGridManager.h"
#include "game/StackManager.h"
#include "scenario/support/ScenarioWorld.h"

using engine::Int2;
using scenario::ScenarioWorld;
using scenario::Seconds;
using Types = std::vector<std::string>;

namespace {

// The scripted taps of a shipped level, one list per part.
std::vector<std::vector<Int2>> ShippedTaps(const std::string& level) {
    std::ifstream in(scenario::DataFile("solutions.json"));
    // The last two arguments turn exceptions off and let the file hold comments. A missing or
    // broken file then gives a discarded value, for which is_object() is false, and ends in the
    // failure below instead of a throw.
    const nlohmann::json file = nlohmann::json::parse(in, nullptr, false, true);
    std::vector<std::vector<Int2>> parts;
    if (!file.is_object() || !file.contains(level)) {
        // ADD_FAILURE fails the test without leaving the function, which a function that returns a
        // value needs. The caller gets an empty list and is stopped by its own size check or by
        // at(0).
        ADD_FAILURE() << "no scripted taps for " << level;
        return parts;
    }
    const nlohmann::json& taps = file[level];
    // A level of one part is written as one string, a level of several parts as an array with a
    // string for each. Both end up as one list of cells per part, so taps[1] is the script of the
    // second part.
    if (taps.is_string()) parts.push_back(scenario::Cells(taps.get<std::string>()));
    if (taps.is_array())
        for (const auto& part : taps) parts.push_back(scenario::Cells(part.get<std::string>()));
    return parts;
}

// What stands on every cell of the board, row by row.
std::vector<Types> Board(const ScenarioWorld& world, StackGridManager& grid) {
    // Cell (x, y) lands at index y * Width() + x: on a board three wide, (1, 2) is entry 7. Two
    // snapshots are equal only when each stack holds the same types in the same order; an empty
    // cell is an empty list.
    std::vector<Types> cells;
    for (int y = 0; y < grid.Height(); ++y)
        for (int x = 0; x < grid.Width(); ++x) cells.push_back(world.StackTypes({x, y}));
    return cells;
}

// Every character shown stands in a cell of the current board and belongs to the current part.
void ExpectOnlyTheBoardsCharactersShown(ScenarioWorld& world) {
    // The characters are counted from two sides, the stacks of the board and the active characters
    // of the scene. One that is active but stands in no stack makes the second number larger.
    int onBoard = 0;
    StackGridManager& grid = *world.Game().Grid();
    for (int y = 0; y < grid.Height(); ++y)
        for (int x = 0; x < grid.Width(); ++x) onBoard += static_cast<int>(world.StackTypes({x, y}).size());
    const std::vector<StackCharacter*> shown = world.ActiveCharacters();
    EXPECT_EQ(static_cast<int>(shown.size()), onBoard) << "characters shown that stand on no cell";
    // Equal counts could still hide one missing character and one stray, so each shown one is also
    // checked by itself.
    for (StackCharacter* c : shown) {
        EXPECT_TRUE(c->BelongsToCurrentRound()) << c->gameObject().Name();
        EXPECT_TRUE(c->CanBeClicked()) << c->gameObject().Name() << " is not at rest in its cell";
        EXPECT_FALSE(c->IsMoving()) << c->gameObject().Name();
    }
    EXPECT_FALSE(world.AnyCharacterOnItsWay());
}

// The indices keep the order of the events, repeats included: a restart in the first part reads
// {0, 0}, a level that moved on reads {0, 1}.
std::vector<int> PartIndices(const ScenarioWorld& world) {
    std::vector<int> parts;
    for (const app::PlayEvent& e : world.EventsOfType("part")) parts.push_back(e.index);
    return parts;
}

// A ready character is pressed, and nothing happens: it stays on its cell, the row does not change.
void ExpectTapDoesNothing(ScenarioWorld& world, Int2 cell) {
    // A failed assertion leaves only this function, which is why the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE. The cell must hold a character that is ready, since one that could
    // not leave anyway would pass the checks below whatever the state of the input.
    StackCharacter* top = world.Top(cell);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->IsReady()) << "only a character that could leave shows the block";
    const Types before = world.StackTypes(cell);
    const Types row = world.Row();
    // One caller taps while the settings pop-up is open, so the cell may lie under the interface
    // and the flag asks for the press all the same. The result speaks of the press alone; what
    // became of it is judged below.
    ASSERT_TRUE(world.Tap(cell, /*evenUnderInterface=*/true)) << "the press was sent";
    // A tap that was taken by mistake needs some frames to move the character, so the comparison
    // waits a second of game time.
    world.StepSeconds(1.0f);
    EXPECT_EQ(world.StackTypes(cell), before);
    // The pointer is compared as well as the types: another character of the same colour on top
    // would pass the check above.
    EXPECT_EQ(world.Top(cell), top);
    EXPECT_TRUE(top->CanBeClicked());
    EXPECT_FALSE(top->IsMoving());
    EXPECT_EQ(world.Row(), row);
}

// A page in the middle of its fade does not count as shown. Alpha is compared exactly, so a fade
// has to end on 1.0; one that stopped at 0.999 would let the waits built on this run into their
// time limit.
bool PageShown(const _LMR::UIPage* page) {
    return page->IsVisible() && page->GetCanvasGroup()->Alpha() == 1.0f && page->GetCanvasGroup()->Interactable();
}

// Each test gets its own fixture and with it a new world, which is null until Open, OpenShipped or
// the test itself makes it. Ui() and FillTheRow() go through that pointer and may only be called
// afterwards.
class LevelFlow : public ::testing::Test {
protected:
    void Open(const std::string& levelFile) {
        world = std::make_unique<ScenarioWorld>(scenario::ScenarioOptions{.levelFile = levelFile});
        ASSERT_TRUE(world->Built()) << world->Error();
        ASSERT_TRUE(world->Start());
        // Start() was given no index, so this proves that the level from the file is the one in
        // play and not a shipped level.
        ASSERT_EQ(world->Game().Loader()->CurrentLevelData(), world->Game().ExtraLevel());
        ASSERT_NO_FATAL_FAILURE(WaitForPlayScreen());
    }
    void OpenShipped(const std::string& level) {
        world = std::make_unique<ScenarioWorld>();
        ASSERT_TRUE(world->Built()) << world->Error();
        ASSERT_TRUE(world->Start(world->GlobalIndexOf(level)));
        // The index alone does not show which level came up, so the name is compared after the
        // load. Scripted taps played on another board would fail in ways that are hard to read.
        ASSERT_EQ(world->Game().Loader()->CurrentLevelData()->Name(), level);
        ASSERT_NO_FATAL_FAILURE(WaitForPlayScreen());
    }
    void WaitForPlayScreen() {
        ASSERT_TRUE(world->StepUntil([&] { return PageShown(Ui().inGamePage); }, Seconds(3)));
    }
    const _LMR::GameUi& Ui() { return *world->Game().Interface(); }
    // Fills the seven slots of the row with seven colours from the front row of FullRow.
    void FillTheRow() {
        // The first six taps settle one at a time, so the colours enter the row in the order of x.
        // The check of the row's contents after the loss relies on that order. The seventh tap
        // ends the level, so the wait after it is for Lost() and not for a settled board.
        for (int x = 0; x < 6; ++x) ASSERT_TRUE(world->TapAndSettle({x, 0})) << "tap " << x;
        ASSERT_TRUE(world->WaitUntilIdle());
        ASSERT_TRUE(world->Tap({6, 0}));
        ASSERT_TRUE(world->StepUntil([&] { return world->Driver().Lost(); }, Seconds(10)));
    }

    std::unique_ptr<ScenarioWorld> world;
};

TEST_F(LevelFlow, ARowFullOfUnmatchedCharactersLosesAndTheBoardTakesNoMoreTaps) {
    ASSERT_NO_FATAL_FAILURE(Open("FullRow.json"));
    ASSERT_NO_FATAL_FAILURE(FillTheRow());

    EXPECT_EQ(world->State(), _LMR::GameState::EndLose);
    EXPECT_TRUE(world->Game().Stack()->IsLost());
    EXPECT_EQ(world->EventsOfType("failed").size(), 1u);
    EXPECT_TRUE(world->EventsOfType("cleared").empty());
    EXPECT_TRUE(world->EventsOfType("match").empty());
    EXPECT_EQ(world->EventsOfType("state").back().state, "EndLose");
    // The order is that of the taps, from x = 0 (Red) to x = 6 (Pink). Seven different colours
    // leave nothing to match, so the row stays full, and the eighth colour at x = 7 is still on
    // the board for the tap below.
    EXPECT_EQ(world->Row(), (Types{"Red", "Blue", "Green", "Yellow", "Purple", "Orange", "Pink"}));
    EXPECT_TRUE(_LMR::PlayerController::BlockInput);

    // The cyan left on the board is ready, and a tap on it does nothing.
    ASSERT_NO_FATAL_FAILURE(ExpectTapDoesNothing(*world, {7, 0}));
    EXPECT_EQ(world->State(), _LMR::GameState::EndLose);
    EXPECT_EQ(world->EventsOfType("failed").size(), 1u) << "the loss is announced once";
    EXPECT_TRUE(world->StepUntil([&] { return PageShown(Ui().endLosePage); }, Seconds(3)));
    EXPECT_FALSE(Ui().inGamePage->IsVisible());
}

// The same cell is tapped with the pop-up open and again once it is closed. The second tap is the
// control: it shows that the first did nothing because of the pop-up, not because the cell was a
// bad target.
TEST_F(LevelFlow, TheBoardTakesNoTapWhileTheSettingsPopUpIsOpen) {
    ASSERT_NO_FATAL_FAILURE(Open("FullRow.json"));
    const _LMR::GameUi& ui = Ui();
    ASSERT_FALSE(ui.settingsPopUp->IsOpen());

    world->PressButton(*ui.settingsButton);
    ASSERT_TRUE(ui.settingsPopUp->IsOpen());
    EXPECT_TRUE(_LMR::PlayerController::BlockInput);
    ASSERT_NO_FATAL_FAILURE(ExpectTapDoesNothing(*world, {0, 0}));
    EXPECT_TRUE(ui.settingsPopUp->IsOpen()) << "a press on the board's spot leaves the pop-up open";

    // Closed again, the same tap sends the red on its way.
    world->PressButton(*ui.settingsCloseButton);
    ASSERT_FALSE(ui.settingsPopUp->IsOpen());
    EXPECT_FALSE(_LMR::PlayerController::BlockInput);
    ASSERT_TRUE(world->TapAndSettle({0, 0}));
    EXPECT_TRUE(world->StackTypes({0, 0}).empty());
    EXPECT_EQ(world->Row(), (Types{"Red"}));
}

TEST_F(LevelFlow, ALevelOfTwoPartsAnnouncesEachPartThenTheClearedLevelAndLeavesNothingBehind) {
    ASSERT_NO_FATAL_FAILURE(OpenShipped("Level8"));
    const std::vector<std::vector<Int2>> taps = ShippedTaps("Level8");
    // The script and the level must both have two parts before taps[0] and taps[1] are used below.
    ASSERT_EQ(taps.size(), 2u);
    ASSERT_EQ(world->Game().LevelController()->LevelPartCount(), 2);
    const _LMR::UILevelParts* hud = Ui().levelParts;
    auto litDots = [&] {
        // A dot is lit when its first image has the active colour, and a dot without images counts
        // as unlit, which also keeps front() off an empty list. Dots are lit up to and including
        // the current part: {true, false} in part 0, {true, true} in part 1.
        std::vector<bool> lit;
        for (_LMR::UILevelPartDot* dot : hud->CurrentDots())
            lit.push_back(!dot->images.empty() && dot->images.front()->GetColor() == dot->activeColor);
        return lit;
    };
    EXPECT_EQ(PartIndices(*world), (std::vector<int>{0}));
    EXPECT_EQ(litDots(), (std::vector<bool>{true, false}));
    // The sizes are kept as numbers because the grid is asked again after the second part has
    // replaced the first board.
    const int firstWidth = world->Game().Grid()->Width(), firstHeight = world->Game().Grid()->Height();

    ASSERT_TRUE(world->PlayScript(taps[0], Seconds(120)));
    // The end of the first script must not end the level: the driver would be finished only after
    // a win or a loss, and the second part is still to be played.
    ASSERT_FALSE(world->Driver().Finished());
    EXPECT_EQ(PartIndices(*world), (std::vector<int>{0, 1}));
    EXPECT_EQ(world->Game().LevelController()->CurrentLevelPartIndex(), 1);
    EXPECT_TRUE(world->EventsOfType("cleared").empty());
    EXPECT_EQ(world->State(), _LMR::GameState::InGame);
    EXPECT_EQ(litDots(), (std::vector<bool>{true, true}));
    // The pairs differ as soon as one side does, so a board of 4 by 3 after one of 3 by 4 counts
    // as a new size.
    EXPECT_NE(std::make_pair(world->Game().Grid()->Width(), world->Game().Grid()->Height()),
              std::make_pair(firstWidth, firstHeight))
        << "the second part has a board of its own size";

    // Between the parts: an empty row and nothing waiting for it; only the new board is shown.
    StackManager* stack = world->Game().Stack();
    EXPECT_TRUE(world->Row().empty());
    EXPECT_TRUE(stack->PendingCharacters().empty());
    EXPECT_TRUE(stack->MatchList().empty());
    EXPECT_FALSE(stack->IsLost());
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyTheBoardsCharactersShown(*world));
    world->StepSeconds(3.0f);
    EXPECT_TRUE(world->Row().empty()) << "nothing of the first part reaches the row later";
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyTheBoardsCharactersShown(*world));

    ASSERT_TRUE(world->PlayScript(taps[1], Seconds(120)));
    ASSERT_TRUE(world->StepUntil([&] { return world->Driver().Won(); }, Seconds(10)));
    EXPECT_EQ(world->State(), _LMR::GameState::EndWin);
    EXPECT_EQ(PartIndices(*world), (std::vector<int>{0, 1}));
    // The announcements in order: part 0, part 1, then the cleared level.
    std::vector<std::string> order;
    // Only the two kinds of announcement are kept, a part with its index added ("part0") and the
    // cleared level bare. State changes and matches in between do not disturb the comparison.
    for (const app::PlayEvent& e : world->Driver().Events())
        if (e.type == "part" || e.type == "cleared")
            order.push_back(e.type + (e.type == "part" ? std::to_string(e.index) : ""));
    EXPECT_EQ(order, (Types{"part0", "part1", "cleared"}));
    // The comparison is strict, so the second part and the cleared level may not be announced in
    // the same frame.
    EXPECT_LT(world->EventsOfType("part")[1].frame, world->EventsOfType("cleared")[0].frame);
}

// The first level after start-up looks as it does after a restart: its own palette (sky, ground,
// shadows) and, for a hard level, the announcement. Main17 is hard and its index is in the second
// group of three, so neither the palette nor the banner is the scene's opening look.
TEST_F(LevelFlow, TheFirstLoadShowsTheLevelsPaletteAndTheHardLevelBannerAsARestartDoes) {
    ASSERT_NO_FATAL_FAILURE(OpenShipped("Main17"));
    const auto* camera = world->Game().GetScene().FindComponent<StackCameraController>();
    ASSERT_NE(camera, nullptr);
    const int palette = camera->PaletteIndexFor(_LMR::LevelLoader::GlobalLevelIndex());
    ASSERT_GT(palette, 0) << "a level whose palette is not the first one";
    // The expected colours are read from the camera's own table, so a palette can be changed
    // without touching this test.
    const StackCameraController::Palette& expected = camera->_newPalette[static_cast<size_t>(palette)];
    const _LMR::HardLevelAnnouncerUI* banner = Ui().hardLevelAnnouncer;
    ASSERT_TRUE(world->Game().Loader()->CurrentLevelData()->IsHardLevel());
    // The shadow colour is checked in the render settings and on the camera, because one could
    // change without the other. The argument tells in a failure message which of the two calls it
    // came from.
    auto expectLevelsLook = [&](const char* when) {
        EXPECT_EQ(engine::RenderSettings::Current().skyTopColor, expected.skybox.topColor) << when;
        EXPECT_EQ(engine::RenderSettings::Current().shadowColor, expected.shadowColor) << when;
        EXPECT_EQ(camera->ShadowColor(), expected.shadowColor) << when;
    };
    // The banner has grown by a second after the load.
    auto bannerScale = [&] { return banner->dataParent.Get()->transform().LocalScale().x; };
    expectLevelsLook("after start-up");
    EXPECT_TRUE(banner->AppearSequence().IsPlaying()) << "after start-up";
    EXPECT_GT(bannerScale(), 0.0f) << "after start-up";

    // The banner's first run has to be over before the restart. Otherwise a sequence still playing
    // from the start-up would pass for one begun by the restart.
    world->StepSeconds(5.0f);
    ASSERT_FALSE(banner->AppearSequence().IsPlaying());
    world->PressButton(*Ui().inGameRestartButton);
    world->StepSeconds(1.0f);
    expectLevelsLook("after a restart");
    EXPECT_TRUE(banner->AppearSequence().IsPlaying()) << "after a restart";
    EXPECT_GT(bannerScale(), 0.0f) << "after a restart";
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct RestartWay {
    const char* name;
    std::function<void(ScenarioWorld&)> restart;
};

// LevelFlow already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in Test a second time.
class RestartMidLevel : public LevelFlow, public ::testing::WithParamInterface<RestartWay> {};

TEST_P(RestartMidLevel, ReloadsTheLevelWithAnEmptyRowAndEveryCharacterBackInPlace) {
    ASSERT_NO_FATAL_FAILURE(OpenShipped("Level1"));
    // The reference is read again after the restart, so the test relies on the scene keeping the
    // same grid manager while the level is loaded anew.
    StackGridManager& grid = *world->Game().Grid();
    const std::vector<Types> start = Board(*world, grid);
    const size_t charactersAtStart = world->ActiveCharacters().size();
    // The pointer is compared after the restart, which asks for the very same level data and not
    // just a level of the same name.
    const _LMR::LevelData* level = world->Game().Loader()->CurrentLevelData();

    // Two characters in the row, and a third on its way when the restart comes.
    const std::vector<Int2> taps = ShippedTaps("Level1").at(0);
    ASSERT_GE(taps.size(), 3u);
    ASSERT_TRUE(world->TapAndSettle(taps[0]));
    ASSERT_TRUE(world->TapAndSettle(taps[1]));
    ASSERT_EQ(world->Row().size(), 2u);
    ASSERT_TRUE(world->WaitUntilIdle());
    ASSERT_TRUE(world->Tap(taps[2]));
    // Five steps start the walk and do not finish it, as the next line confirms. Without a
    // character on its way, the later check that nothing reaches the row would prove nothing.
    world->Step(5);
    ASSERT_TRUE(world->AnyCharacterOnItsWay());

    GetParam().restart(*world);
    ASSERT_TRUE(world->WaitUntilIdle(Seconds(5)));
    EXPECT_EQ(world->Game().Loader()->CurrentLevelData(), level);
    // The first 0 comes from the opening load and the second from the restart.
    EXPECT_EQ(PartIndices(*world), (std::vector<int>{0, 0})) << "the level started again from its first part";
    EXPECT_EQ(world->State(), _LMR::GameState::InGame);
    EXPECT_TRUE(world->Row().empty());
    EXPECT_TRUE(world->Game().Stack()->PendingCharacters().empty());
    EXPECT_EQ(Board(*world, grid), start);
    EXPECT_EQ(world->ActiveCharacters().size(), charactersAtStart);
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyTheBoardsCharactersShown(*world));

    // The character that was walking never arrives, and the level plays to its end as new.
    world->StepSeconds(3.0f);
    EXPECT_TRUE(world->Row().empty());
    // The level must not count as cleared yet, so that the same question after the win is answered
    // by this win and not by something older.
    EXPECT_FALSE(_LMR::LevelCompletion::IsCleared(_LMR::LevelLoader::GlobalLevelIndex()));
    // The whole script is played from its first tap, including the taps already made before the
    // restart, so it fits only if those characters are back in their cells.
    ASSERT_TRUE(world->PlayScript(taps, Seconds(120)));
    ASSERT_TRUE(world->StepUntil([&] { return world->Driver().Won(); }, Seconds(10)));
    EXPECT_EQ(world->State(), _LMR::GameState::EndWin);
    EXPECT_TRUE(_LMR::LevelCompletion::IsCleared(_LMR::LevelLoader::GlobalLevelIndex()))
        << "the level list will show its medal";
}

// The same test runs through the button on the screen and through the loader's handler called
// directly. If only the first fails, the trouble lies between the button and the loader.
INSTANTIATE_TEST_SUITE_P(
    Ways, RestartMidLevel,
    ::testing::Values(RestartWay{"RestartButtonOnScreen",
                                 [](ScenarioWorld& w) { w.PressButton(*w.Game().Interface()->inGameRestartButton); }},
                      RestartWay{"LoadersInGameRestart",
                                 [](ScenarioWorld& w) { w.Game().Loader()->OnClickedInGameRestartButton(); }}),
    [](const ::testing::TestParamInfo<RestartWay>& info) { return std::string(info.param.name); });

// An endless level is made when it is loaded; a restart in its middle plays the very board that
// was made and proven, which the solver's line then wins.
TEST_F(LevelFlow, AnEndlessLevelRestartsOnTheBoardItWasMadeWith) {
    world = std::make_unique<ScenarioWorld>();
    ASSERT_TRUE(world->Built()) << world->Error();
    // The endless levels follow the main list, so Count() is the index of the first one and
    // Count() + 4 that of the fifth. With 20 main levels, 0 to 19 are theirs and 24 is Endless5.
    const int fifthEndless = world->Game().Assets().FindContainer("main")->Count() + 4;
    ASSERT_TRUE(world->Start(fifthEndless));
    ASSERT_NO_FATAL_FAILURE(WaitForPlayScreen());
    const _LMR::LevelData* level = world->Game().Loader()->CurrentLevelData();
    ASSERT_EQ(level->Name(), "Endless5");
    EXPECT_TRUE(level->IsHardLevel()) << "every fifth endless level is hard";
    StackGridManager& grid = *world->Game().Grid();
    const std::vector<Types> start = Board(*world, grid);
    // The solver gets the slot count the game itself uses. A line found for a longer row could
    // fill the real one and lose.
    const app::SolverLine line = app::SolveLevel(*level, world->Game().Values().slotCount);
    ASSERT_TRUE(line.solved) << line.problem;
    ASSERT_GE(line.taps.size(), 2u);

    ASSERT_TRUE(world->TapAndSettle(line.taps[0]));
    ASSERT_TRUE(world->TapAndSettle(line.taps[1]));
    // The two taps must have changed the board, or finding the opening board after the restart
    // would say nothing.
    ASSERT_NE(Board(*world, grid), start);
    world->PressButton(*Ui().inGameRestartButton);
    ASSERT_TRUE(world->WaitUntilIdle(Seconds(5)));
    EXPECT_EQ(world->Game().Loader()->CurrentLevelData(), level);
    EXPECT_EQ(Board(*world, grid), start);
    EXPECT_TRUE(world->Row().empty());

    // The limit grows with the line, 30 seconds plus 4 for each tap: 25 taps get 130 seconds.
    ASSERT_TRUE(world->PlayScript(line.taps, Seconds(30.0f + 4.0f * static_cast<float>(line.taps.size()))));
    ASSERT_TRUE(world->StepUntil([&] { return world->Driver().Won(); }, Seconds(10)));
}

// Home from the cleared page moves on: the home screen names the next level and Play starts it.
// Home from the play screen moves nothing on.
TEST_F(LevelFlow, HomeAfterAWinShowsAndPlaysTheNextLevel) {
    ASSERT_NO_FATAL_FAILURE(OpenShipped("Level1"));
    const std::vector<std::vector<Int2>> taps = ShippedTaps("Level1");
    ASSERT_EQ(taps.size(), 1u);
    ASSERT_TRUE(world->PlayScript(taps[0], Seconds(60)));
    ASSERT_TRUE(world->StepUntil([&] { return PageShown(Ui().endWinPage); }, Seconds(10)));
    ASSERT_EQ(_LMR::LevelLoader::GlobalLevelIndex(), 0) << "the cleared page moves on only when left";

    world->PressButton(*Ui().endWinHomeButton);
    ASSERT_TRUE(world->StepUntil([&] { return PageShown(Ui().homePage); }, Seconds(3)));
    EXPECT_EQ(_LMR::LevelLoader::GlobalLevelIndex(), 1);
    auto* label = world->Game().GetScene().FindComponent<_LMR::HomeLevelLabel>();
    ASSERT_NE(label, nullptr);
    // The label counts from one and the index from zero, so index 1 reads "Level 2".
    EXPECT_EQ(label->text.Get()->GetText(), "Level 2");

    std::vector<_LMR::UIPageSelector*> selectors;
    world->Game().GetScene().FindComponents(selectors);
    // The size check keeps index 1 valid, but that it is Play rests on the order in which the
    // scene returns the selectors. A new selector or another order needs a change here.
    ASSERT_EQ(selectors.size(), 3u);  // Levels, Play, Rules
    world->PressButton(*selectors[1]);
    ASSERT_TRUE(world->StepUntil([&] { return PageShown(selectors[1]->CorrespondingPage()); }, Seconds(3)));
    auto* play = world->Game().GetScene().FindComponent<_LMR::StartPlayingButton>();
    ASSERT_NE(play, nullptr);
    world->PressButton(*play);
    ASSERT_NO_FATAL_FAILURE(WaitForPlayScreen());
    EXPECT_EQ(world->Game().Loader()->CurrentLevelData()->Name(), "Level2");

    // Home from the play screen (through the settings) keeps the level.
    world->PressButton(*Ui().settingsButton);
    world->StepSeconds(0.5f);
    world->PressButton(*Ui().settingsHomeButton);
    ASSERT_TRUE(world->StepUntil([&] { return PageShown(Ui().homePage); }, Seconds(3)));
    // No level was won since the last move, so the index stays at 1, where the home button of the
    // cleared page had raised it from 0.
    EXPECT_EQ(_LMR::LevelLoader::GlobalLevelIndex(), 1);
    EXPECT_EQ(label->text.Get()->GetText(), "Level 2");
}

}  // namespace
