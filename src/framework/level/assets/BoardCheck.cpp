/*
 * Judges a board in three passes over its cells, numbered row by row from the top left. The first
 * pass asks roleOf about each type in each layer and records blocked cells, characters per cell
 * and pipe outputs. A flood fill then spreads inward from the border through unblocked cells. The
 * last pass reports the characters and pipe outputs it did not reach, so blocked must be complete
 * before the fill starts.
 */
#include "framework/level/assets/BoardCheck.h"

#include <vector>

#include <fmt/format.h>

#include "framework/data/GridEntityType.h"

namespace _LMR {

using engine::Int2;

// The template test comes first, so a box or pipe without one has no role. Wall is never returned
// here: a caller that needs walls must pass its own role function.
EntityRole DefaultEntityRole(const GridEntityType& type) {
    if (!type.HasTemplate()) return EntityRole::None;
    if (type.IsBox()) return EntityRole::Box;
    if (type.IsPipe()) return EntityRole::Pipe;
    return EntityRole::Character;
}

namespace {

// Asks with onBoard false, since these types wait inside a box or pipe. Null entries are skipped
// and not counted.
size_t CharactersIn(const GridLevelPartLayer::Group& group, const PlacedRoleOf& roleOf) {
    size_t count = 0;
    for (const GridEntityType* type : group.entityTypes)
        if (type != nullptr && roleOf(*type, false) == EntityRole::Character) ++count;
    return count;
}

}  // namespace

bool CheckBoardCanEnd(const JsonObject& part, const GridLevelPartData& data, const PlacedRoleOf& roleOf) {
    const int width = data.width, height = data.height;
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    const auto& layers = data.levelLayers;
    // Per cell (reading order): blocked for ever, and the characters that must leave from it.
    std::vector<char> blocked(cells, 0);
    // Layers share one count per cell, so stacked characters add up.
    std::vector<size_t> characters(cells, 0);
    struct PipeOut {
        size_t cell;
        Int2 output;  // grid position, rows counting up
        size_t count;
    };
    std::vector<PipeOut> pipes;
    size_t total = 0;
    for (size_t k = 0; k < cells; ++k) {
        for (const GridLevelPartLayer& layer : layers) {
            // A layer may hold fewer types than the board has cells; the rest count as empty.
            const GridEntityType* type = k < layer.typeSpawnData.size() ? layer.typeSpawnData[k] : nullptr;
            if (type == nullptr) continue;
            switch (roleOf(*type, true)) {
                case EntityRole::Character:
                    ++characters[k];
                    break;
                case EntityRole::Wall:
                    blocked[k] = 1;
                    break;
                case EntityRole::Box:
                    // A box adds only the first group of layer 0 to its own cell, and that cell
                    // stays open to the fill.
                    if (!layers[0].pendingTypeSpawnData[k].groups.empty())
                        characters[k] += CharactersIn(layers[0].pendingTypeSpawnData[k].groups[0], roleOf);
                    break;
                case EntityRole::Pipe: {
                    blocked[k] = 1;
                    size_t count = 0;
                    // Unlike a box, a pipe counts all groups of all layers at its cell.
                    for (const GridLevelPartLayer& l : layers)
                        for (const auto& group : l.pendingTypeSpawnData[k].groups) count += CharactersIn(group, roleOf);
                    // Cell numbers count rows down, grid positions count them up. With width 5 and
                    // height 4, cell 7 is row 1, column 2, which gives grid position (2, 2);
                    // direction (0, 1) puts the output at (2, 3).
                    const Int2 at{static_cast<int>(k) % width, height - 1 - static_cast<int>(k) / width};
                    pipes.push_back({k, at + layers[0].pendingTypeSpawnData[k].direction, count});
                    // Added here because a pipe's characters are kept out of characters[k], which
                    // is judged by the pipe's own blocked cell.
                    total += count;
                    break;
                }
                case EntityRole::None:
                    break;
            }
        }
        total += characters[k];
    }
    const std::string field = part.Path().empty() ? std::string("layers") : part.Path();
    // A board with zero width or height also ends here, as it has no cells to count.
    if (total == 0) {
        part.Error(field, "no character to play: the board can never be won");
        return false;
    }
    // Free cells next to the ring around the board, spreading through everything that can clear.
    std::vector<char> reached(cells, 0);
    std::vector<size_t> open;
    for (size_t k = 0; k < cells; ++k) {
        const int row = static_cast<int>(k) / width, column = static_cast<int>(k) % width;
        if (!blocked[k] && (row == 0 || column == 0 || row == height - 1 || column == width - 1)) {
            reached[k] = 1;
            open.push_back(k);
        }
    }
    while (!open.empty()) {
        const size_t k = open.back();
        open.pop_back();
        const int row = static_cast<int>(k) / width, column = static_cast<int>(k) % width;
        const Int2 steps[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        for (Int2 s : steps) {
            const int r = row + s.y, c = column + s.x;
            if (r < 0 || c < 0 || r >= height || c >= width) continue;
            const size_t n = static_cast<size_t>(c + r * width);
            // Marking a cell when it is pushed, not when it is popped, puts it on the stack at
            // most once, so the fill ends.
            if (blocked[n] || reached[n]) continue;
            reached[n] = 1;
            open.push_back(n);
        }
    }
    bool ok = true;
    int reported = 0;
    constexpr int kMaxReported = 5;  // a walled-in region is one mistake, not a hundred lines
    // Each call clears ok and counts, even past the limit where the text is no longer logged.
    auto report = [&](std::string text) {
        ok = false;
        if (reported++ < kMaxReported) part.Error(field, text);
    };
    for (size_t k = 0; k < cells; ++k) {
        // Blocked cells are never reached, so characters sharing a cell with a wall or pipe are
        // reported here too.
        if (characters[k] == 0 || reached[k]) continue;
        const int row = static_cast<int>(k) / width, column = static_cast<int>(k) % width;
        report(fmt::format("row {}, column {}: {} character(s) that can never leave (walled in{})", row, column,
                           characters[k], blocked[k] ? ", or standing on a wall or pipe" : ""));
    }
    for (const PipeOut& pipe : pipes) {
        // An empty pipe may face anywhere; it still blocks its cell.
        if (pipe.count == 0) continue;
        const int row = static_cast<int>(pipe.cell) / width, column = static_cast<int>(pipe.cell) % width;
        const Int2 out = pipe.output;
        const bool onBoard = out.x >= 0 && out.y >= 0 && out.x < width && out.y < height;
        // Turns the grid position back into a cell number: (2, 3) on the 5 by 4 board gives 2 + 0
        // * 5 = 2, in the top row. Off the board, 0 is a placeholder that the test below never
        // looks up.
        const size_t n = onBoard ? static_cast<size_t>(out.x + (height - 1 - out.y) * width) : 0;
        if (!onBoard || !reached[n])
            report(
                fmt::format("row {}, column {}: the pipe's {} character(s) can never come out (its output cell is "
                            "{})",
                            row, column, pipe.count, onBoard ? "walled in" : "off the board"));
    }
    // With 7 reports, 5 are logged in full and this line says 2 more.
    if (reported > kMaxReported) part.Error(field, fmt::format("and {} more such cells", reported - kMaxReported));
    return ok;
}

}  // namespace _LMR
