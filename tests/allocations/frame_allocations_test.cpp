// Play frames take nothing from the heap: Level 12 played through its winning taps, every frame
// that handles no tap allocates nothing, and a tap frame only a few blocks. This program counts
// every operator new while a frame runs (the whole program's, so it is a program of its own); the
// first allocations outside a tap frame print their call stack under AddressSanitizer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsStore.h"
#include "framework/feedback/UIFlyingObjController.h"
#include "scenario/support/ScenarioWorld.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

struct Counter {
    bool counting = false;
    bool strict = false;  // a frame with no tap: every allocation is reported
    int reported = 0;
    unsigned long count = 0;
};
Counter g_counter;

void Count(std::size_t size) {
    if (!g_counter.counting) return;
    ++g_counter.count;
    if (g_counter.strict && g_counter.reported < 3) {
        ++g_counter.reported;
        g_counter.counting = false;  // what follows may allocate
        std::fprintf(stderr, "allocation of %zu bytes in a frame without a tap:\n", size);
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_print_stack_trace();
#endif
        g_counter.counting = true;
    }
}

void* Allocate(std::size_t size) {
    Count(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count(size);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// The winning taps of a shipped level, from the scenario tests' solutions.
std::vector<engine::Int2> SolutionOf(const std::string& level) {
    std::ifstream in(std::string(SP_SCENARIO_DATA_DIR) + "/solutions.json");
    const nlohmann::json solutions = nlohmann::json::parse(in, nullptr, false);
    if (!solutions.is_object() || !solutions.contains(level) || !solutions[level].is_string()) return {};
    return scenario::Cells(solutions[level].get<std::string>());
}

// A frame that takes a press or a release allocates at most this much: the walk's path search
// and its smoothing build their lists, and a tap that opens a box or a pipe builds the characters
// it lets out when the pool has none waiting.
constexpr unsigned long kTapFrameBound = 128;

TEST(FrameAllocations, Level12SolutionAllocatesNothingOutsideTapFrames) {
    const std::vector<engine::Int2> taps = SolutionOf("Level12");
    ASSERT_FALSE(taps.empty()) << "no solution for Level12";
    scenario::ScenarioWorld world;
    ASSERT_TRUE(world.Built()) << world.Error();
    // A player with money on record: the very first coin of a fresh install writes a new saved
    // value, once in the game's life.
    engine::PrefsStore::Instance().SetInt(_LMR::UIFlyingObjController::kMoneyAmountKey, 0);
    const int level = world.GlobalIndexOf("Level12");
    ASSERT_GE(level, 0);
    ASSERT_TRUE(world.Start(level));
    world.Driver().SetTaps(taps);

    struct Frame {
        int index;
        unsigned long count;
        bool tap;
    };
    std::vector<Frame> allocating;
    allocating.reserve(8192);
    size_t events = world.Driver().Events().size();
    int pointerFrames = 0;  // frames still to come that take a queued press or release
    int frame = 0;
    // From the frame a part is cleared until the next is in play and at rest, the level changes
    // scene (the celebration, the next board): those frames are not play and are not counted.
    bool betweenParts = false;
    for (; frame < scenario::Seconds(600) && !world.Driver().Finished(); ++frame) {
        const bool tap = pointerFrames > 0;
        g_counter.count = 0;
        g_counter.strict = !tap && !betweenParts;
        g_counter.counting = !betweenParts;
        world.Game().Loop().Step();
        g_counter.counting = false;
        world.Driver().AfterFrame();
        if (world.Driver().InPartPause()) betweenParts = true;
        else if (betweenParts && world.Driver().IsIdle()) betweenParts = false;
        else if (g_counter.count > 0 && !betweenParts) allocating.push_back({frame, g_counter.count, tap});
        if (tap) --pointerFrames;
        // A tap the driver sent is pressed in the next frame and let go in the one after.
        for (; events < world.Driver().Events().size(); ++events)
            if (world.Driver().Events()[events].type == "tap") pointerFrames = 2;
    }
    ASSERT_TRUE(world.Driver().Won()) << "the solution did not win within " << frame << " frames";

    for (const Frame& f : allocating) {
        if (f.tap) EXPECT_LE(f.count, kTapFrameBound) << "tap frame " << f.index;
        else ADD_FAILURE() << "frame " << f.index << " (no tap) made " << f.count << " allocations";
    }
}

}  // namespace
