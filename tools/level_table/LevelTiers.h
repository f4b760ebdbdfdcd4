#pragma once
// The difficulty tiers of the level curve are the rules library's (game/rules/DifficultyTiers.h):
// a level file names the tier it is made for ("tier"), and the gate test holds every part's
// measured figures to that tier's band. A whole level's figures are summed up here.
#include <string>
#include <vector>

#include "game/rules/DifficultyTiers.h"

namespace level_table {

using stack_rules::IsMarkedHard;
using stack_rules::ParseTier;
using stack_rules::Tier;
using stack_rules::TierName;
inline constexpr auto& kTiers = stack_rules::kAllTiers;

// A whole level's figures: the chance to win every part (so shares multiply over parts), the
// worst part's dead-end share and free slots, the first part's winning first taps.
struct LevelFigures {
    double r0 = 1, r1 = 1, g1 = 1, g2 = 1;
    double deadEnd = 0;
    bool deadEndExact = true;
    int fewestFreeSlots = -1;
    int winningFirstMoves = 0;
    int firstMoves = 0;
};

// One line per figure outside the tier's band ("R1 0.910 is not in 0.97..1.00"); empty when it fits.
std::vector<std::string> OutOfBand(Tier tier, const LevelFigures& figures);

}  // namespace level_table
