#pragma once
// Makes level parts that are winnable by construction and proves them: a board is laid out
// (stacks one to three high, walls, boxes, pipes), a winning line is found on it (an order in
// which the stacks can be tapped away, each ready when its turn comes), the characters that line
// sends to the row are dealt colours in threes so that the row never fills up, and the coloured
// part is then replayed along the line and solved by the solver before it is handed out.
//
// Deterministic: the same parameters and seed give the same level on every machine (the rules
// library's own random generator, no time budget unless asked for).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/rules/Puzzle.h"

namespace level_gen {

using stack_rules::Pos;

struct PartParams {
    int width = 5;         // 1 to 9
    int height = 6;        // 1 to 12
    int colours = 5;       // 1 to 8 kinds of character
    int maxLayers = 2;     // stacks 1 to this many high (at most 3)
    int fillPercent = 85;  // share of the free cells that hold a stack
    int walls = 0;
    int boxes = 0;
    int pipes = 0;
    int sidewaysPipePercent = 30;  // pipes facing left or right instead of down
    // The planned line keeps at most this many characters waiting in the row (below the slots).
    int maxWaiting = 5;
    // How often the planned line starts a new kind while it may instead of completing one.
    int openPercent = 50;
};

struct GenParams {
    uint64_t seed = 1;
    std::vector<PartParams> parts{PartParams{}};
    int slotCount = 7;
    // Positions the solver may examine per part, and layouts tried per part, before giving up.
    size_t maxStates = 20'000;
    int maxAttempts = 100;
    bool isHardLevel = false;
};

struct GeneratedPart {
    stack_rules::Puzzle puzzle;
    stack_rules::PuzzleState start;
    // The line the part was built around, and the solver's winning taps.
    std::vector<Pos> line;
    std::vector<Pos> solution;
    int attempts = 0;
    size_t statesExamined = 0;
};

struct GeneratedLevel {
    bool ok = false;
    std::string problem;  // why not, when not ok
    uint64_t seed = 0;
    bool isHardLevel = false;
    std::vector<GeneratedPart> parts;
};

// The character kinds a generated level uses, in TypeId order: their type strings and codes in
// the level format (the shipped entity types).
inline constexpr const char* kColourTypes[] = {"Red", "Blue", "Green", "Yellow", "Purple", "Orange", "Pink", "Cyan"};
inline constexpr const char* kColourCodes[] = {"R", "B", "G", "Y", "V", "O", "K", "C"};
inline constexpr int kMaxColours = 8;
inline constexpr int kMaxWidth = 9;
inline constexpr int kMaxHeight = 12;

// One proven part, or false with the reason in why.
bool GeneratePart(const PartParams& params, uint64_t seed, const GenParams& common, GeneratedPart& part,
                  std::string& why);

GeneratedLevel GenerateLevel(const GenParams& params);

// A 64-bit seed derived from a seed and an index (parts, attempts, level numbers).
uint64_t MixSeed(uint64_t seed, uint64_t index);

}  // namespace level_gen
