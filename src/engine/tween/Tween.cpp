/*
 * Implements the handle side of tweens: each call looks its id up through the TweenManager and,
 * when the lookup gives nothing, returns a neutral value or does nothing. Settings are written
 * straight into the tween's core object, while playback control is mostly handed to the manager.
 * The sequence methods first check that the timeline is still open and that the tween is free to
 * join, then place it on the SequenceCore. Delay, loops and sequence contents must therefore be
 * settled before the first advance.
 */
#include "engine/tween/Tween.h"

#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
detail::TweenBase* Live(TweenId id) { return TweenManager::Instance().Resolve(id); }

// Delay and loops shape a sequence's timeline, so they are fixed once a tween runs or is nested.
bool CanReshape(detail::TweenBase& t) {
    // A parent has already counted this tween's delay and loops into its own duration when it was
    // added, so a later change would leave the sequence's length stale.
    if (t.locked || t.parent) {
        Log::Warning("Tween: delay and loops cannot change once a tween has started or joined a sequence.");
        return false;
    }
    return true;
}
}  // namespace

bool Tween::IsActive() const { return Live(_id) != nullptr; }

bool Tween::IsPlaying() const {
    detail::TweenBase* t = Live(_id);
    if (!t || t->complete) return false;
    // A nested tween's own paused flag is not consulted. It plays when it has begun and the
    // outermost sequence is neither paused nor complete.
    if (!t->parent) return !t->paused;
    detail::TweenBase& root = t->Root();
    return t->begun && !root.paused && !root.complete;
}

bool Tween::IsComplete() const {
    detail::TweenBase* t = Live(_id);
    return t && t->complete;
}

bool Tween::IsNested() const {
    detail::TweenBase* t = Live(_id);
    return t && t->parent;
}

float Tween::Elapsed(bool includeLoops) const {
    detail::TweenBase* t = Live(_id);
    if (!t) return 0.0f;
    const double p = t->Position();
    // With no length there are no loops to subtract, so the plain position is returned.
    if (includeLoops || t->duration <= 0.0) return static_cast<float>(p);
    if (t->complete) return static_cast<float>(t->duration);
    // Takes off the loops already finished: with a duration of 2, a position of 5 and loopIndex 2,
    // the result is 1.
    return static_cast<float>(p - t->duration * t->loopIndex);
}

float Tween::Duration(bool includeLoops) const {
    detail::TweenBase* t = Live(_id);
    if (!t) return 0.0f;
    if (!includeLoops) return static_cast<float>(t->duration);
    // A negative count means endless, which has no finite total.
    if (t->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(t->FullDuration());
}

float Tween::Delay() const {
    detail::TweenBase* t = Live(_id);
    return t ? static_cast<float>(t->delay) : 0.0f;
}

int Tween::CompletedLoops() const {
    detail::TweenBase* t = Live(_id);
    if (!t) return 0;
    // On completion loopIndex still points at the last loop, so that loop is added here: three
    // one-second loops end with loopIndex 2 and report 3.
    return t->complete ? t->loopIndex + 1 : t->loopIndex;
}

Tween& Tween::SetEase(Ease ease) {
    // Unset is resolved now, so a later SetDefaultEase() does not alter this tween.
    if (detail::TweenBase* t = Live(_id)) t->ease = ease == Ease::Unset ? DefaultEase() : ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The comparison also turns NaN into 0, so the stored delay is zero or more.
    if (detail::TweenBase* t = Live(_id))
        if (CanReshape(*t)) t->delay = seconds > 0.0f ? seconds : 0.0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (detail::TweenBase* t = Live(_id))
        if (CanReshape(*t)) {
            // Normalises the count to -1 or at least 1: -5 becomes -1 and 0 becomes 1.
            // FullDuration() relies on a negative value meaning endless.
            t->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            t->loopType = type;
        }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (detail::TweenBase* t = Live(_id)) t->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Ignored once the start values have been captured.
    if (detail::TweenBase* t = Live(_id))
        if (!t->captured) t->relative = relative;
    return *this;
}

Tween& Tween::SetLink(Object& object) {
    if (detail::TweenBase* t = Live(_id)) {
        t->link = Ref<Object>(&object);
        // Tells a tween that was never linked from one whose linked object is gone; the reference
        // reads null in both cases, but only the second must end the tween.
        t->hasLink = true;
    }
    return *this;
}

// There is one slot for each kind of callback, so setting it again replaces the earlier function.
Tween& Tween::OnStart(Callback fn) {
    if (detail::TweenBase* t = Live(_id)) t->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(Callback fn) {
    if (detail::TweenBase* t = Live(_id)) t->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(Callback fn) {
    if (detail::TweenBase* t = Live(_id)) t->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(Callback fn) {
    if (detail::TweenBase* t = Live(_id)) t->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(Callback fn) {
    if (detail::TweenBase* t = Live(_id)) t->onKill = std::move(fn);
    return *this;
}

void Tween::Play() {
    if (detail::TweenBase* t = Live(_id)) TweenManager::Instance().Play(*t);
}

void Tween::Pause() {
    // A nested tween follows its outermost sequence, so its own flag is left alone.
    if (detail::TweenBase* t = Live(_id))
        if (!t->parent) t->paused = true;
}

void Tween::TogglePause() {
    detail::TweenBase* t = Live(_id);
    if (!t || t->parent) return;
    // Resuming goes through the manager, just as Play() does; pausing needs only the flag.
    if (t->paused) TweenManager::Instance().Play(*t);
    else t->paused = true;
}

void Tween::Restart(bool includeDelay) {
    if (detail::TweenBase* t = Live(_id)) TweenManager::Instance().Restart(*t, includeDelay);
}

void Tween::Rewind(bool includeDelay) {
    if (detail::TweenBase* t = Live(_id)) TweenManager::Instance().Rewind(*t, includeDelay);
}

void Tween::Complete() {
    if (detail::TweenBase* t = Live(_id)) TweenManager::Instance().Complete(*t);
}

void Tween::Kill(bool complete) {
    if (detail::TweenBase* t = Live(_id)) TweenManager::Instance().Kill(*t, complete);
}

void Tween::Goto(float seconds, bool andPlay) {
    if (detail::TweenBase* t = Live(_id)) TweenManager::Instance().Goto(*t, seconds, andPlay);
}

// ---------------------------------------------------------------------------------------------
// TweenSequence

namespace {
// The sequence, when it can still take items.
detail::SequenceCore* Editable(TweenId id) {
    detail::TweenBase* t = Live(id);
    // A TweenSequence handle can be built from any TweenId, so this check is what makes the
    // static_cast below valid.
    if (!t || !t->IsSequence()) return nullptr;
    // Refusing nested sequences also prevents cycles: if A is inside B, A cannot take B.
    if (t->locked || t->parent) {
        Log::Warning("Tween: a sequence that has started or is nested cannot take more items.");
        return nullptr;
    }
    return static_cast<detail::SequenceCore*>(t);
}

// The tween, when it can join `sequence`.
detail::TweenBase* Joinable(detail::SequenceCore& sequence, const Tween& tween) {
    detail::TweenBase* child = Live(tween.Id());
    if (!child) {
        Log::Warning("Tween: a killed tween cannot join a sequence.");
        return nullptr;
    }
    // A tween has a single parent pointer, so it can sit in one sequence only. A sequence added to
    // itself would become its own parent, and Root() would never stop climbing.
    if (child == &sequence || child->parent || child->locked) {
        Log::Warning("Tween: only a fresh tween that is in no sequence can join a sequence.");
        return nullptr;
    }
    // An endless child would give the sequence an infinite duration, leaving no end at which to
    // append.
    if (child->loops < 0) {
        Log::Warning("Tween: an endless loop inside a sequence plays once.");
        child->loops = 1;
    }
    return child;
}
}  // namespace

TweenSequence TweenSequence::Create() {
    // The manager takes ownership; the returned handle holds only the id.
    auto core = std::make_unique<detail::SequenceCore>();
    // Linear makes sequence time equal played time. Other eases warp the whole timeline, on top of
    // each child's own ease.
    core->ease = Ease::Linear;
    return TweenSequence(TweenManager::Instance().Add(std::move(core)));
}

TweenSequence& TweenSequence::Append(Tween tween) {
    // The child starts at the old end: on a 1 s timeline, a 0.5 s tween with a 0.2 s delay starts
    // at 1 and moves the end to 1.7.
    if (detail::SequenceCore* s = Editable(_id))
        if (detail::TweenBase* child = Joinable(*s, tween)) s->AddTween(s->duration, *child);
    return *this;
}

TweenSequence& TweenSequence::Join(Tween tween) {
    // After a 1 s tween and a 0.5 s interval, lastStart is 1, so the joined tween runs alongside
    // the interval and not after it.
    if (detail::SequenceCore* s = Editable(_id))
        if (detail::TweenBase* child = Joinable(*s, tween)) s->AddTween(s->lastStart, *child);
    return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, Tween tween) {
    // A time inside the timeline overlaps what is there, and a negative one becomes 0. This also
    // moves lastStart, so a following Join() starts at the same time.
    if (detail::SequenceCore* s = Editable(_id))
        if (detail::TweenBase* child = Joinable(*s, tween)) s->AddTween(atSeconds, *child);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (detail::SequenceCore* s = Editable(_id)) s->AddInterval(seconds);
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
    if (detail::SequenceCore* s = Editable(_id)) s->Prepend(seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(Callback fn) {
    // The callback sits exactly at the current end and adds no length, so a tween appended next
    // starts at the same time.
    if (detail::SequenceCore* s = Editable(_id)) s->AddCallback(s->duration, std::move(fn));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, Callback fn) {
    if (detail::SequenceCore* s = Editable(_id)) s->AddCallback(atSeconds, std::move(fn));
    return *this;
}

}  // namespace engine
