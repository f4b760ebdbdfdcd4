#pragma once
// Builds the home screen into the home page of the game's interface (GameUi::homeContent, made
// by BuildGameUi): three slide pages side by side over a bar of three selectors.
//
//   Levels   the level list: one card per main level, the last level at the top; a tap plays it
//   Play     the game's name, the saved level and a big Play button (the page shown first)
//   Rules    a three-card "How to play" walk-through, replayed at every visit
//
// The bar stands on the bottom edge, clear of a home indicator; the pages fill the screen above
// it, so everything fits any portrait screen from 9:16 to 9:21 (the canvas is 1080 units wide,
// 1920 to 2520 tall). Every touch target is at least kMinTouchTargetUnits on both sides.
// Call after BuildGameUi and before the scene begins.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/GameUiBuilder.h"
#include "engine/core/Math.h"
#include "engine/pool/ObjectPool.h"
#include "framework/ui/HomeSprites.h"
#include "framework/ui/UiSprites.h"

namespace engine {
class RecyclingListView;
}

namespace _LMR {

class HomeHowToPlayMenu;
class HomeLevelLabel;
class HomeLevelSelector;
class LevelDataContainer;
class StartPlayingButton;
class UIHomeScreenManager;
class UIPageSelectionController;
class UIPageSelector;
class UIPageSlide;

struct HomeUiLayout {
    float barHeight = 232.0f;
    engine::Vec2 selectorSize{240.0f, 176.0f};
    engine::Vec2 selectorSelectedSize{320.0f, 212.0f};
    float selectorIconSize = 96.0f;
    float selectorAnimationDuration = 0.2f;
    float cellSize = 300.0f;  // the height of a level card
    float cellSpacing = 24.0f;
    float titleHeight = 160.0f;
    float pageShowDuration = 0.3f;  // a slide between two pages
    float pageHideDuration = 0.3f;
    // The "How to play" cards, in order: a picture (a sprite name) over a line or two.
    struct RulesCard {
        std::string text;
        std::string picture;
    };
    std::vector<RulesCard> rulesCards = {
        {"Tap a stack whose front character has a free way out of the board.", HomeSprites::kRulesTap},
        {"Characters run to the row of slots. Three of a kind make a match.", HomeSprites::kRulesMatch},
        {"Clear the board to win. A full row loses the level. Matches earn coins!", UiSprites::kLosePicture},
        {"A box bursts open when a stack next to it leaves. What was inside joins the board.", HomeSprites::kRulesBox},
        {"A pipe refills the cell in front of it each time that cell is emptied. Its number: groups left.",
         HomeSprites::kRulesPipe},
        {"Walls block the way. Clear a path around them to the exit.", HomeSprites::kRulesWall},
    };
};

// Handles to what was built, for the scene assembly and tests.
struct HomeUi {
    UIHomeScreenManager* homeScreenManager = nullptr;
    UIPageSelectionController* selectionController = nullptr;
    // Levels, Play and Rules, in that order (their order on screen and in the bar).
    std::array<UIPageSlide*, 3> pages{};
    std::array<UIPageSelector*, 3> selectors{};

    HomeLevelSelector* levelSelector = nullptr;
    engine::RecyclingListView* levelList = nullptr;
    // The level card's template; the selector refers to it, so it lives as long as the scene.
    std::shared_ptr<engine::Prefab> cellPrefab;

    StartPlayingButton* playButton = nullptr;
    // The Play page's title and saved-level line (the board shows below them) and its Play button.
    std::vector<engine::RectTransform*> playPageTop;
    HomeLevelLabel* levelLabel = nullptr;
    HomeHowToPlayMenu* howToPlay = nullptr;
};

HomeUi BuildHomeUi(engine::Scene& scene, const GameUi& gameUi, const LevelDataContainer* mainLevels,
                   const UiLayout& uiLayout = {}, const HomeUiLayout& layout = {});

}  // namespace _LMR
