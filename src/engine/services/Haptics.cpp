/*
 * Filters vibration requests before a backend sees them, and converts presets to and from their
 * names. The public Play methods validate or clamp, then call the protected Do methods that a
 * backend overrides; RecordingHaptics overrides them to append to a list, so it holds the values
 * after clamping. Name lookup and the validity check both walk kAllHapticPresets, so a preset
 * absent from that array can be neither parsed nor played.
 */
#include "engine/services/Haptics.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Being noreturn lets ToString and HapticPresetFromString end with this call and no return value.
[[noreturn]] void ThrowOutOfRange(std::string_view parameter, std::string_view value) {
    throw std::out_of_range(
        fmt::format("Argument out of range. (Parameter '{}') Actual value was {}.", parameter, value));
}

// A cast can put any integer in the enum, so the value is looked up rather than assumed to be
// valid.
bool IsKnown(HapticPreset preset) {
    return std::find(std::begin(kAllHapticPresets), std::end(kAllHapticPresets), preset) != std::end(kAllHapticPresets);
}

}  // namespace

std::string_view ToString(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Warning:
            return "Warning";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
    }
    ThrowOutOfRange("preset", fmt::format("{}", static_cast<int>(preset)));
}

// Compares through ToString, so the names are spelled in one place. The match is exact:
// "selection" throws.
HapticPreset HapticPresetFromString(std::string_view name) {
    for (HapticPreset p : kAllHapticPresets)
        if (ToString(p) == name) return p;
    ThrowOutOfRange("name", name);
}

void HapticsService::PlayPreset(HapticPreset preset) {
    if (!IsKnown(preset)) {
        Log::Error(fmt::format("Unknown haptic preset {}; nothing played.", static_cast<int>(preset)));
        return;
    }
    DoPlayPreset(preset);
}

void HapticsService::PlayEmphasis(float amplitude, float frequency) {
    // NaN has to be caught before the clamp, whose comparisons are all false for it and would let
    // it through. Infinities pass this test and end up at 0 or 1.
    if (std::isnan(amplitude) || std::isnan(frequency)) {
        Log::Warning(fmt::format("Haptic emphasis with amplitude {} and frequency {} ignored.", amplitude, frequency));
        return;
    }
    DoPlayEmphasis(std::clamp(amplitude, 0.0f, 1.0f), std::clamp(frequency, 0.0f, 1.0f));
}

std::vector<HapticPreset> RecordingHaptics::Presets() const {
    std::vector<HapticPreset> out;
    for (const Call& c : _calls)
        if (c.kind == Call::Kind::Preset) out.push_back(c.preset);
    return out;
}

void RecordingHaptics::DoPlayPreset(HapticPreset preset) { _calls.push_back({Call::Kind::Preset, preset, 0.0f, 0.0f}); }

void RecordingHaptics::DoPlayEmphasis(float amplitude, float frequency) {
    // Selection merely fills the preset field; kind is what tells readers to ignore it, as Presets
    // does.
    _calls.push_back({Call::Kind::Emphasis, HapticPreset::Selection, amplitude, frequency});
}

}  // namespace engine
