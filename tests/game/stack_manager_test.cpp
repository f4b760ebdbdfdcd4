// The slot row: admission one at a time (any delay, 0 included), grouping by type, triples and
// their match routine, closing the gap, losing on a full row of landed characters, winning on the
// last match, multi-part levels played to the end, and restarts that leave nothing behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "framework/feedback/FxManager.h"
#include "framework/feedback/HapticsManager.h"
#include "framework/level/LevelController.h"
#include "framework/level/PlayerController.h"
#include "game/StackSoundManager.h"
#include "game/support/StackPuzzleWorld.h"

namespace stack_manager_test {

using engine::Vec3;
using stack_test::StackPuzzleWorld;
using stack_test::WorldOptions;

// Plays short levels by taps, steps the game clock, and reads the row back from the StackManager.
// The fixture starts the world and subscribes to the level events; a test then loads a level, taps
// stacks, and waits either for everything to settle or for one condition, which lets it look at a
// state lasting only a few frames. Level events are written to one list in the order they arrive,
// so comparing that list checks both what happened and when. The derived fixtures change only the
// slot count or the admission delay.
bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) { return glm::length(a - b) <= eps; }

// Gives the row as one letter per character, slot 0 first. Only the first letter of a type is
// kept, so types used together in a level need different initials.
std::string RowTypes(const StackManager& manager) {
    std::string out;
    for (const StackCharacter* c : manager.CurrentStack()) out += c->Type()->Type().substr(0, 1);
    return out;
}

class StackManagerTest : public ::testing::Test {
protected:
    // The options reach the world before SetUp begins it, which is why the derived fixtures pass
    // them through this constructor.
    explicit StackManagerTest(WorldOptions options = {}) : world(options) {}

    void SetUp() override {
        world.Begin();
        // Subscribed before a test loads its level, so "part0" is the first entry of every list
        // compared below.
        _LMR::LevelController::OnClearLevelPart.Subscribe([this](const _LMR::LevelData*, const _LMR::LevelPartData*,
                                                                 int i) { events.push_back(fmt::format("won{}", i)); });
        _LMR::LevelController::OnFailLevelPart.Subscribe([this](const _LMR::LevelData*, const _LMR::LevelPartData*,
                                                                int i) { events.push_back(fmt::format("lost{}", i)); });
        _LMR::LevelController::OnLoadLevelPart.Subscribe([this](const _LMR::LevelData*, const _LMR::LevelPartData*,
                                                                int i) { events.push_back(fmt::format("part{}", i)); });
        _LMR::LevelController::LevelClearedPostDelay.Subscribe(
            [this](const _LMR::LevelData*, _LMR::LevelController*) { events.push_back("cleared"); });
        _LMR::LevelController::LevelFailedPostDelay.Subscribe(
            [this](const _LMR::LevelData*, _LMR::LevelController*) { events.push_back("failed"); });
    }

    // Each inner list is one layer, bottom first, and each string is a row of cells with the
    // farthest row first, so the last string is y = 0. The level is returned so that a test can
    // load the same one again.
    const _LMR::LevelData* LoadSingle(const std::vector<std::vector<std::string>>& layers) {
        const _LMR::LevelData* level = world.Level("Level", {world.Part(layers)});
        world.Load(level);
        return level;
    }

    // Taps the stack at (x, 0) and waits until everything has settled.
    void TapAndSettle(int x, int y = 0) {
        world.Tap(x, y);
        // A failed ASSERT leaves only this helper, not the test that called it, so the coordinates
        // in the message tell which tap did not settle.
        ASSERT_TRUE(world.StepUntilIdle()) << "tap at " << x << "," << y;
    }

    StackManager& manager() { return *world.stackManager; }

    StackPuzzleWorld world;
    std::vector<std::string> events;
};

// ---- Grouping and matching ----

TEST_F(StackManagerTest, CharactersOfOneTypeGatherSideBySide) {
    LoadSingle({{"RBRG."}});
    // Fetched while blue still stands on its cell, so the test can follow it into the row.
    StackCharacter* blue = world.At(1, 0);
    TapAndSettle(0);
    TapAndSettle(1);
    EXPECT_EQ(RowTypes(manager()), "RB");
    EXPECT_EQ(blue->WaypointIndex(), 1);
    TapAndSettle(2);
    // The second red does not go to the end: it enters at slot 1 beside the first, and blue moves
    // from 1 to 2.
    EXPECT_EQ(RowTypes(manager()), "RRB");
    EXPECT_EQ(blue->WaypointIndex(), 2);
    // The index alone would not show that blue really walked to its new slot, so its position is
    // checked too.
    EXPECT_TRUE(Near(blue->transform().Position(), world.SlotPosition(2)));
    TapAndSettle(3);
    EXPECT_EQ(RowTypes(manager()), "RRBG");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(manager().GetWaypointIndex(manager().CurrentStack()[static_cast<size_t>(i)]), i);
        EXPECT_TRUE(
            Near(manager().CurrentStack()[static_cast<size_t>(i)]->transform().Position(), world.SlotPosition(i)));
    }
    // Not in the row: the last index.
    EXPECT_EQ(manager().GetWaypointIndex(world.At(4, 0)), 3);
}

TEST_F(StackManagerTest, ThirdOfATypeTakesTheTripleOutAtOnceAndTheMatchPlaysOnceTheyLanded) {
    LoadSingle({{"RRRB."}});
    std::vector<StackCharacter*> reds{world.At(0, 0), world.At(1, 0), world.At(2, 0)};
    TapAndSettle(0);
    TapAndSettle(1);
    world.Tap(2, 0);
    // Stops in the short time between the triple leaving the row and its match being played;
    // waiting for idle would skip past it.
    ASSERT_TRUE(world.StepUntil([&] { return !manager().MatchList().empty(); }));
    EXPECT_TRUE(manager().CurrentStack().empty());
    EXPECT_EQ(manager().MatchList().size(), 3u);
    // The count includes the characters in the match list, so it is 3 although the row itself is
    // already empty.
    EXPECT_EQ(manager().CharacterCount(), 3);
    EXPECT_FALSE(reds[2]->IsUnstacked());

    // The count falls to 0 when the match is played, not when the triple is formed.
    ASSERT_TRUE(world.StepUntil([&] { return manager().CharacterCount() == 0; }));
    for (StackCharacter* red : reds) {
        EXPECT_TRUE(red->IsUnstacked());
        EXPECT_TRUE(red->IsDespawning());
        EXPECT_EQ(red->Visual()->Animator()->TriggerCount("Match"), 1);
        // By now the matched characters hang under the dock rather than where they stood on the
        // board.
        EXPECT_EQ(&red->transform().Parent()->gameObject(), &world.stackManager->Dock()->gameObject());
    }
    // Covers the animation, then the delayed despawn, with a tenth of a second to spare.
    world.StepSeconds(world.stackManager->DelayBetweenAnimAndDespawn() + world.options.despawnDuration + 0.1f);
    for (StackCharacter* red : reds) EXPECT_FALSE(red->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(manager().IsMatchRoutineRunning());
    EXPECT_TRUE(events == std::vector<std::string>{"part0"});  // a blue is left: no win
}

TEST_F(StackManagerTest, MatchInTheMiddleClosesTheGapAfterTheRefreshDelay) {
    // Row R B B G, then a fourth... a third blue: the blues go, green slides from 4 to 1.
    LoadSingle({{"RBBGB"}});
    StackCharacter* green = world.At(3, 0);
    for (int x = 0; x < 4; ++x) TapAndSettle(x);
    ASSERT_EQ(RowTypes(manager()), "RBBG");
    world.Tap(4, 0);
    ASSERT_TRUE(world.StepUntil([&] { return !manager().MatchList().empty(); }));
    // The third blue went in at slot 3 and pushed green to 4. Green is already second in the list,
    // but its waypoint stays 4 until the row is refreshed.
    EXPECT_EQ(green->WaypointIndex(), 4);
    EXPECT_EQ(RowTypes(manager()), "RG");
    ASSERT_TRUE(world.StepUntilIdle());
    // After the refresh the waypoint agrees with the list again: red at 0, green at 1.
    EXPECT_EQ(green->WaypointIndex(), 1);
    EXPECT_TRUE(Near(green->transform().Position(), world.SlotPosition(1)));
    EXPECT_EQ(manager().CharacterCount(), 2);
}

// ---- Losing and winning ----

class SmallRowTest : public StackManagerTest {
protected:
    // Three slots let three different types fill the row without a triple.
    SmallRowTest() : StackManagerTest(WorldOptions{.slots = 3}) {}
};

TEST_F(SmallRowTest, RowFullOfLandedCharactersLosesWhenTheLastLandsAndBlocksInput) {
    LoadSingle({{"RBGY."}});
    TapAndSettle(0);
    TapAndSettle(1);
    StackCharacter* last = world.At(2, 0);
    world.Tap(2, 0);
    // A character counts as in the row from the moment it is admitted, while it is still on its
    // way to the slot.
    ASSERT_TRUE(world.StepUntil([&] { return manager().CurrentStack().size() == 3; }));
    EXPECT_FALSE(manager().IsLost());  // inserted, not landed yet
    EXPECT_FALSE(_LMR::PlayerController::BlockInput);
    ASSERT_TRUE(world.StepUntil([&] { return last->IsArrivedInBox(); }));
    // One more frame lets the manager notice the landing, whichever of the two was updated first
    // in the frame before.
    world.Step();
    EXPECT_TRUE(manager().IsLost());
    EXPECT_TRUE(_LMR::PlayerController::BlockInput);
    // The loss is reported at once; "failed" follows only after the wait before losing.
    EXPECT_EQ(events, (std::vector<std::string>{"part0", "lost0"}));
    world.StepSeconds(world.options.waitBeforeLose + 0.1f);
    EXPECT_EQ(events.back(), "failed");

    // Input is blocked: the yellow stays.
    StackCharacter* yellow = world.At(3, 0);
    world.Tap(3, 0);
    world.Step(30);
    // Still being clickable shows that the tap never started a walk, not just that the walk was
    // unfinished after 30 frames.
    EXPECT_TRUE(yellow->CanBeClicked());
    EXPECT_EQ(world.At(3, 0), yellow);
}

TEST_F(StackManagerTest, LastMatchWinsThePartAndKeepsTheRowClosedUntilTheNextLoad) {
    const _LMR::LevelData* level = LoadSingle({{"RRR"}});
    TapAndSettle(0);
    TapAndSettle(1);
    world.Tap(2, 0);
    // The second event is "won0", so this stops on the win itself, before the delayed "cleared".
    ASSERT_TRUE(world.StepUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"part0", "won0"}));
    // After a winning match the routine stays marked as running, which keeps the row closed
    // through the wait and beyond "cleared". Only the next load resets it.
    EXPECT_TRUE(manager().IsMatchRoutineRunning());
    world.StepSeconds(world.options.waitBeforeWin + 0.1f);
    EXPECT_EQ(events.back(), "cleared");
    EXPECT_TRUE(manager().IsMatchRoutineRunning());

    world.Load(level);
    EXPECT_FALSE(manager().IsMatchRoutineRunning());
    EXPECT_TRUE(manager().CurrentStack().empty());
    // An admitted character proves that the row is open again, which the flag alone would not.
    TapAndSettle(1);
    EXPECT_EQ(manager().CurrentStack().size(), 1u);
}

TEST_F(StackManagerTest, TwoPartLevelIsPlayableToTheEndByTaps) {
    const auto* first = world.Part({{"...", "RRR"}});
    const auto* second = world.Part({{"BGB", "GBG"}});
    world.Load(world.Level("TwoParts", {first, second}));
    TapAndSettle(0);
    TapAndSettle(1);
    world.Tap(2, 0);
    // The third event is the second part loading, which follows the win without a further tap.
    ASSERT_TRUE(world.StepUntil([&] { return events.size() == 3; }, 600));
    EXPECT_EQ(events, (std::vector<std::string>{"part0", "won0", "part1"}));
    EXPECT_EQ(world.LiveCharacters().size(), 6u);

    // The second part's characters enter the row from slot 0 again.
    StackCharacter* firstGreen = world.At(0, 0);
    TapAndSettle(0);
    EXPECT_EQ(firstGreen->WaypointIndex(), 0);
    EXPECT_TRUE(firstGreen->IsUnstacked());
    // The near row gives G, B, G, which stands as GGB. The far row then adds a blue, a green that
    // completes the first triple, and a blue that completes the second and wins.
    TapAndSettle(1);
    TapAndSettle(2);
    TapAndSettle(0, 1);
    TapAndSettle(1, 1);
    world.Tap(2, 1);
    ASSERT_TRUE(world.StepUntil([&] { return events.size() == 5; }, 600));
    // "cleared" appears once, after the last part; winning the first part leads straight to
    // "part1".
    EXPECT_EQ(events, (std::vector<std::string>{"part0", "won0", "part1", "won1", "cleared"}));
}

// ---- Admission rhythm ----

class SlowAdmissionTest : public StackManagerTest {
protected:
    SlowAdmissionTest() : StackManagerTest(WorldOptions{.unstackDelay = 0.25f}) {}
};

// Both layers stand on (1, 0), red below and blue on top, so one tap sends two characters.
TEST_F(SlowAdmissionTest, TowerArrivingTogetherEntersOneByOneTheDelayApart) {
    LoadSingle({{"...", "...", ".R."}, {"...", "...", ".B."}});
    world.Tap(1, 0);
    ASSERT_TRUE(world.StepUntil([&] { return manager().CurrentStack().size() == 1; }));
    const float firstIn = engine::Time::Seconds();
    // Red is already waiting when blue is admitted, so the time measured next is the admission
    // delay and not a longer walk.
    EXPECT_EQ(manager().PendingCharacters().size(), 1u);
    EXPECT_EQ(RowTypes(manager()), "B");  // the top arrives first
    ASSERT_TRUE(world.StepUntil([&] { return manager().CurrentStack().size() == 2; }));
    const float secondIn = engine::Time::Seconds();
    EXPECT_GE(secondIn - firstIn, 0.25f - 1e-4f);
    // The delay can only end on a frame, so up to two sixtieths of a second are allowed on top:
    // 0.25 + 0.033, about 0.283.
    EXPECT_LE(secondIn - firstIn, 0.25f + 2.0f / 60.0f);
}

class ZeroDelayTest : public StackManagerTest {
protected:
    ZeroDelayTest() : StackManagerTest(WorldOptions{.slots = 4, .unstackDelay = 0.0f}) {}
};

TEST_F(ZeroDelayTest, EveryCharacterWaitingThroughAMatchEntersAfterIt) {
    // Two reds in the row, then a tower red (top), blue, green: the red completes a triple while
    // the other two wait; once the match is played both enter.
    LoadSingle({{"R.GR."}, {"..B.."}, {"..R.."}});
    TapAndSettle(0);
    TapAndSettle(3);
    ASSERT_EQ(RowTypes(manager()), "RR");
    world.Tap(2, 0);
    ASSERT_TRUE(world.StepUntil([&] { return !manager().MatchList().empty(); }));
    // Even with no delay, blue and green are held back as soon as red completes the triple.
    EXPECT_EQ(manager().PendingCharacters().size(), 2u);
    ASSERT_TRUE(world.StepUntilIdle());
    // Blue stood above green in the tower, so it enters first.
    EXPECT_EQ(RowTypes(manager()), "BG");
    EXPECT_TRUE(manager().PendingCharacters().empty());
    for (const StackCharacter* c : manager().CurrentStack()) EXPECT_TRUE(c->IsUnstacked());
}

TEST_F(ZeroDelayTest, TappedStackNeverOverfillsAFullRow) {
    // Three in the row, then a tower of three new types: one slot left.
    LoadSingle({{"RBGY."}, {"...P."}, {"...O."}});
    TapAndSettle(0);
    TapAndSettle(1);
    TapAndSettle(2);
    world.Tap(3, 0);
    // Sampled on every check of the condition, so a row that was too full for a single frame would
    // still show up, even if it was corrected before the loss.
    size_t mostInRow = 0;
    world.StepUntil(
        [&] {
            mostInRow = std::max(mostInRow, manager().CurrentStack().size());
            return manager().IsLost();
        },
        600);
    EXPECT_EQ(mostInRow, 4u);
    EXPECT_EQ(manager().CharacterCount(), 4);
    EXPECT_TRUE(manager().IsLost());
    // Orange is the top of the tower and takes the last slot. Purple and yellow stay in the queue,
    // which the character count of 4 leaves out.
    EXPECT_EQ(RowTypes(manager()), "RBGO");
    EXPECT_EQ(manager().PendingCharacters().size(), 2u);
    for (const StackCharacter* c : manager().CurrentStack()) EXPECT_TRUE(c->IsArrivedInBox());
}

// ---- Rounds: a new part or level leaves nothing of the old one in play ----

TEST_F(StackManagerTest, RestartMidLevelClearsTheRowAndTheOldCharactersAreGone) {
    const _LMR::LevelData* level = LoadSingle({{"RGB.."}});
    StackCharacter* red = world.At(0, 0);
    StackCharacter* green = world.At(1, 0);
    TapAndSettle(0);
    world.Tap(1, 0);
    world.Step(3);
    // Makes sure that the restart really catches green in the middle of its walk.
    ASSERT_TRUE(green->IsMoving());

    world.Load(level);
    EXPECT_TRUE(manager().CurrentStack().empty());
    EXPECT_TRUE(manager().PendingCharacters().empty());
    EXPECT_EQ(manager().CharacterCount(), 0);
    EXPECT_FALSE(manager().IsLost());
    EXPECT_EQ(world.LiveCharacters().size(), 3u);
    // The pool may hand the old objects out again as the new characters, so each one is checked
    // for leftovers of its earlier walk.
    for (StackCharacter* c : world.LiveCharacters()) {
        EXPECT_TRUE(c->CanBeClicked());
        EXPECT_FALSE(c->IsMoving());
        EXPECT_EQ(c->QueuedJumpCount(), 0);
    }
    (void)red;
    // Gives anything still scheduled from before the restart time to run, as it could set a reused
    // character moving.
    world.Step(60);
    for (StackCharacter* c : world.LiveCharacters()) EXPECT_FALSE(c->IsMoving());
    TapAndSettle(2);
    EXPECT_EQ(RowTypes(manager()), "B");
    EXPECT_EQ(manager().CurrentStack()[0]->WaypointIndex(), 0);
}

TEST_F(StackManagerTest, CharacterStillWalkingWhenAPartStartsStopsAndIsTurnedAway) {
    const _LMR::LevelData* level = LoadSingle({{"R....", ".....", "....."}});
    StackCharacter* red = world.At(0, 2);
    ASSERT_TRUE(red->TryToInteract());
    world.Step(3);
    ASSERT_TRUE(red->IsMoving());
    const uint32_t round = manager().Round();
    // Raised by hand, so the manager starts a new round while red stays on the board; a real part
    // change would take it away.
    _LMR::LevelController::OnLoadLevelPart.Raise(level, level->LevelParts()[0], 1);
    EXPECT_EQ(manager().Round(), round + 1);
    world.Step();
    EXPECT_FALSE(red->IsMoving());
    world.Step(60);
    EXPECT_TRUE(manager().PendingCharacters().empty());
    EXPECT_TRUE(manager().CurrentStack().empty());
    // Handing red over directly is refused too, so the row cannot receive a character left over
    // from the previous part.
    EXPECT_FALSE(manager().EnqueueCharacter(red));
}

// ---- Feedback ----

TEST_F(StackManagerTest, WalksAndMatchesGiveTheirSoundsEffectsAndVibrations) {
    engine::RecordingHaptics& haptics = engine::Services::RecordHaptics();
    auto audio = std::make_shared<engine::RecordingAudioBackend>();
    // Replaced before the sources are made and anything plays, so the counts cover the whole test.
    engine::Audio::SetBackend(audio);
    auto* sound = world.scene.CreateObject("Sound")->AddComponent<StackSoundManager>();
    auto source = [&](const char* clip) {
        return world.scene.CreateObject(clip)->AddComponent<engine::AudioSource>(
            engine::AudioClip::FromLength(clip, 0.3f), 1.0f);
    };
    sound->touch = source("touch");
    sound->arriveOnDock.AudioSource = source("arrive");
    sound->dockMatch = source("match");
    auto plays = [&](const char* clip) { return audio->CountCalls(engine::AudioCall::Kind::Play, clip); };
    world.scene.CreateObject("Haptics")->AddComponent<_LMR::HapticsManager>();
    auto* fx = world.scene.CreateObject("Fx")->AddComponent<_LMR::FxManager>();
    engine::Prefab walk{"Walk", [](engine::Scene& s) { return s.CreateObject("WalkFx"); }};
    engine::Prefab poof{"Poof", [](engine::Scene& s) { return s.CreateObject("PoofFx"); }};
    // The entry holds the address of the local prefab, so the prefab must stay in scope for as
    // long as effects can be spawned.
    fx->StringToFxPrefab().emplace("Walk", _LMR::FxManager::FxData{&walk, Vec3(0.0f)});
    fx->StringToFxPrefab().emplace("Poof", _LMR::FxManager::FxData{&poof, Vec3(0.0f)});
    // Counts active objects of that name; a null parent accepts them under any parent.
    auto count = [&](const char* name, const engine::Transform* parent) {
        int n = 0;
        for (const auto& o : world.scene.Objects())
            if (!o->IsDestroyed() && o->ActiveInHierarchy() && o->Name() == name &&
                (parent == nullptr || o->transform().Parent() == parent))
                ++n;
        return n;
    };

    LoadSingle({{"RRRB."}});
    std::vector<StackCharacter*> reds{world.At(0, 0), world.At(1, 0), world.At(2, 0)};
    for (int x = 0; x < 3; ++x) world.Tap(x, 0);
    EXPECT_EQ(count("WalkFx", nullptr), 3);
    ASSERT_TRUE(world.StepUntil([&] { return reds[2]->IsDespawning(); }));
    using engine::HapticPreset;
    // The whole list is compared, so a missing, extra or misplaced vibration fails: three light
    // ones, then three medium ones.
    EXPECT_EQ(haptics.Presets(), (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::LightImpact,
                                                            HapticPreset::LightImpact, HapticPreset::MediumImpact,
                                                            HapticPreset::MediumImpact, HapticPreset::MediumImpact}));
    EXPECT_EQ(plays("touch"), 3);
    EXPECT_EQ(plays("arrive"), 3);
    EXPECT_EQ(plays("match"), 1);  // three requests in one frame: a playing effect does not restart
    // The puff belongs to the despawn, not to the start of the match animation, so none exists
    // yet.
    EXPECT_EQ(count("PoofFx", nullptr), 0);
    world.StepSeconds(manager().DelayBetweenAnimAndDespawn() + 0.05f);
    EXPECT_EQ(count("PoofFx", &manager().Dock()->transform()), 3);
}

// ---- Small rules ----

TEST_F(StackManagerTest, MainJumpPositionShiftsByColumn) {
    LoadSingle({{"..."}});
    const Vec3 exit = world.ExitPosition();
    struct Case {
        int column;
        float dx;
    };
    // The shift depends only on the side of column 5, not on the distance from it: 4 and 0 both
    // give -1, 6 and 9 both give +1.
    for (Case c : {Case{5, 0.0f}, Case{4, -1.0f}, Case{0, -1.0f}, Case{6, 1.0f}, Case{9, 1.0f}})
        EXPECT_TRUE(Near(manager().GetMainJumpPosition(c.column), exit + Vec3(c.dx, 0, 0))) << c.column;
    EXPECT_TRUE(Near(manager().MainWayPointPosition(), exit));
}

TEST_F(StackManagerTest, EveryLoadStartsWithAnEmptyRow) {
    const _LMR::LevelData* level = LoadSingle({{"RB."}});
    TapAndSettle(0);
    TapAndSettle(1);
    ASSERT_EQ(manager().CharacterCount(), 2);
    world.Load(level);
    EXPECT_EQ(manager().CharacterCount(), 0);
    EXPECT_TRUE(manager().CurrentStack().empty());
    // The admission timer is reset as well, so no wait is carried over from the old level.
    EXPECT_FLOAT_EQ(manager().DequeueTimer(), 0.0f);
}

}  // namespace stack_manager_test
