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
// The money: a gold coin in full colour, for the counter.
inline constexpr const char* kCoin = "coin";

inline constexpr std::array<std::string_view, 6> kAll = {kIconLevels, kIconPlay,     kIconRules,
                                                         kCell,       kCellSelected, kCoin};

}  // namespace _LMR::HomeSprites
