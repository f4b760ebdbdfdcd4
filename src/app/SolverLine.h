#pragma once
// The solver's winning line for a whole level: the taps of every part, in play order, as
// `--headless --solve` plays them.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace _LMR {
class LevelData;
}

namespace app {

struct SolverLine {
    bool solved = false;
    std::vector<engine::Int2> taps;  // every part's taps, first part first
    std::string problem;             // when not solved: which part and why
};

SolverLine SolveLevel(const _LMR::LevelData& level, int slotCount);

}  // namespace app
