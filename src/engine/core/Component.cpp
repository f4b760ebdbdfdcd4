/*
 * Turns changes of the enabled flag into OnEnable and OnDisable calls, and ties routines to their
 * component. The scene does the queueing: it holds the pending Start calls and runs the routines,
 * with this component as their owner.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }
Scene& Component::GetScene() const { return _gameObject->GetScene(); }

bool Component::IsActiveAndEnabled() const {
    return !_destroyed && _enabled && _gameObject && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before Awake or on an inactive object only the flag changes; no hook runs here.
    if (_destroyed || !_awoken || !_gameObject->ActiveInHierarchy()) return;
    if (enabled && !_isEnabledNow) {
        // Set before the hook, so that a SetEnabled(false) made inside OnEnable still reaches
        // OnDisable.
        _isEnabledNow = true;
        OnEnable();
        if (!_started) GetScene().QueueStart(this);
    } else if (!enabled && _isEnabledNow) {
        _isEnabledNow = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return {};
    if (_destroyed || !_gameObject->ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '" + _gameObject->Name() + "' is inactive!");
        return {};
    }
    return RoutineHandle(GetScene().Routines().Start(this, routine.Release()));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle.Record()) GetScene().Routines().Stop(*handle.Record());
}

void Component::StopAllRoutines() { GetScene().Routines().StopAllOf(this); }

}  // namespace engine
