#pragma once
// Vibrations in the web build, through the browser's vibration call (navigator.vibrate): each
// preset and pulse lasts as long as its rumble on SDL devices. Open returns null where the browser
// has no vibration (desktop browsers, iPhones); the app then keeps the silent backend.
#ifdef __EMSCRIPTEN__
#include <memory>

#include "engine/services/Haptics.h"

namespace engine {

class WebHaptics : public HapticsService {
public:
    static std::unique_ptr<WebHaptics> Open();

protected:
    void DoPlayPreset(HapticPreset preset) override;
    void DoPlayEmphasis(float amplitude, float frequency) override;

private:
    WebHaptics() = default;
};

}  // namespace engine
#endif
