#ifdef __EMSCRIPTEN__
#include "engine/platform/WebHaptics.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/platform/SdlHaptics.h"

namespace engine {

namespace {
// A phone's motor is on or off: a weak rumble is a shorter buzz.
int BuzzMilliseconds(Rumble rumble) {
    if (rumble.strength <= 0.0f || rumble.milliseconds <= 0) return 0;
    return std::max(1, static_cast<int>(static_cast<float>(rumble.milliseconds) * (0.5f + 0.5f * rumble.strength)));
}

void Buzz(Rumble rumble) {
    if (const int ms = BuzzMilliseconds(rumble); ms > 0) emscripten_vibrate(ms);
}
}  // namespace

std::unique_ptr<WebHaptics> WebHaptics::Open() {
    // The braces hold JavaScript, which the formatter would break.
    // clang-format off
    const int available = EM_ASM_INT({ return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0; });
    // clang-format on
    if (!available) return nullptr;
    return std::unique_ptr<WebHaptics>(new WebHaptics());
}

void WebHaptics::DoPlayPreset(HapticPreset preset) { Buzz(RumbleFor(preset)); }

void WebHaptics::DoPlayEmphasis(float amplitude, float frequency) { Buzz(RumbleForEmphasis(amplitude, frequency)); }

}  // namespace engine
#endif
