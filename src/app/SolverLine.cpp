/*
 * Finds a winning line for a whole level by solving its parts one after another and joining their
 * taps in play order. Each part is modelled as a puzzle with the given slot count and solved from
 * its own start. The first part that cannot be modelled or solved ends the work, with its label
 * and the reason in `problem`.
 */
#include "app/SolverLine.h"

#include <fmt/format.h>

#include "framework/data/GridLevelPartData.h"
#include "framework/data/LevelData.h"
#include "game/rules/PuzzleFromLevel.h"
#include "game/rules/PuzzleSolver.h"

namespace app {

SolverLine SolveLevel(const _LMR::LevelData& level, int slotCount) {
    SolverLine line;
    const auto parts = level.LevelParts();
    if (parts.empty()) {
        line.problem = "no parts";
        return line;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        // The index is zero-based and added only when there are several parts, so "[1]" marks the
        // second.
        const std::string label = parts.size() == 1 ? level.Name() : fmt::format("{}[{}]", level.Name(), i);
        const auto* grid = _LMR::AsGridPart(parts[i]);
        if (grid == nullptr) {
            line.problem = label + ": not a grid part";
            return line;
        }
        const stack_rules::PuzzleBuild build = stack_rules::BuildPuzzle(*grid, -1, slotCount);
        if (!build.Usable()) {
            line.problem = label + ": cannot model: " + build.problems.front();
            return line;
        }
        stack_rules::PuzzleSolver solver(build.puzzle);
        const stack_rules::SolveResult result = solver.Solve(build.start);
        if (result.status != stack_rules::SolveStatus::Solved) {
            line.problem = label + (result.status == stack_rules::SolveStatus::Unwinnable ? ": unwinnable"
                                                                                          : ": the search gave up");
            return line;
        }
        // Taps of earlier parts stay in the line if a later part fails; the list is complete only
        // when `solved` is true.
        for (const stack_rules::Pos tap : result.taps) line.taps.push_back({tap.x, tap.y});
    }
    line.solved = true;
    return line;
}

}  // namespace app
