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
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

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

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _isEnabledNow = false;  // OnEnable ran and OnDisable has not
    bool _destroyed = false;
    bool _overridesUpdate = true;  // until the base version runs
    bool _overridesLateUpdate = true;
    bool _providesService = false;  // registered a scene service at some point
};

}  // namespace engine
