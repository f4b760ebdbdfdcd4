#pragma once
// Easing curves for tweens: the standard set (Linear and In / Out / InOut of Sine, Quad, Cubic,
// Quart, Quint, Expo, Circ, Back, Elastic, Bounce). Data files name them by the enumerator's
// name ("OutBack"); `Unset` stands for the project-wide default ease (DefaultEase()).
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The name data assets use for an ease.
using Easing = Ease;

// The curve's value at t (t is clamped to 0..1). Back and Elastic leave 0..1 in between, by design.
// Unset evaluates as the current default ease.
float EvaluateEase(Ease ease, float t);

// "OutBack" for Ease::OutBack. Throws std::out_of_range naming `ease` for a value outside the enum.
std::string_view EaseName(Ease ease);
// Ease::OutBack for "OutBack" (exact, case-sensitive). Throws std::out_of_range naming `name`.
Ease EaseFromName(std::string_view name);
// As EaseFromName, without throwing: false (and `out` untouched) for an unknown name.
bool TryParseEase(std::string_view name, Ease& out);

// The ease every new tween starts with (and what Unset means). Initially OutQuad; a process-wide
// setting, back to OutQuad on ResetProcessState(). Setting Unset is ignored.
Ease DefaultEase();
void SetDefaultEase(Ease ease);

// Every curve, Linear to InOutBounce (Unset excluded), in enum order.
std::span<const Ease> AllEases();

}  // namespace engine
