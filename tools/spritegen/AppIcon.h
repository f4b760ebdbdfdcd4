#pragma once
// The app's icon for phones' home screens (the web app manifest's icons), at any size.
#include "SpriteBook.h"

namespace spritegen {

SpriteRecipe AppIcon(int size);

}  // namespace spritegen
