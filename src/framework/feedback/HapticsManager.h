#pragma once
// Plays the standard vibration patterns unless the player switched vibrations off. The switch
// lives only in the saved settings: "HapticsEnabled", 1 = on (the default), anything else = off.
#include "engine/services/Haptics.h"
#include "framework/core/SingletonBehaviour.h"

namespace _LMR {

class HapticsManager : public SingletonBehaviour<HapticsManager> {
public:
    static constexpr const char* kHapticsEnabledKey = "HapticsEnabled";
    static constexpr int kDefaultHapticsEnabled = 1;

    // Read from and written to the store at every access (written as 1 or 0).
    bool HapticsEnabled() const;
    void SetHapticsEnabled(bool isEnabled);
    // The settings pop-up's switch.
    void ToggleHaptics(bool isEnabled);

    void PlayPreset(engine::HapticPreset preset);
    // A single pulse; amplitude and frequency in 0..1.
    void PlayEmphasis(float amplitude, float frequency);
};

}  // namespace _LMR
