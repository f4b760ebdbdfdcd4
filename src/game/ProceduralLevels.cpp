/*
 * Turns a global index into level data and keeps the latest results. LevelFor looks in the kept
 * levels first, then calls Make, and falls back to the pool or the shell when Make returns null.
 * Make tries one seed after another: it generates a level, writes each part as JSON, reads it back
 * through the level part parser and accepts it only if the boards agree. LevelFor resets _last and
 * Make fills in its attempts, so the record describes one call.
 */
#include "game/ProceduralLevels.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/data/GridLevelData.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/level/assets/AssetDatabase.h"
#include "framework/level/assets/JsonReader.h"
#include "framework/level/assets/LevelPartParser.h"
#include "game/levelgen/LevelGenerator.h"
#include "game/levelgen/LevelJson.h"
#include "game/levelgen/TierPresets.h"
#include "game/rules/PuzzleFromLevel.h"

namespace {
// Eviction follows the order of making, not of use: a fifth made level drops the oldest, and
// pointers to that one die with it.
constexpr size_t kKeptLevels = 4;

// The same pieces on the same cells, characters compared by their type strings (the reader
// numbers the kinds in the order it meets them, the generator in its colour order).
bool SameBoard(const stack_rules::PuzzleBuild& read, const level_gen::GeneratedPart& made) {
    const auto& a = read.start;
    const auto& b = made.start;
    // Equal stack counts here and equal sizes below are what make indexing b with a's indices
    // valid.
    if (a.stacks.size() != b.stacks.size() || a.obstacles != b.obstacles) return false;
    for (size_t i = 0; i < a.stacks.size(); ++i) {
        if (a.stacks[i].size() != b.stacks[i].size()) return false;
        for (size_t j = 0; j < a.stacks[i].size(); ++j)
            if (read.puzzle.typeNames[a.stacks[i][j]] != made.puzzle.typeNames[b.stacks[i][j]]) return false;
    }
    return true;
}
}  // namespace

struct ProceduralLevels::Made {
    int globalIndex = 0;
    // Owns the parts, while the level's levelParts holds plain pointers to them. Members are
    // destroyed in reverse order, so the level goes before the parts it points to.
    std::vector<std::unique_ptr<_LMR::GridLevelPartData>> parts;
    std::unique_ptr<_LMR::GridLevelData> level;
};

ProceduralLevels::ProceduralLevels(const _LMR::AssetDatabase& database, int mainCount,
                                   std::vector<const _LMR::LevelData*> pool, std::chrono::milliseconds budget)
    : _database(database), _mainCount(mainCount), _pool(std::move(pool)), _budget(budget) {}

// Defined here because destroying the deque's unique_ptrs needs the complete Made, which the
// header only declares.
ProceduralLevels::~ProceduralLevels() = default;

stack_rules::Tier ProceduralLevels::TierFor(int globalIndex) const {
    const int n = globalIndex - _mainCount;
    // With 100 main levels, index 104 gives n = 4 and is hard; the next hard one is 109.
    return n % 5 == 4 ? stack_rules::Tier::Hard : stack_rules::Tier::Normal;
}

const _LMR::LevelData* ProceduralLevels::LevelFor(const _LMR::LevelData& shell, int globalIndex) {
    const auto start = std::chrono::steady_clock::now();
    _last = Last{};
    for (const auto& made : _made)
        if (made->globalIndex == globalIndex) {
            _last.made = _last.cached = true;
            return made->level.get();
        }
    std::unique_ptr<Made> made = Make(globalIndex);
    _last.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (made == nullptr) {
        // Clamped because a negative n cast to size_t would become a huge number. With a pool of
        // 3, n = 7 plays entry 1.
        const int n = std::max(0, globalIndex - _mainCount);
        if (_pool.empty()) return &shell;
        const _LMR::LevelData* fallback = _pool[static_cast<size_t>(n) % _pool.size()];
        engine::Log::Warning(
            fmt::format("Endless level {} was not made in time; playing '{}' instead", n + 1, fallback->Name()));
        return fallback;
    }
    _last.made = true;
    // Taken before the move empties made. The Made object stays where it is on the heap, so the
    // pointer holds while the deque keeps the entry.
    const _LMR::LevelData* level = made->level.get();
    _made.push_back(std::move(made));
    while (_made.size() > kKeptLevels) _made.pop_front();
    return level;
}

std::unique_ptr<ProceduralLevels::Made> ProceduralLevels::Make(int globalIndex) {
    const auto start = std::chrono::steady_clock::now();
    const int n = globalIndex - _mainCount;
    const stack_rules::Tier tier = TierFor(globalIndex);
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        // The first attempt runs whatever the budget, and time is checked only between attempts,
        // so one slow attempt can overrun it.
        if (attempt > 0 && std::chrono::steady_clock::now() - start > _budget) break;
        _last.attempts = attempt + 1;
        // Each index has 64 seed inputs to itself and kMaxAttempts is below that, so neighbouring
        // indices share none: index 105, attempt 2 gives 6722, and index 106 starts at 6784.
        const uint64_t seed =
            level_gen::MixSeed(kSeed, static_cast<uint64_t>(globalIndex) * 64 + static_cast<uint64_t>(attempt));
        const level_gen::GeneratedLevel generated = level_gen::GenerateLevel(level_gen::PresetFor(tier, seed));
        if (!generated.ok) continue;

        // Into the game's level data through the level file reader, so it is read as every
        // shipped level is; the board read back must be the board that was proven.
        auto made = std::make_unique<Made>();
        made->globalIndex = globalIndex;
        made->level = std::make_unique<_LMR::GridLevelData>(fmt::format("Endless{}", n + 1));
        // Keeps the low 31 bits, so the stored int is not negative.
        made->level->seed = static_cast<int>(static_cast<uint32_t>(seed) & 0x7fffffffu);
        made->level->isHardLevel = stack_rules::IsMarkedHard(tier);
        made->level->tier = std::string(stack_rules::TierName(tier));
        bool same = true;
        for (size_t k = 0; k < generated.parts.size() && same; ++k) {
            // Dumped to text and parsed again, so the reader gets what a file would give it rather
            // than the generator's own objects.
            const nlohmann::json text = nlohmann::json::parse(level_gen::PartJson(generated.parts[k]).dump());
            _LMR::AssetMessages messages;
            _LMR::JsonObject object(text, "endless", fmt::format("parts[{}]", k), messages);
            auto part = _LMR::ParseGridLevelPart(object, fmt::format("{}[{}]", made->level->Name(), k), _database);
            if (part == nullptr || messages.Errors() > 0) {
                same = false;
                break;
            }
            const stack_rules::PuzzleBuild build = stack_rules::BuildPuzzle(*part);
            // A mismatch ends the loop through same; the half-filled made is then discarded and
            // the next attempt starts with a new seed.
            same = build.Usable() && SameBoard(build, generated.parts[k]);
            made->level->levelParts.push_back(part.get());
            made->parts.push_back(std::move(part));
        }
        // A generated level without parts would leave same true, hence the second test.
        if (same && !made->parts.empty()) return made;
    }
    return nullptr;
}
