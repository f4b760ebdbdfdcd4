#pragma once
// Listing the values of an enumeration. C++ cannot enumerate an enum by itself, so an enumeration
// that wants to be listed declares, next to itself (same namespace, found by argument lookup):
//
//     constexpr std::array<CornerType, 5> EnumValueList(CornerType) { return {...every value...}; }
//
// Enums::AllValues<T>() then hands the values back sorted as unsigned numbers.
#include <array>
#include <cstddef>
#include <type_traits>

namespace _LMR {

template <typename T>
concept ListedEnum = std::is_enum_v<T> && requires {
    EnumValueList(T{});
};

class Enums {
public:
    // Every value of T, ordered by value compared as unsigned numbers (negative values last).
    template <ListedEnum T>
    static constexpr auto AllValues() {
        auto values = EnumValueList(T{});
        // Insertion sort: the lists are a handful of values and this stays constexpr.
        for (std::size_t i = 1; i < values.size(); ++i) {
            T value = values[i];
            std::size_t j = i;
            while (j > 0 && AsUnsigned(values[j - 1]) > AsUnsigned(value)) {
                values[j] = values[j - 1];
                --j;
            }
            values[j] = value;
        }
        return values;
    }

    template <ListedEnum T>
    static constexpr std::size_t Count() {
        return EnumValueList(T{}).size();
    }

private:
    template <typename T>
    static constexpr auto AsUnsigned(T value) {
        using Underlying = std::underlying_type_t<T>;
        return static_cast<std::make_unsigned_t<Underlying>>(static_cast<Underlying>(value));
    }
};

}  // namespace _LMR
