// The insertion-ordered dictionary behind authored tables, and its JSON form.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/OrderedDictionary.h"

using namespace engine;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Checks that OrderedDictionary keeps its entries in the order they were added, through edits,
// lookups and JSON in both directions. The order checks reduce a dictionary to its keys with Keys
// and compare that with a vector, so the right keys in the wrong order still fail. Faults in a
// table surface in two ways: ReadOrderedDictionary returns false with an error text that names the
// entry, while json's own get throws. Screen supplies enum keys beside the string ones.
enum class Screen { Home, InGame, EndWin, EndLose };
// Writes a key as its name, so JSON holds "InGame" and not 1. The macro has to stand in the enum's
// own namespace, where nlohmann's argument-dependent lookup finds the functions it defines.
NLOHMANN_JSON_SERIALIZE_ENUM(Screen, {{Screen::Home, "Home"}, {Screen::InGame, "InGame"}, {Screen::EndWin, "EndWin"}, {Screen::EndLose, "EndLose"}})

template <typename K, typename V>
std::vector<K> Keys(const OrderedDictionary<K, V>& d) {
    std::vector<K> keys;
    for (const auto& [k, v] : d) keys.push_back(k);
    return keys;
}

// Sorted, these keys would run Box_Explosion, Pipe_Spawn, Poof, Walk, so a container ordered by
// key fails here. Positions count from 0: Poof, added third, is at 2.
TEST(OrderedDictionaryTest, IteratesInInsertionOrderNotKeyOrder) {
    OrderedDictionary<std::string, int> d;
    EXPECT_TRUE(d.Add("Walk", 1));
    EXPECT_TRUE(d.Add("Box_Explosion", 2));
    EXPECT_TRUE(d.Add("Poof", 3));
    EXPECT_TRUE(d.Add("Pipe_Spawn", 4));
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"Walk", "Box_Explosion", "Poof", "Pipe_Spawn"}));
    EXPECT_EQ(d.KeyAt(2), "Poof");
    EXPECT_EQ(d.IndexOf("Pipe_Spawn"), 3);
}

TEST(OrderedDictionaryTest, EditsKeepTheOrderOfTheRest) {
    // The enum values run 2, 0, 1 here, so the expected order can't come from sorting by key.
    OrderedDictionary<Screen, int> d{{Screen::EndWin, 2}, {Screen::Home, 0}, {Screen::InGame, 1}};
    EXPECT_FALSE(d.Add(Screen::Home, 9));  // already there: unchanged
    EXPECT_EQ(*d.Find(Screen::Home), 0);
    d.Set(Screen::Home, 5);  // replaced where it stands
    EXPECT_EQ(Keys(d), (std::vector<Screen>{Screen::EndWin, Screen::Home, Screen::InGame}));
    EXPECT_EQ(d.ValueAt(1), 5);
    d[Screen::EndLose] = 3;  // a new key goes last
    d[Screen::EndWin] += 10;
    EXPECT_EQ(Keys(d), (std::vector<Screen>{Screen::EndWin, Screen::Home, Screen::InGame, Screen::EndLose}));
    // EndWin still stands first, and its 2 became 12 through the reference that operator[] gave
    // back.
    EXPECT_EQ(d.ValueAt(0), 12);
    EXPECT_TRUE(d.Remove(Screen::Home));
    EXPECT_FALSE(d.Remove(Screen::Home));
    EXPECT_EQ(Keys(d), (std::vector<Screen>{Screen::EndWin, Screen::InGame, Screen::EndLose}));
    EXPECT_EQ(d.Count(), 3u);
    d.Clear();
    EXPECT_TRUE(d.Empty());
}

// Presence is the return value and the stored value comes through the out parameter, so a stored
// null is told apart from a missing key.
TEST(OrderedDictionaryTest, TryGetFindsAKeyEvenWhenItsValueIsEmpty) {
    int page = 7;
    OrderedDictionary<Screen, int*> pages{{Screen::Home, &page}, {Screen::EndLose, nullptr}};
    // Starts non-null, so reading null afterwards proves that TryGet wrote to it.
    int* out = &page;
    EXPECT_TRUE(pages.TryGet(Screen::EndLose, out));
    EXPECT_EQ(out, nullptr);
    int* untouched = &page;
    EXPECT_FALSE(pages.TryGet(Screen::InGame, untouched));
    EXPECT_EQ(untouched, &page);
    EXPECT_TRUE(pages.Contains(Screen::Home));
    EXPECT_FALSE(pages.Contains(Screen::EndWin));
}

// The table is written as an array of key and value objects because a plain json object sorts its
// members by key and would lose the order.
TEST(OrderedDictionaryTest, JsonRoundTripKeepsTheOrder) {
    OrderedDictionary<Screen, std::string> d{{Screen::InGame, "hud"}, {Screen::Home, "home"}, {Screen::EndLose, "lose"}};
    json j = d;
    EXPECT_EQ(j, json::parse(R"([{"key":"InGame","value":"hud"},{"key":"Home","value":"home"},{"key":"EndLose","value":"lose"}])"));
    auto back = j.get<OrderedDictionary<Screen, std::string>>();
    EXPECT_EQ(back, d);
    // Compared apart from ==, so the order is checked whatever equality takes into account.
    EXPECT_EQ(Keys(back), (std::vector<Screen>{Screen::InGame, Screen::Home, Screen::EndLose}));
}

struct ReadCase {
    const char* name;
    const char* text;
    bool ok;
    std::vector<std::string> keys;  // when ok
    const char* errorPart;          // when not
};

TEST(OrderedDictionaryTest, ReadsAuthoredTablesAndExplainsBadOnes) {
    // Entries may be key and value objects or two-element arrays. Each failing row names a piece
    // of the message, with entries counted from 0: the second "z" is reported as entry 1.
    const ReadCase cases[] = {
        {"entries", R"([{"key":"z","value":1},{"key":"a","value":2}])", true, {"z", "a"}, ""},
        {"pairs", R"([["z",1],["m",2],["a",3]])", true, {"z", "m", "a"}, ""},
        {"empty", R"([])", true, {}, ""},
        {"duplicate", R"([{"key":"z","value":1},{"key":"z","value":2}])", false, {}, "entry 1: duplicate key \"z\""},
        {"bad value", R"([{"key":"z","value":"one"}])", false, {}, "entry 0: value:"},
        {"bad key", R"([{"key":3,"value":1}])", false, {}, "entry 0: key 3:"},
        {"odd entry", R"([{"name":"z","value":1}])", false, {}, "entry 0: expected"},
        {"object loses order", R"({"z":1,"a":2})", false, {}, "an object loses their order"},
        {"not a table", R"(12)", false, {}, "expected an array"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry already there serves both outcomes: a good table must replace it, even the
        // empty one, and a bad table must leave it alone.
        OrderedDictionary<std::string, int> d{{"kept", 0}};
        std::string error;
        bool ok = ReadOrderedDictionary(json::parse(c.text), d, error);
        EXPECT_EQ(ok, c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(Keys(d), c.keys);
        } else {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
            EXPECT_EQ(Keys(d), std::vector<std::string>{"kept"});  // untouched on failure
        }
    }
}

TEST(OrderedDictionaryTest, OrderedJsonObjectsKeepTheirWrittenOrder) {
    // The same kind of object that is refused as plain json is accepted as ordered_json, which
    // keeps members as written.
    OrderedDictionary<std::string, int> d;
    std::string error;
    ASSERT_TRUE(ReadOrderedDictionary(ordered_json::parse(R"({"z":1,"a":2,"m":3})"), d, error)) << error;
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"z", "a", "m"}));
}

TEST(OrderedDictionaryTest, StrictKeyReaderRejectsUnknownEnumNames) {
    // nlohmann's enum conversion quietly maps unknown names to the first value; a reader of our own
    // can refuse them instead.
    auto strictScreen = [](const json& j, Screen& out, std::string& error) {
        // "Credits" matches neither name and leaves the optional empty. The last branch is typed
        // as an optional so that the whole expression becomes one.
        const std::optional<Screen> known = j == "Home" ? Screen::Home : j == "InGame" ? Screen::InGame : std::optional<Screen>{};
        if (!known) {
            error = "unknown screen";
            return false;
        }
        out = *known;
        return true;
    };
    OrderedDictionary<Screen, int> d;
    std::string error;
    json table = json::parse(R"([{"key":"InGame","value":1},{"key":"Credits","value":2}])");
    EXPECT_FALSE(ReadOrderedDictionary(table, d, error, strictScreen));
    // The reader supplies only the last part; the entry number and key are put in front of it.
    EXPECT_EQ(error, "entry 1: key \"Credits\": unknown screen");
    // Entry 0 was valid, yet nothing of it is kept: a table is taken whole or not at all.
    EXPECT_TRUE(d.Empty());
}

TEST(OrderedDictionaryTest, GetThrowsJsonErrorForBadTables) {
    json duplicate = json::parse(R"([["a",1],["a",2]])");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_THROW((duplicate.get<OrderedDictionary<std::string, int>>()), json::exception);
}

}  // namespace
