// Every ready stack of every shipped level can be tapped where it stands: at phone sizes each one
// shows a finger-sized square of the screen (44 x 44 points) whose ray through the camera reaches
// that stack's own characters first, with no taller stack in front and no interface over it.
// Checked at the start of every part and again after every tap of the level's winning taps, so
// the stacks that become ready on the way are held to it too.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "app/TapTargets.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "framework/data/GridLevelData.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/assets/AssetDatabase.h"
#include "framework/support/ShippedAssets.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackGridLevelController.h"
#include "game/StackGridManager.h"
#include "game/StackPlayerController.h"
#include "scenario/support/ScenarioWorld.h"

using engine::Int2;
using scenario::ScenarioWorld;
using scenario::Seconds;

namespace {

constexpr float kFingerPoints = 44.0f;

struct Case {
    std::string level;
    Int2 screen;
    std::vector<std::string> parts;  // the winning taps of each part
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.level << " at " << c.screen.x << "x" << c.screen.y; }

std::vector<Case> Cases() {
    std::vector<Case> cases;
    std::ifstream in(scenario::DataFile("solutions.json"));
    const nlohmann::json file = nlohmann::json::parse(in, nullptr, false, true);
    if (!file.is_object()) return cases;
    for (Int2 screen : {Int2{540, 960}, Int2{540, 1170}})
        for (const auto& [level, taps] : file.items()) {
            Case c{level, screen, {}};
            if (taps.is_string()) c.parts.push_back(taps.get<std::string>());
            else
                for (const auto& part : taps) c.parts.push_back(part.get<std::string>());
            cases.push_back(std::move(c));
        }
    return cases;
}

// The smallest tap square over the ready stacks on the board now, and where it is. A stack that
// passed before is measured again only when something in front of it (or the stack itself) changed.
struct Smallest {
    float side = 1e9f;
    Int2 cell{-1, -1};
};

using Look = std::vector<std::pair<const void*, size_t>>;  // the characters standing in and before a cell

Look LookOf(ScenarioWorld& world, Int2 cell) {
    Look look;
    for (int y = std::max(0, cell.y - 4); y <= cell.y; ++y)
        for (int x = cell.x - 1; x <= cell.x + 1; ++x)
            if (StackGridCell* c = world.CellAt({x, y}))
                for (const auto* e : c->Entities())
                    if (const auto* character = dynamic_cast<const StackCharacter*>(e))
                        look.emplace_back(e, character->IsReady() ? 1u : 0u);
    return look;
}

Smallest SmallestReadyTarget(ScenarioWorld& world, std::map<std::pair<int, int>, Look>& passed) {
    Smallest smallest;
    StackGridManager* grid = world.Game().Grid();
    const auto* input = world.Game().GetScene().FindComponent<StackPlayerController>();
    app::TapTargetFinder finder(*world.Game().GetCamera(), input->InteractableLayer(), input->MaxDistanceRay());
    finder.CoverWithInterfaceOf(world.Game().GetScene());
    finder.SetStep(4.0f);
    for (int y = 0; y < grid->Height(); ++y)
        for (int x = 0; x < grid->Width(); ++x) {
            StackCharacter* top = world.Top({x, y});
            if (!top || !top->IsReady() || !top->CanBeClicked()) continue;
            Look look = LookOf(world, {x, y});
            auto known = passed.find({x, y});
            if (known != passed.end() && known->second == look) continue;
            const app::TapTarget target = finder.Find(*world.CellAt({x, y}), kFingerPoints);
            const float side = target.side;
            if (target.Reachable()) {
                // The finder tries only the boxes near the stack: the full cast must agree with it.
                engine::RaycastHit hit;
                const bool reached =
                    engine::Physics::Raycast(world.Game().GetCamera()->ScreenPointToRay(target.point), hit,
                                             input->MaxDistanceRay(), input->InteractableLayer()) &&
                    hit.collider.Get() != nullptr &&
                    hit.collider.Get()->gameObject().GetComponent<StackCharacter>() != nullptr &&
                    hit.collider.Get()->gameObject().GetComponent<StackCharacter>()->Cell() == top->Cell();
                EXPECT_TRUE(reached) << "the middle of the square found for " << x << "," << y
                                     << " does not reach its stack";
            }
            if (side >= kFingerPoints) passed[{x, y}] = std::move(look);
            if (side < smallest.side) smallest = {side, {x, y}};
        }
    return smallest;
}

class EveryReadyStack : public ::testing::TestWithParam<Case> {};

TEST_P(EveryReadyStack, ShowsAFingerSizedSquareThatReachesIt) {
    const Case& c = GetParam();
    scenario::ScenarioOptions options;
    options.screen = c.screen;
    // A main level is played at its place; the endless level's authored board and the pool's
    // levels (which no global index reaches as they are) through their files.
    const _LMR::GridLevelData* asset = test_support::ShippedAssets().FindLevel(c.level);
    ASSERT_NE(asset, nullptr) << c.level << " is no shipped level";
    const bool atItsPlace = test_support::ShippedAssets().FindContainer("main")->GetIndex(asset) >= 0;
    if (!atItsPlace) options.levelFile = std::string(SP_ASSETS_DIR) + "/levels/" + c.level + ".json";
    ScenarioWorld world(options);
    ASSERT_TRUE(world.Built()) << world.Error();
    if (atItsPlace) ASSERT_TRUE(world.Start(world.GlobalIndexOf(c.level)));
    else ASSERT_TRUE(world.Start());
    for (size_t part = 0; part < c.parts.size(); ++part) {
        std::map<std::pair<int, int>, Look> passed;  // the camera frames each part anew
        ASSERT_EQ(world.Game().LevelController()->CurrentLevelPartIndex(), static_cast<int>(part));
        for (Int2 tap : scenario::Cells(c.parts[part])) {
            ASSERT_TRUE(world.WaitUntilIdle());
            const Smallest now = SmallestReadyTarget(world, passed);
            EXPECT_GE(now.side, kFingerPoints)
                << "part " << part << ", before the tap on " << tap.x << "," << tap.y << ": the stack on " << now.cell.x
                << "," << now.cell.y << " shows only " << now.side << " points";
            ASSERT_TRUE(world.Tap(tap)) << "part " << part << ": no finger reaches " << tap.x << "," << tap.y;
        }
        if (part + 1 < c.parts.size()) {
            const int next = static_cast<int>(part) + 1;
            ASSERT_TRUE(world.StepUntil([&] { return world.Game().LevelController()->CurrentLevelPartIndex() == next; },
                                        Seconds(20)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, EveryReadyStack, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.level + "_" + std::to_string(info.param.screen.x) + "x" +
                                    std::to_string(info.param.screen.y);
                         });

}  // namespace
