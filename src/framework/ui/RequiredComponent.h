#pragma once
// Components that cannot work without a partner on their object (a button class without its UI
// button) get it here: the one already there, or a new one added on the spot.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace _LMR {

template <typename T>
T* RequireComponent(engine::Component& owner) {
    if (T* existing = owner.GetComponent<T>()) return existing;
    return owner.gameObject().AddComponent<T>();
}

}  // namespace _LMR
