/*
 * Compares the row's stack with its slot count every LateUpdate and calls SetWarning only when the
 * answer changes, so the sound and the haptic play once per warning. While the warning lasts, each
 * slot's colour is blended from the one saved when it began; ending it writes the saved colours
 * back.
 */
#include "game/StackRowWarning.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "framework/feedback/HapticsManager.h"
#include "game/StackManager.h"
#include "game/StackSoundManager.h"

namespace {
constexpr float kTwoPi = 6.2831853f;
}

// The slots' own colours are remembered in room made here, so a warning allocates nothing.
void StackRowWarning::Start() { _ownColors.reserve(slotLooks.size()); }

void StackRowWarning::LateUpdate() {
    const StackManager* row = GetScene().Service<StackManager>();
    // With seven slots this holds at six characters. A one-slot row is left out because 1 - 1
    // would match an empty row.
    const bool warn = row != nullptr && !row->IsLost() && row->WayPointCount() > 1 &&
                      static_cast<int>(row->CurrentStack().size()) == row->WayPointCount() - 1;
    if (warn != _warning) SetWarning(warn);
    if (!_warning) return;
    // From the slot's own colour up to the glow and back, starting at the glow.
    const float t = 0.5f + 0.5f * std::cos(kTwoPi * pulsesPerSecond * (engine::Time::Seconds() - _since));
    for (size_t i = 0; i < slotLooks.size() && i < _ownColors.size(); ++i)
        if (engine::MeshRenderer* look = slotLooks[i].Get())
            look->SetColor(engine::Color::Lerp(_ownColors[i], glowColor, t));
}

void StackRowWarning::OnDisable() {
    // No LateUpdate runs while disabled, so the glow would otherwise stay on the slots.
    if (_warning) SetWarning(false);
}

void StackRowWarning::SetWarning(bool on) {
    _warning = on;
    if (on) {
        _since = engine::Time::Seconds();
        // Saved before the first blend changes them. A missing look stores white to keep both
        // lists' indices in step.
        _ownColors.clear();
        for (const auto& ref : slotLooks)
            _ownColors.push_back(ref.Get() ? ref.Get()->GetColor() : engine::Color::White());
        if (auto* sound = GetScene().Service<StackSoundManager>()) sound->PlayRowWarning();
        if (auto* haptics = GetScene().Service<_LMR::HapticsManager>())
            haptics->PlayPreset(engine::HapticPreset::Warning);
        return;
    }
    for (size_t i = 0; i < slotLooks.size() && i < _ownColors.size(); ++i)
        if (engine::MeshRenderer* look = slotLooks[i].Get()) look->SetColor(_ownColors[i]);
}
