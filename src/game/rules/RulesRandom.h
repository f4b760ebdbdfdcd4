#pragma once
// The random numbers of the rules library: SplitMix64, with its own bounded draws, so that a seed
// gives the same plays and the same generated levels with every compiler and standard library
// (the standard distributions differ between them).
#include <cstdint>

namespace stack_rules {

class RulesRandom {
public:
    explicit RulesRandom(uint64_t seed) : _state(seed) {}

    uint64_t Next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, n); 0 when n is 0. Rejects the few values that would favour small results.
    uint32_t Below(uint32_t n) {
        if (n <= 1) return 0;
        const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        uint64_t v = Next();
        while (v >= limit) v = Next();
        return static_cast<uint32_t>(v % n);
    }

    // Uniform in [lo, hi]; lo when hi < lo.
    int Between(int lo, int hi) {
        return hi <= lo ? lo : lo + static_cast<int>(Below(static_cast<uint32_t>(hi - lo + 1)));
    }

    // True with probability percent / 100.
    bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }

private:
    uint64_t _state;
};

}  // namespace stack_rules
