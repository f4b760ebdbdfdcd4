#include "LevelTiers.h"

#include <fmt/format.h>

namespace level_table {

namespace {
// The bands the level generator aims at (game/rules/DifficultyTiers.cpp), measured on the levels
// players liked. Shares of plays won: R0 tapping at random, R1 at random but never a tap that
// loses at once, G1 looking one tap ahead; dead-end: share of taps from a winnable position that
// make it unwinnable.
constexpr Band kBands[] = {
    /* tutorial  */ {{0.95, 1.0}, {1.0, 1.0}, {1.0, 1.0}, {0.0, 0.0}},
    /* easy      */ {{0.40, 1.0}, {0.97, 1.0}, {1.0, 1.0}, {0.0, 0.08}},
    /* normal    */ {{0.10, 0.40}, {0.75, 0.97}, {0.90, 1.0}, {0.06, 0.20}},
    /* hard      */ {{0.0, 0.02}, {0.15, 0.40}, {0.40, 0.90}, {0.12, 0.40}},
    /* very hard */ {{0.0, 0.0}, {0.0, 0.05}, {0.0, 0.10}, {0.33, 1.0}},
};
}  // namespace

const char* TierName(Tier tier) {
    switch (tier) {
        case Tier::Tutorial: return "tutorial";
        case Tier::Easy: return "easy";
        case Tier::Normal: return "normal";
        case Tier::Hard: return "hard";
        case Tier::VeryHard: return "very-hard";
    }
    return "?";
}

std::optional<Tier> TierFromName(std::string_view name) {
    for (Tier tier : kTiers)
        if (name == TierName(tier)) return tier;
    return std::nullopt;
}

const Band& BandOf(Tier tier) { return kBands[static_cast<int>(tier)]; }

std::vector<std::string> OutOfBand(Tier tier, const LevelFigures& f) {
    const Band& band = BandOf(tier);
    std::vector<std::string> out;
    auto check = [&](const char* name, double value, Range range) {
        if (!range.Holds(value)) out.push_back(fmt::format("{} {:.3f} is not in {:.2f}..{:.2f}", name, value, range.low, range.high));
    };
    check("R0", f.r0, band.r0);
    check("R1", f.r1, band.r1);
    check("G1", f.g1, band.g1);
    check("dead-end", f.deadEnd, band.deadEnd);
    return out;
}

}  // namespace level_table
