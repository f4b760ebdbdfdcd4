/*
 * Maps a tween's progress to an eased value, and eases to and from their names. EvaluateEase
 * limits progress to 0..1 and picks a formula by ease, with helpers for the power and bounce
 * families; the results of the back and elastic curves may leave 0..1. Ease::Unset means the
 * process-wide default, which SetDefaultEase changes and a reset hook restores. Names are looked
 * up in one table in both directions, so what EaseName returns can be parsed back.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/ProcessState.h"

namespace engine {

namespace {

constexpr float kPiF = 3.14159265358979323846f;
// Sets how far the back curves overshoot: with this value InBack dips to about -0.1, near t =
// 0.42.
constexpr float kBack = 1.70158f;
// InOutBack halves the height of each side, so it needs a larger factor, about 2.595, to keep a
// dip of about 0.1.
constexpr float kBackInOut = kBack * 1.525f;

Ease s_defaultEase = Ease::OutQuad;
// Must restore the same ease as the initialiser above, or a reset process would differ from a new
// one.
ResetHook resetDefaultEase([] { s_defaultEase = Ease::OutQuad; });

struct NamedEase {
    Ease ease;
    std::string_view name;
};

// An ease needs a row here to have a name: without one EaseName throws and parsing fails. Unset
// has a row, so it can be parsed too.
constexpr NamedEase kNames[] = {
    {Ease::Unset, "Unset"},
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
};

// Unset is left out because it has no curve of its own.
constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

// In-curves of a power; the Out and InOut forms are built from them below.
float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
// The In curve turned by half a turn: for n = 2 and t = 0.25 it gives 1 - 0.75 * 0.75 = 0.4375.
float OutPower(float t, int n) { return 1.0f - Power(1.0f - t, n); }
float InOutPower(float t, int n) {
    // The factor 2^(n-1) makes the halves meet at 0.5. For n = 3 and t = 0.5 the left formula
    // gives 4 * 0.125 = 0.5 and the right one 1 - 1 * 0.5 = 0.5.
    return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(-2.0f * t + 2.0f, n) * 0.5f;
}

// Four parabolas of equal steepness, each touching 1 where it meets the next. n is d squared, so
// the first one reaches 1 at t = 1/d, about 0.364.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        // Moves t to the middle of this arc, whose low point is 0.75. At either end t is 0.5/d
        // away, which adds 0.25 and brings the value back to 1.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    // At t = 1 the distance from the middle is 0.125/d, adding 0.015625 to 0.984375, so the curve
    // ends on 1.
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

Ease DefaultEase() { return s_defaultEase; }

void SetDefaultEase(Ease ease) {
    // Unset is ignored: as the default it would make EvaluateEase call itself without end.
    if (ease != Ease::Unset) s_defaultEase = ease;
}

float EvaluateEase(Ease ease, float t) {
    // The formulas below count on this range; the circular ones would otherwise take the root of a
    // negative number.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    switch (ease) {
        case Ease::Unset:
            // One level deep at most, since the default is not Unset.
            return EvaluateEase(s_defaultEase, t);
        case Ease::Linear:
            return t;

        case Ease::InSine:
            return 1.0f - std::cos(t * kPiF * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPiF * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPiF * t) - 1.0f) * 0.5f;

        case Ease::InQuad:
            return Power(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return Power(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return Power(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return Power(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);

        // The exponential curves never quite reach 0 (In) or 1 (Out) on their own; those ends are pinned.
        case Ease::InExpo:
            // Unpinned, t = 0 would give 2^-10, about 0.001, a small visible jump at the start.
            return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t == 0.0f || t == 1.0f) return t;
            // Both halves come to 0.5 at t = 0.5, where each power of two is 2^0.
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;

        case Ease::InCirc:
            // A quarter of a unit circle: t = 0.6 gives 1 - 0.8 = 0.2.
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;

        case Ease::InBack:
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0, which turns the InBack shape round so that the overshoot comes
            // above 1 near the end.
            float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                float u = 2.0f * t;
                return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f;
            }
            // Here u runs from -1 to 0. At t = 0.5 the bracket is -1, giving (-1 + 2) * 0.5 = 0.5,
            // where the first half also ends.
            float u = 2.0f * t - 2.0f;
            return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) * 0.5f;
        }

        case Ease::InElastic: {
            // Both ends are pinned because the sine is not zero there: t = 0 would give about
            // -0.0005.
            if (t == 0.0f || t == 1.0f) return t;
            // One full swing takes 3 units of 10t, or 0.3 of the tween.
            constexpr float c = 2.0f * kPiF / 3.0f;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
        }
        case Ease::OutElastic: {
            if (t == 0.0f || t == 1.0f) return t;
            constexpr float c = 2.0f * kPiF / 3.0f;
            // The 0.75 is a quarter of the swing's period, so the sine starts at -1 and cancels
            // the + 1 at t = 0. The power then shrinks the swings around 1.
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (t == 0.0f || t == 1.0f) return t;
            // A period of 4.5 units of 20t makes a swing last 0.225 of the tween.
            constexpr float c = 2.0f * kPiF / 4.5f;
            // The offset 11.125 puts the sine at -1 when t = 0.5, so both branches give 0.5 there.
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) * 0.5f
                            : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c) * 0.5f + 1.0f;
        }

        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at double speed and half height: mirrored up to 0.5,
            // then plain from 0.5 to 1.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached by a value that has no case above; it is treated as linear, with t already clamped.
    return t;
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view EaseName(Ease ease) {
    for (const NamedEase& n : kNames)
        if (n.ease == ease) return n.name;
    throw std::out_of_range("ease: unknown Ease value " + std::to_string(static_cast<int>(ease)));
}

// The match is exact, including case, and out is left untouched when it fails.
bool TryParseEase(std::string_view name, Ease& out) {
    for (const NamedEase& n : kNames)
        if (n.name == name) {
            out = n.ease;
            return true;
        }
    return false;
}

Ease EaseFromName(std::string_view name) {
    Ease e{};
    if (!TryParseEase(name, e)) throw std::out_of_range("name: unknown ease name \"" + std::string(name) + "\"");
    return e;
}

// The span refers to a constant array with static lifetime, so callers may keep it.
std::span<const Ease> AllEases() { return kAll; }

}  // namespace engine
