#pragma once
// Compares two JSON values more strictly than nlohmann's ==, which calls 1, 1u and 1.0 equal and
// 0.0 equal to -0.0: here the kind of every number (unsigned, signed, floating) and every bit of
// every double count too. Used by the JSON reader's tests and its differential fuzz target.
#include <cstdint>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

namespace testkit {

inline uint64_t DoubleBits(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Where the two values first differ ("a[2].b: number_unsigned 1 against number_integer 1"), or an
// empty string when they are the same in every respect.
inline std::string JsonDifference(const nlohmann::json& a, const nlohmann::json& b, const std::string& path = "$") {
    using nlohmann::json;
    auto text = [](const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); };
    auto kind = [](const json& v) {
        switch (v.type()) {
            case json::value_t::number_unsigned:
                return std::string("number_unsigned");
            case json::value_t::number_integer:
                return std::string("number_integer");
            case json::value_t::number_float:
                return std::string("number_float");
            default:
                return std::string(v.type_name());
        }
    };
    if (a.type() != b.type()) return path + ": " + kind(a) + " " + text(a) + " against " + kind(b) + " " + text(b);
    switch (a.type()) {
        case json::value_t::object: {
            if (a.size() != b.size())
                return path + ": " + std::to_string(a.size()) + " fields against " + std::to_string(b.size());
            for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
                if (i.key() != j.key()) return path + ": field '" + i.key() + "' against '" + j.key() + "'";
                if (std::string d = JsonDifference(*i, *j, path + "." + i.key()); !d.empty()) return d;
            }
            return "";
        }
        case json::value_t::array: {
            if (a.size() != b.size())
                return path + ": " + std::to_string(a.size()) + " items against " + std::to_string(b.size());
            for (size_t i = 0; i < a.size(); ++i)
                if (std::string d = JsonDifference(a[i], b[i], path + "[" + std::to_string(i) + "]"); !d.empty())
                    return d;
            return "";
        }
        case json::value_t::number_float:
            if (DoubleBits(a.get<double>()) != DoubleBits(b.get<double>()))
                return path + ": double bits " + std::to_string(DoubleBits(a.get<double>())) + " against " +
                       std::to_string(DoubleBits(b.get<double>()));
            return "";
        default:
            return a == b ? "" : path + ": " + text(a) + " against " + text(b);
    }
}

}  // namespace testkit
