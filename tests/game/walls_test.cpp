// Walls: where each piece kind sits and turns in each quarter, the table lookups, the settings
// file and its loader, the shipped asset's complete mask table, and the piece prefabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "framework/level/assets/AssetSource.h"
#include "framework/support/GlmPrinters.h"
#include "game/WallPieces.h"
#include "game/WallSettings.h"
#include "game/WallSettingsLoader.h"
#include "support/StackBoardFixture.h"

namespace walls_test {

using _LMR::CornerType;
using engine::Int2;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;
using Mask = VerticalHorizontalDiagonal;

// One row of the placement table: a kind and a quarter go in, the expected offset and turn come
// out. Offsets are measured from the wall's centre, with x to the right and z towards the back, so
// TopLeft is (-x, +z).
struct PlacementCase {
    SubWallType kind;
    CornerType quarter;
    Vec3 offset;   // with d = 0.25, s = 0.1875
    float angleY;  // degrees
};

class WallPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// A WallSettings built from nothing but a name keeps its initial distances, so the expected
// offsets hold only while d and s below equal those defaults. Only the offset depends on the
// settings; the turn comes from a static method.
TEST_P(WallPlacementTest, OffsetAndTurnFollowKindAndQuarter) {
    const PlacementCase& c = GetParam();
    WallSettings settings("WallSettings");
    // The offset is compared with a tolerance, while the turn below must match exactly, because it
    // is a plain multiple of 90 degrees.
    EXPECT_TRUE(engine::Approximately(settings.ConvertToPositionOffset(c.kind, c.quarter), c.offset))
        << ToString(c.kind) << " in quarter " << static_cast<int>(c.quarter);
    EXPECT_EQ(WallSettings::ConvertToRotation(c.kind, c.quarter), Vec3(0.0f, c.angleY, 0.0f));
}

// These repeat the initial values of defaultPositionOffset and straightPositionOffset. Changing a
// default in WallSettings means changing it here as well, or the whole table fails.
constexpr float d = 0.25f;
constexpr float s = 0.1875f;

// For a run, only the axis across it uses s; the axis along it keeps d. Horizontal in BottomLeft,
// for example, has x = -d = -0.25 and z = -s = -0.1875, and the half turn moves the margin, which
// lies on the +z side of an unturned piece, to the front.
INSTANTIATE_TEST_SUITE_P(EveryKindInEveryQuarter, WallPlacementTest,
                         ::testing::Values(
                             // Corner-like kinds: the middle of the quarter; 0, 90, 270, 180 degrees.
                             PlacementCase{SubWallType::Full, CornerType::TopLeft, {-d, 0, d}, 0},
                             PlacementCase{SubWallType::Corner, CornerType::TopRight, {d, 0, d}, 90},
                             PlacementCase{SubWallType::Inner, CornerType::BottomLeft, {-d, 0, -d}, 270},
                             PlacementCase{SubWallType::SpecialCorner, CornerType::BottomRight, {d, 0, -d}, 180},
                             PlacementCase{SubWallType::Corner, CornerType::BottomLeft, {-d, 0, -d}, 270},
                             PlacementCase{SubWallType::Full, CornerType::BottomRight, {d, 0, -d}, 180},
                             // Horizontal runs: s across the run (z); top quarters 0, bottom quarters 180.
                             PlacementCase{SubWallType::Horizontal, CornerType::TopLeft, {-d, 0, s}, 0},
                             PlacementCase{SubWallType::Horizontal, CornerType::TopRight, {d, 0, s}, 0},
                             PlacementCase{SubWallType::Horizontal, CornerType::BottomLeft, {-d, 0, -s}, 180},
                             PlacementCase{SubWallType::Horizontal, CornerType::BottomRight, {d, 0, -s}, 180},
                             // Vertical runs: s across the run (x); left quarters 0, right quarters 180.
                             PlacementCase{SubWallType::Vertical, CornerType::TopLeft, {-s, 0, d}, 0},
                             PlacementCase{SubWallType::Vertical, CornerType::TopRight, {s, 0, d}, 180},
                             PlacementCase{SubWallType::Vertical, CornerType::BottomLeft, {-s, 0, -d}, 0},
                             PlacementCase{SubWallType::Vertical, CornerType::BottomRight, {s, 0, -d}, 180}));

// The two distances differ from the defaults and from each other, so an offset with fixed numbers
// or with swapped distances fails. Vertical in TopRight takes x = +0.1 from the straight distance
// and z = +0.4 from the default one; Corner uses 0.4 on both axes.
TEST(WallSettingsTest, OffsetsFollowTheAuthoredDistances) {
    WallSettings settings("WallSettings");
    settings.defaultPositionOffset = 0.4f;
    settings.straightPositionOffset = 0.1f;
    EXPECT_TRUE(engine::Approximately(settings.ConvertToPositionOffset(SubWallType::Vertical, CornerType::TopRight),
                                      Vec3(0.1f, 0.0f, 0.4f)));
    EXPECT_TRUE(engine::Approximately(settings.ConvertToPositionOffset(SubWallType::Corner, CornerType::BottomLeft),
                                      Vec3(-0.4f, 0.0f, -0.4f)));
}

TEST(WallSettingsTest, QuarterOrKindOutsideTheirValuesThrowNamingTheParameter) {
    WallSettings settings("WallSettings");
    // Runs a call that must throw std::out_of_range and looks for the parameter name in single
    // quotes within the message. A call that returns normally reaches ADD_FAILURE; an exception of
    // another type leaves the lambda and fails the test through gtest.
    auto expectThrowNaming = [](auto call, const std::string& parameter) {
        try {
            call();
            ADD_FAILURE() << "no exception for " << parameter;
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("'" + parameter + "'"), std::string::npos) << e.what();
        }
    };
    // The placement calls here and below pass one bad argument each and keep the other valid, so
    // the name in the message does not depend on which argument is checked first.
    expectThrowNaming([&] { settings.ConvertToPositionOffset(SubWallType::Full, CornerType::None); }, "subPosition");
    expectThrowNaming([&] { WallSettings::ConvertToRotation(SubWallType::Vertical, CornerType::None); }, "subPosition");
    expectThrowNaming([&] { WallSettings::ConvertToRotation(SubWallType::Full, static_cast<CornerType>(9)); },
                      "subPosition");
    expectThrowNaming([&] { settings.ConvertToPositionOffset(static_cast<SubWallType>(6), CornerType::TopLeft); },
                      "subWallType");
    expectThrowNaming([&] { WallSettings::ConvertToRotation(static_cast<SubWallType>(-1), CornerType::TopLeft); },
                      "subWallType");
    expectThrowNaming([&] { ToString(static_cast<SubWallType>(6)); }, "type");
    // A mask has three bits, which gives the values 0 to 7, so 8 is the first one outside the
    // range.
    expectThrowNaming([&] { ToString(static_cast<Mask>(8)); }, "mask");
    expectThrowNaming([&] { SubWallTypeFromString("Round"); }, "name");
}

TEST(WallSettingsTest, NamesRoundTrip) {
    // Both loops run over the complete lists of values, so a new kind or mask added to those lists
    // needs its name in both directions, to text and back.
    for (SubWallType kind : kAllSubWallTypes) EXPECT_EQ(SubWallTypeFromString(ToString(kind)), kind);
    for (Mask mask : kAllNeighbourMasks) EXPECT_EQ(NeighbourMaskFromString(ToString(mask)), mask);
    EXPECT_STREQ(ToString(Mask::HorizontalDiagonal), "HorizontalDiagonal");
    // The settings file may give masks as numbers, so the bit values are part of its format:
    // Vertical is 1, Horizontal 2 and Diagonal 4, hence 1 + 4 = 5 here.
    EXPECT_EQ(static_cast<int>(Mask::Vertical | Mask::Diagonal), 5);
}

TEST(WallSettingsTest, LookupsFailForMissingEntriesAndUnboundPrefabs) {
    WallSettings settings("WallSettings");
    // The template has no build function because the lookups only hand back its address; nothing
    // is built in this test.
    engine::Prefab full{"Full", nullptr};
    settings.maskToType.emplace(Mask::VerticalHorizontalDiagonal, SubWallType::Full);
    settings.typeToPrefab.emplace(SubWallType::Full, &full);
    // A kind can be listed and still have no template. The lookup has to treat this entry like an
    // absent one instead of returning true with a null pointer.
    settings.typeToPrefab.emplace(SubWallType::Corner, nullptr);

    // Inner is in neither table, so it serves as a marker: a successful lookup must overwrite it,
    // and a failed one must leave it as it was.
    SubWallType kind = SubWallType::Inner;
    EXPECT_TRUE(settings.TryGetType(Mask::VerticalHorizontalDiagonal, kind));
    EXPECT_EQ(kind, SubWallType::Full);
    kind = SubWallType::Inner;
    EXPECT_FALSE(settings.TryGetType(Mask::None, kind));
    EXPECT_EQ(kind, SubWallType::Inner);

    const engine::Prefab* prefab = nullptr;
    EXPECT_TRUE(settings.TryGetPrefab(SubWallType::Full, prefab));
    EXPECT_EQ(prefab, &full);
    prefab = nullptr;
    EXPECT_FALSE(settings.TryGetPrefab(SubWallType::Corner, prefab)) << "an entry without a template";
    // Vertical has no entry at all, unlike Corner above, which has an entry holding null. Both
    // cases end the same way, with false and an untouched out parameter.
    EXPECT_FALSE(settings.TryGetPrefab(SubWallType::Vertical, prefab));
    EXPECT_EQ(prefab, nullptr);
}

// Binding is the step between the two tables: typeToPrefabName holds the names as they stand in
// the file, and the function passed in turns them into the pointers that TryGetPrefab returns.
TEST(WallSettingsTest, BindPrefabsResolvesNamesAndReportsUnknownOnes) {
    LogCapture log;
    WallSettings settings("Walls");
    settings.typeToPrefabName.emplace(SubWallType::Full, "Piece_Full");
    settings.typeToPrefabName.emplace(SubWallType::Inner, "Piece_Missing");
    engine::Prefab full{"Piece_Full", nullptr};
    // The return value counts the names that could not be resolved. One unknown name does not stop
    // the others from being bound, as the lookups below show: Full works and Inner does not.
    const int missing = settings.BindPrefabs(
        [&](std::string_view name) -> const engine::Prefab* { return name == "Piece_Full" ? &full : nullptr; });
    EXPECT_EQ(missing, 1);
    const engine::Prefab* prefab = nullptr;
    EXPECT_TRUE(settings.TryGetPrefab(SubWallType::Full, prefab));
    EXPECT_EQ(prefab, &full);
    EXPECT_FALSE(settings.TryGetPrefab(SubWallType::Inner, prefab));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Wall settings 'Walls': no prefab named 'Piece_Missing' for the Inner piece"));
}

// ---------------------------------------------------------------------------------------------
// The settings file

class WallSettingsLoaderTest : public ::testing::Test {
protected:
    // gtest builds the fixture's members before SetUp and destroys them after TearDown, so the log
    // capture is alive during both resets. Resetting on both sides keeps process-wide state from
    // passing between tests in either direction.
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    // Loads the text as if it were the file of the settings named "WallSettings". The loader forms
    // the path as wall_settings/<name>.json, so the path given to Add has to match the name given
    // to Load. The source is gone when this returns, so the result may not depend on it. Returns
    // null when the text is rejected.
    std::unique_ptr<WallSettings> LoadText(const std::string& text) {
        _LMR::MemoryAssetSource source;
        source.Add("wall_settings/WallSettings.json", text);
        return WallSettingsLoader::Load(source, "WallSettings", messages);
    }
    // Matches part of a line at exactly the given level, so a test can quote just the words it
    // cares about, and a warning does not satisfy a check for an error.
    bool Logged(LogLevel level, const std::string& piece) const {
        for (const auto& line : log.Lines())
            if (line.level == level && line.text.find(piece) != std::string::npos) return true;
        return false;
    }

    // The capture keeps the text of the lines, while messages keeps the counts of errors and
    // warnings. Both are new for each test, so the counts start at zero.
    LogCapture log;
    _LMR::AssetMessages messages;
};

TEST_F(WallSettingsLoaderTest, ReadsEveryFieldInEitherTableForm) {
    // The two tables use different notations on purpose: typeToPrefab is a list of key and value
    // entries, maskToType an object. The key "3" is a mask given by number, 1 + 2, and so must
    // arrive as VerticalHorizontal.
    auto settings = LoadText(R"({
        "positionOffset": [0.5, 0.1, -0.5],
        "wallScale": 2,
        "defaultPositionOffset": 0.3,
        "straightPositionOffset": 0.2,
        "typeToPrefab": [ {"key": "Full", "value": "A"}, {"key": "SpecialCorner", "value": "B"} ],
        "maskToType": { "VerticalHorizontalDiagonal": "Full", "3": "Inner", "Diagonal": "Corner" }
    })");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->Name(), "WallSettings");
    EXPECT_EQ(settings->PositionOffset(), Vec3(0.5f, 0.1f, -0.5f));
    EXPECT_FLOAT_EQ(settings->WallScale(), 2.0f);
    EXPECT_FLOAT_EQ(settings->defaultPositionOffset, 0.3f);
    EXPECT_FLOAT_EQ(settings->straightPositionOffset, 0.2f);
    EXPECT_EQ(settings->typeToPrefabName.at(SubWallType::Full), "A");
    EXPECT_EQ(settings->typeToPrefabName.at(SubWallType::SpecialCorner), "B");
    SubWallType kind{};
    ASSERT_TRUE(settings->TryGetType(Mask::VerticalHorizontal, kind));
    EXPECT_EQ(kind, SubWallType::Inner);
    ASSERT_TRUE(settings->TryGetType(Mask::Diagonal, kind));
    EXPECT_EQ(kind, SubWallType::Corner);
    // Gaps in the tables are warnings, not errors: the settings are still returned and can be
    // used.
    EXPECT_EQ(messages.Errors(), 0);
    // Five masks have no kind, and Inner and Corner no prefab: quarters would stay bare.
    EXPECT_TRUE(Logged(LogLevel::Warning, "no kind for the mask None: such quarters stay bare"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "no prefab for Inner, which the mask VerticalHorizontal uses"));
    // SpecialCorner is named by no mask here but has a prefab, so there is nothing to warn about.
    EXPECT_FALSE(Logged(LogLevel::Warning, "SpecialCorner"));
}

TEST_F(WallSettingsLoaderTest, FieldsLeftOutKeepTheirInitialValues) {
    auto settings = LoadText("{}");
    ASSERT_NE(settings, nullptr);
    // An empty object is a valid file. These values are also the ones the placement table at the
    // top of the tests builds on.
    EXPECT_EQ(settings->PositionOffset(), Vec3(0.0f));
    EXPECT_FLOAT_EQ(settings->WallScale(), 1.0f);
    EXPECT_FLOAT_EQ(settings->defaultPositionOffset, 0.25f);
    EXPECT_FLOAT_EQ(settings->straightPositionOffset, 0.1875f);
    EXPECT_EQ(messages.Errors(), 0);
    // Exactly eight, one for each mask from 0 to 7. There are no prefab warnings on top, because
    // those concern only kinds that some mask uses, and here no mask names a kind.
    EXPECT_EQ(messages.Warnings(), 8) << "one per mask without a kind";
}

// The text is a whole settings file; the message is the part of the error line that must appear in
// the log.
struct BadFileCase {
    const char* text;
    const char* message;
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in a second Test base. This way the cases share
// LoadText and Logged.
class WallSettingsBadFileTest : public WallSettingsLoaderTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(WallSettingsBadFileTest, IsNotLoadedAndTheErrorNamesFileAndField) {
    auto settings = LoadText(GetParam().text);
    // A bad field rejects the whole file: the caller gets null, not settings with that field left
    // at its default.
    EXPECT_EQ(settings, nullptr);
    // At least one and not exactly one, so the loader is free to report more than one problem in
    // the same file.
    EXPECT_GE(messages.Errors(), 1);
    EXPECT_TRUE(Logged(LogLevel::Error, GetParam().message)) << GetParam().text;
}

// The messages locate the fault by notation: an entry of an object is named by its key
// (maskToType.Up), an entry of a list by its index (maskToType[0]). Duplicates are found after
// keys are turned into masks, so 1 and "Vertical" clash although they are written differently. A
// scale of 0 is refused, not just a negative one.
INSTANTIATE_TEST_SUITE_P(
    Errors, WallSettingsBadFileTest,
    ::testing::Values(BadFileCase{R"({"maskToType": {"Up": "Full"}})",
                                  "wall_settings/WallSettings.json: maskToType.Up: 'Up' is not a neighbour mask"},
                      BadFileCase{R"({"maskToType": {"None": "Round"}})",
                                  "wall_settings/WallSettings.json: maskToType.None: 'Round' is not a piece kind"},
                      BadFileCase{R"({"maskToType": [{"key": 8, "value": "Full"}]})",
                                  "maskToType[0]: 8 is not a neighbour mask (0 to 7)"},
                      BadFileCase{
                          R"({"maskToType": [{"key": 1, "value": "Full"}, {"key": "Vertical", "value": "Inner"}]})",
                          "maskToType[1]: \"Vertical\" is listed twice"},
                      BadFileCase{R"({"typeToPrefab": {"Full": ""}})", "typeToPrefab.Full: expected a prefab name"},
                      BadFileCase{R"({"typeToPrefab": 3})", "typeToPrefab: expected an object or a list of entries"},
                      BadFileCase{R"({"wallScale": 0})", "wallScale: 0 is not allowed: it must be above 0"},
                      BadFileCase{R"({"straightPositionOffset": -1})", "straightPositionOffset: -1 is not allowed"},
                      BadFileCase{R"({"positionOffset": [1, 2]})", "positionOffset: expected [x, y, z]"},
                      BadFileCase{R"({"wallScale": )", "wall_settings/WallSettings.json: bad JSON"},
                      BadFileCase{R"([1, 2])", "expected an object"}));

TEST_F(WallSettingsLoaderTest, AMissingFileIsReported) {
    _LMR::MemoryAssetSource source;
    // The source is empty, and the name differs from the usual one to show that the reported path
    // is built from the name asked for.
    EXPECT_EQ(WallSettingsLoader::Load(source, "Other", messages), nullptr);
    EXPECT_EQ(messages.Errors(), 1);
    EXPECT_TRUE(Logged(LogLevel::Error, "wall_settings/Other.json"));
}

TEST_F(WallSettingsLoaderTest, UnknownFieldsAreWarnedAbout) {
    // Field names are matched with their case, so "wallscale" is not wallScale. The file still
    // loads, the value 2 is ignored and the scale stays 1; the warning is the only sign of the
    // typing mistake.
    auto settings = LoadText(R"({"wallscale": 2})");
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->WallScale(), 1.0f);
    EXPECT_TRUE(Logged(LogLevel::Warning, "wallscale"));
}

// The shipped asset loads cleanly and gives every mask a kind with a prefab, so no quarter of a
// wall is ever bare; the special corner exists because Full is used.
TEST_F(WallSettingsLoaderTest, TheShippedAssetIsCompleteAndSensible) {
    // Reads the real files from the assets directory, so an edit to the shipped JSON can fail this
    // test without a change to the code.
    _LMR::FileAssetSource source(SP_ASSETS_DIR);
    auto settings = WallSettingsLoader::Load(source, WallSettingsLoader::kDefaultName, messages);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(messages.Errors(), 0);
    // This covers completeness too, because the loader warns about a mask without a kind and about
    // a used kind without a prefab.
    EXPECT_EQ(messages.Warnings(), 0);
    for (Mask mask : kAllNeighbourMasks) {
        SubWallType kind{};
        ASSERT_TRUE(settings->TryGetType(mask, kind)) << ToString(mask);
        // Looks at the names and not at the templates: loading fills only typeToPrefabName, and
        // the pointers come later through BindPrefabs.
        EXPECT_EQ(settings->typeToPrefabName.count(kind), 1u) << ToString(kind);
    }
    // The result of the lookup can be ignored here because the loop above has already stopped the
    // test if some mask has no kind.
    auto kindOf = [&](Mask mask) {
        SubWallType kind{};
        settings->TryGetType(mask, kind);
        return kind;
    };
    // Closed on all three sides: filled; open on both straight sides: an outer corner; a run
    // goes on along its straight neighbour; walls on both straight sides only: a bend's inside.
    EXPECT_EQ(kindOf(Mask::VerticalHorizontalDiagonal), SubWallType::Full);
    EXPECT_EQ(kindOf(Mask::None), SubWallType::Corner);
    // A wall that touches only at the diagonal leaves both straight sides open, so the shape is
    // the same as with no neighbour at all.
    EXPECT_EQ(kindOf(Mask::Diagonal), SubWallType::Corner);
    EXPECT_EQ(kindOf(Mask::Vertical), SubWallType::Vertical);
    EXPECT_EQ(kindOf(Mask::VerticalDiagonal), SubWallType::Vertical);
    EXPECT_EQ(kindOf(Mask::Horizontal), SubWallType::Horizontal);
    EXPECT_EQ(kindOf(Mask::HorizontalDiagonal), SubWallType::Horizontal);
    EXPECT_EQ(kindOf(Mask::VerticalHorizontal), SubWallType::Inner);
    // The file and the code that makes the prefabs have to agree on these names, since binding
    // finds a template by its name alone. Renaming on one side only would leave quarters bare.
    for (SubWallType kind : kAllSubWallTypes)
        EXPECT_EQ(settings->typeToPrefabName.at(kind), WallPieces::PrefabName(kind));
}

// ---------------------------------------------------------------------------------------------
// The piece prefabs

class WallPiecesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        scene.MakeCurrent();
    }
    void TearDown() override { engine::ResetProcessState(); }

    // The ground rectangle covered by the piece's shapes, in the piece's space (min x, max x, min z, max z).
    static std::array<float, 4> Footprint(engine::GameObject& piece) {
        // The box starts inside out, so the first child sets all four limits. A direct child
        // counts as a unit shape centred on its position and sized by its scale: at x = 0 with
        // width 0.5 it covers -0.25 to 0.25. Turns of a child and deeper descendants are not taken
        // into account.
        std::array<float, 4> box{1e9f, -1e9f, 1e9f, -1e9f};
        for (engine::Transform* child : piece.transform().Children()) {
            const Vec3 p = child->LocalPosition();
            const Vec3 size = child->LocalScale();
            box[0] = std::min(box[0], p.x - size.x / 2);
            box[1] = std::max(box[1], p.x + size.x / 2);
            box[2] = std::min(box[2], p.z - size.z / 2);
            box[3] = std::max(box[3], p.z + size.z / 2);
        }
        return box;
    }

    engine::Scene scene;
};

TEST_F(WallPiecesTest, EachKindBuildsItsShapeInsideTheTopLeftQuarter) {
    const WallPieceLook look;
    for (SubWallType kind : kAllSubWallTypes) {
        engine::Prefab prefab = WallPieces::MakePrefab(kind, look);
        EXPECT_EQ(prefab.name, WallPieces::PrefabName(kind));
        // A prefab is a name with a function; calling build makes a new piece in the given scene.
        engine::GameObject* piece = prefab.build(scene);
        ASSERT_NE(piece, nullptr);
        std::vector<engine::MeshRenderer*> renderers;
        piece->GetComponentsInChildren(renderers);
        // This check also supports the limits below. A piece without children would keep the
        // inverted box of Footprint and pass all of them, since 1e9 is above -0.25 and -1e9 is
        // below 0.25.
        EXPECT_FALSE(renderers.empty()) << ToString(kind);
        const auto box = Footprint(*piece);
        // Never beyond the quarter: x and z within [-d, d] around the quarter's centre.
        EXPECT_GE(box[0], -0.25f - 1e-5f) << ToString(kind);
        EXPECT_LE(box[1], 0.25f + 1e-5f) << ToString(kind);
        EXPECT_GE(box[2], -0.25f - 1e-5f) << ToString(kind);
        EXPECT_LE(box[3], 0.25f + 1e-5f) << ToString(kind);
    }
}

TEST_F(WallPiecesTest, OpenSidesKeepTheirMarginAndJoiningSidesReachTheCellMiddle) {
    const WallPieceLook look;
    auto footprint = [&](SubWallType kind) { return Footprint(*WallPieces::Build(scene, kind, look)); };
    // A quarter is 2d = 0.5 wide. A run centred s from the cell's middle line and reaching back to
    // it is 2s = 0.375 wide, which leaves 0.125 free at the open side. The corner piece must leave
    // the same margin, or the outline would step where it meets a run.
    const float margin = 2.0f * 0.25f - 2.0f * 0.1875f;  // 0.125
    // A corner is open to the left and above, and meets the cell's middle lines.
    const auto corner = footprint(SubWallType::Corner);
    // With the numbers filled in, the corner covers x from -0.125 to 0.25 and z from -0.25 to
    // 0.125 in its own space.
    EXPECT_NEAR(corner[0], -0.25f + margin, 1e-5f);
    EXPECT_NEAR(corner[3], 0.25f - margin, 1e-5f);
    EXPECT_NEAR(corner[1], 0.25f, 1e-5f);
    EXPECT_NEAR(corner[2], -0.25f, 1e-5f);
    // Placed s above the middle line, a horizontal run reaches down to it and leaves the margin above.
    const auto horizontal = footprint(SubWallType::Horizontal);
    // The piece's own z values run from -0.1875 to 0.1875. Adding the offset s turns them into
    // distances from the cell's middle line: 0 to 0.375.
    EXPECT_NEAR(0.1875f + horizontal[2], 0.0f, 1e-5f);
    EXPECT_NEAR(0.1875f + horizontal[3], 0.5f - margin, 1e-5f);
    // Along the run the piece takes the full length of the quarter, so two pieces side by side
    // meet without a gap.
    EXPECT_NEAR(horizontal[1] - horizontal[0], 0.5f, 1e-5f);
    const auto vertical = footprint(SubWallType::Vertical);
    EXPECT_NEAR(vertical[1] - vertical[0], 2.0f * 0.1875f, 1e-5f);
    EXPECT_NEAR(vertical[3] - vertical[2], 0.5f, 1e-5f);
    // Full and inner pieces fill the whole quarter's extent.
    for (SubWallType kind : {SubWallType::Full, SubWallType::Inner, SubWallType::SpecialCorner}) {
        // Footprint gives only the outer limits, so this says how far the shapes reach and not
        // whether the area between is filled.
        const auto box = footprint(kind);
        EXPECT_NEAR(box[1] - box[0], 0.5f, 1e-5f) << ToString(kind);
        EXPECT_NEAR(box[3] - box[2], 0.5f, 1e-5f) << ToString(kind);
    }
}

// ---------------------------------------------------------------------------------------------
// Walls on the board

class WallObstacleTest : public stack_board::StackBoardFixture {
protected:
    // A copy of what a test needs to know about one piece, so the checks don't hold on to scene
    // objects that may later go back to the pool.
    struct Piece {
        std::string name;
        Vec3 position;  // from the wall's centre
        float angleY;
    };
    // Lists the pieces in the order of the quarters: TopLeft, TopRight, BottomLeft, BottomRight. A
    // bare quarter leaves no gap in the list, so an index stands for a quarter only when there are
    // four pieces; tests check the size first where that matters.
    std::vector<Piece> PiecesOf(int x, int y) const {
        WallObstacle* wall = ObstacleAt<WallObstacle>(x, y);
        EXPECT_NE(wall, nullptr);
        std::vector<Piece> out;
        // EXPECT_NE above does not leave the function, and ASSERT cannot be used in one that
        // returns a value, so the null case has to return by itself.
        if (!wall) return out;
        for (const auto& ref : wall->SubWalls()) {
            engine::GameObject* piece = ref.Get();
            // Taking the difference of the two positions includes the scale and offset from the
            // settings, so it is where the piece ends up and not just its local position.
            out.push_back({piece->Name(), piece->transform().Position() - wall->transform().Position(),
                           piece->transform().EulerAngles().y});
        }
        return out;
    }
    std::vector<std::string> NamesOf(int x, int y) const {
        std::vector<std::string> names;
        for (const Piece& p : PiecesOf(x, y)) names.push_back(p.name);
        return names;
    }
    static std::string P(SubWallType kind) { return WallPieces::PrefabName(kind); }
};

TEST_F(WallObstacleTest, NeighbourDirectionsOfEachQuarter) {
    using _LMR::Direction8;
    struct Row {
        CornerType quarter;
        Direction8 vertical, horizontal, diagonal;
    };
    // The vertical neighbour follows from the top or bottom half, the horizontal one from the left
    // or right half, and the diagonal lies between the two.
    const Row rows[] = {{CornerType::TopLeft, Direction8::Up, Direction8::Left, Direction8::UpLeft},
                        {CornerType::TopRight, Direction8::Up, Direction8::Right, Direction8::UpRight},
                        {CornerType::BottomLeft, Direction8::Down, Direction8::Left, Direction8::DownLeft},
                        {CornerType::BottomRight, Direction8::Down, Direction8::Right, Direction8::DownRight}};
    for (const Row& row : rows) {
        // Declared anew for each row, so an out parameter that was not written cannot pass with
        // the previous row's value. The local d hides the constant d of this namespace.
        Direction8 v{}, h{}, d{};
        WallObstacle::NeighbourDirectionsToCheck(row.quarter, v, h, d);
        EXPECT_EQ(v, row.vertical);
        EXPECT_EQ(h, row.horizontal);
        EXPECT_EQ(d, row.diagonal);
    }
    Direction8 v{}, h{}, d{};
    try {
        WallObstacle::NeighbourDirectionsToCheck(CornerType::None, v, h, d);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("'cornerType'"), std::string::npos) << e.what();
    }
}

// The front left corner: Left and UpLeft are walls (the side edge), nothing else.
TEST_F(WallObstacleTest, AWallInTheFrontLeftCornerJoinsTheSideEdge) {
    // The rows are written from the back of the board to the front, so the last one is y = 0 and
    // the wall is at (0, 0). Cells beyond the side edge count as walls, while those beyond the
    // front edge do not. TopLeft therefore gets Left 2 + UpLeft 4 = 6, and BottomLeft only Left =
    // 2.
    Play({{". . .", ". . .", "# . ."}});
    // Masks TopLeft 6, TopRight 0, BottomLeft 2, BottomRight 0.
    const auto pieces = PiecesOf(0, 0);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].name, P(SubWallType::Horizontal));
    EXPECT_EQ(pieces[1].name, P(SubWallType::Corner));
    EXPECT_EQ(pieces[2].name, P(SubWallType::Horizontal));
    EXPECT_EQ(pieces[3].name, P(SubWallType::Corner));
    EXPECT_TRUE(engine::Approximately(pieces[0].position, Vec3(-0.25f, 0, 0.1875f)));
    EXPECT_TRUE(engine::Approximately(pieces[1].position, Vec3(0.25f, 0, 0.25f)));
    EXPECT_TRUE(engine::Approximately(pieces[2].position, Vec3(-0.25f, 0, -0.1875f)));
    EXPECT_TRUE(engine::Approximately(pieces[3].position, Vec3(0.25f, 0, -0.25f)));
    EXPECT_NEAR(pieces[0].angleY, 0.0f, 1e-3f);
    EXPECT_NEAR(pieces[1].angleY, 90.0f, 1e-3f);
    EXPECT_NEAR(pieces[2].angleY, 180.0f, 1e-3f);
    EXPECT_NEAR(pieces[3].angleY, 180.0f, 1e-3f);
}

TEST_F(WallObstacleTest, TheFullQuarterInTheBoardsOwnCornerBecomesTheSpecialCorner) {
    // (2, 2) is the back right corner; (1, 2) sits in the back row between a wall and the corner.
    Play({{"# # #", ". . .", ". . ."}});
    // Back right corner: TopRight sees Up, Right and UpRight off the board (mask 7); TopLeft sees
    // Up and UpLeft off the board and the wall to its left (mask 7 as well) but is no board corner.
    const auto corner = NamesOf(2, 2);
    ASSERT_EQ(corner.size(), 4u);
    // Both top quarters have mask 7, so the mask alone cannot tell them apart. The special corner
    // depends on the quarter's place on the board, and that is why no entry of maskToType has to
    // name it.
    EXPECT_EQ(corner[0], P(SubWallType::Full)) << "TopLeft";
    EXPECT_EQ(corner[1], P(SubWallType::SpecialCorner)) << "TopRight";
    // The back left corner's own quarter is TopLeft.
    const auto left = NamesOf(0, 2);
    EXPECT_EQ(left[0], P(SubWallType::SpecialCorner));
    EXPECT_EQ(left[1], P(SubWallType::Full));
    // The middle of the back row has no corner of the board: both top quarters stay Full.
    const auto middle = NamesOf(1, 2);
    EXPECT_EQ(middle[0], P(SubWallType::Full));
    EXPECT_EQ(middle[1], P(SubWallType::Full));
    // The lower quarters of the middle wall see floor in front and at the diagonal and a wall at
    // the side: mask 2, a horizontal run.
    EXPECT_EQ(middle[2], P(SubWallType::Horizontal));
    EXPECT_EQ(middle[3], P(SubWallType::Horizontal));
}

TEST_F(WallObstacleTest, TheMiddleOfAHorizontalRunSeesOnlyItsHorizontalNeighbours) {
    Play({{". . . . .", ". . . . .", ". # # # .", ". . . . .", ". . . . ."}});
    // The walls to the left and right of the cell set one bit each in the neighbour data; the sum
    // shows that no other direction is set.
    EXPECT_EQ(static_cast<int>(grid->GetNeighbourWallData(Int2(2, 2))), 4 + 64);
    const auto middle = NamesOf(2, 2);
    ASSERT_EQ(middle.size(), 4u);
    for (const std::string& name : middle) EXPECT_EQ(name, P(SubWallType::Horizontal));
    // The ends of the run: rounded corners outward, straight pieces inward.
    const auto end = NamesOf(1, 2);
    // For the left end, the left quarters have no wall around them (mask 0, Corner) and the right
    // quarters have the rest of the run beside them (mask 2, Horizontal).
    EXPECT_EQ(end, (std::vector<std::string>{P(SubWallType::Corner), P(SubWallType::Horizontal), P(SubWallType::Corner),
                                             P(SubWallType::Horizontal)}));
}

TEST_F(WallObstacleTest, ABendAndAFilledBlock) {
    // (1, 1) has walls above and to the right but not at the top right corner: an inside bend.
    Play({{". # .", ". # #", ". . ."}});
    const auto bend = NamesOf(1, 1);
    ASSERT_EQ(bend.size(), 4u);
    // Up is a wall (1), Right is a wall (2), and UpRight is floor, so the mask is 3. With a wall
    // at UpRight as well it would be 7 and the quarter would be filled.
    EXPECT_EQ(bend[1], P(SubWallType::Inner)) << "TopRight";
    EXPECT_EQ(bend[0], P(SubWallType::Vertical)) << "TopLeft: the wall goes on upwards";
}

TEST_F(WallObstacleTest, ScaleAndOffsetMoveThePiecesAndTheirParent) {
    // The settings are changed before Play because the pieces are placed while the board is being
    // built; a later change would not move them.
    wallSettings.wallScale = 2.0f;
    // The offset is added after scaling and is not scaled itself: the expected height below is
    // 0.5, not 1.0.
    wallSettings.positionOffset = Vec3(0.0f, 0.5f, 0.0f);
    // A wall with walls above and below it: every quarter is a vertical run.
    Play({{". # .", ". # .", ". # ."}});
    WallObstacle* wall = ObstacleAt<WallObstacle>(1, 1);
    const auto pieces = PiecesOf(1, 1);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[1].name, P(SubWallType::Vertical));
    // TopRight: (0.1875, 0, 0.25) x scale, plus the offset; turned 180 degrees.
    EXPECT_TRUE(engine::Approximately(pieces[1].position, Vec3(0.375f, 0.5f, 0.5f)));
    EXPECT_NEAR(pieces[1].angleY, 180.0f, 1e-3f);
    // The scale belongs to the shared parent and the pieces keep a local scale of 1. With the
    // scale on both, the pieces would be drawn four times as large instead of twice.
    EXPECT_EQ(wall->subWallParent->transform().LocalScale(), Vec3(2.0f));
    for (const auto& ref : wall->SubWalls()) {
        EXPECT_EQ(ref->transform().Parent(), &wall->subWallParent->transform());
        EXPECT_EQ(ref->transform().LocalScale(), Vec3(1.0f));
    }
}

TEST_F(WallObstacleTest, AQuarterWithoutKindOrTemplateStaysBare) {
    // The two entries are removed in different tables so that both ways to a bare quarter are
    // covered: no kind for the mask, and no template for the kind.
    wallSettings.maskToType.erase(VerticalHorizontalDiagonal::None);
    wallSettings.typeToPrefab.erase(SubWallType::Horizontal);
    Play({{". . .", ". . .", "# . ."}});
    // TopLeft and BottomLeft are Horizontal (no template), TopRight and BottomRight mask None (no kind).
    EXPECT_TRUE(PiecesOf(0, 0).empty());
    // Gaps in the tables are reported when the file is loaded. Spawning stays silent, or one
    // incomplete table would log again for each wall on the board.
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0) << "quietly";
}

TEST_F(WallObstacleTest, RebuildingReturnsTheOldPiecesToThePoolFirst) {
    Play({{". . .", ". . .", "# . ."}});
    WallObstacle* wall = ObstacleAt<WallObstacle>(0, 0);
    // The plain pointers stay usable after the rebuild because pooled objects are kept and not
    // destroyed.
    std::vector<engine::GameObject*> old;
    for (const auto& ref : wall->SubWalls()) old.push_back(ref.Get());
    ASSERT_EQ(old.size(), 4u);
    // Walls around it now (by hand): every quarter becomes Full.
    wall->SpawnSubWalls(0, 0, _LMR::Direction8::AllDirections);
    for (engine::GameObject* piece : old) {
        // Either back in the pool, or handed out again as one of the new pieces.
        bool reused = false;
        for (const auto& ref : wall->SubWalls()) reused = reused || ref.Get() == piece;
        EXPECT_TRUE(piece->IsInPool() || reused);
    }
    const auto names = NamesOf(0, 0);
    // With all directions set, each of the four masks is 7. Index 2 is BottomLeft, the one quarter
    // of this cell that lies in a corner of the board.
    EXPECT_EQ(names, (std::vector<std::string>{P(SubWallType::Full), P(SubWallType::Full),
                                               P(SubWallType::SpecialCorner), P(SubWallType::Full)}))
        << "(0, 0) is the board's BottomLeft corner";
    // Free objects are counted per prefab. The first build took two Horizontal and two Corner
    // pieces; the second needs three Full and one SpecialCorner, so it reuses none of them and
    // both pairs stay free.
    EXPECT_EQ(scene.Pool().FreeCount(piecePrefabs[SubWallType::Horizontal]), 2);
    EXPECT_EQ(scene.Pool().FreeCount(piecePrefabs[SubWallType::Corner]), 2);
}

TEST_F(WallObstacleTest, WallsOfTheNextPartAreShapedForTheirNewPlace) {
    std::vector<std::unique_ptr<_LMR::GridLevelPartData>> parts;
    parts.push_back(MakePart({{". . .", ". # .", ". . ."}}));
    parts.push_back(MakePart({{". . .", ". . .", "# . ."}}));
    Play(std::move(parts));
    // A lone wall in the middle of a 3 x 3 board has floor on all eight sides, so each quarter has
    // mask 0.
    EXPECT_EQ(NamesOf(1, 1), std::vector<std::string>(4, P(SubWallType::Corner)));
    controller->WinSequenceStart();
    // Steps a little beyond the waiting time, so the change to the next part has happened when the
    // checks run.
    loop.StepSeconds(controller->waitBeforeNextLevelPart + 0.1f);
    // Stops here if the part did not change; otherwise the lookups below would read the first
    // part's board.
    ASSERT_EQ(controller->CurrentLevelPartIndex(), 1);
    EXPECT_EQ(NamesOf(0, 0), (std::vector<std::string>{P(SubWallType::Horizontal), P(SubWallType::Corner),
                                                       P(SubWallType::Horizontal), P(SubWallType::Corner)}));
    // Pieces in the pool remain among the scene's objects but are not active, so only active ones
    // are counted. The test relies on the piece names starting with "WallPiece_"; rfind from
    // position 0 is a check for that prefix.
    int shownPieces = 0;
    for (const auto& o : scene.Objects())
        if (o->Name().rfind("WallPiece_", 0) == 0 && o->ActiveInHierarchy()) ++shownPieces;
    EXPECT_EQ(shownPieces, 4) << "no piece of the first part's wall is on screen";
}

// A wall that goes back to the pool takes its pieces with it: they are free for the next part's
// walls instead of staying hidden inside the pooled wall and riding along when it is reused.
TEST_F(WallObstacleTest, AWallBackInThePoolGivesBackItsPieces) {
    std::vector<std::unique_ptr<_LMR::GridLevelPartData>> parts;
    parts.push_back(MakePart({{". . .", ". # .", ". . ."}}));
    // The second part has no walls, so neither the pooled wall nor its pieces are taken out again
    // before the checks.
    parts.push_back(MakePart({{". . .", ". . .", ". . ."}}));
    Play(std::move(parts));
    // The wall is fetched while the first part is on the board, since afterwards it can no longer
    // be found by its cell. The pointer stays good because the wall goes to the pool and is not
    // destroyed.
    WallObstacle* wall = ObstacleAt<WallObstacle>(1, 1);
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->SubWalls().size(), 4u);
    controller->WinSequenceStart();
    loop.StepSeconds(controller->waitBeforeNextLevelPart + 0.1f);
    ASSERT_EQ(controller->CurrentLevelPartIndex(), 1);
    ASSERT_TRUE(wall->gameObject().IsInPool());
    // The wall must also forget its pieces. If it kept them in its list, it could later return
    // pieces that another wall is already using.
    EXPECT_TRUE(wall->SubWalls().empty());
    EXPECT_EQ(scene.Pool().FreeCount(piecePrefabs[SubWallType::Corner]), 4);
}

}  // namespace walls_test
