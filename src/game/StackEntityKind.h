#pragma once
// The kinds of entity on the stack game's board. Each class gives its kind to GridEntity when it is
// made, and the board asks EntityAs<StackCharacter>(entity) instead of casting to find out.
#include <cstdint>
#include <type_traits>

#include "framework/grid/GridEntity.h"

enum class StackEntityKind : std::uint8_t { Other = 0, Character, Box, Pipe, Wall };

inline StackEntityKind KindOf(const _LMR::GridEntity* entity) {
    return entity != nullptr ? static_cast<StackEntityKind>(entity->Kind()) : StackEntityKind::Other;
}

// The entity as T (a class naming its kind in T::kKind) when it is of that kind, else none.
template <typename T, typename Entity>
T* EntityAs(Entity* entity) {
    static_assert(std::is_base_of_v<_LMR::GridEntity, std::remove_cv_t<T>>);
    return KindOf(entity) == std::remove_cv_t<T>::kKind ? static_cast<T*>(entity) : nullptr;
}
