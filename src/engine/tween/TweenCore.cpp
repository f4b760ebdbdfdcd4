/*
 * Advances tweens and sequences through time. AdvanceTo() turns time that includes the delay into
 * a play position, handles beginning and completion, and calls the type's Seek(), which walks over
 * loop boundaries and applies the result. A sequence's Seek() drives its children through their
 * own AdvanceTo(), so nesting recurses. Callbacks can change anything, so the root's epoch is read
 * beforehand and Interrupted() is checked after them. A false return means a target is gone, while
 * an interrupted advance returns true.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <limits>

namespace engine::detail {

namespace {
float EasedProgress(Ease ease, double fraction) {
    // The ends are exact whatever the curve, so a tween always lands on its end values.
    if (fraction >= 1.0) return 1.0f;
    if (fraction <= 0.0) return 0.0f;
    return EvaluateEase(ease, static_cast<float>(fraction));
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// TweenBase

double TweenBase::FullDuration() const {
    // Infinity keeps the end out of reach in AdvanceTo(), so an endless tween does not complete by
    // advancing.
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return duration * loops;
}

TweenBase& TweenBase::Root() {
    // Children share the epoch of the outermost sequence, so a change there interrupts the advance
    // at every depth.
    TweenBase* t = this;
    while (t->parent) t = t->parent;
    return *t;
}

// True when this tween was killed or the root's epoch no longer matches the one the caller saved.
// The caller must then return at once, or it would overwrite the state the callback left.
bool TweenBase::Interrupted(uint32_t epoch) { return killed || Root().epoch != epoch; }

bool TweenBase::TargetAlive() const { return !hasLink || link.Get() != nullptr; }

// Needs a duration above zero; both Seek() methods deal with zero before calling it.
void TweenBase::SplitLoops(double position, int& loop, double& local) const {
    // The very end belongs to the last loop, not to the start of one more: with three 1 s loops,
    // position 3 gives loop 2 and local 1, where plain division would give loop 3 and local 0.
    if (loops > 0 && position >= FullDuration() - kTweenTimeEpsilon) {
        loop = loops - 1;
        local = duration;
        return;
    }
    double k = std::floor(position / duration);
    if (k < 0) k = 0;
    loop = static_cast<int>(k);
    local = position - k * duration;
    // Keeps rounding errors from pushing the local time outside the loop.
    if (local < 0.0) local = 0.0;
    if (local > duration) local = duration;
}

// Here e counts from the start of the delay and p from its end: with a delay of 0.5 and two 1 s
// loops the end is 2.5, and e = 2 gives p = 1.5.
bool TweenBase::AdvanceTo(double e, bool backward) {
    const uint32_t epoch = Root().epoch;
    // Set even while the delay is still running, which closes the tween to changes of delay and
    // loops.
    locked = true;
    const double full = FullDuration();
    const double end = delay + full;
    // Within the tolerance the time snaps to the exact end, so p equals full and the completion
    // test below holds.
    const bool atEnd = e >= end - kTweenTimeEpsilon;
    if (atEnd) e = end;
    if (e < 0.0) e = 0.0;
    double p = atEnd ? full : e - delay;

    // Moving backwards onto the very start also counts as not begun, so OnStart runs again on the
    // next pass forward.
    if (p < -kTweenTimeEpsilon || (backward && p <= kTweenTimeEpsilon)) {
        // Back in (or before) the start delay.
        if (begun || complete) RewindValues();
        // Must follow RewindValues(), which sets elapsed to zero.
        elapsed = e;
        return true;
    }
    elapsed = e;
    if (p < 0.0) p = 0.0;

    if (!begun) {
        // A tween whose object is gone is killed silently: not even its OnStart runs.
        if (!TargetAlive()) return false;
        begun = true;
        loopIndex = 0;
        if (onStart) {
            onStart();
            if (Interrupted(epoch)) return true;
        }
        // Checked again because OnStart may have destroyed the target.
        if (!TargetAlive()) return false;
        // Captured only once, so later runs start from the same values.
        if (!captured) {
            Capture();
            captured = true;
        }
    } else if (!TargetAlive()) {
        return false;
    }

    if (!Seek(p)) return false;
    if (Interrupted(epoch)) return true;
    if (onUpdate) {
        onUpdate();
        if (Interrupted(epoch)) return true;
    }
    if (p >= full) {
        // The flag guards against running the callbacks twice at the end, and is set first so that
        // they see a completed tween. Seek() reports only loops that were followed by another, so
        // the last loop's OnStepComplete comes from here.
        if (!complete) {
            complete = true;
            if (onStepComplete) {
                onStepComplete();
                if (Interrupted(epoch)) return true;
            }
            if (onComplete) onComplete();
        }
    } else {
        // A move back from the end reopens the tween, so it can complete again.
        complete = false;
    }
    return true;
}

void TweenBase::RewindValues() {
    // Read before the flags are cleared; a tween that never ran has nothing to put back.
    const bool wasRunning = begun || complete;
    begun = false;
    complete = false;
    elapsed = 0.0;
    if (wasRunning && captured && TargetAlive()) ApplyStartValues();
    loopIndex = 0;
}

// ---------------------------------------------------------------------------------------------
// Tweener

bool Tweener::TargetAlive() const { return TweenBase::TargetAlive() && (!hasTarget || target.Get() != nullptr); }

bool Tweener::Seek(double position) {
    const uint32_t epoch = Root().epoch;
    // Avoids dividing by zero and goes straight to the end values.
    if (duration <= 0.0) {
        Apply(1.0f);
        return true;
    }
    int k = 0;
    double local = 0.0;
    SplitLoops(position, k, local);
    const bool yoyo = loopType == LoopType::Yoyo;
    // Finish every loop boundary crossed on the way, so loops that add up (relative spins) keep count.
    while (k > loopIndex) {
        // An odd yoyo loop runs backwards, so it finishes on the start values.
        const bool odd = (loopIndex & 1) != 0;
        Apply(yoyo && odd ? 0.0f : 1.0f);
        if (!yoyo) OnLoopWrap(false);
        // Raised before the callback, so CompletedLoops() already includes the loop just finished.
        ++loopIndex;
        if (onStepComplete) {
            onStepComplete();
            if (Interrupted(epoch)) return true;
        }
    }
    // Going back, each loop is left at its beginning, which for an odd yoyo loop is the end
    // values. OnStepComplete does not run in this direction.
    while (k < loopIndex) {
        const bool odd = (loopIndex & 1) != 0;
        Apply(yoyo && odd ? 1.0f : 0.0f);
        if (!yoyo) OnLoopWrap(true);
        --loopIndex;
    }
    double fraction = local / duration;
    // Mirrored before easing, so the way back retraces the same curve: with a 2 s duration,
    // position 2.5 is loop 1 at 0.25, which becomes 0.75.
    if (yoyo && (k & 1) != 0) fraction = 1.0 - fraction;
    Apply(EasedProgress(ease, fraction));
    return true;
}

// ---------------------------------------------------------------------------------------------
// SequenceCore

void SequenceCore::Insert(Item item) {
    // Searching from the back keeps the items sorted by start, and those with equal starts in the
    // order they were added.
    size_t at = items.size();
    while (at > 0 && items[at - 1].start > item.start) --at;
    items.insert(items.begin() + static_cast<long>(at), std::move(item));
}

void SequenceCore::AddTween(double at, TweenBase& child) {
    if (at < 0.0) at = 0.0;
    child.parent = this;
    Item item;
    item.start = at;
    item.child = &child;
    Insert(std::move(item));
    lastStart = at;
    // The delay and all loops of the child count: added at 1 with a 0.2 s delay and two 0.5 s
    // loops, it ends at 2.2.
    const double end = at + child.delay + child.FullDuration();
    if (end > duration) duration = end;
}

void SequenceCore::AddCallback(double at, Callback fn) {
    if (at < 0.0) at = 0.0;
    Item item;
    item.start = at;
    item.callback = std::move(fn);
    Insert(std::move(item));
    lastStart = at;
    if (at > duration) duration = at;
}

void SequenceCore::AddInterval(double seconds) {
    // An interval creates no item; it only moves the end, and its start is recorded for Join().
    lastStart = duration;
    if (seconds > 0.0) duration += seconds;
}

void SequenceCore::Prepend(double seconds) {
    if (seconds <= 0.0) return;
    // Shifting every item by the same amount keeps the list sorted.
    for (Item& item : items) item.start += seconds;
    lastStart += seconds;
    duration += seconds;
}

bool SequenceCore::Seek(double position) {
    const uint32_t epoch = Root().epoch;
    // A timeline without length can still hold callbacks at time 0, and this runs them.
    if (duration <= 0.0) return ForwardTo(0.0);
    int k = 0;
    double local = 0.0;
    SplitLoops(position, k, local);
    const bool yoyo = loopType == LoopType::Yoyo;
    // Each loop passed is played out to its end, so a long frame skips no child or callback.
    while (k > loopIndex) {
        const bool odd = (loopIndex & 1) != 0;
        if (!(yoyo && odd ? BackwardTo(0.0) : ForwardTo(duration))) return false;
        if (Interrupted(epoch)) return true;
        // Puts the children back and rearms the callbacks for the next loop. A yoyo loop instead
        // turns round where it is.
        if (!yoyo) ApplyStartValues();
        ++loopIndex;
        if (onStepComplete) {
            onStepComplete();
            if (Interrupted(epoch)) return true;
        }
    }
    if (k < loopIndex) loopIndex = k;  // moved back across loops (Goto): go straight to the new time

    const bool odd = yoyo && (k & 1) != 0;
    double t;
    if (ease == Ease::Linear) {
        t = odd ? duration - local : local;
    } else {
        const double fraction = odd ? 1.0 - local / duration : local / duration;
        t = static_cast<double>(EasedProgress(ease, fraction)) * duration;
    }
    // An ease such as OutBack overshoots and returns, so the timeline may move backwards even
    // while play goes forwards.
    return t >= innerTime ? ForwardTo(t) : BackwardTo(t);
}

bool SequenceCore::ForwardTo(double t) {
    const uint32_t epoch = Root().epoch;
    innerTime = t;
    for (size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        const double local = t - item.start;
        if (local < -kTweenTimeEpsilon) continue;
        if (!item.child) {
            if (!item.fired) {
                // Set before the call, so the callback runs once per pass.
                item.fired = true;
                if (item.callback) item.callback();
                if (Interrupted(epoch)) return true;
            }
            continue;
        }
        TweenBase& child = *item.child;
        if (child.complete) continue;
        // The child receives time since its own start and takes off its delay itself: with start 1
        // and delay 0.5, t = 1.75 passes 0.75, which is 0.25 into its play.
        if (!child.AdvanceTo(local < 0.0 ? 0.0 : local, false)) return false;
        if (Interrupted(epoch)) return true;
    }
    return true;
}

bool SequenceCore::BackwardTo(double t) {
    const uint32_t epoch = Root().epoch;
    innerTime = t;
    // Runs in reverse, so where several tweens share a target the later one is undone first.
    for (size_t i = items.size(); i-- > 0;) {
        Item& item = items[i];
        const double local = t - item.start;
        if (!item.child) {
            // Going back over a callback only rearms it; it does not run.
            if (item.fired && local < -kTweenTimeEpsilon) item.fired = false;
            continue;
        }
        TweenBase& child = *item.child;
        if (!child.begun && !child.complete) continue;
        // Leaves alone a child that is already at or before this time: one that finished at 0.5 is
        // not touched at local 0.8, but is moved back at 0.2.
        if (local >= child.elapsed) continue;
        if (!child.AdvanceTo(local, true)) return false;
        if (Interrupted(epoch)) return true;
    }
    return true;
}

void SequenceCore::ApplyStartValues() {
    // Latest items first, so the earliest start values are the ones left on the targets.
    for (size_t i = items.size(); i-- > 0;) {
        Item& item = items[i];
        item.fired = false;
        if (item.child) item.child->RewindValues();
    }
    // Back at zero, the next Seek() moves forward from the start.
    innerTime = 0.0;
}

}  // namespace engine::detail
