#pragma once
// Authored tables that are read in the order the designer wrote them (effects by name, wall kinds
// by mask, pages by game state) are nlohmann's ordered_map: a vector of entries with map lookups
// that compare keys with ==, one by one. The tables are small; keys need no hash or ordering.
// operator[] and emplace append a new key at the end; assigning to an existing key keeps its place.
#include <nlohmann/ordered_map.hpp>

namespace engine {

template <typename K, typename V>
using OrderedMap = nlohmann::ordered_map<K, V>;

// The value stored under key, or nullptr.
template <typename Map, typename Key>
auto* Lookup(Map& map, const Key& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace engine
