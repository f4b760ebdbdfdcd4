#pragma once
// The names of the pictures the game's interface asks the renderer for. The pictures are drawn by
// the project itself; this list is what a picture generator must provide.
#include <array>
#include <string_view>

namespace _LMR::UiSprites {

// Shapes.
inline constexpr const char* kRoundedPanel = "ui_rounded_panel";  // a rounded rectangle, white
inline constexpr const char* kPill = "ui_pill";                   // a capsule, white
inline constexpr const char* kCircle = "ui_circle";               // a filled disc, white
// Icons, white on transparent, tinted by the image colour.
inline constexpr const char* kIconSettings = "icon_settings";
inline constexpr const char* kIconRestart = "icon_restart";
inline constexpr const char* kIconHome = "icon_home";
inline constexpr const char* kIconClose = "icon_close";
inline constexpr const char* kIconMusic = "icon_music";
inline constexpr const char* kIconSound = "icon_sound";
inline constexpr const char* kIconHapticsOn = "icon_haptics_on";
inline constexpr const char* kIconHapticsOff = "icon_haptics_off";
inline constexpr const char* kIconHardLevel = "icon_hard_level";
inline constexpr const char* kIconArrowUp = "icon_arrow_up";
inline constexpr const char* kIconHint = "icon_hint";
// Pictures of the end pages, in full colour.
inline constexpr const char* kWinPictureTrophy = "win_picture_trophy";
inline constexpr const char* kWinPictureCrown = "win_picture_crown";
inline constexpr const char* kWinPictureMedal = "win_picture_medal";
inline constexpr const char* kWinPictureStars = "win_picture_stars";
inline constexpr const char* kWinEmojiHappy = "win_emoji_happy";
inline constexpr const char* kWinEmojiCool = "win_emoji_cool";
inline constexpr const char* kWinEmojiLove = "win_emoji_love";
inline constexpr const char* kWinEmojiWow = "win_emoji_wow";
inline constexpr const char* kLosePicture = "lose_picture_full_row";
// A repeating texture for the level-cleared page's moving background.
inline constexpr const char* kConfettiPattern = "pattern_confetti";

inline constexpr std::array<std::string_view, 24> kAll = {
    kRoundedPanel,    kPill,
    kCircle,          kIconSettings,
    kIconRestart,     kIconHome,
    kIconClose,       kIconMusic,
    kIconSound,       kIconHapticsOn,
    kIconHapticsOff,  kIconHardLevel,
    kIconArrowUp,     kWinPictureTrophy,
    kWinPictureCrown, kWinPictureMedal,
    kWinPictureStars, kWinEmojiHappy,
    kWinEmojiCool,    kWinEmojiLove,
    kWinEmojiWow,     kLosePicture,
    kConfettiPattern, kIconHint,
};

}  // namespace _LMR::UiSprites
