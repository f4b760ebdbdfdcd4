#pragma once
// The stack puzzle reduced to its rules, without any scene: a board of cells, each holding a stack
// of characters (bottom first, in the order they arrived) or one obstacle, and the slot row in
// front of the board. The solver, the difficulty figures, the level generator and the tests that
// hold the real scene to the rules all play on this model.
//
// Grid positions are the game's: x the column from the left edge, y the row from the front edge
// (row 0 is where characters step out onto the front border row).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace stack_rules {

struct Pos {
    int x = 0;
    int y = 0;
    friend bool operator==(Pos, Pos) = default;
    friend Pos operator+(Pos a, Pos b) { return {a.x + b.x, a.y + b.y}; }
};

// Characters compare by their type string; the model numbers the strings of a level part.
using TypeId = uint8_t;

enum class Obstacle : uint8_t { None, Wall, Box, Pipe };

enum class Outcome : uint8_t { Playing, Won, Lost };

// What never changes while a part is played: the board's size, where the exit is, the row's
// capacity and what the boxes and pipes hold.
struct Puzzle {
    int width = 0;
    int height = 0;
    // Column of the exit node on the front border row (row -1).
    int exitColumn = 0;
    int slotCount = 7;
    // TypeId -> the characters' type string.
    std::vector<std::string> typeNames;
    // Per cell (CellIndex): a box's characters bottom first, a pipe's groups in release order and
    // the step from the pipe to its output cell.
    std::vector<std::vector<TypeId>> boxContents;
    std::vector<std::vector<std::vector<TypeId>>> pipeGroups;
    std::vector<Pos> pipeFacing;

    int CellCount() const { return width * height; }
    bool OnBoard(Pos p) const { return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height; }
    int CellIndex(Pos p) const { return p.x + p.y * width; }
    Pos PositionOf(int index) const { return {index % width, index / width}; }
};

// One cell's characters, bottom first, held in place so that positions copy without allocating.
// kCapacity bounds what a cell can ever hold: its own layers, a box's contents or the groups the
// pipes facing it release at one tap (PuzzleFromLevel refuses parts that need more).
class Stack {
public:
    static constexpr size_t kCapacity = 15;

    Stack() = default;
    Stack(std::initializer_list<TypeId> items) {
        for (const TypeId t : items) push_back(t);
    }

    bool empty() const { return _count == 0; }
    size_t size() const { return _count; }
    const TypeId* begin() const { return _items.data(); }
    const TypeId* end() const { return _items.data() + _count; }
    TypeId operator[](size_t i) const { return _items[i]; }
    TypeId back() const { return _items[_count - 1]; }
    void clear() { _count = 0; }
    // Past kCapacity a character is dropped; the builders of puzzles never let that happen.
    void push_back(TypeId t) {
        if (_count < kCapacity) _items[_count++] = t;
    }
    template <typename Range>
    void append(const Range& items) {
        for (const TypeId t : items) push_back(t);
    }
    void assign(size_t n, TypeId t) {
        clear();
        for (size_t i = 0; i < n; ++i) push_back(t);
    }
    std::vector<TypeId> ToVector() const { return {begin(), end()}; }

    friend bool operator==(const Stack& a, const Stack& b) {
        return a._count == b._count && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    uint8_t _count = 0;
    std::array<TypeId, kCapacity> _items{};
};

// Everything a tap changes.
struct PuzzleState {
    // Per cell: the stack, bottom first (arrival order), and the obstacle standing there (a box
    // becomes None when it opens). A cell may hold both; the stack then takes precedence.
    std::vector<Stack> stacks;
    std::vector<Obstacle> obstacles;
    // Per cell: the next group a pipe releases.
    std::vector<uint8_t> pipeNext;
    // The slot row, slot 0 first.
    std::vector<TypeId> row;
    Outcome outcome = Outcome::Playing;
    int matches = 0;

    friend bool operator==(const PuzzleState&, const PuzzleState&) = default;
};

// A puzzle's cells sized, every cell empty.
PuzzleState EmptyState(const Puzzle& puzzle);

// "x,y x,y ...", the form `stack-parade --headless --taps` takes.
std::string FormatTaps(const std::vector<Pos>& taps);
// Parses "x,y x,y ..."; false on anything else.
bool ParseTaps(const std::string& text, std::vector<Pos>& taps);

}  // namespace stack_rules
