#pragma once
// Random picks from the engine's global generator (or a given seeded one): a coin flip, an
// enumeration value, list elements, and the mean position of a set of components.
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "framework/utils/Enums.h"

namespace _LMR {

class RNG {
public:
    // True when the global value in [0, 1] is at least 0.5.
    static bool Bool();

    // One of Enums::AllValues<T>(), picked at a position in [0, count).
    template <ListedEnum T>
    static T Enum() {
        constexpr auto values = Enums::AllValues<T>();
        static_assert(values.size() > 0, "an enumeration to pick from needs values");
        return values[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(values.size())))];
    }

    // Nothing for an empty list (and nothing is drawn); else the element at a position in [0, count).
    template <typename T>
    static std::optional<T> GetRandom(const std::vector<T>& list) {
        if (list.empty()) return std::nullopt;
        return list[RandomIndex(list.size())];
    }

    // As above, with the position drawn from `random`.
    template <typename T>
    static std::optional<T> GetRandom(const std::vector<T>& list, engine::SystemRandom& random) {
        if (list.empty()) return std::nullopt;
        return list[static_cast<size_t>(random.Next(static_cast<int>(list.size())))];
    }

    // Removes and returns a random element; nothing for an empty list, which stays unchanged.
    template <typename T>
    static std::optional<T> GetAndRemoveRandom(std::vector<T>& list) {
        if (list.empty()) return std::nullopt;
        size_t index = RandomIndex(list.size());
        std::optional<T> element(std::move(list[index]));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return element;
    }

    // Removes a random element; an empty list stays unchanged.
    template <typename T>
    static void RemoveRandom(std::vector<T>& list) {
        if (list.empty()) return;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(RandomIndex(list.size())));
    }

    // Mean world position of the listed components (raw pointers or Refs); null entries and Refs
    // to destroyed components are left out. A list with none left gives the origin.
    template <typename ComponentList>
    static engine::Vec3 AveragePosition(const ComponentList& components) {
        engine::Vec3 sum(0.0f);
        int count = 0;
        for (const auto& component : components) {
            if (component == nullptr) continue;
            sum += component->transform().Position();
            ++count;
        }
        if (count == 0) return engine::Vec3(0.0f);
        float n = static_cast<float>(count);
        return {sum.x / n, sum.y / n, sum.z / n};
    }

private:
    static size_t RandomIndex(size_t count) {
        return static_cast<size_t>(engine::Random::Range(0, static_cast<int>(count)));
    }
};

}  // namespace _LMR
