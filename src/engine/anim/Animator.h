#pragma once
// An animation controller: named bool parameters and triggers that game code sets and the
// renderer's procedural animations (idle, walk, jump, open, match, arrival) read.
//
// The prefab declares the parameters the controller offers; setting one it does not offer (or of the
// other kind) changes nothing and logs a warning. Triggers stay set until the animation that plays
// them consumes them (ConsumeTrigger) or ResetTrigger clears them.
//
// Many controllers offer the same parameters (every character of a type): they share one
// declaration (UseParameters), and a controller that declares more copies it first.
//
// The controller also remembers what it was told: per parameter, how often a trigger fired and when
// it last fired, and a bounded log of the most recent calls. Rebind clears all of that.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;  // bools only
};

enum class AnimatorCallKind : uint8_t { SetBool, SetTrigger, ResetTrigger };

// One call the controller accepted. `parameter` indexes Parameters(). Every character keeps a log
// of these, so it is packed into 12 bytes.
struct AnimatorCall {
    AnimatorCallKind kind;
    bool value;  // SetBool only
    int16_t parameter;
    float time;      // Time::Seconds() when it was called
    uint32_t frame;  // Time::FrameCount() when it was called (wraps after two years at 60 Hz)
};
static_assert(sizeof(AnimatorCall) == 12);

class Animator : public Component {
public:
    // Enough for the calls of one trip (ready, moving, stop, open, match); every character keeps one.
    static constexpr int kCallLogCapacity = 8;

    Animator() = default;

    using ParameterList = std::vector<AnimatorParameter>;

    // Declaring parameters (the prefab does this). Declaring a name again replaces its declaration.
    void AddBool(std::string name, bool defaultValue = false);
    void AddTrigger(std::string name);
    // Offers exactly these parameters, shared with every controller given the same list; the
    // state goes back to its defaults (as by Rebind, without counting one).
    void UseParameters(std::shared_ptr<const ParameterList> parameters);
    const std::shared_ptr<const ParameterList>& SharedParameters() const { return _declared; }
    std::span<const AnimatorParameter> Parameters() const {
        return _declared ? std::span<const AnimatorParameter>(*_declared) : std::span<const AnimatorParameter>();
    }
    bool HasParameter(std::string_view name) const { return Find(name) >= 0; }

    // The index of a parameter for the by-index calls below, or -1 when it is not offered. An
    // index stays valid for the controller's life: declaring a name again keeps its place and
    // nothing is ever removed. Callers that ask every frame look their names up once.
    int ParameterIndex(std::string_view name) const { return Find(name); }
    // By index: false for -1 or a parameter of the other kind, as by name. Read every frame by
    // every character's animation, so they are inline and touch no declaration.
    bool GetBool(int parameter) const {
        // Only a bool's value is ever set.
        return parameter >= 0 && static_cast<size_t>(parameter) < _state.size() &&
               _state[static_cast<size_t>(parameter)].value;
    }
    bool ConsumeTrigger(int parameter) {
        if (_triggersSet == 0 || parameter < 0 || static_cast<size_t>(parameter) >= _state.size()) return false;
        ParameterState& s = _state[static_cast<size_t>(parameter)];
        if (!s.triggered) return false;
        s.triggered = false;
        --_triggersSet;
        return true;
    }
    // Whether any trigger is set and not yet consumed.
    bool AnyTriggerSet() const { return _triggersSet > 0; }

    void SetBool(std::string_view name, bool value);
    // False for a parameter the controller does not offer.
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Clears the trigger and says whether it was set: an animation starts when this returns true.
    bool ConsumeTrigger(std::string_view name);

    // Back to the initial state: bools to their defaults, triggers cleared, record of calls cleared.
    void Rebind();
    // How many times Rebind ran; the renderer restarts its animations when this changes.
    int RebindCount() const { return _rebindCount; }

    // What it was told since the last Rebind.
    int TriggerCount(std::string_view name) const;
    // Time::Seconds() of the last SetTrigger of name, if there was one.
    std::optional<float> LastTriggerTime(std::string_view name) const;
    // Time::Seconds() of the last SetBool that changed name's value, if there was one.
    std::optional<float> LastBoolChangeTime(std::string_view name) const;
    // The most recent accepted calls, oldest first (at most kCallLogCapacity). Allocates; for tests.
    std::vector<AnimatorCall> Calls() const;
    int CallCount() const { return _logSize; }
    const std::string& ParameterName(int parameter) const { return Parameters()[static_cast<size_t>(parameter)].name; }

private:
    // Every character keeps one per parameter, so the two times use NaN for "never".
    struct ParameterState {
        uint32_t triggerCount : 30 = 0;  // stops at its largest value
        uint32_t value : 1 = 0;
        uint32_t triggered : 1 = 0;
        float lastTrigger = std::nanf("");
        float lastBoolChange = std::nanf("");
    };
    static_assert(sizeof(ParameterState) == 12);
    static std::optional<float> TimeOrNone(float t) { return std::isnan(t) ? std::nullopt : std::optional<float>(t); }

    int Find(std::string_view name) const;
    int FindOfType(std::string_view name, AnimatorParameterType type, const char* action) const;
    void Record(AnimatorCallKind kind, int parameter, bool value);
    void Add(AnimatorParameter parameter);
    void ResetState();

    std::shared_ptr<const ParameterList> _declared;
    std::vector<ParameterState> _state;
    std::array<AnimatorCall, kCallLogCapacity> _log{};
    int _logStart = 0;
    int _logSize = 0;
    int _rebindCount = 0;
    uint32_t _triggersSet = 0;  // of _state, set and not consumed
};

}  // namespace engine
