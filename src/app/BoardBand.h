#pragma once
// The band of the screen the board is framed in: what the interface's bars leave free. On the
// play screen that is below the top bar (buttons, level number, money, level-part dots while they
// show, the hint button's badge) and above the bottom edge; on the home screen below the title and the saved level and
// above the Play button. Asked by the board framing at every fit, so it follows the window's size.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class CanvasGroup;
}  // namespace engine

namespace app {

struct BoardBand {
    // Elements hanging from the top edge / standing on the bottom edge during play.
    std::vector<engine::Ref<engine::RectTransform>> playTop, playBottom;
    // The same on the home screen.
    std::vector<engine::Ref<engine::RectTransform>> homeTop, homeBottom;
    // An element that counts only while its group shows (the level-part dots).
    engine::Ref<engine::RectTransform> whenShown;
    engine::Ref<engine::CanvasGroup> whenShownGroup;

    // Free pixels kept between a bar and the board, as a share of the screen height, and the
    // least room kept under the row on the play screen (the ground in front of the row shows).
    float gapFraction = 0.015f;
    float playBottomFraction = 0.04f;

    // x: pixels from the bottom edge, y: pixels from the top edge.
    engine::Vec2 Insets(bool home) const;
};

}  // namespace app
