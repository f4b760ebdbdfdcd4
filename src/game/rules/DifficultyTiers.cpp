/*
 * Sorts measured figures into tiers by comparing them with a table of bands. TierOf tries InBand
 * for the tiers in kAllTiers order, and ParseTier runs through the same list to reverse TierName.
 * BandOf indexes the table with the tier's number, so its rows must keep the order of Tier.
 */
#include "game/rules/DifficultyTiers.h"

namespace stack_rules {

namespace {
// Tiny margins keep figures that are exactly 0 or 1 inside their bands.
constexpr double kAll = 1.0;
constexpr TierBand kBands[] = {
    // r0           r1            g1            dead-end
    {0.95, kAll, 1.00, kAll, 1.00, kAll, 0.00, 0.00},  // tutorial: nothing can go wrong
    {0.40, kAll, 0.97, kAll, 1.00, kAll, 0.00, 0.08},  // easy
    {0.10, 0.40, 0.75, 0.97, 0.90, kAll, 0.06, 0.20},  // normal
    {0.00, 0.02, 0.15, 0.40, 0.40, 0.90, 0.12, 0.40},  // hard
    {0.00, 0.00, 0.00, 0.05, 0.00, 0.10, 0.33, kAll},  // very hard
};

bool Within(double v, double lo, double hi) { return v >= lo - 1e-9 && v <= hi + 1e-9; }
}  // namespace

const TierBand& BandOf(Tier tier) { return kBands[static_cast<int>(tier)]; }

bool InBand(Tier tier, const Figures& f) {
    const TierBand& b = BandOf(tier);
    return f.winnable && Within(f.r0, b.r0Min, b.r0Max) && Within(f.r1, b.r1Min, b.r1Max) &&
           Within(f.g1, b.g1Min, b.g1Max) && Within(f.deadEnd, b.deadEndMin, b.deadEndMax);
}

// Bands can overlap: a winnable part with r0, r1 and g1 at 1 and a dead-end share of 0 fits both
// tutorial and easy, and gets tutorial.
std::optional<Tier> TierOf(const Figures& figures) {
    for (const Tier tier : kAllTiers)
        if (InBand(tier, figures)) return tier;
    // Bands also leave gaps: an r0 of 0.05 lies in none of them.
    return std::nullopt;
}

std::string_view TierName(Tier tier) {
    switch (tier) {
        case Tier::Tutorial:
            return "tutorial";
        case Tier::Easy:
            return "easy";
        case Tier::Normal:
            return "normal";
        case Tier::Hard:
            return "hard";
        case Tier::VeryHard:
            return "very-hard";
    }
    return "?";
}

// The match is exact, so "very hard" with a space gives no tier.
std::optional<Tier> ParseTier(std::string_view name) {
    for (const Tier tier : kAllTiers)
        if (TierName(tier) == name) return tier;
    return std::nullopt;
}

}  // namespace stack_rules
