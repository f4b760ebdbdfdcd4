/*
 * Turns a generated level into the text of a level file. LevelFileText puts an optional comment
 * line before the dump of LevelJson, which gathers one PartJson object for each part. PartJson
 * walks the start state layer by layer and cell by cell, taking stacks and obstacles from that
 * state and what boxes and pipes hold from the puzzle. The ordered JSON type keeps keys as they
 * were inserted, so the order of the assignments is the order in the file.
 */
#include "game/levelgen/LevelJson.h"

#include <algorithm>

namespace level_gen {

using namespace stack_rules;

namespace {

// A type past the last colour code gives "?" instead of reading beyond the table.
std::string CodeOf(TypeId t) { return t < kMaxColours ? kColourCodes[t] : "?"; }

// Codes in group order with single spaces between them: types 0, 1, 0 give "R B R", and an empty
// group gives an empty string.
std::string GroupText(const std::vector<TypeId>& group) {
    std::string text;
    for (const TypeId t : group) text += (text.empty() ? "" : " ") + CodeOf(t);
    return text;
}

const char* DirectionName(Pos step) {
    if (step == Pos{0, -1}) return "Down";
    if (step == Pos{0, 1}) return "Up";
    if (step == Pos{-1, 0}) return "Left";
    return "Right";
}

}  // namespace

nlohmann::ordered_json PartJson(const GeneratedPart& part) {
    const Puzzle& puzzle = part.puzzle;
    const PuzzleState& start = part.start;
    // Starts at one so that a board without stacks still gets layer 0, where the obstacles are
    // written.
    size_t layers = 1;
    for (const Stack& stack : start.stacks) layers = std::max(layers, stack.size());

    nlohmann::ordered_json json;
    json["width"] = puzzle.width;
    json["height"] = puzzle.height;
    json["layers"] = nlohmann::ordered_json::array();
    for (size_t layer = 0; layer < layers; ++layer) {
        nlohmann::ordered_json grid = nlohmann::ordered_json::array();
        nlohmann::ordered_json contents = nlohmann::ordered_json::array();
        // Text row 0 is the back of the board.
        for (int textRow = 0; textRow < puzzle.height; ++textRow) {
            // Flips the rows: with a height of 6, text row 0 is y 5 and text row 5 is y 0.
            const int y = puzzle.height - 1 - textRow;
            std::string row;
            for (int x = 0; x < puzzle.width; ++x) {
                const size_t c = static_cast<size_t>(puzzle.CellIndex({x, y}));
                std::string code = ".";
                // The stack is tested first because it takes precedence over an obstacle in the
                // same cell.
                if (layer < start.stacks[c].size()) {
                    code = CodeOf(start.stacks[c][layer]);
                } else if (layer == 0) {
                    switch (start.obstacles[c]) {
                        case Obstacle::Wall:
                            code = "#";
                            break;
                        case Obstacle::Box:
                            code = "X";
                            contents.push_back(
                                {{"row", textRow}, {"column", x}, {"groups", {GroupText(puzzle.boxContents[c])}}});
                            break;
                        case Obstacle::Pipe: {
                            code = "P";
                            nlohmann::ordered_json groups = nlohmann::ordered_json::array();
                            for (const auto& group : puzzle.pipeGroups[c]) groups.push_back(GroupText(group));
                            contents.push_back({{"row", textRow},
                                                {"column", x},
                                                {"direction", DirectionName(puzzle.pipeFacing[c])},
                                                {"groups", groups}});
                            break;
                        }
                        default:
                            break;
                    }
                }
                row += (x == 0 ? "" : " ") + code;
            }
            grid.push_back(row);
        }
        nlohmann::ordered_json entry;
        entry["grid"] = grid;
        // Left out rather than written empty, which is always the case above layer 0.
        if (!contents.empty()) entry["contents"] = contents;
        json["layers"].push_back(entry);
    }
    return json;
}

nlohmann::ordered_json LevelJson(const GeneratedLevel& level) {
    nlohmann::ordered_json json;
    // Only the low 32 bits are written, so a seed of 4294967301 appears as 5.
    json["seed"] = static_cast<uint32_t>(level.seed);
    if (level.isHardLevel) json["isHardLevel"] = true;
    json["parts"] = nlohmann::ordered_json::array();
    for (const GeneratedPart& part : level.parts) json["parts"].push_back(PartJson(part));
    return json;
}

// The comment has to be a single line, since the marker is put only at its start.
std::string LevelFileText(const GeneratedLevel& level, const std::string& comment) {
    std::string text = comment.empty() ? "" : "// " + comment + "\n";
    return text + LevelJson(level).dump(2) + "\n";
}

}  // namespace level_gen
