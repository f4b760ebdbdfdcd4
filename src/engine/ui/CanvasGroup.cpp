#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Groups that ignore their parents, counted as they set and drop the flag; the game uses none,
// so the pointer usually skips hidden pages whole.
int s_ignoringParents = 0;
}  // namespace

CanvasGroup::~CanvasGroup() {
    if (_ignoreParentGroups) --s_ignoringParents;
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (value != _ignoreParentGroups) s_ignoringParents += value ? 1 : -1;
    _ignoreParentGroups = value;
}

bool CanvasGroup::AnyIgnoresParentGroups() { return s_ignoringParents > 0; }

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
