#pragma once
// Every shipped level measured on the rules model: solved, its figures, what is on its board and
// a small text picture of it; and the two generated files made from that (the table of levels,
// assets/levels/README.md, and the plot of the curve, assets/levels/curve.svg).
#include <optional>
#include <string>
#include <vector>

#include "LevelTiers.h"
#include "game/rules/Puzzle.h"
#include "game/rules/PuzzleFigures.h"

namespace _LMR {
class AssetDatabase;
class LevelData;
}  // namespace _LMR

namespace level_table {

struct LevelRow {
    std::string list;  // "main" or "procedural"
    int number = 0;    // 1-based position in its list
    std::string name;
    std::string tierName;  // as authored
    std::optional<Tier> tier;
    bool isHard = false;

    int parts = 0;
    int width = 0, height = 0;  // the largest part
    int colours = 0;            // character kinds over the level
    int characters = 0;
    int tallestStack = 0;
    int walls = 0, boxes = 0, pipes = 0;
    int pipeDirections = 0;     // distinct directions the pipes face
    bool sidewaysPipe = false;  // a pipe facing left or right (or back)
    int blockedStacks = 0;      // stacks not ready when a part starts

    // Solved: every part has a winning line that releases every character.
    bool solved = false;
    std::string problem;                                  // why not
    std::vector<std::vector<stack_rules::Pos>> solution;  // per part
    LevelFigures figures;                                 // the whole level
    std::vector<LevelFigures> partFigures;                // each part, first first
    std::vector<std::string> board;                       // text picture, one line per board row; parts apart by ""
};

// The figures' options the table, the gate and the generator's checks share.
stack_rules::FigureOptions TableFigureOptions();

// withFigures false leaves the solver and the figures out (the board and its pieces only).
LevelRow MeasureLevel(const _LMR::AssetDatabase& database, const _LMR::LevelData& level, bool withFigures = true);
// The main levels in play order, then the procedural pool.
std::vector<LevelRow> MeasureShippedLevels(const _LMR::AssetDatabase& database, bool withFigures = true);

// The level's line of the table.
std::string TableRow(const LevelRow& row);
// Reads the figures (and whether it was solved) back from a line of the table; false when the
// line is not the row of that level.
bool ReadTableRow(const std::string& line, LevelRow& row);

std::string TableMarkdown(const std::vector<LevelRow>& rows);
std::string CurveSvg(const std::vector<LevelRow>& rows);

}  // namespace level_table
