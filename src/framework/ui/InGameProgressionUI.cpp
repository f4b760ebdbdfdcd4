/*
 * Gathers the markers below its object once, at creation, and lets UpdateView relabel them as a
 * block, select one and move the arrow onto it. UpdateView depends on that gathering: with no
 * markers it returns before dividing by their count. The game-state subscription lasts only while
 * the component is enabled and changes nothing in the strip.
 */
#include "framework/ui/InGameProgressionUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/level/GameManager.h"
#include "framework/ui/ProgressionUIElement.h"
#include "framework/ui/RequiredComponent.h"

namespace _LMR {

void InGameProgressionUI::Awake() {
    RequireComponent<engine::CanvasGroup>(*this);
    std::vector<ProgressionUIElement*> found;
    gameObject().GetComponentsInChildren<ProgressionUIElement>(found);
    _elements.assign(found.begin(), found.end());
}

void InGameProgressionUI::OnEnable() {
    GameManager::GameStateChanged.Subscribe(this, &InGameProgressionUI::OnGameStateChanged);
}

void InGameProgressionUI::OnDisable() {
    GameManager::GameStateChanged.Unsubscribe(this, &InGameProgressionUI::OnGameStateChanged);
}

// Listened to so that a later version can follow the game; nothing to do today.
void InGameProgressionUI::OnGameStateChanged(GameState) {}

void InGameProgressionUI::UpdateView(int index) {
    const int n = static_cast<int>(_elements.size());
    if (n == 0) return;
    // The remainder taken non-negative, so a negative index still picks a marker of the strip.
    const int k = ((index % n) + n) % n;
    for (int i = 0; i < n; ++i) {
        ProgressionUIElement* element = _elements[static_cast<size_t>(i)].Get();
        // An empty slot is skipped but still counts as a position, so the other markers keep their
        // numbers.
        if (element == nullptr) continue;
        // With 5 markers and index 7, k is 2: the numbers run from 6 to 10 and the third marker,
        // reading 8, is selected.
        element->SetNumberText(index - k + 1 + i);
        element->SetSelected(i == k);
    }
    ProgressionUIElement* selected = _elements[static_cast<size_t>(k)].Get();
    if (!arrowParent || selected == nullptr) return;
    // The arrow becomes a child of the selected marker first, so the zero positions set next are
    // relative to that marker.
    arrowParent->transform().SetParent(&selected->transform(), false);
    arrowParent->transform().SetLocalPosition(engine::Vec3(0.0f));
    arrowParent->SetLocalPosition(engine::Vec2(0.0f));
}

}  // namespace _LMR
