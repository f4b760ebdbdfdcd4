#pragma once
// Casting a component to one of its classes (or interfaces), as dynamic_cast does, cheaply.
//
// dynamic_cast walks the object's class tree, and with this toolchain every step that does not
// match compares two class names with strcmp. The interface asks each object of a page for its
// canvas, its rectangle and its graphics every time it lays the page out or a finger touches it,
// so the casts were a third of a short level's frames. Whether an object is a T, and where its T
// part sits, depends only on the object's exact class: the answer is worked out once by
// dynamic_cast and kept in a small table, keyed by the type_info of the exact class and of the
// asked one.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

namespace detail {

struct CastMemo {
    const std::type_info* exact = nullptr;  // the object's exact class; null: an empty slot
    const std::type_info* asked = nullptr;  // the class it was cast to
    std::ptrdiff_t offset = 0;              // where the asked part starts, or kNotThisClass
};
inline constexpr std::ptrdiff_t kNotThisClass = PTRDIFF_MIN;
inline constexpr std::size_t kCastMemoSlots = 1024;  // a power of two; a run asks a few hundred pairs
inline constexpr std::size_t kCastMemoProbes = 16;

// One table per thread (the font and level readers run on threads of their own), 24 KB. Answers
// never change, so a slot once filled stays: a pair is looked for in the slots after its own
// until it or an empty slot is found.
inline thread_local constinit CastMemo tCastMemo[kCastMemoSlots] = {};

inline std::size_t CastMemoHome(const std::type_info* exact, const std::type_info* asked) {
    const auto a = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(exact));
    const auto b = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(asked));
    const std::uint64_t mixed = (a ^ (b * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed >> 54);
}

// The pair's slot, or the empty slot where it goes; null when the pair's stretch is full.
inline CastMemo* FindCastMemo(const std::type_info* exact, const std::type_info* asked) {
    const std::size_t home = CastMemoHome(exact, asked);
    for (std::size_t i = 0; i < kCastMemoProbes; ++i) {
        CastMemo& memo = tCastMemo[(home + i) & (kCastMemoSlots - 1)];
        if ((memo.exact == exact && memo.asked == asked) || !memo.exact) return &memo;
    }
    return nullptr;
}

}  // namespace detail

// The same answer as dynamic_cast<T*>(object), for a non-null object of a polymorphic class.
// (Two type_info objects for one class, as separate libraries may have, only cost a second slot;
// two classes never share one. Every component class lives in the program itself: a library that
// is unloaded could leave its classes' answers behind for a later one at the same address.)
template <typename T, typename From>
T* ComponentCast(From* object) {
    static_assert(std::is_polymorphic_v<From>, "ComponentCast reads the object's exact class");
    using Asked = std::remove_cv_t<T>;
    using Byte = std::conditional_t<std::is_const_v<T> || std::is_const_v<From>, const char, char>;
    if constexpr (std::is_base_of_v<Asked, std::remove_cv_t<From>>) {
        return object;  // every From is a T
    } else {
        const std::type_info* exact = &typeid(*object);
        if constexpr (std::is_base_of_v<std::remove_cv_t<From>, Asked>) {
            if (exact == &typeid(Asked)) return static_cast<T*>(object);
        }
        const std::type_info* asked = &typeid(Asked);
        detail::CastMemo* memo = detail::FindCastMemo(exact, asked);
        if (!memo || !memo->exact) {
            T* cast = dynamic_cast<T*>(object);
            if (memo)
                *memo = {
                    exact, asked,
                    cast ? reinterpret_cast<Byte*>(cast) - reinterpret_cast<Byte*>(object) : detail::kNotThisClass};
            return cast;
        }
        if (memo->offset == detail::kNotThisClass) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<Byte*>(object) + memo->offset);
    }
}

}  // namespace engine
