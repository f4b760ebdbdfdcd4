#pragma once
// Switches a whole UI subtree at once: its alpha, whether its controls take input, and whether
// its graphics catch the pointer at all. Groups nest: the effective alpha is the product of the
// alphas on the way up, interactable and blocksRaycasts hold only when every group says so. A
// group with ignoreParentGroups stops the walk: the groups above it no longer count.
// A disabled CanvasGroup component counts as absent.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
public:
    CanvasGroup() = default;
    ~CanvasGroup() override;

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = Clamp01Alpha(alpha); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    // Whether any group in existence (enabled or not) ignores the groups above it. Without one, a
    // subtree under a group that does not block raycasts has nothing that catches the pointer,
    // so a pointer search may pass it over.
    static bool AnyIgnoresParentGroups();

private:
    static float Clamp01Alpha(float a) { return a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a); }
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

// What the groups on an object and its ancestors add up to.
struct CanvasGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

CanvasGroupState ResolveCanvasGroups(const GameObject& object);

}  // namespace engine
