#pragma once
// Every picture the interface asks for, with its size and how to draw it.
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace spritegen {

enum class SpriteKind {
    Tinted,   // white (or grey) shapes: the interface colours them
    Colour,   // full-colour pictures shown as they are
    Pattern,  // a full-colour picture that repeats edge to edge
};

struct SpriteRecipe {
    std::string name;  // the file is "<name>.png"
    int width = 0, height = 0;
    float unitsWide = 100.0f;  // drawing units across the picture
    SpriteKind kind = SpriteKind::Tinted;
    std::function<void(Canvas&)> draw;
};

// The drawing sizes: icons are drawn on a 100-unit square, end-page pictures too.
constexpr int kIconSize = 128;
constexpr int kPictureSize = 256;
constexpr int kCoinSize = 128;
constexpr int kPatternSize = 256;

std::vector<SpriteRecipe> ShapeSprites();
std::vector<SpriteRecipe> IconSprites();
std::vector<SpriteRecipe> PictureSprites();
std::vector<SpriteRecipe> EmojiSprites();
std::vector<SpriteRecipe> RulesSprites();
// All of the above, in a fixed order.
std::vector<SpriteRecipe> AllSprites();

// The pixels of one recipe.
std::vector<uint8_t> Render(const SpriteRecipe& recipe);

}  // namespace spritegen
