/*
 * Turns haptic presets and emphasis values into a strength and a length in milliseconds, and plays
 * them as SDL rumble. Open hands out an object only when it has found a device that can rumble, so
 * Play can use its device without checking. Each successful start of the haptic subsystem is
 * paired with one quit, either in Open on failure or in the destructor.
 */
#include "engine/platform/SdlHaptics.h"

#include <algorithm>
#include <string>

#include "engine/platform/PlatformLibraries.h"

namespace engine {

Rumble RumbleFor(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return {0.20f, 10};
        case HapticPreset::Success:
            return {0.50f, 40};
        case HapticPreset::Warning:
            return {0.60f, 60};
        case HapticPreset::Failure:
            return {0.80f, 90};
        case HapticPreset::LightImpact:
            return {0.30f, 15};
        case HapticPreset::MediumImpact:
            return {0.55f, 25};
        case HapticPreset::HeavyImpact:
            return {0.90f, 40};
        case HapticPreset::RigidImpact:
            return {1.00f, 12};
        case HapticPreset::SoftImpact:
            return {0.35f, 35};
    }
    // Reached by a value outside the enumerators; Play ignores a rumble of zero strength.
    return {0.0f, 0};
}

Rumble RumbleForEmphasis(float amplitude, float frequency) {
    // A higher frequency feels sharper: a shorter pulse.
    const float a = std::clamp(amplitude, 0.0f, 1.0f);
    const float f = std::clamp(frequency, 0.0f, 1.0f);
    // Frequency 0 gives 60 ms and 1 gives 15 ms; 0.5 gives 37.5, which the cast cuts to 37.
    return {a, static_cast<int>(60.0f - 45.0f * f)};
}

std::unique_ptr<SdlHaptics> SdlHaptics::Open() {
    std::string error;
    const SdlLibrary* loaded = LoadSdl(error);
    if (loaded == nullptr) return nullptr;
    const SdlLibrary& sdl = *loaded;
    if (sdl.InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < sdl.NumHaptics(); ++i) {
        SDL_Haptic* device = sdl.HapticOpen(i);
        if (!device) continue;
        // The first device that both supports rumble and initialises is kept open and handed to
        // the object; the others are closed before moving on.
        if (sdl.HapticRumbleSupported(device) == SDL_TRUE && sdl.HapticRumbleInit(device) == 0)
            return std::unique_ptr<SdlHaptics>(new SdlHaptics(device));
        sdl.HapticClose(device);
    }
    sdl.QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

SdlHaptics::~SdlHaptics() {
    const SdlLibrary& sdl = Sdl();
    // The device is closed while the haptic subsystem that opened it is still running.
    sdl.HapticClose(_device);
    sdl.QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Play(Rumble rumble) {
    if (rumble.strength <= 0.0f || rumble.milliseconds <= 0) return;
    Sdl().HapticRumblePlay(_device, rumble.strength, static_cast<Uint32>(rumble.milliseconds));
}

void SdlHaptics::DoPlayPreset(HapticPreset preset) { Play(RumbleFor(preset)); }

void SdlHaptics::DoPlayEmphasis(float amplitude, float frequency) { Play(RumbleForEmphasis(amplitude, frequency)); }

}  // namespace engine
