#include "LevelTable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <fmt/format.h>

#include "framework/data/GridLevelPartData.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/assets/AssetDatabase.h"
#include "game/rules/PuzzleFromLevel.h"
#include "game/rules/PuzzleRules.h"
#include "game/rules/PuzzleSolver.h"

namespace level_table {

using stack_rules::Obstacle;
using stack_rules::Pos;

namespace {

std::string Arrow(Pos facing) {
    if (facing == Pos{0, 1}) return "^";
    if (facing == Pos{0, -1}) return "v";
    if (facing == Pos{-1, 0}) return "<";
    if (facing == Pos{1, 0}) return ">";
    return "?";
}

// Two characters a cell: the top character's code and the stack's height when above one; '#' a
// wall, 'X' a box, 'P' and its facing a pipe, '.' nothing. Back row first, as the level files.
std::vector<std::string> Picture(const stack_rules::PuzzleBuild& build,
                                 const std::map<std::string, std::string>& codes) {
    const stack_rules::Puzzle& p = build.puzzle;
    std::vector<std::string> lines;
    for (int y = p.height - 1; y >= 0; --y) {
        std::string line;
        for (int x = 0; x < p.width; ++x) {
            const size_t i = static_cast<size_t>(p.CellIndex({x, y}));
            const auto& stack = build.start.stacks[i];
            std::string cell;
            if (!stack.empty()) {
                auto code = codes.find(p.typeNames[stack.back()]);
                cell = code != codes.end() ? code->second : "?";
                cell += stack.size() > 1 ? std::to_string(std::min<size_t>(stack.size(), 9)) : " ";
            } else {
                switch (build.start.obstacles[i]) {
                    case Obstacle::Wall:
                        cell = "# ";
                        break;
                    case Obstacle::Box:
                        cell = "X ";
                        break;
                    case Obstacle::Pipe:
                        cell = "P";  // (appended, not "P" + ...: GCC 12 warns falsely of overlap there)
                        cell += Arrow(p.pipeFacing[i]);
                        break;
                    default:
                        cell = ". ";
                        break;
                }
            }
            line += (x == 0 ? "" : " ") + cell;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Share(double v) { return fmt::format("{:.0f}%", 100.0 * v); }

}  // namespace

stack_rules::FigureOptions TableFigureOptions() {
    // Light enough for the gate to measure every shipped level under the sanitizers in CI.
    stack_rules::FigureOptions options;
    options.plays = 200;
    options.lookTwoPlays = 50;
    options.deadEndPlays = 60;
    options.exhaustiveStackCells = 20;
    options.maxPositions = 60'000;
    return options;
}

LevelRow MeasureLevel(const _LMR::AssetDatabase& database, const _LMR::LevelData& level, bool withFigures) {
    std::map<std::string, std::string> codes;
    for (const _LMR::GridEntityType* type : database.EntityTypes()) codes.emplace(type->Type(), type->Code());

    LevelRow row;
    row.name = level.Name();
    row.tierName = level.tier;
    row.tier = ParseTier(level.tier);
    row.isHard = level.IsHardLevel();
    row.parts = static_cast<int>(level.LevelParts().size());
    row.solved = row.parts > 0;
    if (row.parts == 0) row.problem = "no parts";
    std::set<std::string> kinds;
    std::set<std::pair<int, int>> directions;
    bool first = true;
    for (size_t k = 0; k < level.LevelParts().size(); ++k) {
        const auto* part = dynamic_cast<const _LMR::GridLevelPartData*>(level.LevelParts()[k]);
        const std::string label = row.parts == 1 ? row.name : fmt::format("{}[{}]", row.name, k);
        if (part == nullptr) {
            row.solved = false;
            row.problem = label + ": not a grid part";
            continue;
        }
        const stack_rules::PuzzleBuild build = stack_rules::BuildPuzzle(*part);
        if (!build.Usable()) {
            row.solved = false;
            row.problem = label + ": " + build.problems.front();
            continue;
        }
        const stack_rules::Puzzle& puzzle = build.puzzle;
        row.width = std::max(row.width, puzzle.width);
        row.height = std::max(row.height, puzzle.height);
        const std::vector<Pos> ready = stack_rules::ReadyStacks(puzzle, build.start);
        for (int i = 0; i < puzzle.CellCount(); ++i) {
            const auto& stack = build.start.stacks[static_cast<size_t>(i)];
            row.characters += static_cast<int>(stack.size());
            row.tallestStack = std::max(row.tallestStack, static_cast<int>(stack.size()));
            if (!stack.empty() && std::find(ready.begin(), ready.end(), puzzle.PositionOf(i)) == ready.end())
                ++row.blockedStacks;
            for (auto t : stack) kinds.insert(puzzle.typeNames[t]);
            row.characters += static_cast<int>(puzzle.boxContents[static_cast<size_t>(i)].size());
            for (auto t : puzzle.boxContents[static_cast<size_t>(i)]) kinds.insert(puzzle.typeNames[t]);
            for (const auto& group : puzzle.pipeGroups[static_cast<size_t>(i)]) {
                row.characters += static_cast<int>(group.size());
                for (auto t : group) kinds.insert(puzzle.typeNames[t]);
            }
            switch (build.start.obstacles[static_cast<size_t>(i)]) {
                case Obstacle::Wall:
                    ++row.walls;
                    break;
                case Obstacle::Box:
                    ++row.boxes;
                    break;
                case Obstacle::Pipe:
                    ++row.pipes;
                    directions.insert(
                        {puzzle.pipeFacing[static_cast<size_t>(i)].x, puzzle.pipeFacing[static_cast<size_t>(i)].y});
                    row.sidewaysPipe = row.sidewaysPipe || !(puzzle.pipeFacing[static_cast<size_t>(i)] == Pos{0, -1});
                    break;
                default:
                    break;
            }
        }
        if (!row.board.empty()) row.board.push_back("");
        for (std::string& line : Picture(build, codes)) row.board.push_back(std::move(line));

        if (!withFigures) continue;
        stack_rules::PuzzleSolver solver(puzzle);
        const stack_rules::SolveResult solved = solver.Solve(build.start);
        if (solved.status != stack_rules::SolveStatus::Solved) {
            row.solved = false;
            row.problem = label + (solved.status == stack_rules::SolveStatus::Unwinnable ? ": unwinnable"
                                                                                         : ": the search gave up");
        }
        row.solution.push_back(solved.taps);

        const stack_rules::Figures f = stack_rules::MeasureFigures(puzzle, build.start, TableFigureOptions());
        LevelFigures one;
        one.r0 = f.r0;
        one.r1 = f.r1;
        one.g1 = f.g1;
        one.g2 = f.g2;
        one.deadEnd = f.deadEnd;
        one.deadEndExact = f.deadEndExact;
        one.fewestFreeSlots = f.fewestFreeSlots;
        one.winningFirstMoves = f.winningFirstMoves;
        one.firstMoves = f.firstMoves;
        row.partFigures.push_back(one);
        LevelFigures& all = row.figures;
        all.r0 *= f.r0;
        all.r1 *= f.r1;
        all.g1 *= f.g1;
        all.g2 *= f.g2;
        all.deadEnd = std::max(all.deadEnd, f.deadEnd);
        all.deadEndExact = all.deadEndExact && f.deadEndExact;
        all.fewestFreeSlots = first ? f.fewestFreeSlots : std::min(all.fewestFreeSlots, f.fewestFreeSlots);
        if (first) {
            all.winningFirstMoves = f.winningFirstMoves;
            all.firstMoves = f.firstMoves;
        }
        first = false;
    }
    row.colours = static_cast<int>(kinds.size());
    row.pipeDirections = static_cast<int>(directions.size());
    return row;
}

std::vector<LevelRow> MeasureShippedLevels(const _LMR::AssetDatabase& database, bool withFigures) {
    std::vector<LevelRow> rows;
    for (const char* list : {"main", "procedural", "pool"}) {
        const _LMR::LevelDataContainer* container = database.FindContainer(list);
        if (container == nullptr) continue;
        int number = 0;
        for (const _LMR::LevelData* level : container->LevelDatas()) {
            ++number;
            if (level == nullptr) continue;
            LevelRow row = MeasureLevel(database, *level, withFigures);
            row.list = list;
            row.number = number;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::string TableMarkdown(const std::vector<LevelRow>& rows) {
    std::string out;
    out += "# The shipped levels\n\n";
    out +=
        "Made by `level-table` (tools/level_table) from the levels of `containers/main.json`,\n"
        "`containers/procedural.json` and `containers/pool.json`; do not edit it by hand. After\n"
        "changing a level, run `build/default/tools/level_table/level-table` and commit this file\n"
        "and `curve.svg` with it: the level gate test fails while either is stale.\n\n"
        "After the main levels the game makes each endless level when it is loaded, from its global\n"
        "index (`src/game/ProceduralLevels.h`): normal, every fifth one hard, proven before it is\n"
        "shown; a pool level is played when none is made within 50 ms. `bench/endless_levels_bench`\n"
        "(`cmake --preset bench`) measures the time of one such load over 1000 indices.\n\n"
        "Figures are measured on the rules model (`src/game/rules/PuzzleFigures.h`): R0 the share of\n"
        "plays won tapping at random, R1 at random but never a tap that loses at once, G1 and G2 a\n"
        "player looking one and two taps ahead; dead-end the share of taps from a winnable position\n"
        "that make it unwinnable (`~` when sampled); free slots the most slots a player can keep free\n"
        "all along the best line; first taps the winning first taps of all first taps. A level of\n"
        "several parts must win every part: its shares multiply, its dead-end and free slots are its\n"
        "worst part's.\n\n";
    out += "![Tier and dead-end share of each main level](curve.svg)\n\n";
    out +=
        "| # | level | tier | hard | size | parts | colours | chars | tallest | blocked | walls | boxes | pipes (ways) "
        "| R0 | R1 | G1 | G2 | dead-end | free slots | first taps |\n";
    out += "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    std::string list;
    for (const LevelRow& r : rows) {
        if (r.list != list && r.list != "main")
            out += fmt::format("| | **{}** | | | | | | | | | | | | | | | | | | |\n",
                               r.list == "pool" ? "pool (played when an endless level cannot be made in time)"
                                                : "endless level (its authored board)");
        list = r.list;
        out += TableRow(r);
    }
    out +=
        "\n## Boards\n\nBack row first. A cell shows its top character's code and the stack's height when it is\n"
        "taller than one; `#` a wall, `X` a box, `P` a pipe with the way it faces, `.` nothing.\n";
    for (const LevelRow& r : rows) {
        out += fmt::format("\n### {} {} {} ({})\n\n```text\n",
                           r.list == "main"   ? "Level"
                           : r.list == "pool" ? "Pool level"
                                              : "Endless",
                           r.number, r.name, r.tierName.empty() ? "no tier" : r.tierName);
        for (const std::string& line : r.board) out += line + "\n";
        out += "```\n";
    }
    return out;
}

std::string TableRow(const LevelRow& r) {
    const LevelFigures& f = r.figures;
    return fmt::format(
        "| {} | {}{} | {} | {} | {}x{} | {} | {} | {} | {} | {} | {} | {} | {} ({}) | {} | {} | {} | {} | {}{:.2f} | "
        "{} | {}/{} |\n",
        r.number, r.name, r.solved ? "" : " (unsolved)", r.tierName.empty() ? "-" : r.tierName, r.isHard ? "yes" : "",
        r.width, r.height, r.parts, r.colours, r.characters, r.tallestStack, r.blockedStacks, r.walls, r.boxes, r.pipes,
        r.pipeDirections, Share(f.r0), Share(f.r1), Share(f.g1), Share(f.g2), f.deadEndExact ? "" : "~", f.deadEnd,
        f.fewestFreeSlots, f.winningFirstMoves, f.firstMoves);
}

bool ReadTableRow(const std::string& line, LevelRow& row) {
    std::vector<std::string> cells;
    size_t start = line.find('|');
    while (start != std::string::npos) {
        const size_t end = line.find('|', start + 1);
        if (end == std::string::npos) break;
        std::string cell = line.substr(start + 1, end - start - 1);
        while (!cell.empty() && cell.front() == ' ') cell.erase(cell.begin());
        while (!cell.empty() && cell.back() == ' ') cell.pop_back();
        cells.push_back(cell);
        start = end;
    }
    if (cells.size() != 20 || cells[0] != std::to_string(row.number)) return false;
    std::string name = cells[1];
    row.solved = name.size() < 11 || name.substr(name.size() - 11) != " (unsolved)";
    if (!row.solved) name.resize(name.size() - 11);
    if (name != row.name) return false;
    auto share = [](const std::string& text) { return std::stod(text.substr(0, text.size() - 1)) / 100.0; };
    LevelFigures& f = row.figures;
    try {
        f.r0 = share(cells[13]);
        f.r1 = share(cells[14]);
        f.g1 = share(cells[15]);
        f.g2 = share(cells[16]);
        f.deadEndExact = cells[17].empty() || cells[17][0] != '~';
        f.deadEnd = std::stod(f.deadEndExact ? cells[17] : cells[17].substr(1));
        f.fewestFreeSlots = std::stoi(cells[18]);
        const size_t slash = cells[19].find('/');
        f.winningFirstMoves = std::stoi(cells[19].substr(0, slash));
        f.firstMoves = std::stoi(cells[19].substr(slash + 1));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

std::string CurveSvg(const std::vector<LevelRow>& rows) {
    std::vector<const LevelRow*> main;
    for (const LevelRow& r : rows)
        if (r.list == "main") main.push_back(&r);
    const int n = static_cast<int>(main.size());
    const double step = 14.0, left = 60.0, top = 30.0, plot = 200.0, deadEndTop = 0.6;
    const double width = left + step * std::max(n, 1) + 30.0, height = top + plot + 60.0;
    static const char* colours[] = {"#9ad0f5", "#8fd18b", "#f5d25b", "#f59a5b", "#d9486b"};
    std::string out = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{:.0f}\" height=\"{:.0f}\" font-family=\"sans-serif\" "
        "font-size=\"11\">\n",
        width, height);
    out += fmt::format("<rect width=\"{:.0f}\" height=\"{:.0f}\" fill=\"#ffffff\"/>\n", width, height);
    out += fmt::format(
        "<text x=\"{:.0f}\" y=\"18\" font-size=\"13\">Main levels: tier (bars) and dead-end share (line, 0 to "
        "{:.1f})</text>\n",
        left, deadEndTop);
    // Tier bars: taller is harder.
    for (int i = 0; i < n; ++i) {
        const LevelRow& r = *main[static_cast<size_t>(i)];
        const int tier = r.tier ? static_cast<int>(*r.tier) : -1;
        const double h = tier < 0 ? 4.0 : plot * (tier + 1) / 5.0;
        out += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"{}><title>{} {}: "
            "{}</title></rect>\n",
            left + step * i + 1.0, top + plot - h, step - 2.0, h, tier < 0 ? "#999999" : colours[tier],
            r.isHard ? " stroke=\"#000000\" stroke-width=\"1\"" : "", r.number, r.name,
            r.tierName.empty() ? "no tier" : r.tierName);
    }
    // Dead-end share.
    std::string points;
    for (int i = 0; i < n; ++i) {
        // As the table rounds it, so that the plot can be remade from the table.
        const double shown = std::round(main[static_cast<size_t>(i)]->figures.deadEnd * 100.0) / 100.0;
        const double share = std::min(shown, deadEndTop) / deadEndTop;
        points += fmt::format("{}{:.1f},{:.1f}", i == 0 ? "" : " ", left + step * (i + 0.5), top + plot - plot * share);
    }
    if (n > 0)
        out += fmt::format("<polyline points=\"{}\" fill=\"none\" stroke=\"#222222\" stroke-width=\"1.5\"/>\n", points);
    // Axes and labels.
    out += fmt::format("<line x1=\"{0:.0f}\" y1=\"{1:.0f}\" x2=\"{2:.0f}\" y2=\"{1:.0f}\" stroke=\"#444444\"/>\n", left,
                       top + plot, left + step * n);
    for (int i = 0; i < n; ++i)
        if ((i + 1) % 5 == 0 || i == 0)
            out += fmt::format("<text x=\"{:.1f}\" y=\"{:.0f}\" text-anchor=\"middle\">{}</text>\n",
                               left + step * (i + 0.5), top + plot + 14.0, i + 1);
    for (Tier tier : kTiers) {
        const int t = static_cast<int>(tier);
        out += fmt::format("<text x=\"{:.0f}\" y=\"{:.1f}\" text-anchor=\"end\">{}</text>\n", left - 4.0,
                           top + plot - plot * (t + 1) / 5.0 + 4.0, TierName(tier));
    }
    out += fmt::format("<text x=\"{:.0f}\" y=\"{:.0f}\">level number; outlined bars are announced as hard</text>\n",
                       left, top + plot + 34.0);
    out += "</svg>\n";
    return out;
}

}  // namespace level_table
