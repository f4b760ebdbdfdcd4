#pragma once
// The difficulty tiers of the level curve and the band of figures each asks for. A level file
// names the tier it is made for ("tier"); the gate test holds every part's measured figures to
// that band.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace level_table {

enum class Tier { Tutorial, Easy, Normal, Hard, VeryHard };

inline constexpr Tier kTiers[] = {Tier::Tutorial, Tier::Easy, Tier::Normal, Tier::Hard, Tier::VeryHard};

const char* TierName(Tier tier);
std::optional<Tier> TierFromName(std::string_view name);
// Hard and very hard levels are announced as hard; no other.
inline bool IsMarkedHard(Tier tier) { return tier == Tier::Hard || tier == Tier::VeryHard; }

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

struct Range {
    double low, high;
    bool Holds(double v) const { return v >= low - 1e-9 && v <= high + 1e-9; }
};

struct Band {
    Range r0, r1, g1, deadEnd;
};

const Band& BandOf(Tier tier);

// One line per figure outside the tier's band ("R1 0.91 is not in 0.97..1"); empty when it fits.
std::vector<std::string> OutOfBand(Tier tier, const LevelFigures& figures);

}  // namespace level_table
