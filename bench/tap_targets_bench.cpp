// How big a finger-sized target every ready stack offers, over every shipped level at phone sizes:
// each level is played by its winning taps (tests/scenario/data/solutions.json) and, at the start
// of each part and before every tap, the biggest square of screen points whose ray reaches each
// ready stack first is measured. Prints the smallest square of each level and the smallest of
// all; the timed part is the measure of one stack.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/PlayDriver.h"
#include "app/TapTargets.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/assets/AssetDatabase.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackGridLevelController.h"
#include "game/StackGridManager.h"
#include "game/StackPlayerController.h"
#include "support/BenchGame.h"

namespace {

using engine::Int2;

// The game on a phone screen, with what this benchmark asks of it.
struct World : bench::BenchGame {
    explicit World(Int2 screen) : BenchGame({}, screen) {}
    bool Rest() { return Settle(1200); }
    // Numbers the levels of "main" and then of "procedural" as one run: with 10 levels in "main",
    // the third of "procedural" is 12. A list that isn't found adds nothing, an empty slot is
    // passed over but still takes up a number, the first of two equal names wins, and an unknown
    // name gives -1.
    int IndexOf(const std::string& name) {
        int base = 0;
        for (const char* list : {"main", "procedural"}) {
            const auto* c = Game().Assets().FindContainer(list);
            if (!c) continue;
            for (int i = 0; i < c->Count(); ++i)
                if (c->GetLevelData(i) && c->GetLevelData(i)->Name() == name) return base + i;
            base += c->Count();
        }
        return -1;
    }
    // The smallest biggest-square over the ready stacks now.
    float SmallestReady(float step) {
        StackGridManager* grid = Game().Grid();
        const auto* input = Game().GetScene().FindComponent<StackPlayerController>();
        // Built anew on each call from the camera as it is now, with the player controller's own
        // layer and ray length, so the squares are measured with the same reach as a player's tap.
        app::TapTargetFinder finder(*Game().GetCamera(), input->InteractableLayer(), input->MaxDistanceRay());
        finder.CoverWithInterfaceOf(Game().GetScene());
        finder.SetStep(step);
        // Also the result when no stack is ready; being so large, it drops out of the callers'
        // std::min.
        float smallest = 1e9f;
        for (int y = 0; y < grid->Height(); ++y)
            for (int x = 0; x < grid->Width(); ++x) {
                StackCharacter* top = Driver().TopCharacterAt({x, y});
                _LMR::GridCell* cell = nullptr;
                // The order matters: top is tested for null before it is asked anything, and
                // TryGetCell comes last because it fills the cell that the next line casts. The
                // cast is unchecked, so it relies on this grid holding StackGridCell objects.
                if (!top || !top->IsReady() || !top->CanBeClicked() || !grid->TryGetCell({x, y}, cell)) continue;
                smallest = std::min(smallest, finder.Find(*static_cast<StackGridCell*>(cell)).side);
            }
        return smallest;
    }
};

nlohmann::json Solutions() {
    std::ifstream in(std::string(SP_ASSETS_DIR) + "/../tests/scenario/data/solutions.json");
    // The false turns exceptions off, so bad text gives a discarded value instead of a throw; the
    // true lets the file contain comments.
    return nlohmann::json::parse(in, nullptr, false, true);
}

void SmallestTapSquares(benchmark::State& state) {
    const nlohmann::json all = Solutions();
    float smallest = 1e9f;
    for (auto _ : state) {
        for (Int2 screen : {Int2{540, 960}, Int2{540, 1170}}) {
            for (const auto& [level, taps] : all.items()) {
                // Each pair of screen and level gets a World of its own, so a level doesn't start
                // from the board that the one before it left.
                World world(screen);
                if (!world.Built()) continue;
                engine::PrefsStore::Instance().SetInt(_LMR::LevelLoader::kGlobalLevelIndexKey, world.IndexOf(level));
                world.Step();
                world.Rest();
                std::vector<std::string> parts;
                // A level's solution is either one string of taps or a list of strings, one for
                // each part; both become a list here, so the loop below handles a single-part
                // level the same way.
                if (taps.is_string()) parts.push_back(taps.get<std::string>());
                else
                    for (const auto& p : taps) parts.push_back(p.get<std::string>());
                float levelSmallest = 1e9f;
                for (size_t part = 0; part < parts.size(); ++part) {
                    std::vector<Int2> cells;
                    std::string error;
                    app::ParseTaps(parts[part], cells, error);
                    for (Int2 cell : cells) {
                        // The board settles first, then it is measured, and only then tapped, so
                        // each measure shows what the player would face when choosing that tap.
                        world.Rest();
                        levelSmallest = std::min(levelSmallest, world.SmallestReady(2.0f));
                        world.Driver().TapCell(cell);
                        world.Step();
                        world.Step();
                    }
                    // Steps until the controller moves on from this part, for at most 1200 steps,
                    // so the next part's taps don't land on the old board. The last part has
                    // nothing to wait for: with three parts, part 2 fails 2 + 1 < 3 at once.
                    for (int i = 0; i < 1200 &&
                                    world.Game().LevelController()->CurrentLevelPartIndex() == static_cast<int>(part) &&
                                    part + 1 < parts.size();
                         ++i)
                        world.Step();
                }
                std::printf("%-8s %4dx%-4d smallest tap square %5.1f points\n", level.c_str(), screen.x, screen.y,
                            levelSmallest);
                smallest = std::min(smallest, levelSmallest);
            }
        }
    }
    std::printf("smallest over every level and both sizes: %.1f points\n", smallest);
    state.counters["smallestPoints"] = smallest;
}
// One iteration already plays the whole set on both screens; without the fixed count the library
// would pick the number of repeats itself.
BENCHMARK(SmallestTapSquares)->Iterations(1)->Unit(benchmark::kSecond);

void OneStackTarget(benchmark::State& state) {
    World world({540, 960});
    engine::PrefsStore::Instance().SetInt(_LMR::LevelLoader::kGlobalLevelIndexKey, world.IndexOf("Level12"));
    world.Step();
    world.Rest();
    // Building and settling the world stay outside the timed loop, and the loop never steps the
    // world, so it times the measure alone. DoNotOptimize keeps the compiler from dropping the
    // unused result.
    for (auto _ : state) benchmark::DoNotOptimize(world.Driver().TargetOf({3, 5}));
}
BENCHMARK(OneStackTarget)->Unit(benchmark::kMillisecond);

}  // namespace
