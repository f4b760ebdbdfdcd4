#pragma once
// A dictionary that remembers the order its entries were added in: authored tables (effects by
// name, wall kinds by mask, pages by game state) are read in the order the designer wrote them,
// and some of the game walks them in that order. Lookups compare keys with ==, one by one: the
// tables are small, and keys need no hash or ordering.
//
// JSON: an array of {"key": k, "value": v} entries, in order (an array because a plain JSON
// object does not keep its order once parsed). Reading also takes [k, v] pairs, and an object
// when the JSON type keeps its order (nlohmann::ordered_json). Keys and values convert with
// nlohmann's to_json/from_json, so string keys and enums with a JSON conversion both work; pass
// readers of your own for strict conversions. A repeated key is an error.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

template <typename K, typename V>
class OrderedDictionary {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    OrderedDictionary() = default;
    OrderedDictionary(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) Add(e.first, e.second);
    }

    // Appends; returns false and changes nothing when the key is already there.
    bool Add(K key, V value) {
        if (IndexOf(key) >= 0) return false;
        _entries.emplace_back(std::move(key), std::move(value));
        return true;
    }
    // Replaces the value in place (the entry keeps its position), or appends.
    void Set(K key, V value) {
        if (V* v = Find(key)) *v = std::move(value);
        else _entries.emplace_back(std::move(key), std::move(value));
    }
    // The value, appending a default one when the key is missing.
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        _entries.emplace_back(key, V{});
        return _entries.back().second;
    }

    const V* Find(const K& key) const {
        int i = IndexOf(key);
        return i >= 0 ? &_entries[static_cast<size_t>(i)].second : nullptr;
    }
    V* Find(const K& key) {
        int i = IndexOf(key);
        return i >= 0 ? &_entries[static_cast<size_t>(i)].second : nullptr;
    }
    // True when the key is there (even when its value is empty); out is untouched otherwise.
    bool TryGet(const K& key, V& out) const {
        const V* v = Find(key);
        if (!v) return false;
        out = *v;
        return true;
    }
    bool Contains(const K& key) const { return IndexOf(key) >= 0; }
    // Position of the key in insertion order, or -1.
    int IndexOf(const K& key) const {
        for (size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].first == key) return static_cast<int>(i);
        return -1;
    }
    // Removes the entry; the others keep their order.
    bool Remove(const K& key) {
        int i = IndexOf(key);
        if (i < 0) return false;
        _entries.erase(_entries.begin() + i);
        return true;
    }
    void Clear() { _entries.clear(); }

    size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    const K& KeyAt(size_t index) const { return _entries[index].first; }
    const V& ValueAt(size_t index) const { return _entries[index].second; }
    V& ValueAt(size_t index) { return _entries[index].second; }

    // Entries in insertion order.
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    friend bool operator==(const OrderedDictionary& a, const OrderedDictionary& b) { return a._entries == b._entries; }

private:
    std::vector<Entry> _entries;
};

namespace detail {

template <typename T>
struct IsOrderedMap : std::false_type {};
template <typename... Args>
struct IsOrderedMap<nlohmann::ordered_map<Args...>> : std::true_type {};

// nlohmann::ordered_json keeps an object's members in their written order; nlohmann::json sorts them.
template <typename Json>
inline constexpr bool kJsonKeepsObjectOrder = IsOrderedMap<typename Json::object_t>::value;

// Reads a T with nlohmann's conversion, turning its exception into a message.
struct JsonGetReader {
    template <typename Json, typename T>
    bool operator()(const Json& j, T& out, std::string& error) const {
        try {
            out = j.template get<T>();
            return true;
        } catch (const nlohmann::json::exception& e) {
            error = e.what();
            return false;
        }
    }
};

}  // namespace detail

// Reads a dictionary without throwing. On failure returns false with the reason in error (which
// names the entry) and leaves out unchanged. The readers are called as reader(json, out, error)
// and return false with a reason to reject a key or value.
template <typename Json, typename K, typename V, typename ReadKey = detail::JsonGetReader,
          typename ReadValue = detail::JsonGetReader>
bool ReadOrderedDictionary(const Json& j, OrderedDictionary<K, V>& out, std::string& error, ReadKey readKey = {},
                           ReadValue readValue = {}) {
    OrderedDictionary<K, V> result;
    auto addEntry = [&](size_t index, const Json& key, const Json& value) {
        std::string reason;
        K k{};
        V v{};
        if (!readKey(key, k, reason)) {
            error = "entry " + std::to_string(index) + ": key " + key.dump() + ": " + reason;
            return false;
        }
        if (!readValue(value, v, reason)) {
            error = "entry " + std::to_string(index) + ": value: " + reason;
            return false;
        }
        if (!result.Add(std::move(k), std::move(v))) {
            error = "entry " + std::to_string(index) + ": duplicate key " + key.dump();
            return false;
        }
        return true;
    };
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            const Json& e = j[i];
            if (e.is_object() && e.size() == 2 && e.contains("key") && e.contains("value")) {
                if (!addEntry(i, e["key"], e["value"])) return false;
            } else if (e.is_array() && e.size() == 2) {
                if (!addEntry(i, e[0], e[1])) return false;
            } else {
                error = "entry " + std::to_string(i) + ": expected {\"key\": ..., \"value\": ...}";
                return false;
            }
        }
    } else if (j.is_object()) {
        if constexpr (!detail::kJsonKeepsObjectOrder<Json>) {
            error = "expected an array of {\"key\": ..., \"value\": ...} entries (an object loses their order)";
            return false;
        } else {
            size_t i = 0;
            for (auto it = j.begin(); it != j.end(); ++it, ++i)
                if (!addEntry(i, Json(it.key()), it.value())) return false;
        }
    } else {
        error = "expected an array of {\"key\": ..., \"value\": ...} entries";
        return false;
    }
    out = std::move(result);
    return true;
}

// nlohmann conversions: j.get<OrderedDictionary<K, V>>() and json(dictionary).
template <typename Json, typename K, typename V>
void to_json(Json& j, const OrderedDictionary<K, V>& dictionary) {
    j = Json::array();
    for (const auto& [key, value] : dictionary) {
        Json entry = Json::object();
        entry["key"] = key;
        entry["value"] = value;
        j.push_back(std::move(entry));
    }
}

template <typename Json, typename K, typename V>
void from_json(const Json& j, OrderedDictionary<K, V>& dictionary) {
    std::string error;
    if (!ReadOrderedDictionary(j, dictionary, error)) throw Json::other_error::create(501, error, &j);
}

}  // namespace engine
