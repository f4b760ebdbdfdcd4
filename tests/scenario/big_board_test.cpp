// The biggest boards play like small ones: the camera pulls far back for a 50 x 50 board, and a
// tap still reaches a character in any corner of it through the screen, the camera ray and the
// collider, until the level is won.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/support/TempDir.h"
#include "framework/level/LevelLoader.h"
#include "scenario/support/ScenarioWorld.h"

using engine::Int2;

namespace {

// A 50 x 50 board, empty but for three characters of each of three colours at the corners, the
// middles of the edges and the centre. Tapped colour by colour, every third tap completes a
// match, so the taps win by construction.
struct BigBoard {
    static constexpr int kSide = 50;
    std::vector<Int2> taps = {Int2(0, 49), Int2(49, 49), Int2(25, 25),  // red: the back corners, the centre
                              Int2(0, 0),  Int2(49, 0),  Int2(25, 49),  // blue: the front corners, the back middle
                              Int2(0, 25), Int2(49, 25), Int2(25, 0)};  // green: the side middles, the front middle

    std::string Json() const {
        const char* colours[] = {"R", "B", "G"};
        std::vector<std::string> rows(kSide, std::string(2 * kSide - 1, ' '));
        for (std::string& row : rows)
            for (int x = 0; x < kSide; ++x) row[static_cast<size_t>(2 * x)] = '.';
        for (size_t i = 0; i < taps.size(); ++i)
            rows[static_cast<size_t>(kSide - 1 - taps[i].y)][static_cast<size_t>(2 * taps[i].x)] = colours[i / 3][0];
        std::string json = "{ \"seed\": 5, \"parts\": [ { \"width\": 50, \"height\": 50, \"layers\": [ { \"grid\": [";
        for (size_t r = 0; r < rows.size(); ++r) json += (r ? ", \"" : "\"") + rows[r] + "\"";
        return json + "] } ] } ] }\n";
    }
};

TEST(BigBoard, A50By50LevelIsWonByTapsThatReachEveryCorner) {
    test_support::TempDir dir("sp-big-board");
    const BigBoard board;
    const std::string file = (dir.Path() / "Big.json").string();
    std::ofstream(file) << board.Json();

    scenario::ScenarioWorld world(scenario::ScenarioOptions{.levelFile = file});
    ASSERT_TRUE(world.Built()) << world.Error();
    ASSERT_TRUE(world.Start());
    ASSERT_EQ(world.Game().Loader()->CurrentLevelData(), world.Game().ExtraLevel());

    EXPECT_TRUE(world.PlayScript(board.taps, scenario::Seconds(600)));
    const std::vector<app::PlayEvent> taps = world.EventsOfType("tap");
    ASSERT_EQ(taps.size(), board.taps.size());
    for (const app::PlayEvent& tap : taps) EXPECT_TRUE(tap.sent) << tap.cell.x << "," << tap.cell.y;
    EXPECT_EQ(world.EventsOfType("match").size(), 3u);
    EXPECT_TRUE(world.Driver().Won());
}

}  // namespace
