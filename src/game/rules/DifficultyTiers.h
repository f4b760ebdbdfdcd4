#pragma once
// The difficulty tiers of levels, defined by their measured figures (PuzzleFigures.h). The bands
// come from the shipped levels: Level1 and Level3 are tutorials, Level2 and Level6 easy, Level4,
// Level5, Level7 and Level8 normal, Level12 and the loop levels hard, Level10 and Level11 very
// hard. A part whose figures fall in no band has no tier.
#include <optional>
#include <string_view>

#include "game/rules/PuzzleFigures.h"

namespace stack_rules {

enum class Tier { Tutorial, Easy, Normal, Hard, VeryHard };

inline constexpr Tier kAllTiers[] = {Tier::Tutorial, Tier::Easy, Tier::Normal, Tier::Hard, Tier::VeryHard};

// Closed ranges of each figure; shares from 0 to 1.
struct TierBand {
    double r0Min, r0Max;
    double r1Min, r1Max;
    double g1Min, g1Max;
    double deadEndMin, deadEndMax;
};

const TierBand& BandOf(Tier tier);
bool InBand(Tier tier, const Figures& figures);
// The first tier, easiest first, whose band holds the figures.
std::optional<Tier> TierOf(const Figures& figures);

// "tutorial", "easy", "normal", "hard", "very-hard".
std::string_view TierName(Tier tier);
std::optional<Tier> ParseTier(std::string_view name);
// Hard and very hard levels are announced as hard in the game.
inline bool IsMarkedHard(Tier tier) { return tier == Tier::Hard || tier == Tier::VeryHard; }

}  // namespace stack_rules
