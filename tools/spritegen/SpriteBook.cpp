/*
 * Joins the sprite groups into one list and renders a recipe by running its draw function on a new
 * canvas.
 */
#include "SpriteBook.h"

namespace spritegen {

std::vector<SpriteRecipe> AllSprites() {
    std::vector<SpriteRecipe> all;
    // The group order here is the order of the list.
    for (auto* group : {&ShapeSprites, &IconSprites, &PictureSprites, &EmojiSprites, &RulesSprites})
        for (SpriteRecipe& recipe : (*group)()) all.push_back(std::move(recipe));
    return all;
}

std::vector<uint8_t> Render(const SpriteRecipe& recipe) {
    Canvas canvas(recipe.width, recipe.height, recipe.unitsWide, recipe.kind == SpriteKind::Pattern);
    recipe.draw(canvas);
    return canvas.ToRgba8(recipe.kind != SpriteKind::Tinted);
}

}  // namespace spritegen
