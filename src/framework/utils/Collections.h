#pragma once
// List helpers: the last element and index, range checks, removing from the end, and shuffling.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "framework/utils/TypeName.h"

namespace _LMR {

class Collections {
public:
    // The last element. An empty list logs
    // "Returning default value of type {0} because list is empty." and gives T{}.
    template <typename T>
    static T LastElement(const std::vector<T>& list) {
        if (list.empty()) {
            LogEmptyList(TypeName<T>());
            return T{};
        }
        return list.back();
    }

    // count - 1, so -1 for an empty list.
    template <typename T>
    static int LastIndex(const std::vector<T>& list) {
        return static_cast<int>(list.size()) - 1;
    }

    template <typename T>
    static bool IsInRange(const std::vector<T>& list, int index) {
        return index >= 0 && static_cast<size_t>(index) < list.size();
    }

    // An empty list is left as it is.
    template <typename T>
    static void RemoveLast(std::vector<T>& list) {
        if (!list.empty()) list.pop_back();
    }

    // Moves the last element into `element` and removes it; an empty list gives T{} and false.
    template <typename T>
    static bool GetAndRemoveLast(std::vector<T>& list, T& element) {
        if (list.empty()) {
            element = T{};
            return false;
        }
        element = std::move(list.back());
        list.pop_back();
        return true;
    }

    // Shuffles with a fresh generator seeded from the clock (see ClockSeed).
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        engine::SystemRandom random(ClockSeed());
        Shuffle(list, random);
    }

    // Fisher-Yates from the end: while n > 1, draw k in [0, n), shrink n, swap k and n.
    // Lists of 0 or 1 element draw nothing.
    template <typename T>
    static void Shuffle(std::vector<T>& list, engine::SystemRandom& random) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = random.Next(0, n);
            --n;
            using std::swap;
            swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }

    // Seed for the clock-seeded generators: the engine clock's milliseconds since the first frame,
    // so a run on the manual clock shuffles the same way every time.
    static int ClockSeed();

private:
    static void LogEmptyList(const std::string& typeName);
};

}  // namespace _LMR
