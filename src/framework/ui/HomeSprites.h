#pragma once
// The pictures the home screen and the money counter ask the renderer for, beyond the shared
// shapes and icons of UiSprites. Drawn by the project itself; a picture generator must provide them.
#include <array>
#include <string_view>

namespace _LMR::HomeSprites {

// Icons of the home bar, white on transparent, tinted by the image colour.
inline constexpr const char* kIconLevels = "icon_levels";  // three stacked lines: the level list
inline constexpr const char* kIconPlay = "icon_play";      // a right-pointing triangle
inline constexpr const char* kIconRules = "icon_rules";    // a question mark in a circle
// The level list's cells: a rounded card, plain and with a bright rim while selected.
inline constexpr const char* kCell = "home_cell";
inline constexpr const char* kCellSelected = "home_cell_selected";
// A card's outline alone, white, tinted: laid over the card of the level the player is on.
inline constexpr const char* kCellRim = "home_cell_rim";
// The money: a gold coin in full colour, for the counter.
inline constexpr const char* kCoin = "coin";

// The "How to play" cards' pictures, in full colour: a stack leaving through the exit, three of
// a kind in the row, a box bursting open, a pipe refilling its cell, a way round a wall.
inline constexpr const char* kRulesTap = "rules_tap";
inline constexpr const char* kRulesMatch = "rules_match";
inline constexpr const char* kRulesBox = "rules_box";
inline constexpr const char* kRulesPipe = "rules_pipe";
inline constexpr const char* kRulesWall = "rules_wall";

inline constexpr std::array<std::string_view, 12> kAll = {kIconLevels,   kIconPlay, kIconRules, kCell,
                                                          kCellSelected, kCellRim,  kCoin,      kRulesTap,
                                                          kRulesMatch,   kRulesBox, kRulesPipe, kRulesWall};

}  // namespace _LMR::HomeSprites
