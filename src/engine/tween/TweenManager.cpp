/*
 * Keeps tweens in generation-checked slots and walks a list of slot indices, in creation order, to
 * advance, search or kill them. Update moves whole trees from the top and skips a nested tween,
 * because its sequence drives it. Calls that can run callbacks raise a shared depth count while
 * they work. Killing only marks a tree and requests compaction; the memory goes later, when Update
 * or Clear runs with no other call under way, so tween pointers stay valid while callbacks run.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine {

namespace {
// Keeps the manager from freeing tweens while a call into one of them is under way.
struct Busy {
    explicit Busy(int& depth) : _depth(depth) { ++_depth; }
    ~Busy() { --_depth; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    int& _depth;
};
}  // namespace

namespace {
// Atomic, so managers built on different threads still draw different numbers.
uint32_t NextManagerNumber() {
    static std::atomic<uint32_t> last{0};
    uint32_t number = ++last;
    if (number == 0) number = ++last;  // 0 is no manager's
    return number;
}
}  // namespace

TweenManager::TweenManager() : _number(NextManagerNumber()) {
    _slots.reserve(1024);
    _freeSlots.reserve(1024);
    _roots.reserve(1024);
}

// Looked up on each call, so the result follows the current scene; an id issued by one manager
// fails Resolve in another.
TweenManager& TweenManager::Instance() {
    if (Scene* scene = Scene::Current()) return scene->Local<TweenManager>();
    static TweenManager detached;
    return detached;
}

TweenId TweenManager::Add(std::unique_ptr<detail::TweenBase> tween) {
    uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    tween->id = TweenId{index, slot.generation, _number};
    tween->holdFrame = Time::FrameCount();
    slot.tween = std::move(tween);
    // A tween that a sequence later adopts enters here too; Compact then drops its index while its
    // slot stays in use.
    _roots.push_back(index);
    return slot.tween->id;
}

// A killed tween reads as gone here even while its memory still waits for Compact.
detail::TweenBase* TweenManager::Resolve(TweenId id) const {
    if (id.generation == 0 || id.manager != _number || id.index >= _slots.size()) return nullptr;
    const Slot& slot = _slots[id.index];
    if (slot.generation != id.generation || !slot.tween || slot.tween->killed) return nullptr;
    return slot.tween.get();
}

void TweenManager::Update(float deltaTime) {
    Busy busy(_depth);
    // Zero, negative and NaN deltas all become 0, so this pass cannot run a tween backwards.
    const double dt = deltaTime > 0.0f ? static_cast<double>(deltaTime) : 0.0;
    const uint64_t frame = Time::FrameCount();
    // Tweens created during this pass (by callbacks) wait for the next frame.
    const size_t count = _roots.size();
    for (size_t i = 0; i < count; ++i) {
        // Looked up by index each round, since a callback may add tweens and make both vectors
        // reallocate; the tween itself stays put on the heap.
        detail::TweenBase* t = _slots[_roots[i]].tween.get();
        if (!t || t->killed || t->parent) continue;
        // Catches a tween completed outside this loop, for example by Goto, which does not kill
        // it. The test precedes the paused one, so a paused tween is killed here too.
        if (t->complete) {
            if (t->autoKill) KillTree(*t, true);
            continue;
        }
        if (t->paused) continue;
        // A tween created, played or restarted in this frame takes its first step in the next one.
        // Frame 0 is exempt from the hold.
        if (frame != 0 && t->holdFrame == frame) continue;
        if (!t->TargetAlive() || !t->AdvanceTo(t->elapsed + dt, false)) {
            KillTree(*t, false);
            continue;
        }
        if (!t->killed && t->complete && t->autoKill) KillTree(*t, true);
    }
    // Depth 1 means no other call is under way. An Update made from inside a callback leaves the
    // flag set for a later outermost one.
    if (_depth == 1 && _needsCompact) Compact();
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (uint32_t index : _roots) {
        const detail::TweenBase* t = _slots[index].tween.get();
        if (t && !t->killed && !t->parent) ++n;
    }
    return n;
}

void TweenManager::KillAll(bool complete) {
    Busy busy(_depth);
    // The count is fixed up front, so tweens that callbacks add during the loop survive.
    const size_t count = _roots.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenBase* t = _slots[_roots[i]].tween.get();
        if (t && !t->killed && !t->parent) Kill(*t, complete);
    }
}

bool TweenManager::Refers(detail::TweenBase& tween, const Object& target) const {
    if (tween.TargetObject() == &target) return true;
    if (tween.hasLink && tween.link.Get() == &target) return true;
    if (tween.IsSequence())
        for (auto& item : static_cast<detail::SequenceCore&>(tween).items)
            if (item.child && Refers(*item.child, target)) return true;
    return false;
}

// Works on whole trees: a sequence with three tweens on the target is killed entirely, and adds 1
// to the count.
int TweenManager::KillTweensOf(const Object& target, bool complete) {
    Busy busy(_depth);
    int killed = 0;
    const size_t count = _roots.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenBase* t = _slots[_roots[i]].tween.get();
        if (!t || t->killed || t->parent || !Refers(*t, target)) continue;
        Kill(*t, complete);
        ++killed;
    }
    return killed;
}

bool TweenManager::IsTweening(const Object& target) const {
    for (uint32_t index : _roots) {
        detail::TweenBase* t = _slots[index].tween.get();
        if (t && !t->killed && !t->parent && Refers(*t, target)) return true;
    }
    return false;
}

void TweenManager::Kill(detail::TweenBase& tween, bool complete) {
    if (tween.killed || tween.parent) return;
    Busy busy(_depth);
    // This may already kill the tree, through autoKill or a destroyed target, so the flag is read
    // again afterwards.
    if (complete) Complete(tween);
    if (!tween.killed) KillTree(tween, true);
}

void TweenManager::Complete(detail::TweenBase& tween) {
    if (tween.killed || tween.parent) return;
    Busy busy(_depth);
    ++tween.epoch;
    if (!tween.complete) {
        // An endless loop ends with the loop it is in.
        if (tween.loops < 0) tween.loops = tween.loopIndex + 1;
        // An endless tween in its third loop has loopIndex 2, so loops is now 3 and the move has
        // an end to reach.
        if (!tween.TargetAlive() || !tween.AdvanceTo(tween.delay + tween.FullDuration(), false)) {
            KillTree(tween, false);
            return;
        }
    }
    if (!tween.killed && tween.complete && tween.autoKill) KillTree(tween, true);
}

void TweenManager::Restart(detail::TweenBase& tween, bool includeDelay) {
    if (tween.killed || tween.parent) return;
    Busy busy(_depth);
    ++tween.epoch;
    tween.RewindValues();
    // With a delay of 0.5, elapsed becomes 0 to wait again, or 0.5 to begin without waiting.
    tween.elapsed = includeDelay ? 0.0 : tween.delay;
    tween.paused = false;
    tween.holdFrame = Time::FrameCount();
}

void TweenManager::Rewind(detail::TweenBase& tween, bool includeDelay) {
    if (tween.killed || tween.parent) return;
    Busy busy(_depth);
    ++tween.epoch;
    tween.RewindValues();
    tween.elapsed = includeDelay ? 0.0 : tween.delay;
    // No holdFrame is needed here: the tween stands still until Play, which sets it.
    tween.paused = true;
}

void TweenManager::Goto(detail::TweenBase& tween, double seconds, bool andPlay) {
    if (tween.killed || tween.parent) return;
    Busy busy(_depth);
    ++tween.epoch;
    // A delay of 0.5 and a request for 2 seconds give 2.5; negative seconds count as 0. A result
    // below elapsed makes the move run backwards.
    const double e = tween.delay + (seconds > 0.0 ? seconds : 0.0);
    if (!tween.TargetAlive() || !tween.AdvanceTo(e, e < tween.elapsed)) {
        KillTree(tween, false);
        return;
    }
    // A callback may have killed the tween during the move. Setting paused only afterwards
    // overrides whatever those callbacks did to it.
    if (tween.killed) return;
    tween.paused = !andPlay;
    tween.holdFrame = Time::FrameCount();
}

void TweenManager::Play(detail::TweenBase& tween) {
    if (tween.killed || tween.parent || !tween.paused) return;
    tween.paused = false;
    tween.holdFrame = Time::FrameCount();
}

void TweenManager::KillTree(detail::TweenBase& tween, bool runCallbacks) {
    if (tween.killed) return;
    Busy busy(_depth);
    // Everything reads as gone before any OnKill runs, so a callback cannot reach into the tree.
    struct Mark {
        static void Tree(detail::TweenBase& t) {
            t.killed = true;
            if (t.IsSequence())
                for (auto& item : static_cast<detail::SequenceCore&>(t).items)
                    if (item.child) Tree(*item.child);
        }
    };
    Mark::Tree(tween);
    _needsCompact = true;
    if (runCallbacks) RunKillCallbacks(tween);
}

// Children go first, in item order, so a sequence's own onKill follows those of everything inside
// it.
void TweenManager::RunKillCallbacks(detail::TweenBase& tween) {
    if (tween.IsSequence())
        for (auto& item : static_cast<detail::SequenceCore&>(tween).items)
            if (item.child) RunKillCallbacks(*item.child);
    if (tween.onKill) tween.onKill();
}

void TweenManager::Free(uint32_t index) {
    Slot& slot = _slots[index];
    if (!slot.tween) return;
    if (slot.tween->IsSequence())
        for (auto& item : static_cast<detail::SequenceCore&>(*slot.tween).items)
            if (item.child) Free(item.child->id.index);
    // Held in a local so that destruction waits until the function returns, when the slot is
    // already empty, renumbered and listed as free. Destroying callbacks may run destructors of
    // whatever they captured.
    std::unique_ptr<detail::TweenBase> dead = std::move(_slots[index].tween);
    Slot& again = _slots[index];
    // Skips 0 on wrap-around, because Resolve takes generation 0 as no tween.
    if (++again.generation == 0) again.generation = 1;
    _freeSlots.push_back(index);
}

void TweenManager::Compact() {
    Busy busy(_depth);
    _needsCompact = false;
    size_t kept = 0;
    // Kept indices slide down over dropped ones, which preserves creation order: roots 4, 7, 9
    // with 7 killed become 4, 9.
    for (size_t i = 0; i < _roots.size(); ++i) {
        const uint32_t index = _roots[i];
        detail::TweenBase* t = _slots[index].tween.get();
        if (!t || t->parent) continue;  // a nested tween is freed with its sequence
        if (t->killed) {
            Free(index);
            continue;
        }
        _roots[kept++] = index;
    }
    _roots.resize(kept);
}

void TweenManager::Clear() {
    Busy busy(_depth);
    // No OnKill runs here, so _roots cannot grow under the range loop.
    for (uint32_t index : _roots) {
        detail::TweenBase* t = _slots[index].tween.get();
        if (t && !t->parent) KillTree(*t, false);
    }
    // Inside another call the trees are only marked, and a later outermost Update frees them.
    if (_depth == 1) Compact();
}

}  // namespace engine
