#include "app/SolverLine.h"

#include <fmt/format.h>

#include "../../tools/level_solver/PuzzleFromLevel.h"
#include "../../tools/level_solver/PuzzleSolver.h"
#include "framework/level/GridLevelPartData.h"
#include "framework/level/LevelData.h"

namespace app {

SolverLine SolveLevel(const _LMR::LevelData& level, int slotCount) {
    SolverLine line;
    const auto parts = level.LevelParts();
    if (parts.empty()) {
        line.problem = "no parts";
        return line;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string label = parts.size() == 1 ? level.Name() : fmt::format("{}[{}]", level.Name(), i);
        const auto* grid = dynamic_cast<const _LMR::GridLevelPartData*>(parts[i]);
        if (grid == nullptr) {
            line.problem = label + ": not a grid part";
            return line;
        }
        const level_solver::PuzzleBuild build = level_solver::BuildPuzzle(*grid, -1, slotCount);
        if (!build.Usable()) {
            line.problem = label + ": cannot model: " + build.problems.front();
            return line;
        }
        level_solver::PuzzleSolver solver(build.puzzle);
        const level_solver::SolveResult result = solver.Solve(build.start);
        if (result.status != level_solver::SolveStatus::Solved) {
            line.problem = label + (result.status == level_solver::SolveStatus::Unwinnable ? ": unwinnable" : ": the search gave up");
            return line;
        }
        line.taps.insert(line.taps.end(), result.taps.begin(), result.taps.end());
    }
    line.solved = true;
    return line;
}

}  // namespace app
