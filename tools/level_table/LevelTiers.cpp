/*
 * Compares a level's summed figures with the limits of a tier's band and words each miss as one
 * line of text.
 */
#include "LevelTiers.h"

#include <fmt/format.h>

namespace level_table {

std::vector<std::string> OutOfBand(Tier tier, const LevelFigures& f) {
    const stack_rules::TierBand& band = stack_rules::BandOf(tier);
    std::vector<std::string> out;
    auto check = [&](const char* name, double value, double low, double high) {
        // The 1e-9 slack keeps a figure that equals a limit, apart from rounding, inside the band.
        if (value < low - 1e-9 || value > high + 1e-9)
            out.push_back(fmt::format("{} {:.3f} is not in {:.2f}..{:.2f}", name, value, low, high));
    };
    check("R0", f.r0, band.r0Min, band.r0Max);
    check("R1", f.r1, band.r1Min, band.r1Max);
    check("G1", f.g1, band.g1Min, band.g1Max);
    check("dead-end", f.deadEnd, band.deadEndMin, band.deadEndMax);
    return out;
}

}  // namespace level_table
