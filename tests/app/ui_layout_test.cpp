// Page layouts read from assets/ui/: a value of a file moves its element, a bad value or file is
// reported by file, field and reason and the element keeps the builder's own place, and the
// shipped files are read without a message.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameUiBuilder.h"
#include "app/HomeUiBuilder.h"
#include "app/MoneyCounterBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/assets/JsonReader.h"
#include "framework/level/assets/UiLayoutParser.h"
#include "framework/ui/CallbackButtons.h"
#include "framework/ui/HardLevelAnnouncerUI.h"

namespace ui_layout_test {

using namespace _LMR;
using engine::LogLevel;
using engine::Vec2;

// Tests call Read to turn texts into layouts and then Build to make the three parts of the
// interface from them. Problems gather in messages and log, and positions are read from the
// finished scene.
class UiLayoutTest : public ::testing::Test {
protected:
    // The reset runs before and after each test, so nothing left in process-wide state passes from
    // one to another.
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    // Reads ui/<page>.json of each page from the given texts; a page given no text has no file.
    void Read(const std::map<std::string, std::string>& files, const std::vector<std::string>& without = {}) {
        // The files exist in memory alone. Pages listed in without are asked for but not added,
        // which plays the part of a missing file.
        MemoryAssetSource source;
        std::vector<std::string> pages = without;
        for (const auto& [page, text] : files) {
            source.Add("ui/" + page + ".json", text);
            pages.push_back(page);
        }
        // Load gives null when a page cannot be read. Such a page gets no entry in layouts, and
        // the reason goes into messages. Pages come in the order of without first, then the map's
        // order by name.
        for (const std::string& page : pages)
            if (auto layout = UiLayoutParser::Load(source, page, messages)) layouts[page] = std::move(layout);
    }
    UiLayout Layout() const {
        UiLayout layout;
        // The callback holds this and hands out pointers into layouts, which keeps ownership. Null
        // tells the builder that the page has no layout from a file. Each call looks the page up
        // again, so Read must come before Build.
        layout.pageLayout = [this](std::string_view page) -> const UiPageLayout* {
            auto it = layouts.find(std::string(page));
            return it == layouts.end() ? nullptr : it->second.get();
        };
        return layout;
    }
    // The game interface comes first because the other two builders take it as an argument. All
    // three share one scene and one layout, so Rect can find an element of any of them by name.
    void Build() {
        const UiLayout layout = Layout();
        ui = BuildGameUi(scene, layout);
        home = BuildHomeUi(scene, ui, &levels, layout);
        money = BuildMoneyCounter(scene, ui, nullptr, RewardSettings{}, layout);
    }
    // Null when the scene has no object of that name or when the object has no RectTransform.
    engine::RectTransform* Rect(const std::string& name) const {
        engine::GameObject* object = scene.Find(name);
        return object ? object->GetComponent<engine::RectTransform>() : nullptr;
    }
    // Looks for the text anywhere in a line, so a test may give just the start or the end of a
    // message. The level must match exactly: an error does not count as a warning.
    bool Logged(LogLevel level, const std::string& text) const {
        for (const auto& line : log.Lines())
            if (line.level == level && line.text.find(text) != std::string::npos) return true;
        return false;
    }

    engine::LogCapture log;
    AssetMessages messages;
    // Owns the layouts that the callback from Layout points into, so it must not change while a
    // build is running.
    std::map<std::string, std::unique_ptr<UiPageLayout>> layouts;
    engine::Scene scene;
    LevelDataContainer levels;
    GameUi ui;
    HomeUi home;
    MoneyCounterUi money;
};

TEST_F(UiLayoutTest, AValueOfTheFileMovesItsElementAndLeavesTheRestWhereTheBuilderPutsThem) {
    // Three kinds of input in one go: a position alone, separate anchors, and the short form
    // "anchor".
    Read({{"play", R"({ "elements": { "SettingsButton": { "position": [50, -300] },
                                      "HardLevelAnnouncer": { "anchorMin": [0, 0.5], "anchorMax": [1, 0.5] } } })"},
          {"money_counter", R"({ "elements": { "MoneyCounter": { "anchor": [0, 1], "size": [400, 120] } } })"}});
    Build();
    EXPECT_EQ(messages.Errors() + messages.Warnings(), 0);
    const engine::RectTransform* settings = ui.settingsButton->GetComponent<engine::RectTransform>();
    EXPECT_EQ(settings->AnchoredPosition(), Vec2(50.0f, -300.0f));
    // The file gives this button a position and nothing else, so its size and anchors must still
    // be the builder's.
    EXPECT_EQ(settings->SizeDelta(), Vec2(UiLayout{}.iconButtonSize)) << "a field the file leaves out is kept";
    EXPECT_EQ(settings->AnchorMin(), Vec2(0.0f, 1.0f));
    const engine::RectTransform* announcer = ui.hardLevelAnnouncer->GetComponent<engine::RectTransform>();
    EXPECT_EQ(announcer->AnchorMin(), Vec2(0.0f, 0.5f));
    EXPECT_EQ(announcer->AnchorMax(), Vec2(1.0f, 0.5f));
    // The anchors moved but no size was given, so the builder's height of 220 stays.
    EXPECT_EQ(announcer->SizeDelta(), Vec2(0.0f, 220.0f));
    const engine::RectTransform* counter = Rect("MoneyCounter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->AnchorMin(), Vec2(0.0f, 1.0f));
    // The file has one "anchor" of [0, 1], which has to arrive in the minimum, the maximum and the
    // pivot.
    EXPECT_EQ(counter->AnchorMax(), Vec2(0.0f, 1.0f));
    EXPECT_EQ(counter->Pivot(), Vec2(0.0f, 1.0f)) << "\"anchor\" sets both anchors and the pivot";
    EXPECT_EQ(counter->SizeDelta(), Vec2(400.0f, 120.0f));
    // An element of the same name on another page has a file of its own.
    EXPECT_EQ(ui.endWinRestartButton->GetComponent<engine::RectTransform>()->AnchorMin(), Vec2(0.5f, 0.0f));
}

// One faulty entry for the settings button and the message it must cause. The message is looked up
// as part of a line, which is why it may stop before the reason's end.
struct BadValue {
    const char* name;
    const char* element;  // the SettingsButton's fields, as written in the file
    const char* message;  // the whole message but for its reason's tail
};

// Makes GoogleTest show the case's name in its output instead of the bytes of the struct.
void PrintTo(const BadValue& c, std::ostream* os) { *os << c.name; }

class BadLayoutValueTest : public UiLayoutTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(BadLayoutValueTest, IsReportedByFileFieldAndReasonAndTheBuiltInValueIsKept) {
    const BadValue& c = GetParam();
    // Puts the case's text in as the button's whole value, so a case can replace the object
    // itself, as the list [36, -120] does.
    Read({{"play", std::string(R"({ "elements": { "SettingsButton": )") + c.element + " } }"}});
    Build();
    // Exactly one, so a single fault is not reported again when the page is built.
    EXPECT_EQ(messages.Errors(), 1);
    EXPECT_TRUE(Logged(LogLevel::Error, c.message)) << c.message;
    const engine::RectTransform* settings = ui.settingsButton->GetComponent<engine::RectTransform>();
    // A fresh UiLayout holds the same default numbers that Build starts from, so the expected
    // place follows if they change.
    const UiLayout builtIn;
    // The button hangs from the upper left corner, and y grows upwards, so the distance from the
    // top is negative.
    EXPECT_EQ(settings->AnchoredPosition(), Vec2(builtIn.margin, -builtIn.safeTop));
    EXPECT_EQ(settings->AnchorMin(), Vec2(0.0f, 1.0f));
    EXPECT_EQ(settings->Pivot(), Vec2(0.0f, 1.0f));
    EXPECT_EQ(settings->SizeDelta(), Vec2(builtIn.iconButtonSize));
}

// Covers a wrong type, a wrong count, values outside 0 to 1 and a value that is not an object. The
// range applies to anchors and pivots; a position such as -300 is allowed, as the first test
// shows.
INSTANTIATE_TEST_SUITE_P(
    Values, BadLayoutValueTest,
    ::testing::Values(
        BadValue{"TextForAPosition", R"({ "position": "left" })",
                 "ui/play.json: elements.SettingsButton.position: expected [x, y], two numbers, found \"left\""},
        BadValue{"ThreeNumbers", R"({ "size": [1, 2, 3] })",
                 "ui/play.json: elements.SettingsButton.size: expected [x, y], two numbers, found [1,2,3]"},
        BadValue{"AnchorOutsideTheParent", R"({ "anchor": [0, 1.5] })",
                 "ui/play.json: elements.SettingsButton.anchor: [0, 1.5] is outside the parent"},
        BadValue{"NegativePivot", R"({ "pivot": [-1, 0] })",
                 "ui/play.json: elements.SettingsButton.pivot: [-1, 0] is outside the parent"},
        BadValue{"NotAnObject", R"([36, -120])", "ui/play.json: elements.SettingsButton: expected an object"}),
    [](const ::testing::TestParamInfo<BadValue>& info) { return std::string(info.param.name); });

TEST_F(UiLayoutTest, AFileThatIsMissingOrNotJsonIsReportedAndEveryPageIsBuiltAsTheBuilderLaysItOut) {
    // The text of "play" opens three braces and closes one, and "home" has no file. That makes two
    // errors, one for each page.
    Read({{"play", R"({ "elements": { "SettingsButton": { "position": [50, -300] } )"}}, {"home"});
    EXPECT_EQ(messages.Errors(), 2);
    EXPECT_TRUE(Logged(LogLevel::Error, "ui/play.json: bad JSON")) << "the position of the fault is given";
    EXPECT_TRUE(Logged(LogLevel::Error, "ui/home.json: "));
    EXPECT_TRUE(Logged(LogLevel::Error, "; the page keeps its built-in layout"));
    Build();
    const UiLayout builtIn;
    // The position [50, -300] stood in the broken text before the fault, yet it must not be
    // applied: a file counts as a whole or not at all.
    EXPECT_EQ(ui.settingsButton->GetComponent<engine::RectTransform>()->AnchoredPosition(),
              Vec2(builtIn.margin, -builtIn.safeTop));
    // Names from all three builders, to show that two unreadable files do not stop the others from
    // being built.
    for (const char* name : {"InGamePage", "EndWinPage", "EndLosePage", "HomeScreen", "SettingsPopUp", "MoneyCounter"})
        EXPECT_NE(Rect(name), nullptr) << name;
}

TEST_F(UiLayoutTest, AnUnknownFieldOrElementIsWarnedAboutAndTheRestIsRead) {
    // Holds three slips: a misspelt field, a misspelt element and a stray top-level entry. The
    // size beside the misspelt field is correct.
    Read({{"end_win",
           R"({ "elements": { "ContinueButton": { "positon": [0, 0], "size": [700, 180] },
                              "ContinueButon": { "size": [10, 10] } },
                "title": "Level cleared" })"}});
    Build();
    // Unknown names are warnings, so the file as a whole is still used.
    EXPECT_EQ(messages.Errors(), 0);
    EXPECT_TRUE(Logged(LogLevel::Warning, "ui/end_win.json: elements.ContinueButton.positon: unknown field, ignored"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "ui/end_win.json: title: unknown field, ignored"));
    EXPECT_TRUE(
        Logged(LogLevel::Warning, "ui/end_win.json: elements.ContinueButon: the page has no element of this name"));
    // The size next to the misspelt field still takes effect.
    EXPECT_EQ(ui.continueButton->GetComponent<engine::RectTransform>()->SizeDelta(), Vec2(700.0f, 180.0f));
}

TEST_F(UiLayoutTest, TheShippedFilesAreReadWithoutAMessageAndNameOnlyElementsOfTheirPages) {
    FileAssetSource source(SP_ASSETS_DIR);
    for (const char* page : UiPages::kAll) {
        auto layout = UiLayoutParser::Load(source, page, messages);
        // Ends the test at the first page that cannot be read, as the next line needs the layout.
        ASSERT_NE(layout, nullptr) << page;
        EXPECT_FALSE(layout->elements.empty()) << page;
        layouts[page] = std::move(layout);
    }
    Build();
    // Checked after Build as well as after reading, because an element name can be compared with
    // the page's real elements once these exist.
    EXPECT_EQ(messages.Errors() + messages.Warnings(), 0);
    // Counts the log too, so a warning that the builders write without adding it to messages also
    // fails the test.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

// The quick reader, which reads a layout straight from the text, against the object reader: it
// takes only what reads without a message and gives the very same rectangles, and leaves the rest
// (every text with a message, and a few that read cleanly but rarely come up) to the object reader.
void ExpectSameLayout(const UiPageLayout& quick, const UiPageLayout& full) {
    EXPECT_EQ(quick.Name(), full.Name());
    EXPECT_EQ(quick.file, full.file);
    // With equal counts, finding each name of one layout in the other is enough to show that both
    // hold the same elements. A failed ASSERT leaves just this function, and the calling test goes
    // on.
    ASSERT_EQ(quick.elements.size(), full.elements.size());
    for (const auto& [name, values] : full.elements) {
        const UiRectValues* q = quick.Find(name);
        ASSERT_NE(q, nullptr) << name;
        // The comparisons are exact, without a tolerance: both readers must round a number to the
        // same float.
        EXPECT_EQ(q->anchorMin, values.anchorMin) << name;
        EXPECT_EQ(q->anchorMax, values.anchorMax) << name;
        EXPECT_EQ(q->pivot, values.pivot) << name;
        EXPECT_EQ(q->position, values.position) << name;
        EXPECT_EQ(q->size, values.size) << name;
    }
}

// Reads the text as a JSON tree first and then walks its objects, giving the result the quick
// reader is measured against. Null means that the text is not JSON or that its top level is not an
// object.
std::unique_ptr<UiPageLayout> ReadTheLongWay(std::string_view text, AssetMessages& messages) {
    std::optional<nlohmann::json> root = ParseJsonText(text, "ui/play.json", messages);
    if (!root) return nullptr;
    JsonObject object(*root, "ui/play.json", "", messages);
    return object.IsObject() ? UiLayoutParser::Parse(object, "play") : nullptr;
}

// One text and whether the quick reader should take it. False does not mean that the text is
// faulty, just that the object reader has to handle it.
struct QuickCase {
    const char* name;
    const char* text;
    bool quick;  // whether the quick reader takes it
};

void PrintTo(const QuickCase& c, std::ostream* os) { *os << c.name; }

class QuickLayoutTest : public UiLayoutTest, public ::testing::WithParamInterface<QuickCase> {};

TEST_P(QuickLayoutTest, TakesOnlyWhatReadsWithoutAMessageAndGivesTheSameRectangles) {
    const QuickCase& c = GetParam();
    // Kept apart from the fixture's messages, so that the counts of the two ways can be compared
    // at the end.
    AssetMessages full;
    const std::unique_ptr<UiPageLayout> expected = ReadTheLongWay(c.text, full);
    const std::unique_ptr<UiPageLayout> quick = UiLayoutParser::ParseQuickly(c.text, "ui/play.json", "play");
    EXPECT_EQ(quick != nullptr, c.quick);
    // The remaining checks of this block matter just when the quick reader took the text; a
    // refusal was already compared with the case above.
    if (quick) {
        EXPECT_EQ(full.Errors() + full.Warnings(), 0) << "the quick reader took a text with a message";
        ASSERT_NE(expected, nullptr);
        ExpectSameLayout(*quick, *expected);
    }
    // Through the one way in, the text reads as the object reader reads it, with its messages.
    const std::unique_ptr<UiPageLayout> read = UiLayoutParser::ParseText(c.text, "ui/play.json", "play", messages);
    // The quick reader is given no messages object, so the fixture's counts come from ParseText
    // alone and must equal those of the object reader.
    EXPECT_EQ(messages.Errors(), full.Errors());
    EXPECT_EQ(messages.Warnings(), full.Warnings());
    // Both must be null or both set; after that, checking one is enough.
    ASSERT_EQ(read != nullptr, expected != nullptr);
    if (read) ExpectSameLayout(*read, *expected);
}

// Some cases sit right at a limit. 1e39 is past the largest float, about 3.4e38, and is refused,
// while 1234567890123456789012, about 1.2e21, fits and is taken despite its many digits.
// EveryField also covers a leading comment and an element without fields.
INSTANTIATE_TEST_SUITE_P(
    Texts, QuickLayoutTest,
    ::testing::Values(
        QuickCase{"EveryField", R"(// a comment
            { "elements": { "A": { "anchor": [0, 1], "anchorMin": [0.25, 0], "pivot": [1, 0.5],
                                   "position": [-36.5, 1e2], "size": [168, 0.1] },
                            "B": { "anchorMax": [1, 1], "size": [-72, -464] }, "C": {} } })",
                  true},
        QuickCase{"NoElements", R"({ "elements": {} })", true},
        QuickCase{"NumbersPastAFloat", R"({ "elements": { "A": { "position": [1e39, 0] } } })", false},
        QuickCase{"LongNumbers",
                  R"({ "elements": { "A": { "position": [0.1000000000000000055511, 1234567890123456789012] } } })",
                  true},
        QuickCase{"AnchorOutsideTheParent", R"({ "elements": { "A": { "anchor": [0, 1.5] } } })", false},
        QuickCase{"OneNumber", R"({ "elements": { "A": { "size": [1] } } })", false},
        QuickCase{"ThreeNumbers", R"({ "elements": { "A": { "size": [1, 2, 3] } } })", false},
        QuickCase{"TextForAPosition", R"({ "elements": { "A": { "position": "left" } } })", false},
        QuickCase{"ANumberForAPosition", R"({ "elements": { "A": { "position": 4 } } })", false},
        QuickCase{"AListForAnElement", R"({ "elements": { "A": [36, -120] } })", false},
        QuickCase{"AListOfElements", R"({ "elements": [] })", false},
        QuickCase{"UnknownField", R"({ "elements": { "A": { "positon": [0, 0] } } })", false},
        QuickCase{"UnknownTopField", R"({ "elements": {}, "title": "Level cleared" })", false},
        QuickCase{"MissingElements", R"({})", false},
        QuickCase{"FieldGivenTwice", R"({ "elements": { "A": { "size": [1, 1], "size": [2, 2] } } })", false},
        QuickCase{"ElementGivenTwice", R"({ "elements": { "A": { "size": [1, 1] }, "A": { "pivot": [0, 0] } } })",
                  false},
        QuickCase{"NotJson", R"({ "elements": { "A": { "size": [1, 1] } )", false},
        QuickCase{"NotAnObject", R"([1, 2])", false},
        QuickCase{"ByteOrderMark", "\xEF\xBB\xBF{ \"elements\": {} }", false}),
    [](const ::testing::TestParamInfo<QuickCase>& info) { return std::string(info.param.name); });

TEST_F(UiLayoutTest, TheShippedFilesAreReadTheQuickWayToTheSameRectangles) {
    FileAssetSource source(SP_ASSETS_DIR);
    for (const char* page : UiPages::kAll) {
        const std::string file = std::string("ui/") + page + ".json";
        // Receives the reason when the file cannot be read, for the failure message below.
        std::string whyNot;
        const std::optional<std::string> text = source.ReadText(file, whyNot);
        ASSERT_TRUE(text.has_value()) << whyNot;
        const std::unique_ptr<UiPageLayout> quick = UiLayoutParser::ParseQuickly(*text, file, page);
        // A shipped file must be one the quick reader takes. A text it leaves to the object reader
        // would still load, but it fails here.
        ASSERT_NE(quick, nullptr) << file;
        std::optional<nlohmann::json> root = ParseJsonText(*text, file, messages);
        ASSERT_TRUE(root.has_value()) << file;
        JsonObject object(*root, file, "", messages);
        // The layout is passed on without a null check of its own; the line above it has already
        // made sure that the text is JSON.
        ExpectSameLayout(*quick, *UiLayoutParser::Parse(object, page));
    }
    // The quick reader has no way to report, so these counts speak for the object reader's pass
    // over the same files.
    EXPECT_EQ(messages.Errors() + messages.Warnings(), 0);
}

}  // namespace ui_layout_test
