#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

CanvasGroupState ResolveCanvasGroups(const GameObject& object) {
    CanvasGroupState state;
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject().Components()) {
            auto* group = ComponentCast<const CanvasGroup>(c.get());
            if (!group || !group->IsAlive() || !group->Enabled()) continue;
            state.alpha *= group->Alpha();
            state.interactable = state.interactable && group->Interactable();
            state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
            stop = stop || group->IgnoreParentGroups();
        }
        if (stop) break;
    }
    return state;
}

}  // namespace engine
