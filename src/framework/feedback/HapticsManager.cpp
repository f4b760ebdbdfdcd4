/*
 * Puts the saved switch in front of the platform's haptics service, with no state of its own, so a
 * change takes effect from the next request.
 */
#include "framework/feedback/HapticsManager.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/services/Services.h"

namespace _LMR {

bool HapticsManager::HapticsEnabled() const {
    return engine::PrefsStore::Instance().GetInt(kHapticsEnabledKey, kDefaultHapticsEnabled) == 1;
}

void HapticsManager::SetHapticsEnabled(bool isEnabled) {
    engine::PrefsStore::Instance().SetInt(kHapticsEnabledKey, isEnabled ? 1 : 0);
}

void HapticsManager::ToggleHaptics(bool isEnabled) { SetHapticsEnabled(isEnabled); }

void HapticsManager::PlayPreset(engine::HapticPreset preset) {
    // Tested before the service is fetched: with vibrations off, the service isn't touched at all.
    if (!HapticsEnabled()) return;
    engine::Services::Haptics().PlayPreset(preset);
}

void HapticsManager::PlayEmphasis(float amplitude, float frequency) {
    if (!HapticsEnabled()) return;
    engine::Services::Haptics().PlayEmphasis(amplitude, frequency);
}

}  // namespace _LMR
