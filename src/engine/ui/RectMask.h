#pragma once
// Clips everything below its object to its rectangle: outside it nothing is drawn and nothing
// catches the pointer (a list's cells scrolled half out of view are cut at its edge).
// Masks nest: the clip is the overlap of every enabled mask above.
#include "engine/core/Component.h"

namespace engine {

class RectMask final : public Component {};

}  // namespace engine
