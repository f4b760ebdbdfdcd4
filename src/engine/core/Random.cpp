/*
 * Turns raw 32-bit Mersenne Twister output into ranged integers, floats and points, for one global
 * stream and for generators that own their engine. Both kinds share RangeInt for integers, while
 * the points draw on the global stream.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {
std::mt19937& Global() {
    static std::mt19937 engine(5489u);
    return engine;
}

// Unbiased integer in [0, n) by rejection.
uint32_t Below(std::mt19937& e, uint32_t n) {
    // With n = 10 the limit is 4294967290, so the six values from there up are drawn again. n must
    // not be zero.
    uint32_t limit = UINT32_MAX - (UINT32_MAX % n);
    uint32_t v;
    do {
        v = e();
    } while (v >= limit);
    return v % n;
}

int RangeInt(std::mt19937& e, int min, int max) {
    if (max <= min) return min;
    // Subtracting in 64 bits keeps the span right where max - min would overflow int.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + Below(e, span));
}
}  // namespace

void Random::InitState(uint32_t seed) { Global().seed(seed); }

int Random::Range(int min, int max) { return RangeInt(Global(), min, max); }

float Random::Value() {
    // 24 bits over the closed interval, so 0 and 1 can both come out.
    return static_cast<float>(Global()() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec3 Random::OnUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * kPi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// The cube root spreads the points evenly through the volume instead of crowding the centre.
Vec3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

Vec2 Random::InsideUnitCircle() {
    float a = Range(0.0f, 2.0f * kPi);
    // The square root does the same for area.
    float r = std::sqrt(Value());
    return {r * std::cos(a), r * std::sin(a)};
}

SystemRandom::SystemRandom(int seed) : _engine(static_cast<uint32_t>(seed)) {}
SystemRandom::SystemRandom() : _engine(5489u) {}

int SystemRandom::Next(int min, int max) { return RangeInt(_engine, min, max); }

double SystemRandom::NextDouble() {
    // 53 random bits into [0, 1).
    uint64_t hi = _engine() >> 5, lo = _engine() >> 6;
    // Joins 27 high bits and 26 low bits, then divides by 2^53.
    return (static_cast<double>(hi) * 67108864.0 + static_cast<double>(lo)) * (1.0 / 9007199254740992.0);
}

}  // namespace engine
