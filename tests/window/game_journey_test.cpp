// A player's evening with the game in the window, with the progress saved in a file between
// sessions as the executable keeps it: win the first level and continue; close the window; come
// back to the saved level, lose it and try again; change the settings; go home, scroll the level
// list to an early level and play it; come back once more to that level and those settings.
#include <filesystem>

#include "app/GameUiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Paths.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "framework/core/GameState.h"
#include "framework/data/LevelData.h"
#include "framework/feedback/SoundManager.h"
#include "framework/level/GameManager.h"
#include "framework/level/LevelLoader.h"
#include "framework/ui/CallbackButtons.h"
#include "framework/ui/HomeCellData.h"
#include "framework/ui/HomeCellView.h"
#include "framework/ui/HomeLevelSelector.h"
#include "framework/ui/ParametersPopUp.h"
#include "framework/ui/UIPageFade.h"
#include "framework/ui/UIPageSelector.h"
#include "framework/ui/UIPageSlide.h"
#include "game/StackCharacter.h"
#include "game/StackGridManager.h"
#include "game/StackManager.h"
#include "window/support/GameWindowTest.h"

using namespace engine;
using namespace gamewindow;

namespace {

class GameJourneyTest : public GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("stack-parade-journey-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        GameWindowTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    // A session of the game on the player's own save file, as the executable plays.
    void OpenSession() {
        window.reset();
        ResetProcessState();
        Paths::SetDataFolderOverride(folder);  // reminders and analytics go beside the save file
        app::Options options = DefaultOptions();
        options.prefsFile = (folder / "prefs.db").string();
        app::WindowGameSetup setup = TestSetup();
        setup.playerData = true;
        OpenGame(options, setup);
    }
    // The player closes the window: the game stops stepping.
    void CloseSession() {
        window->RequestClose();
        EXPECT_FALSE(window->Frames(1)) << "the window did not close";
        window.reset();
    }

    const _LMR::GameUi& Ui() { return *window->Game().Interface(); }
    std::string LevelName() { return window->Game().Loader()->CurrentLevelData()->Name(); }
    bool UntilPageShown(const _LMR::UIPage* page) {
        return window->FramesUntil([&] { return page->IsVisible() && !page->IsShowing(); }, 1200);
    }
    void ClickButton(const Component& c) { window->Click(*c.GetComponent<RectTransform>()); }
    StackCharacter* AnyReadyTop() {
        StackGridManager& grid = *window->Game().Grid();
        for (int y = 0; y < grid.Height(); ++y)
            for (int x = 0; x < grid.Width(); ++x)
                if (StackCharacter* c = window->TopCharacterAt({x, y}); c && c->IsReady()) return c;
        return nullptr;
    }

    // On the home screen: the level list's page, scrolled until the card of the level at this
    // position of the main list is fully in view, then a click on it.
    void PickLevelFromTheList(int levelIndex) {
        std::vector<_LMR::UIPageSelector*> selectors;
        window->Game().GetScene().FindComponents(selectors);
        ASSERT_EQ(selectors.size(), 3u);  // Levels, Play, Rules
        ClickButton(*selectors[0]);
        ASSERT_TRUE(UntilPageShown(selectors[0]->CorrespondingPage()));

        auto* list = window->Game().GetScene().FindComponent<RecyclingListView>();
        auto* selector = window->Game().GetScene().FindComponent<_LMR::HomeLevelSelector>();
        ASSERT_NE(list, nullptr);
        ASSERT_NE(selector, nullptr);
        int dataIndex = -1;
        for (const auto& record : selector->Records())
            if (record->LevelIndex == levelIndex) dataIndex = record->DataIndex;
        ASSERT_GE(dataIndex, 0);
        const Rect viewport = list->GetComponent<RectTransform>()->ScreenRect();
        auto cardInView = [&]() -> ListCellView* {
            ListCellView* cell = list->VisibleCell(dataIndex);
            if (!cell) return nullptr;
            const Rect r = cell->GetComponent<RectTransform>()->ScreenRect();
            return r.y >= viewport.y && r.y + r.height <= viewport.y + viewport.height ? cell : nullptr;
        };
        // A finger drawn up the list scrolls down it, towards the first levels.
        const Vec2 low{viewport.x + viewport.width * 0.5f, viewport.y + viewport.height * 0.25f};
        const Vec2 high{low.x, viewport.y + viewport.height * 0.75f};
        for (int drag = 0; drag < 10 && !cardInView(); ++drag) {
            window->Drag(low, high, 8);
            window->FramesUntil([&] { return !list->IsDragging() && std::abs(list->Velocity()) < 1.0f; }, 300);
        }
        ListCellView* card = cardInView();
        ASSERT_NE(card, nullptr) << "the card never came into view";
        window->Picture("journey_5_level_list");
        window->Click(*card->GetComponent<RectTransform>());
    }

    std::filesystem::path folder;
};

TEST_F(GameJourneyTest, APlayerWinsLosesChangesSettingsPicksALevelAndComesBackToIt) {
    // First session: a new player starts on level 1, wins it by tapping, and continues.
    OpenSession();
    if (!window) return;
    ASSERT_TRUE(UntilPageShown(Ui().inGamePage));
    EXPECT_EQ(LevelName(), "Level1");
    ASSERT_TRUE(window->TapCells(SolutionOf("Level1")));
    ASSERT_TRUE(UntilPageShown(Ui().endWinPage));
    ClickButton(*Ui().continueButton);
    ASSERT_TRUE(UntilPageShown(Ui().inGamePage));
    EXPECT_EQ(LevelName(), "Level2");
    CloseSession();

    // Second session: the game opens on the saved level.
    OpenSession();
    if (!window) return;
    ASSERT_TRUE(UntilPageShown(Ui().inGamePage));
    EXPECT_EQ(LevelName(), "Level2");
    EXPECT_EQ(Ui().levelNumberText->GetText(), "Level 2");
    window->Picture("journey_1_saved_level");

    // Lose it, and try again from the level-failed page.
    ASSERT_TRUE(window->PlayToLose());
    ASSERT_TRUE(UntilPageShown(Ui().endLosePage));
    window->Picture("journey_2_lost");
    ClickButton(*Ui().endLoseRestartButton);
    ASSERT_TRUE(UntilPageShown(Ui().inGamePage));
    EXPECT_EQ(LevelName(), "Level2");
    ASSERT_TRUE(window->UntilIdle());
    EXPECT_TRUE(window->Game().Stack()->CurrentStack().empty());

    // The settings: music louder, then Home from the pop-up.
    ClickButton(*Ui().settingsButton);
    ASSERT_TRUE(window->Frames(10));
    ASSERT_TRUE(Ui().settingsPopUp->IsOpen());
    const Rect music = Ui().musicSlider->GetComponent<RectTransform>()->ScreenRect();
    window->Click(Vec2{music.x + music.width * 0.9f, music.y + music.height * 0.5f});
    const float musicVolume = Ui().musicSlider->Value();
    EXPECT_GT(musicVolume, 0.8f);
    window->Picture("journey_3_settings");
    ClickButton(*Ui().settingsHomeButton);
    ASSERT_TRUE(UntilPageShown(Ui().homePage));
    EXPECT_EQ(_LMR::GameManager::CurrentState(), _LMR::GameState::Home);
    EXPECT_FALSE(Ui().settingsPopUp->IsOpen());
    window->Picture("journey_4_home");

    // Level 3 is far down the list (the newest level is at the top): scroll to it and play it.
    PickLevelFromTheList(2);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(UntilPageShown(Ui().inGamePage));
    EXPECT_EQ(_LMR::GameManager::CurrentState(), _LMR::GameState::InGame);
    EXPECT_EQ(LevelName(), "Main02");
    EXPECT_EQ(Ui().levelNumberText->GetText(), "Level 3");
    ASSERT_TRUE(window->UntilIdle());
    StackCharacter* ready = AnyReadyTop();
    ASSERT_NE(ready, nullptr);
    window->Click(window->ScreenPointOf(*ready));
    ASSERT_TRUE(window->Frames(5));
    EXPECT_FALSE(ready->CanBeClicked()) << "the picked level takes taps";
    window->Picture("journey_6_picked_level");
    CloseSession();

    // Third session: back on the picked level, with the music as it was set.
    OpenSession();
    if (!window) return;
    ASSERT_TRUE(UntilPageShown(Ui().inGamePage));
    EXPECT_EQ(LevelName(), "Main02");
    EXPECT_NEAR(PrefsStore::Instance().GetFloat(_LMR::SoundManager::kBackgroundMusicVolumeKey, -1.0f), musicVolume,
                1e-4f);
    ClickButton(*Ui().settingsButton);
    ASSERT_TRUE(window->Frames(10));
    EXPECT_NEAR(Ui().musicSlider->Value(), musicVolume, 1e-4f);
    EXPECT_EQ(Errors(), "");
}

}  // namespace
