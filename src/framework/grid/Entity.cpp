/*
 * Forwards visibility and colour to the entity's renderer, quietly skipping entities that have
 * none.
 */
#include "framework/grid/Entity.h"

#include "engine/render/MeshRenderer.h"

namespace _LMR {

void Entity::SetVisibility(bool value) {
    if (renderer) renderer->SetEnabled(value);
}

void Entity::SetColor(engine::Color color) {
    if (renderer) renderer->SetColor(color);
}

}  // namespace _LMR
