// The insertion-ordered map behind authored tables: the order the tables rely on and the lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"

using namespace engine;

namespace {

// Checks OrderedMap through its std::map-style calls: emplace, at, operator[], erase and iteration
// in insertion order. Keys turns a map into a vector of keys, so each order check compares
// position as well as content. Lookup is a free function that returns a pointer to the stored
// value, or null for a missing key.
enum class Screen { Home, InGame, EndWin, EndLose };

template <typename K, typename V>
std::vector<K> Keys(const OrderedMap<K, V>& d) {
    std::vector<K> keys;
    for (const auto& [k, v] : d) keys.push_back(k);
    return keys;
}

TEST(OrderedMapTest, IteratesInInsertionOrderNotKeyOrder) {
    OrderedMap<std::string, int> d;
    // As with std::map, second tells whether the key was new.
    EXPECT_TRUE(d.emplace("Walk", 1).second);
    EXPECT_TRUE(d.emplace("Box_Explosion", 2).second);
    EXPECT_TRUE(d.emplace("Poof", 3).second);
    EXPECT_TRUE(d.emplace("Pipe_Spawn", 4).second);
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"Walk", "Box_Explosion", "Poof", "Pipe_Spawn"}));
}

TEST(OrderedMapTest, EditsKeepTheOrderOfTheRest) {
    OrderedMap<Screen, int> d{{Screen::EndWin, 2}, {Screen::Home, 0}, {Screen::InGame, 1}};
    EXPECT_FALSE(d.emplace(Screen::Home, 9).second);  // already there: unchanged
    EXPECT_EQ(d.at(Screen::Home), 0);
    d[Screen::Home] = 5;  // replaced where it stands
    EXPECT_EQ(Keys(d), (std::vector<Screen>{Screen::EndWin, Screen::Home, Screen::InGame}));
    EXPECT_EQ(d.at(Screen::Home), 5);
    d[Screen::EndLose] = 3;  // a new key goes last
    d[Screen::EndWin] += 10;
    EXPECT_EQ(Keys(d), (std::vector<Screen>{Screen::EndWin, Screen::Home, Screen::InGame, Screen::EndLose}));
    EXPECT_EQ(d.at(Screen::EndWin), 12);
    EXPECT_EQ(d.erase(Screen::Home), 1u);
    // erase returns how many entries went, so a key already gone gives 0.
    EXPECT_EQ(d.erase(Screen::Home), 0u);
    EXPECT_EQ(Keys(d), (std::vector<Screen>{Screen::EndWin, Screen::InGame, Screen::EndLose}));
    EXPECT_EQ(d.size(), 3u);
    d.clear();
    EXPECT_TRUE(d.empty());
}

TEST(OrderedMapTest, LookupFindsAKeyEvenWhenItsValueIsEmpty) {
    int page = 7;
    OrderedMap<Screen, int*> pages{{Screen::Home, &page}, {Screen::EndLose, nullptr}};
    // The stored value is itself a pointer, hence two levels: a null result means no such key,
    // while a null behind it is the stored value. The ASSERT below ends the test before a null
    // result could be dereferenced.
    int* const* endLose = Lookup(pages, Screen::EndLose);
    ASSERT_NE(endLose, nullptr);
    EXPECT_EQ(*endLose, nullptr);
    EXPECT_EQ(*Lookup(pages, Screen::Home), &page);
    EXPECT_EQ(Lookup(pages, Screen::InGame), nullptr);
    *Lookup(pages, Screen::EndLose) = &page;  // a lookup in a mutable map can change the value
    EXPECT_EQ(pages.at(Screen::EndLose), &page);
}

}  // namespace
