#pragma once
// Handles to running tweens and sequences.
//
// A tween changes one value (a position, a rotation, an alpha...) from the value it finds when it
// starts to an end value, over a duration, along an ease. A TweenSequence is a timeline of tweens,
// intervals and callbacks, and is itself a tween (sequences nest).
//
// Lifetime. Every tween is owned by the TweenManager and advanced in the frame loop's Tweens phase,
// in the order the tweens were created. A handle (Tween, TweenSequence) is a small value that reads
// invalid (IsActive() false, every call a no-op) as soon as its tween is killed: handles never
// dangle. By default a tween kills itself when it completes (SetAutoKill(false) keeps it for
// Restart/Rewind). A tween whose target object is destroyed is killed silently: no callbacks.
//
// Timing. A tween created (or played, or restarted) during a frame first advances in the next
// frame's Tweens phase, so a tween of 0.25 s started at time T ends in the first frame at or after
// T + 0.25, exactly like a routine waiting 0.25 s. The start delay runs once, before the first loop.
// Start values are read when the tween begins (after its delay, after OnStart, so an OnStart
// callback may place the target first) and kept for restarts and rewinds.
//
// Tweens added to a sequence are driven by it: their own Play/Pause/Kill/Complete/Restart calls are
// ignored, while their callbacks still run as the sequence passes them. A sequence is built before
// it first advances; Append & co. after that are refused with a warning.
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Callback.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;

enum class LoopType : uint8_t {
    Restart,  // every loop runs from the start values to the end values
    Yoyo,     // odd loops run backwards
};

// Identifies a tween: its manager (each scene's has a number of its own), its slot there and the
// slot's generation; generation 0 means "no tween". A handle kept past its scene, or used while
// another scene is current, names no tween of that scene.
struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;
    uint32_t manager = 0;
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

class Tween {
public:
    Tween() = default;
    explicit Tween(TweenId id) : _id(id) {}

    TweenId Id() const { return _id; }

    // Alive: not killed (completed tweens that are not auto-killed stay active).
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Active, not paused, not complete (also true while waiting out its start delay).
    bool IsPlaying() const;
    bool IsComplete() const;
    // True when this tween is driven by a sequence.
    bool IsNested() const;
    // Seconds played, start delay excluded; with includeLoops false, within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop's length, or all loops' (infinity for endless loops). Start delay excluded.
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    int CompletedLoops() const;

    // Settings. Delay and loops only change before the tween first advances.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops = -1 loops for ever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetAutoKill(bool autoKill = true);
    // End values are offsets from the start values (positions, jumps, rotations, values).
    Tween& SetRelative(bool relative = true);
    // Kills the tween silently once `object` is destroyed (for tweens of plain values).
    Tween& SetLink(Object& object);

    Tween& OnStart(Callback fn);         // each time it begins (after the delay; again after Restart)
    Tween& OnUpdate(Callback fn);        // after every advance that applied values
    Tween& OnStepComplete(Callback fn);  // at the end of every loop
    Tween& OnComplete(Callback fn);      // when it reaches its end (also through Complete())
    Tween& OnKill(Callback fn);          // when it is killed (by Kill, or after completing)

    // Control (ignored on nested tweens and on killed ones).
    void Play();
    void Pause();
    void TogglePause();
    // Back to the start values at once and playing again; with includeDelay the delay runs again.
    void Restart(bool includeDelay = true);
    // Back to the start values at once, paused.
    void Rewind(bool includeDelay = true);
    // Jumps to the end values, running every callback on the way and OnComplete; then auto-kills.
    void Complete();
    // Kills at once: OnKill runs (after Complete's callbacks when complete is true).
    void Kill(bool complete = false);
    // Moves to `seconds` of play (delay excluded), forwards or backwards; keeps it paused unless andPlay.
    void Goto(float seconds, bool andPlay = false);

    friend bool operator==(const Tween& a, const Tween& b) { return a._id == b._id; }

protected:
    TweenId _id;
};

class TweenSequence : public Tween {
public:
    TweenSequence() = default;
    explicit TweenSequence(TweenId id) : Tween(id) {}
    // A new, empty, playing sequence with a Linear ease (the default ease is for single tweens).
    static TweenSequence Create();

    // At the current end of the timeline.
    TweenSequence& Append(Tween tween);
    // At the start of the last tween, interval or callback added.
    TweenSequence& Join(Tween tween);
    // At `atSeconds` from the start of the timeline.
    TweenSequence& Insert(float atSeconds, Tween tween);
    TweenSequence& AppendInterval(float seconds);
    // Shifts everything already in the timeline later by `seconds`.
    TweenSequence& PrependInterval(float seconds);
    TweenSequence& AppendCallback(Callback fn);
    TweenSequence& InsertCallback(float atSeconds, Callback fn);

    // The settings again, returning the sequence for chaining.
    TweenSequence& SetEase(Ease ease) {
        Tween::SetEase(ease);
        return *this;
    }
    TweenSequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    TweenSequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    TweenSequence& SetAutoKill(bool autoKill = true) {
        Tween::SetAutoKill(autoKill);
        return *this;
    }
    TweenSequence& SetLink(Object& object) {
        Tween::SetLink(object);
        return *this;
    }
    TweenSequence& OnStart(Callback fn) {
        Tween::OnStart(std::move(fn));
        return *this;
    }
    TweenSequence& OnUpdate(Callback fn) {
        Tween::OnUpdate(std::move(fn));
        return *this;
    }
    TweenSequence& OnStepComplete(Callback fn) {
        Tween::OnStepComplete(std::move(fn));
        return *this;
    }
    TweenSequence& OnComplete(Callback fn) {
        Tween::OnComplete(std::move(fn));
        return *this;
    }
    TweenSequence& OnKill(Callback fn) {
        Tween::OnKill(std::move(fn));
        return *this;
    }
    TweenSequence& Paused() {
        Tween::Pause();
        return *this;
    }
};

}  // namespace engine
