#pragma once
// Inside the tween library: the timeline logic shared by single tweens and sequences. Game code
// uses the handles in Tween.h and the factories in Tweens.h instead.
//
// Every tween keeps `elapsed` (seconds, start delay included) and moves to a new time with
// AdvanceTo, forwards or backwards. A single tween (Tweener) turns its time into an eased progress
// and applies it to its target; a sequence turns its time into a time on its inner timeline and
// moves every item that the move touches, in timeline order (backwards in reverse order).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/BlockRecycler.h"
#include "engine/core/Callback.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

// Slack for comparing times built from sums of float frame deltas and durations.
inline constexpr double kTweenTimeEpsilon = 1e-6;

// Made from recycled blocks: starting a tween in play takes nothing from the heap.
class TweenBase : public Recycled {
public:
    virtual ~TweenBase() = default;

    // Settings.
    double delay = 0.0;
    double duration = 0.0;  // one loop
    int loops = 1;          // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    bool autoKill = true;
    bool relative = false;
    bool hasLink = false;
    Ref<Object> link;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    TweenId id;
    TweenBase* parent = nullptr;  // the sequence driving it, if any
    bool paused = false;
    bool killed = false;
    bool complete = false;
    bool begun = false;      // past its delay (OnStart ran) in the current run
    bool captured = false;   // start values read
    bool locked = false;     // advanced at least once: delay, loops and a sequence's items are fixed
    uint64_t holdFrame = 0;  // frame in which it was created, played or restarted
    double elapsed = 0.0;    // seconds, delay included
    int loopIndex = 0;
    // Bumped on the root by Restart, Rewind, Goto and Complete: a callback that calls one of them
    // on its own tween ends the move that ran the callback.
    uint32_t epoch = 0;

    double FullDuration() const;
    // Seconds played, delay excluded.
    double Position() const { return elapsed > delay ? elapsed - delay : 0.0; }
    TweenBase& Root();

    // Moves to `e` seconds (delay included), running OnStart, OnUpdate, OnStepComplete and
    // OnComplete as they are reached. Returns false when a target has been destroyed; the caller
    // then kills the whole tree silently.
    bool AdvanceTo(double e, bool backward);
    // Puts the start values back (when it had begun) and forgets that it began.
    void RewindValues();

    virtual bool IsSequence() const { return false; }
    // The link, and for a single tween its target, still alive.
    virtual bool TargetAlive() const;
    // The object a single tween changes, or null.
    virtual const Object* TargetObject() const { return nullptr; }

protected:
    // Killed, or moved by a control call, since the move that read `epoch` began.
    bool Interrupted(uint32_t epoch);
    // Splits a position (delay excluded) into a loop index and the time inside that loop.
    void SplitLoops(double position, int& loop, double& local) const;
    virtual void Capture() {}
    // Applies the values of `position` (0..FullDuration, delay excluded).
    virtual bool Seek(double position) = 0;
    virtual void ApplyStartValues() = 0;
};

// A single tween: one target, one value.
class Tweener : public TweenBase {
public:
    bool hasTarget = false;
    Ref<Object> target;

    bool TargetAlive() const override;
    const Object* TargetObject() const override { return hasTarget ? target.Get() : nullptr; }

protected:
    // Applies an eased progress (0 = start values, 1 = end values; Back and Elastic overshoot).
    virtual void Apply(float progress) = 0;
    // A Restart loop wrapped (forwards: from the end to the start; backwards: the other way).
    virtual void OnLoopWrap(bool /*backward*/) {}

private:
    bool Seek(double position) final;
    void ApplyStartValues() final { Apply(0.0f); }
};

class SequenceCore final : public TweenBase {
public:
    struct Item {
        double start = 0.0;
        TweenBase* child = nullptr;  // a nested tween, or
        Callback callback;           // a callback
        bool fired = false;
    };

    std::vector<Item, RecyclingAllocator<Item>> items;  // by start time; equal times keep the order they were added in
    double lastStart = 0.0;                             // where Join puts the next tween
    double innerTime = 0.0;                             // current time on the inner timeline

    bool IsSequence() const override { return true; }
    void AddTween(double at, TweenBase& child);
    void AddCallback(double at, Callback fn);
    void AddInterval(double seconds);
    void Prepend(double seconds);

private:
    void Insert(Item item);
    bool Seek(double position) override;
    void ApplyStartValues() override;
    bool ForwardTo(double t);
    bool BackwardTo(double t);
};

}  // namespace engine::detail
