/*
 * Generates puzzle parts that are shown to be winnable before they are handed out. Each attempt
 * places walls, pipes, boxes and stacks without colours, taps that board empty to get an order in
 * which the characters reach the row, and deals colours along that order so that threes keep
 * completing. The coloured part is then replayed with the same taps and also given to the solver.
 * A failed step throws the attempt away and starts over with another seed. All randomness comes
 * from generators seeded through MixSeed.
 */
#include "game/levelgen/LevelGenerator.h"

#include <algorithm>
#include <numeric>

#include "game/rules/PuzzleFigures.h"
#include "game/rules/PuzzleRules.h"
#include "game/rules/PuzzleSolver.h"
#include "game/rules/RulesRandom.h"

namespace level_gen {

using namespace stack_rules;

// Derives separate seeds from one: GenerateLevel uses it for each part, GeneratePart for each
// attempt. The + 1 keeps index 0 from multiplying to zero and leaving the seed as it was; the
// product may wrap, which is well defined for unsigned numbers.
uint64_t MixSeed(uint64_t seed, uint64_t index) {
    RulesRandom mix(seed ^ (index + 1) * 0xD1B54A32D192ED03ull);
    return mix.Next();
}

namespace {

enum class Role : uint8_t { Empty, Stack, Wall, Box, Pipe };

// The board before it has colours: what stands where and how many characters each piece holds.
struct Layout {
    // Every vector below has one entry per cell, in the order of Index. Entries that do not belong
    // to a cell's role stay zero or empty, and Characters relies on that.
    int width = 0;
    int height = 0;
    std::vector<Role> roles;
    std::vector<int> heights;                      // stack cells
    std::vector<int> boxSizes;                     // box cells
    std::vector<std::vector<int>> pipeGroupSizes;  // pipe cells, release order
    std::vector<Pos> facing;                       // pipe cells
    std::vector<uint8_t> isOutput;                 // cells a pipe faces

    int Count() const { return width * height; }
    bool OnBoard(Pos p) const { return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height; }
    // Row by row from the front: at width 5, (3, 2) is cell 13, and At(13) gives (3, 2) back.
    // Cells 0 to width - 1 are therefore the front row.
    int Index(Pos p) const { return p.x + p.y * width; }
    Pos At(int i) const { return {i % width, i / width}; }
    // Boxes and stacks do not count as blocking, because their cells become free during play.
    bool Blocks(int i) const {
        return roles[static_cast<size_t>(i)] == Role::Wall || roles[static_cast<size_t>(i)] == Role::Pipe;
    }

    int Characters() const {
        int n = 0;
        for (int i = 0; i < Count(); ++i) {
            const size_t c = static_cast<size_t>(i);
            // No look at the role is needed: a stack cell has boxSizes 0, a box cell has heights
            // 0, and a wall adds nothing.
            n += heights[c] + boxSizes[c];
            for (const int g : pipeGroupSizes[c]) n += g;
        }
        return n;
    }
};

// Where a character of the layout starts: a stack's layer, a box's place or a pipe group's place.
struct Origin {
    // index counts within the stack, box or group named by the other fields. For a stack it is the
    // layer from the bottom; group matters for pipes only.
    Role role = Role::Stack;
    int cell = 0;
    int group = 0;
    int index = 0;
};

// Fisher-Yates from the back: the last open place swaps with any place up to and including itself.
// An empty or single-item list draws no random number.
void Shuffle(std::vector<int>& items, RulesRandom& random) {
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[random.Below(static_cast<uint32_t>(i))]);
}

// Every cell but walls and pipes leads to the front row over cells that are not walls or pipes,
// so whatever stands there can leave once the way is emptied.
bool AllReachFront(const Layout& layout) {
    // A flood fill from the open cells of the front row. A cell is marked when it is pushed, so
    // none enters the list twice.
    std::vector<uint8_t> reached(static_cast<size_t>(layout.Count()), 0);
    std::vector<int> open;
    for (int x = 0; x < layout.width; ++x) {
        if (!layout.Blocks(x)) {
            reached[static_cast<size_t>(x)] = 1;
            open.push_back(x);
        }
    }
    while (!open.empty()) {
        const Pos p = layout.At(open.back());
        open.pop_back();
        for (const Pos step : kNeighbourSteps) {
            const Pos q = p + step;
            if (!layout.OnBoard(q)) continue;
            const int i = layout.Index(q);
            if (layout.Blocks(i) || reached[static_cast<size_t>(i)]) continue;
            reached[static_cast<size_t>(i)] = 1;
            open.push_back(i);
        }
    }
    // One unreached open cell is enough to fail, even an empty one, since a later step may put a
    // stack or box there.
    for (int i = 0; i < layout.Count(); ++i)
        if (!layout.Blocks(i) && !reached[static_cast<size_t>(i)]) return false;
    return true;
}

// Adds or removes single characters until the total is a multiple of three: only threes leave.
bool RoundToThrees(Layout& layout, const PartParams& params, RulesRandom& random) {
    // Some draws change nothing, because the cell is empty, a wall, or already at its limit; the
    // cap of 200 ends the search on boards with little room.
    for (int tries = 0; tries < 200 && layout.Characters() % 3 != 0; ++tries) {
        const size_t c = random.Below(static_cast<uint32_t>(layout.Count()));
        // Takes the shorter way to a multiple of three: 14 characters (remainder 2) grow to 15, 13
        // (remainder 1) shrink to 12. One successful change is enough, and no piece drops below
        // one character.
        const bool add = layout.Characters() % 3 == 2;
        switch (layout.roles[c]) {
            case Role::Stack:
                if (add && layout.heights[c] < params.maxLayers) ++layout.heights[c];
                if (!add && layout.heights[c] > 1) --layout.heights[c];
                break;
            case Role::Box:
                if (add && layout.boxSizes[c] < 3) ++layout.boxSizes[c];
                if (!add && layout.boxSizes[c] > 1) --layout.boxSizes[c];
                break;
            case Role::Pipe: {
                int& group =
                    layout.pipeGroupSizes[c][random.Below(static_cast<uint32_t>(layout.pipeGroupSizes[c].size()))];
                if (add && group < 3) ++group;
                if (!add && group > 1) --group;
                break;
            }
            default:
                break;
        }
    }
    return layout.Characters() % 3 == 0;
}

// Order matters: walls and pipes shape the ways out, boxes take cells that are left, and stacks
// come last. False means that this random draw did not fit the parameters, not that they are
// impossible.
bool MakeLayout(const PartParams& params, RulesRandom& random, Layout& layout) {
    layout.width = params.width;
    layout.height = params.height;
    const size_t cells = static_cast<size_t>(layout.Count());
    layout.roles.assign(cells, Role::Empty);
    layout.heights.assign(cells, 0);
    layout.boxSizes.assign(cells, 0);
    layout.pipeGroupSizes.assign(cells, {});
    layout.facing.assign(cells, Pos{0, 0});
    layout.isOutput.assign(cells, 0);
    std::vector<int> order(cells);
    // The same list of cells is reshuffled before each kind of obstacle, so each tries the whole
    // board in a fresh order.
    std::iota(order.begin(), order.end(), 0);

    // Walls, never in the front row, never shutting a cell off.
    Shuffle(order, random);
    int placed = 0;
    for (const int i : order) {
        if (placed == params.walls) break;
        if (layout.At(i).y == 0) continue;
        // Placed on trial and taken back if some open cell loses its way to the front row.
        layout.roles[static_cast<size_t>(i)] = Role::Wall;
        if (AllReachFront(layout)) {
            ++placed;
        } else {
            layout.roles[static_cast<size_t>(i)] = Role::Empty;
        }
    }
    if (placed < params.walls) return false;

    // Pipes behind the front row, each facing a cell of its own that will hold a stack.
    Shuffle(order, random);
    placed = 0;
    for (const int i : order) {
        if (placed == params.pipes) break;
        const Pos p = layout.At(i);
        // A cell that another pipe faces is kept free, or that pipe would have nowhere to release
        // its groups.
        if (p.y == 0 || layout.roles[static_cast<size_t>(i)] != Role::Empty || layout.isOutput[static_cast<size_t>(i)])
            continue;
        // Towards the front row by default, since y = 0 is the front.
        Pos facing{0, -1};
        if (random.Chance(params.sidewaysPipePercent)) facing = random.Chance(50) ? Pos{-1, 0} : Pos{1, 0};
        const Pos out = p + facing;
        if (!layout.OnBoard(out)) continue;
        const size_t o = static_cast<size_t>(layout.Index(out));
        // The output must be empty and belong to no other pipe, so each output cell is fed by a
        // single pipe.
        if (layout.roles[o] != Role::Empty || layout.isOutput[o]) continue;
        layout.roles[static_cast<size_t>(i)] = Role::Pipe;
        // A pipe blocks the way like a wall, so it needs the same test. Facing, output and groups
        // are recorded only once it has passed.
        if (!AllReachFront(layout)) {
            layout.roles[static_cast<size_t>(i)] = Role::Empty;
            continue;
        }
        layout.facing[static_cast<size_t>(i)] = facing;
        layout.isOutput[o] = 1;
        const int groups = random.Between(1, 3);
        for (int g = 0; g < groups; ++g) layout.pipeGroupSizes[static_cast<size_t>(i)].push_back(random.Between(1, 3));
        ++placed;
    }
    if (placed < params.pipes) return false;

    // Boxes anywhere free; they open when a neighbour leaves.
    Shuffle(order, random);
    placed = 0;
    for (const int i : order) {
        if (placed == params.boxes) break;
        const size_t c = static_cast<size_t>(i);
        // A box on a pipe's output would break the rule that this cell starts with a stack.
        if (layout.roles[c] != Role::Empty || layout.isOutput[c]) continue;
        layout.roles[c] = Role::Box;
        layout.boxSizes[c] = random.Between(2, 3);
        ++placed;
    }
    if (placed < params.boxes) return false;

    // Stacks on the free cells; a pipe's output always holds one, so that it can be tapped.
    for (size_t c = 0; c < cells; ++c) {
        if (layout.roles[c] != Role::Empty || !(layout.isOutput[c] || random.Chance(params.fillPercent))) continue;
        layout.roles[c] = Role::Stack;
        layout.heights[c] = random.Between(1, params.maxLayers);
    }
    // Each colour needs a three of its own, so 5 colours ask for at least 15 characters. An empty
    // board passes the rounding but fails here.
    return RoundToThrees(layout, params, random) && layout.Characters() / 3 >= params.colours;
}

// A placeholder part with one kind everywhere and a row that never fills: the order found on it
// is an order in which the stacks can be tapped away, whatever their colours.
Puzzle ShapeOf(const Layout& layout, PuzzleState& start) {
    Puzzle puzzle;
    puzzle.width = layout.width;
    puzzle.height = layout.height;
    // The middle column, or the left one of the two middle columns: 2 for both width 5 and width
    // 6.
    puzzle.exitColumn = (layout.width - 1) / 2;
    puzzle.slotCount = 1 << 20;
    puzzle.typeNames = {"?"};
    const size_t cells = static_cast<size_t>(layout.Count());
    puzzle.boxContents.resize(cells);
    puzzle.pipeGroups.resize(cells);
    puzzle.pipeFacing = layout.facing;
    start = EmptyState(puzzle);
    for (size_t c = 0; c < cells; ++c) {
        switch (layout.roles[c]) {
            case Role::Stack:
                start.stacks[c].assign(static_cast<size_t>(layout.heights[c]), 0);
                break;
            case Role::Wall:
                start.obstacles[c] = Obstacle::Wall;
                break;
            case Role::Box:
                start.obstacles[c] = Obstacle::Box;
                puzzle.boxContents[c].assign(static_cast<size_t>(layout.boxSizes[c]), 0);
                break;
            case Role::Pipe:
                start.obstacles[c] = Obstacle::Pipe;
                for (const int g : layout.pipeGroupSizes[c])
                    puzzle.pipeGroups[c].emplace_back(static_cast<size_t>(g), 0);
                break;
            default:
                break;
        }
    }
    return puzzle;
}

// Taps ready stacks in plain view at random until none is left; the characters in the order they
// reach the row. False when some never leave (a box with no neighbour to open it, say).
bool PlanLine(const Layout& layout, RulesRandom& random, std::vector<Pos>& line, std::vector<Origin>& arrivals) {
    PuzzleState state;
    const Puzzle shape = ShapeOf(layout, state);
    const size_t cells = static_cast<size_t>(layout.Count());
    std::vector<std::vector<Origin>> onCell(cells);
    std::vector<int> released(cells, 0);
    // Each list runs from the bottom layer to the top, and boxes and pipe groups are added in
    // index order too.
    for (size_t c = 0; c < cells; ++c)
        for (int l = 0; l < layout.heights[c]; ++l) onCell[c].push_back({Role::Stack, static_cast<int>(c), 0, l});

    line.clear();
    arrivals.clear();
    TapReport report;
    while (state.outcome == Outcome::Playing) {
        const std::vector<Pos> taps = PlayerTaps(shape, state);
        if (taps.empty()) break;
        const Pos tap = taps[random.Below(static_cast<uint32_t>(taps.size()))];
        report = {};
        TapReadyStack(shape, state, tap, &report);
        line.push_back(tap);
        std::vector<Origin>& here = onCell[static_cast<size_t>(shape.CellIndex(tap))];
        // The tracked copy has to agree with the rules model about the stack's size; otherwise the
        // origins would be wrong from here on, so the plan is dropped.
        if (report.sent.size() != here.size()) return false;
        // The top character leaves first, hence the reverse order: a stack with layers 0, 1, 2
        // arrives as 2, 1, 0.
        arrivals.insert(arrivals.end(), here.rbegin(), here.rend());
        here.clear();
        // A box's contents come to lie on the box's own cell, where they can be tapped as a stack.
        for (const Pos box : report.boxesOpened) {
            const size_t b = static_cast<size_t>(shape.CellIndex(box));
            for (int k = 0; k < layout.boxSizes[b]; ++k) onCell[b].push_back({Role::Box, static_cast<int>(b), 0, k});
        }
        for (const Pos pipe : report.pipesReleased) {
            const size_t p = static_cast<size_t>(shape.CellIndex(pipe));
            // Counts the groups this pipe has given out, so its first release is group 0. The
            // group lands on the cell just tapped, whose list was cleared above.
            const int group = released[p]++;
            for (int k = 0; k < layout.pipeGroupSizes[p][static_cast<size_t>(group)]; ++k)
                here.push_back({Role::Pipe, static_cast<int>(p), group, k});
        }
    }
    // Fewer arrivals than characters means something stayed behind in a stack, box or pipe.
    return static_cast<int>(arrivals.size()) == layout.Characters();
}

// Colours for the characters in arrival order, dealt in threes: at any time at most maxWaiting
// characters wait in the row for the rest of their three, and every kind is used. A row holding
// maxWaiting characters always has a pair waiting for its third, so the deal never gets stuck.
bool Deal(int count, const PartParams& params, int slotCount, RulesRandom& random, std::vector<TypeId>& colours) {
    const int kinds = params.colours;
    // At most slotCount - 1 may wait, which leaves a slot for the character that completes a
    // three: with 7 slots, a requested 9 becomes 6.
    const int maxWaiting = std::clamp(params.maxWaiting, 2, slotCount - 1);
    std::vector<int> waiting(static_cast<size_t>(kinds), 0), opened(static_cast<size_t>(kinds), 0);
    colours.assign(static_cast<size_t>(count), 0);
    std::vector<int> next, closed;
    for (int i = 0; i < count; ++i) {
        int need = 0, inRow = 0;
        bool pair = false;
        next.clear();
        closed.clear();
        for (int k = 0; k < kinds; ++k) {
            const int w = waiting[static_cast<size_t>(k)];
            inRow += w;
            // need is what the started threes still lack: one waiting character lacks 2, a pair
            // lacks 1.
            need += w > 0 ? 3 - w : 0;
            pair = pair || w == 2;
            if (w == 0) closed.push_back(k);
        }
        for (int k = 0; k < kinds; ++k) {
            const int w = waiting[static_cast<size_t>(k)];
            // A third always fits; a second only below the limit.
            if (w == 2 || (w == 1 && inRow + 1 <= maxWaiting)) next.push_back(k);
        }
        const int left = count - i;
        // A new kind takes the last waiting place only if a pair is there to make room again.
        // Enough characters must also remain: this one, two more for its own three, and need for
        // the others. With need = 2, left = 5 just suffices (4 >= 4) and left = 4 does not.
        const bool mayOpen =
            !closed.empty() && inRow + 1 <= maxWaiting && (inRow + 1 < maxWaiting || pair) && left - 1 >= need + 2;
        int kind = 0;
        // With nothing to continue a kind has to be opened; otherwise openPercent decides, and
        // only when opening is allowed.
        if (next.empty() || (mayOpen && random.Chance(params.openPercent))) {
            if (!mayOpen) return false;
            // The kind started least often so far, so that every kind appears.
            int fewest = opened[static_cast<size_t>(closed.front())];
            for (const int k : closed) fewest = std::min(fewest, opened[static_cast<size_t>(k)]);
            // If the kinds were started 2, 1 and 1 times and none is waiting, the choice falls
            // between the last two.
            std::erase_if(closed, [&](int k) { return opened[static_cast<size_t>(k)] != fewest; });
            kind = closed[random.Below(static_cast<uint32_t>(closed.size()))];
            ++opened[static_cast<size_t>(kind)];
        } else {
            kind = next[random.Below(static_cast<uint32_t>(next.size()))];
        }
        colours[static_cast<size_t>(i)] = static_cast<TypeId>(kind);
        // The third character takes the count from 2 back to 0, so the kind is closed again and
        // may be opened anew.
        waiting[static_cast<size_t>(kind)] = (waiting[static_cast<size_t>(kind)] + 1) % 3;
    }
    // Long enough lines can still leave a kind unused, so both conditions are checked rather than
    // assumed.
    return std::all_of(waiting.begin(), waiting.end(), [](int w) { return w == 0; }) &&
           std::all_of(opened.begin(), opened.end(), [](int n) { return n > 0; });
}

// Rebuilds the board with ShapeOf, then replaces the placeholder slot count, names and kinds.
// arrivals[a] and colours[a] describe the same character, so both lists must be equally long.
void Colour(const Layout& layout, const std::vector<Origin>& arrivals, const std::vector<TypeId>& colours, int kinds,
            int slotCount, Puzzle& puzzle, PuzzleState& start) {
    start = {};
    puzzle = ShapeOf(layout, start);
    puzzle.slotCount = slotCount;
    puzzle.typeNames.assign(kColourTypes, kColourTypes + kinds);
    // Stack characters are collected by layer first, because they arrive from the top down while
    // the loop at the end appends them from the bottom up.
    std::vector<std::vector<TypeId>> stacks(static_cast<size_t>(layout.Count()));
    for (size_t c = 0; c < stacks.size(); ++c) stacks[c].resize(static_cast<size_t>(layout.heights[c]));
    for (size_t a = 0; a < arrivals.size(); ++a) {
        const Origin& o = arrivals[a];
        const size_t c = static_cast<size_t>(o.cell), k = static_cast<size_t>(o.index);
        switch (o.role) {
            case Role::Stack:
                stacks[c][k] = colours[a];
                break;
            case Role::Box:
                puzzle.boxContents[c][k] = colours[a];
                break;
            case Role::Pipe:
                puzzle.pipeGroups[c][static_cast<size_t>(o.group)][k] = colours[a];
                break;
            default:
                break;
        }
    }
    for (size_t c = 0; c < stacks.size(); ++c) {
        start.stacks[c].clear();
        start.stacks[c].append(stacks[c]);
    }
}

bool Valid(const PartParams& p, std::string& why) {
    // These limits also guard the code further on: kinds must not run past kColourTypes, and the
    // random ranges need at least one layer and one cell.
    if (p.width < 1 || p.width > kMaxWidth || p.height < 1 || p.height > kMaxHeight)
        why = "the board must be 1 to 9 columns by 1 to 12 rows";
    else if (p.colours < 1 || p.colours > kMaxColours) why = "1 to 8 colours";
    else if (p.maxLayers < 1 || p.maxLayers > 3) why = "stacks 1 to 3 high";
    else if (p.walls < 0 || p.boxes < 0 || p.pipes < 0 || p.walls + p.boxes + 2 * p.pipes > p.width * p.height)
        why = "more obstacles than the board holds";
    else return true;
    return false;
}

}  // namespace

bool GeneratePart(const PartParams& params, uint64_t seed, const GenParams& common, GeneratedPart& part,
                  std::string& why) {
    // why is filled here for bad parameters. Later it holds the latest reason set below; a failed
    // layout or plan leaves it unchanged, and after a success it may still hold text from an
    // earlier attempt, so only the return value tells the outcome.
    if (!Valid(params, why)) return false;
    why = "no layout could be cleared";
    Layout layout;
    std::vector<Origin> arrivals;
    std::vector<TypeId> colours;
    for (int attempt = 0; attempt < common.maxAttempts; ++attempt) {
        // Every attempt has its own generator, so its result does not depend on how many numbers
        // earlier attempts drew.
        RulesRandom random(MixSeed(seed, static_cast<uint64_t>(attempt)));
        // Clears what a failed attempt left behind. When all attempts fail, part still holds
        // remains of the last one and is not to be used.
        part = {};
        part.attempts = attempt + 1;
        if (!MakeLayout(params, random, layout) || !PlanLine(layout, random, part.line, arrivals)) continue;
        if (!Deal(static_cast<int>(arrivals.size()), params, common.slotCount, random, colours)) {
            why = "the colours could not be dealt in threes";
            continue;
        }
        Colour(layout, arrivals, colours, params.colours, common.slotCount, part.puzzle, part.start);

        // The proof: the line wins on the rules model, and the solver finds a win of its own.
        const ReplayResult replay = Replay(part.puzzle, part.start, part.line);
        // Winning is not enough: no tap may be refused, come after the end or hit a hidden stack,
        // and no character may be left over. The line was planned with a row that never fills, so
        // this is its first test against the real slot count.
        if (replay.end.outcome != Outcome::Won || replay.refusedTap >= 0 || replay.tapsAfterEnd > 0 ||
            replay.hiddenTap >= 0 || CharactersHeld(part.puzzle, replay.end) > 0) {
            why = "the planned line does not win";
            continue;
        }
        const SolveResult solved = PuzzleSolver(part.puzzle, {.maxStates = common.maxStates}).Solve(part.start);
        part.statesExamined = solved.statesExamined;
        // A part is also dropped when the solver finds no win within maxStates, even though the
        // planned line does win.
        if (solved.status != SolveStatus::Solved) {
            why = "the solver gave up";
            continue;
        }
        part.solution = solved.taps;
        return true;
    }
    return false;
}

GeneratedLevel GenerateLevel(const GenParams& params) {
    GeneratedLevel level;
    level.seed = params.seed;
    level.isHardLevel = params.isHardLevel;
    if (params.parts.empty()) {
        level.problem = "no parts asked for";
        return level;
    }
    for (size_t i = 0; i < params.parts.size(); ++i) {
        GeneratedPart part;
        std::string why;
        // Part i depends on the level's seed, its index and its own parameters, so changing one
        // part's parameters leaves the seeds of the others as they were.
        if (!GeneratePart(params.parts[i], MixSeed(params.seed, i), params, part, why)) {
            level.problem = "part " + std::to_string(i) + ": " + why;
            // No partial levels: the parts already made are discarded, and ok is set only after
            // the last one succeeds.
            level.parts.clear();
            return level;
        }
        level.parts.push_back(std::move(part));
    }
    level.ok = true;
    return level;
}

}  // namespace level_gen
