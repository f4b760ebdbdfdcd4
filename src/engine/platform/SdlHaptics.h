#pragma once
// Vibrations through SDL's haptic devices (a phone's vibrator, a game pad's rumble). Each preset
// becomes a rumble of some strength and length; where SDL finds no device, Open returns null and
// the app keeps the silent backend.
#include <memory>

#include "engine/services/Haptics.h"

struct _SDL_Haptic;

namespace engine {

struct Rumble {
    float strength;  // 0..1
    int milliseconds;
};

// The rumble played for a preset, and for an emphasis pulse of an amplitude and a frequency (0..1).
Rumble RumbleFor(HapticPreset preset);
Rumble RumbleForEmphasis(float amplitude, float frequency);

class SdlHaptics : public HapticsService {
public:
    static std::unique_ptr<SdlHaptics> Open();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

protected:
    void DoPlayPreset(HapticPreset preset) override;
    void DoPlayEmphasis(float amplitude, float frequency) override;

private:
    explicit SdlHaptics(_SDL_Haptic* device) : _device(device) {}
    void Play(Rumble rumble);

    _SDL_Haptic* _device;
};

}  // namespace engine
