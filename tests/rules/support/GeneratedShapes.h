#pragma once
// What the generator tests and the model agreement test share: a part's shape for the level
// generator, and the type names of the characters a position holds.
#include <string>
#include <vector>

#include "game/levelgen/LevelGenerator.h"
#include "game/rules/Puzzle.h"

namespace rules_test {

// A board of width x height with that many colours, stacks up to `layers` high and so many
// walls, boxes and pipes; everything else as the generator's defaults.
inline level_gen::PartParams Shape(int width, int height, int colours, int layers, int walls, int boxes, int pipes) {
    level_gen::PartParams p;
    p.width = width;
    p.height = height;
    p.colours = colours;
    p.maxLayers = layers;
    p.walls = walls;
    p.boxes = boxes;
    p.pipes = pipes;
    return p;
}

// The same part planned to keep at most `waiting` characters in the row.
inline level_gen::PartParams Waiting(level_gen::PartParams p, int waiting) {
    p.maxWaiting = waiting;
    return p;
}

// The same part with that share of its pipes facing sideways.
inline level_gen::PartParams Sideways(level_gen::PartParams p, int percent) {
    p.sidewaysPipePercent = percent;
    return p;
}

inline std::vector<std::string> Names(const stack_rules::Puzzle& puzzle, const std::vector<stack_rules::TypeId>& ids) {
    std::vector<std::string> names;
    for (const stack_rules::TypeId t : ids) names.push_back(puzzle.typeNames[t]);
    return names;
}
inline std::vector<std::string> Names(const stack_rules::Puzzle& puzzle, const stack_rules::Stack& stack) {
    return Names(puzzle, stack.ToVector());
}

}  // namespace rules_test
