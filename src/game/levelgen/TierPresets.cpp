/*
 * Picks generator parameters for a tier from a table of ranges. PresetFor takes the tier's row,
 * seeds one random stream from the level's seed, and draws the number of parts and then a set of
 * values for each part. Parameters without a range, such as the slot count, keep their defaults
 * from GenParams and PartParams.
 */
#include "game/levelgen/TierPresets.h"

#include "game/rules/RulesRandom.h"

namespace level_gen {

using stack_rules::RulesRandom;
using stack_rules::Tier;

namespace {

struct Range {
    int lo, hi;
    int Draw(RulesRandom& random) const { return random.Between(lo, hi); }
};

// The table below is filled by position, so the order of these fields must match its columns.
struct Preset {
    Range parts, width, height, colours, layers, fill, walls, boxes, pipes, waiting, open;
};

// Colours move difficulty most, then how many kinds the planned line keeps waiting at once.
constexpr Preset kPresets[] = {
    // parts  width   height  colours layers  fill      walls   boxes   pipes   waiting open
    {{1, 1}, {3, 4}, {3, 4}, {2, 3}, {1, 1}, {70, 90}, {0, 0}, {0, 0}, {0, 0}, {2, 2}, {10, 20}},  // tutorial
    {{1, 1}, {4, 5}, {4, 5}, {3, 4}, {1, 2}, {70, 90}, {0, 1}, {0, 1}, {0, 0}, {3, 3}, {30, 40}},  // easy
    {{1, 2}, {5, 5}, {5, 6}, {4, 5}, {2, 2}, {75, 90}, {0, 2}, {0, 1}, {0, 1}, {4, 4}, {45, 55}},  // normal
    {{1, 2}, {5, 6}, {6, 7}, {6, 7}, {2, 3}, {80, 95}, {1, 3}, {0, 2}, {0, 2}, {5, 5}, {60, 70}},  // hard
    {{1, 1}, {5, 6}, {6, 8}, {7, 8}, {2, 3}, {85, 95}, {2, 4}, {1, 2}, {1, 2}, {6, 6}, {75, 85}},  // very hard
};

}  // namespace

GenParams PresetFor(Tier tier, uint64_t seed) {
    // The tier's number is the row index, so the rows must follow the order of Tier.
    const Preset& preset = kPresets[static_cast<int>(tier)];
    RulesRandom random(MixSeed(seed, 0x7157));
    GenParams params;
    params.seed = seed;
    params.isHardLevel = stack_rules::IsMarkedHard(tier);
    // GenParams starts out with one default part, which would otherwise stay in front of the drawn
    // ones.
    params.parts.clear();
    const int parts = preset.parts.Draw(random);
    for (int i = 0; i < parts; ++i) {
        PartParams part;
        // The draws share one stream, so changing their order changes the parameters a seed gives.
        part.width = preset.width.Draw(random);
        part.height = preset.height.Draw(random);
        part.colours = preset.colours.Draw(random);
        part.maxLayers = preset.layers.Draw(random);
        part.fillPercent = preset.fill.Draw(random);
        part.walls = preset.walls.Draw(random);
        part.boxes = preset.boxes.Draw(random);
        part.pipes = preset.pipes.Draw(random);
        part.maxWaiting = preset.waiting.Draw(random);
        part.openPercent = preset.open.Draw(random);
        params.parts.push_back(part);
    }
    return params;
}

}  // namespace level_gen
