/*
 * Paints every image of the dot in one of two colours, skipping empty references.
 */
#include "framework/ui/UILevelPartDot.h"

#include "engine/ui/Image.h"

namespace _LMR {

void UILevelPartDot::SetImages(bool active) {
    const engine::Color& color = active ? activeColor : inactiveColor;
    for (auto& image : images)
        if (image) image->SetColor(color);
}

}  // namespace _LMR
