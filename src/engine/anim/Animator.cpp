/*
 * Keeps an animator's named bools and triggers and a bounded history of the calls made on them.
 * The declarations form a list that several animators can share, while each animator has its own
 * state; an index means the same parameter in both. Setters look a name up with its type, change
 * the state and record the call, whereas queries look up by name alone and stay silent when it is
 * unknown. A running count of set triggers has to follow each change to a trigger flag.
 */
#include "engine/anim/Animator.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Redeclaring a name keeps its index but replaces its type and resets its state. A default value
// counts for bools only.
void Animator::Add(AnimatorParameter parameter) {
    const int existing = Find(parameter.name);
    ParameterState state;
    state.value = parameter.type == AnimatorParameterType::Bool && parameter.defaultValue;
    // A declaration shared with other controllers is copied before it changes.
    auto declared = _declared ? std::make_shared<ParameterList>(*_declared) : std::make_shared<ParameterList>();
    if (existing >= 0) {
        (*declared)[static_cast<size_t>(existing)] = std::move(parameter);
        // The state is about to be overwritten, so a trigger still set must leave the count first.
        if (_state[static_cast<size_t>(existing)].triggered) --_triggersSet;
        _state[static_cast<size_t>(existing)] = state;
    } else {
        declared->push_back(std::move(parameter));
        _state.push_back(state);
    }
    _declared = std::move(declared);
}

// Takes the list without copying it and starts afresh. Clearing alone would keep the old capacity,
// so the storage is released and reserved again at the new size.
void Animator::UseParameters(std::shared_ptr<const ParameterList> parameters) {
    _declared = std::move(parameters);
    _state.clear();
    _state.shrink_to_fit();
    _state.reserve(Parameters().size());
    _state.resize(Parameters().size());
    ResetState();
}

// Needs one state entry per declaration, so UseParameters resizes first. The log is emptied
// through its indices; old entries remain in the array but are no longer read.
void Animator::ResetState() {
    const std::span<const AnimatorParameter> declared = Parameters();
    for (size_t i = 0; i < declared.size(); ++i) {
        ParameterState s;
        s.value = declared[i].type == AnimatorParameterType::Bool && declared[i].defaultValue;
        _state[i] = s;
    }
    _triggersSet = 0;
    _logStart = 0;
    _logSize = 0;
}

void Animator::AddBool(std::string name, bool defaultValue) {
    Add({std::move(name), AnimatorParameterType::Bool, defaultValue});
}

void Animator::AddTrigger(std::string name) { Add({std::move(name), AnimatorParameterType::Trigger, false}); }

int Animator::Find(std::string_view name) const {
    const std::span<const AnimatorParameter> declared = Parameters();
    for (size_t i = 0; i < declared.size(); ++i)
        if (declared[i].name == name) return static_cast<int>(i);
    return -1;
}

// A name declared with the other type fails like an unknown one: a warning and -1, on which the
// setters return without recording anything.
int Animator::FindOfType(std::string_view name, AnimatorParameterType type, const char* action) const {
    const int index = Find(name);
    if (index >= 0 && Parameters()[static_cast<size_t>(index)].type == type) return index;
    Log::Warning(fmt::format("Animator on '{}' cannot {} '{}': it offers no {} parameter of that name",
                             gameObject().Name(), action, name,
                             type == AnimatorParameterType::Bool ? "bool" : "trigger"));
    return -1;
}

void Animator::Record(AnimatorCallKind kind, int parameter, bool value) {
    AnimatorCall call{kind, value, static_cast<int16_t>(parameter), Time::Seconds(),
                      static_cast<uint32_t>(Time::FrameCount())};
    // A ring buffer. Were the capacity 4, with start 1 and size 4, the new call would replace slot
    // 1 and start would become 2, leaving the order 2, 3, 0, 1.
    if (_logSize < kCallLogCapacity) {
        _log[static_cast<size_t>((_logStart + _logSize) % kCallLogCapacity)] = call;
        ++_logSize;
    } else {
        // Full: the oldest call makes room.
        _log[static_cast<size_t>(_logStart)] = call;
        _logStart = (_logStart + 1) % kCallLogCapacity;
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = FindOfType(name, AnimatorParameterType::Bool, "set bool");
    if (i < 0) return;
    ParameterState& s = _state[static_cast<size_t>(i)];
    // Only a real change moves the time; setting the same value again is still recorded as a call.
    if (static_cast<bool>(s.value) != value) s.lastBoolChange = Time::Seconds();
    s.value = value;
    Record(AnimatorCallKind::SetBool, i, value);
}

bool Animator::GetBool(std::string_view name) const {
    // Read every frame by the renderer, so a missing parameter is not worth a warning here.
    return GetBool(Find(name));
}

void Animator::SetTrigger(std::string_view name) {
    const int i = FindOfType(name, AnimatorParameterType::Trigger, "set trigger");
    if (i < 0) return;
    ParameterState& s = _state[static_cast<size_t>(i)];
    // Setting a trigger twice before it is consumed counts once here but twice in triggerCount.
    if (!s.triggered) ++_triggersSet;
    s.triggered = true;
    // Stops at 1,073,741,823 instead of overflowing.
    if (s.triggerCount < (1u << 30) - 1) ++s.triggerCount;
    s.lastTrigger = Time::Seconds();
    Record(AnimatorCallKind::SetTrigger, i, true);
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = FindOfType(name, AnimatorParameterType::Trigger, "reset trigger");
    if (i < 0) return;
    ParameterState& s = _state[static_cast<size_t>(i)];
    // Resetting an unset trigger must not lower the count. The trigger's total and last time are
    // kept.
    if (s.triggered) --_triggersSet;
    s.triggered = false;
    Record(AnimatorCallKind::ResetTrigger, i, false);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = Find(name);
    return i >= 0 && _state[static_cast<size_t>(i)].triggered;
}

bool Animator::ConsumeTrigger(std::string_view name) { return ConsumeTrigger(Find(name)); }

// Also clears trigger totals, times and the call log; the rebind count is outside ResetState and
// goes on rising.
void Animator::Rebind() {
    ResetState();
    ++_rebindCount;
}

int Animator::TriggerCount(std::string_view name) const {
    const int i = Find(name);
    return i < 0 ? 0 : static_cast<int>(_state[static_cast<size_t>(i)].triggerCount);
}

std::optional<float> Animator::LastTriggerTime(std::string_view name) const {
    const int i = Find(name);
    return i < 0 ? std::nullopt : TimeOrNone(_state[static_cast<size_t>(i)].lastTrigger);
}

std::optional<float> Animator::LastBoolChangeTime(std::string_view name) const {
    const int i = Find(name);
    return i < 0 ? std::nullopt : TimeOrNone(_state[static_cast<size_t>(i)].lastBoolChange);
}

std::vector<AnimatorCall> Animator::Calls() const {
    std::vector<AnimatorCall> calls;
    calls.reserve(static_cast<size_t>(_logSize));
    // Starts at the oldest call and wraps round, so the result is in the order the calls were
    // made.
    for (int k = 0; k < _logSize; ++k) calls.push_back(_log[static_cast<size_t>((_logStart + k) % kCallLogCapacity)]);
    return calls;
}

}  // namespace engine
