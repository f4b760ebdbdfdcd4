/*
 * Builds the puzzle model from a level part's spawn records in a single pass, then checks the
 * result as a whole. The pass numbers character kinds as they first appear, stacks characters in
 * record order and fills in boxes, pipes and walls. The later loops look at what only the finished
 * board shows: what pipes can release together, the count of each kind, and cells shared by
 * characters and an obstacle. Nothing stops the build early; findings are gathered as problems or
 * notes, so the caller must ask Usable() before playing the puzzle.
 */
#include "game/rules/PuzzleFromLevel.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "framework/data/GridLevelPartData.h"

namespace stack_rules {

PuzzleBuild BuildPuzzle(const _LMR::GridLevelPartData& part, int exitColumn, int slotCount) {
    PuzzleBuild build;
    Puzzle& puzzle = build.puzzle;
    puzzle.width = part.Width();
    puzzle.height = part.Height();
    // Integer division: width 7 gives column 3, width 6 gives column 2.
    puzzle.exitColumn = exitColumn < 0 ? (puzzle.width - 1) / 2 : exitColumn;
    puzzle.slotCount = slotCount;
    // A negative count cast to size_t would become a huge size, so it is raised to 0 first.
    const size_t cells = static_cast<size_t>(std::max(0, puzzle.CellCount()));
    puzzle.boxContents.resize(cells);
    puzzle.pipeGroups.resize(cells);
    puzzle.pipeFacing.assign(cells, Pos{0, 0});
    build.start = EmptyState(puzzle);

    std::map<std::string, TypeId> ids;
    auto isCharacter = [](const _LMR::GridEntityType* type) {
        return type->HasTemplate() && !type->IsBox() && !type->IsPipe() && type->PrefabName() != kWallPrefab;
    };
    auto idOf = [&](const _LMR::GridEntityType* type) -> TypeId {
        // The size is read before the insertion, so ids run from 0 and match the index in
        // typeNames: the third new kind gets id 2 and lands in typeNames[2].
        auto [it, added] = ids.emplace(type->Type(), static_cast<TypeId>(ids.size()));
        if (added) {
            // The size now includes the new kind, so 255 kinds pass and the 256th is reported.
            if (ids.size() > 255) build.problems.push_back("more than 255 character types");
            puzzle.typeNames.push_back(type->Type());
        }
        return it->second;
    };
    // Box and pipe contents: characters only, those without a prefab left out as the game does.
    auto contentsOf = [&](const std::vector<const _LMR::GridEntityType*>& types, Pos at) {
        std::vector<TypeId> contents;
        for (const _LMR::GridEntityType* type : types) {
            // Must come before isCharacter, which dereferences the type.
            if (type == nullptr || !type->HasTemplate()) continue;
            if (!isCharacter(type)) {
                build.problems.push_back(
                    fmt::format("({}, {}): a '{}' inside a box or pipe is not modelled", at.x, at.y, type->Type()));
                continue;
            }
            contents.push_back(idOf(type));
        }
        return contents;
    };

    for (const _LMR::GridEntitySpawnData& record : part.InitialEntitySpawnData()) {
        const _LMR::GridEntityType* type = record.type;
        const Pos p{record.position.x, record.position.y};
        // Skipped without a note. The board check has to precede CellIndex, whose result indexes
        // the vectors below.
        if (type == nullptr || !type->HasTemplate() || !puzzle.OnBoard(p)) continue;
        const size_t i = static_cast<size_t>(puzzle.CellIndex(p));
        const std::string where = fmt::format("({}, {}) layer {}", p.x, p.y, record.layer);

        if (isCharacter(type)) {
            // The surplus character is reported and dropped, so the stack never grows past its
            // capacity.
            if (build.start.stacks[i].size() == Stack::kCapacity) {
                build.problems.push_back(
                    fmt::format("({}, {}): more than {} characters in one cell", p.x, p.y, Stack::kCapacity));
                continue;
            }
            // The layer should equal the number of characters already there: 0 for the first, 1
            // for the second. Record order decides the stack either way.
            if (static_cast<int>(build.start.stacks[i].size()) != record.layer)
                build.notes.push_back(where + ": the character's layer is not its place in the stack");
            build.start.stacks[i].push_back(idOf(type));
            continue;
        }
        // An obstacle takes the cell's single obstacle slot; a later one replaces an earlier one.
        if (build.start.obstacles[i] != Obstacle::None)
            build.notes.push_back(where + ": a second obstacle replaces the first");
        if (type->IsBox()) {
            build.start.obstacles[i] = Obstacle::Box;
            puzzle.boxContents[i] =
                contentsOf(record.stackEntityTypes.value_or(std::vector<const _LMR::GridEntityType*>{}), p);
        } else if (type->IsPipe()) {
            build.start.obstacles[i] = Obstacle::Pipe;
            // A second pipe in the same cell replaces the groups of the first rather than adding
            // to them.
            puzzle.pipeGroups[i].clear();
            if (record.pipeContent) {
                // Group order is release order. A group left without characters stays in the list
                // as an empty one and still takes its turn.
                for (const auto& group : *record.pipeContent)
                    puzzle.pipeGroups[i].push_back(contentsOf(group.entityTypes, p));
            }
            if (puzzle.pipeGroups[i].size() > 255) build.problems.push_back(where + ": more than 255 pipe groups");
            puzzle.pipeFacing[i] = Pos{record.pipeOrientation.x, record.pipeOrientation.y};
        } else {
            build.start.obstacles[i] = Obstacle::Wall;
        }
    }

    // What a cell can come to hold: a box's contents, or the groups of the pipes facing it at once.
    std::vector<size_t> released(cells, 0);
    for (size_t i = 0; i < cells; ++i) {
        if (puzzle.boxContents[i].size() > Stack::kCapacity)
            build.problems.push_back(fmt::format("a box holds more than {} characters", Stack::kCapacity));
        const Pos out = puzzle.PositionOf(static_cast<int>(i)) + puzzle.pipeFacing[i];
        // A pipe facing off the board has no cell to fill, as no stack can be tapped there.
        if (build.start.obstacles[i] != Obstacle::Pipe || !puzzle.OnBoard(out)) continue;
        size_t largest = 0;
        // One tap releases one group from each pipe facing the cell, so the largest groups are
        // summed: pipes with groups of 2 and 3 and of 1 count as 3 + 1 = 4. This is an upper
        // bound, since those groups need not come out together.
        for (const auto& group : puzzle.pipeGroups[i]) largest = std::max(largest, group.size());
        released[static_cast<size_t>(puzzle.CellIndex(out))] += largest;
    }
    for (size_t i = 0; i < cells; ++i) {
        if (released[i] > Stack::kCapacity)
            build.problems.push_back(
                fmt::format("pipes release more than {} characters into one cell", Stack::kCapacity));
    }

    // Only threes leave the row: a kind whose count is not a multiple of three can never all go.
    std::vector<int> counts(puzzle.typeNames.size(), 0);
    for (size_t i = 0; i < cells; ++i) {
        for (const TypeId t : build.start.stacks[i]) ++counts[t];
        for (const TypeId t : puzzle.boxContents[i]) ++counts[t];
        for (const auto& group : puzzle.pipeGroups[i])
            for (const TypeId t : group) ++counts[t];
    }
    for (size_t t = 0; t < counts.size(); ++t) {
        // 6 of a kind pass, 7 leave a remainder of 1. It is only a note, so the puzzle stays
        // usable.
        if (counts[t] % 3 != 0)
            build.notes.push_back(
                fmt::format("'{}': {} characters, not a multiple of three", puzzle.typeNames[t], counts[t]));
    }

    // Checked after the pass because the character and the obstacle may come in either order.
    for (size_t i = 0; i < cells; ++i) {
        if (!build.start.stacks[i].empty() && build.start.obstacles[i] != Obstacle::None) {
            const Pos p = puzzle.PositionOf(static_cast<int>(i));
            build.notes.push_back(fmt::format("({}, {}): characters and an obstacle share the cell", p.x, p.y));
        }
    }
    return build;
}

}  // namespace stack_rules
