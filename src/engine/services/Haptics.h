#pragma once
// Vibrations. The game asks for the standard preset patterns (a light impact when a character
// starts to walk, a medium one on each match) and, rarely, a single emphasis pulse.
//
// HapticsService checks requests once for every backend: an unknown preset is logged and dropped,
// amplitude and frequency are clamped into 0..1 and a pulse with a NaN in it is dropped.
#include <string_view>
#include <vector>

namespace engine {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

inline constexpr HapticPreset kAllHapticPresets[] = {
    HapticPreset::Selection,   HapticPreset::Success,     HapticPreset::Warning,
    HapticPreset::Failure,     HapticPreset::LightImpact, HapticPreset::MediumImpact,
    HapticPreset::HeavyImpact, HapticPreset::RigidImpact, HapticPreset::SoftImpact};

// "Selection", "LightImpact", ... Throws std::out_of_range naming the parameter for other values.
std::string_view ToString(HapticPreset preset);
// The reverse of ToString. Throws std::out_of_range naming the parameter for an unknown name.
HapticPreset HapticPresetFromString(std::string_view name);

class HapticsService {
public:
    virtual ~HapticsService() = default;

    void PlayPreset(HapticPreset preset);
    void PlayEmphasis(float amplitude, float frequency);

protected:
    virtual void DoPlayPreset(HapticPreset preset) = 0;
    // Both in 0..1.
    virtual void DoPlayEmphasis(float amplitude, float frequency) = 0;
};

// For a device without a vibration motor.
class NullHaptics : public HapticsService {
protected:
    void DoPlayPreset(HapticPreset) override {}
    void DoPlayEmphasis(float, float) override {}
};

// Remembers every request that reached the device, for tests.
class RecordingHaptics : public HapticsService {
public:
    RecordingHaptics() { _calls.reserve(1024); }  // recording does not grow the list in play
    struct Call {
        enum class Kind { Preset, Emphasis };
        Kind kind;
        HapticPreset preset = HapticPreset::Selection;  // for Preset
        float amplitude = 0.0f;                         // for Emphasis
        float frequency = 0.0f;
    };

    const std::vector<Call>& Calls() const { return _calls; }
    // The presets played, in order (emphasis pulses left out).
    std::vector<HapticPreset> Presets() const;
    void Clear() { _calls.clear(); }

protected:
    void DoPlayPreset(HapticPreset preset) override;
    void DoPlayEmphasis(float amplitude, float frequency) override;

private:
    std::vector<Call> _calls;
};

}  // namespace engine
