#pragma once
// Behaviour attached to a GameObject. The engine calls the hooks at fixed moments:
//   Awake        once, when the component first exists on an active object (all components of a
//                scene being built get Awake before any of them gets OnEnable)
//   OnEnable     every time it becomes enabled and active
//   Start        once, just before its first Update
//   Update, LateUpdate   every frame while enabled and active
//   OnDisable    every time it stops being enabled and active
//   OnDestroy    once, when destroyed
//   OnApplicationFocus   when the application gains or loses focus
//   OnSpawn, OnDespawn   when the object pool hands the object out or takes it back
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Component;

namespace detail {
// Whether T keeps the base version of a hook, read off its type: naming T's hook gives the base
// member (of type `void (Component::*)()`) exactly when neither T nor a class between declares it.
// A hook declared protected or private cannot be named here and counts as overridden.
#define SP_KEEPS_BASE_HOOK(Hook)                                                                                \
    template <typename T>                                                                                       \
    constexpr bool KeepsBase##Hook() {                                                                          \
        if constexpr (requires { &T::Hook; }) return std::is_same_v<decltype(&T::Hook), void (Component::*)()>; \
        else return false;                                                                                      \
    }
SP_KEEPS_BASE_HOOK(Start)
SP_KEEPS_BASE_HOOK(Update)
SP_KEEPS_BASE_HOOK(LateUpdate)
#undef SP_KEEPS_BASE_HOOK
}  // namespace detail

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Scene& GetScene() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an active object, and not destroyed.
    bool IsActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    // Runs the routine's body at once, up to its first wait; the rest runs in the frame loop.
    // A routine belongs to this component: it stops when the object is deactivated or destroyed.
    // On an inactive object nothing starts (an error is logged) and a null handle is returned.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component that does not override Update or LateUpdate is no longer called for it: the
    // base versions only note that they were reached. (So an override never calls these two.)
    virtual void Update() { _overridesUpdate = false; }
    virtual void LateUpdate() { _overridesLateUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnSpawn() {}
    virtual void OnDespawn() {}

private:
    friend class GameObject;
    friend class Scene;

    // What the component's type says of its hooks (GameObject::AddComponent): a type that keeps
    // the base Update, LateUpdate and Start is never listed for them.
    template <typename T>
    void NoteHooksOf() {
        _overridesUpdate = !detail::KeepsBaseUpdate<T>();
        _overridesLateUpdate = !detail::KeepsBaseLateUpdate<T>();
        _needsStart = _overridesUpdate || _overridesLateUpdate || !detail::KeepsBaseStart<T>();
    }

    // One bit each, first, so that they share the word the base ends in with nothing else.
    bool _enabled : 1 = true;
    bool _awoken : 1 = false;
    bool _started : 1 = false;
    bool _startQueued : 1 = false;
    bool _isEnabledNow : 1 = false;  // OnEnable ran and OnDisable has not
    bool _destroyed : 1 = false;
    bool _overridesUpdate : 1 = true;  // until the base version runs
    bool _overridesLateUpdate : 1 = true;
    bool _needsStart : 1 = true;        // has a Start, Update or LateUpdate of its own (or may have)
    bool _providesService : 1 = false;  // registered a scene service at some point
    GameObject* _gameObject = nullptr;
};

}  // namespace engine
