/*
 * Starts, resumes and stops coroutines for a scheduler. Suspending writes what a routine waits for
 * into its RoutineRecord; the two phase functions later scan the records in start order and pass
 * the ready ones to Resume, which runs the body to its next wait. Finish hands control straight to
 * a routine awaiting the one that ended. _passDepth counts the calls in progress that still rely
 * on the list, and Compact drops ended records once it is back to zero.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

namespace {
RoutineRecord& RecordOf(Routine::Handle h) { return *h.promise().record; }

// Time comparisons allow for the rounding of summed frame deltas.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

bool Routine::Awaiter::await_suspend(Handle parent) noexcept {
    RoutineRecord& parentRecord = RecordOf(parent);
    // Start runs the child to its first wait before returning. The link to the parent is made
    // afterwards, so a child that ends inside Start finds no waiting parent and cannot resume a
    // body that is still suspending.
    record = parentRecord.scheduler->Start(parentRecord.owner, child);
    child = {};
    if (record->finished || record->stopped) return false;  // ran to its end at once: go on
    parentRecord.wait = RoutineWait::Child;
    parentRecord.awaitedChild = record;
    record->waitingParent = &parentRecord;
    record->nested = true;
    return true;
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle parent) noexcept {
    RoutineRecord& parentRecord = RecordOf(parent);
    if (target->waitingParent != nullptr) {
        // The routine is already awaited (it resumes one waiter): the others check for its end
        // once a frame, in their turn.
        parentRecord.wait = RoutineWait::Until;
        // The lambda shares ownership of the record, so its flags stay readable after Compact has
        // dropped it from the list.
        parentRecord.until = [awaited = target] { return awaited->finished || awaited->stopped; };
        parentRecord.waitFrame = Time::FrameCount();
        return;
    }
    parentRecord.wait = RoutineWait::Child;
    parentRecord.awaitedChild = target;
    target->waitingParent = &parentRecord;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineRecord& r = RecordOf(h);
    r.wait = RoutineWait::Seconds;
    r.resumeAt = Time::SecondsD() + static_cast<double>(seconds);
    r.waitFrame = Time::FrameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineRecord& r = RecordOf(h);
    r.wait = RoutineWait::NextFrame;
    r.waitFrame = Time::FrameCount();
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineRecord& r = RecordOf(h);
    r.wait = RoutineWait::EndOfFrame;
    // With 3 passes run, a wait begun now stores 3 and resumes in pass 4; one begun during pass 4
    // stores 4 and holds until pass 5.
    r.waitPass = r.scheduler->EndOfFramePass();
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    RoutineRecord& r = RecordOf(h);
    r.wait = RoutineWait::Until;
    r.until = std::move(predicate);
    r.waitFrame = Time::FrameCount();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : _records)
        if (r->handle) {
            r->handle.destroy();
            r->handle = {};
        }
}

std::shared_ptr<RoutineRecord> RoutineScheduler::Start(Component* owner, Routine::Handle handle) {
    auto record = std::allocate_shared<RoutineRecord>(RecyclingAllocator<RoutineRecord>{});
    record->handle = handle;
    record->owner = owner;
    record->scheduler = this;
    // Awaiters reach the record through this pointer, so it must be set before the first Resume.
    handle.promise().record = record.get();
    _records.push_back(record);
    Resume(record);
    return record;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineRecord>& keep) {
    RoutineRecord& r = *keep;
    if (r.finished || r.stopped || r.running || !r.handle) return;
    ++_passDepth;
    r.wait = RoutineWait::None;
    r.until = nullptr;
    r.running = true;
    r.handle.resume();
    r.running = false;
    if (r.handle.done()) {
        Finish(r);
    } else if (r.stopped) {
        // Stop leaves the frame of a running routine alone, since only a suspended coroutine may
        // be destroyed; it is freed here once the body has suspended.
        r.handle.destroy();
        r.handle = {};
    }
    if (--_passDepth == 0 && _needsCompact) Compact();
}

// Destroys the frame first, so the routine's locals are gone before the parent goes on. The parent
// resumes inside this call, in the same phase, not a frame later.
void RoutineScheduler::Finish(RoutineRecord& r) {
    r.finished = true;
    r.handle.destroy();
    r.handle = {};
    _needsCompact = true;
    RoutineRecord* parent = r.waitingParent;
    r.waitingParent = nullptr;
    if (parent && parent->wait == RoutineWait::Child && !parent->stopped && !parent->finished) {
        // Keep the parent alive while it runs, even if its own records entry is compacted meanwhile.
        std::shared_ptr<RoutineRecord> keepParent;
        for (auto& rec : _records)
            if (rec.get() == parent) keepParent = rec;
        parent->awaitedChild.reset();
        if (keepParent) Resume(keepParent);
    }
}

void RoutineScheduler::Stop(RoutineRecord& r) {
    if (r.finished || r.stopped) return;
    r.stopped = true;
    r.until = nullptr;
    _needsCompact = true;
    if (!r.running && r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
    // The routine this one was awaiting must not resume it any more (its record may be freed
    // first); a nested routine is part of this one's body and stops with it.
    if (std::shared_ptr<RoutineRecord> child = std::move(r.awaitedChild)) {
        if (child->waitingParent == &r) child->waitingParent = nullptr;
        // A routine awaited through a RoutineHandle was started on its own: it loses its waiter
        // and runs on.
        if (child->nested) {
            ++_passDepth;  // the parent's record stays in place until this call is done with it
            Stop(*child);
            --_passDepth;
        }
    }
    // A routine that was awaiting this one goes on from the next frame.
    if (RoutineRecord* parent = r.waitingParent) {
        r.waitingParent = nullptr;
        if (parent->wait == RoutineWait::Child) {
            parent->awaitedChild.reset();
            parent->wait = RoutineWait::NextFrame;
            parent->waitFrame = Time::FrameCount();
        }
    }
    if (_passDepth == 0) Compact();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    ++_passDepth;
    // The raised depth keeps positions fixed while Stop runs, and reading size() each time also
    // reaches routines started by destructors in the destroyed frames.
    for (size_t i = 0; i < _records.size(); ++i) {
        RoutineRecord& r = *_records[i];
        if (r.owner == owner) Stop(r);
    }
    if (--_passDepth == 0 && _needsCompact) Compact();
}

void RoutineScheduler::StopAll() {
    ++_passDepth;
    for (size_t i = 0; i < _records.size(); ++i) Stop(*_records[i]);
    if (--_passDepth == 0 && _needsCompact) Compact();
}

void RoutineScheduler::RunFramePhase() {
    ++_passDepth;
    const uint64_t frame = Time::FrameCount();
    const double now = Time::SecondsD();
    // Taken once: a routine started during the pass has already run to its first wait and is not
    // looked at until the next pass.
    const size_t count = _records.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineRecord& r = *_records[i];
        // A wait begun in this frame is skipped, so even WaitSeconds{0} lasts until the next
        // frame.
        if (r.finished || r.stopped || r.running || frame <= r.waitFrame) continue;
        bool ready = false;
        switch (r.wait) {
            case RoutineWait::NextFrame:
                ready = true;
                break;
            case RoutineWait::Seconds:
                // A half-second wait begun at 2.0 has resumeAt 2.5; a clock summed to 2.4999995
                // still counts, as adding 1e-6 gives 2.5000005.
                ready = now + kTimeEpsilon >= r.resumeAt;
                break;
            case RoutineWait::Until:
                ready = !r.until || r.until();
                break;
            default:
                break;
        }
        if (ready) {
            std::shared_ptr<RoutineRecord> keep = _records[i];
            Resume(keep);
        }
    }
    if (--_passDepth == 0 && _needsCompact) Compact();
}

void RoutineScheduler::RunEndOfFramePhase() {
    ++_endOfFramePass;
    ++_passDepth;
    const size_t count = _records.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineRecord& r = *_records[i];
        if (r.finished || r.stopped || r.running) continue;
        if (r.wait == RoutineWait::EndOfFrame && r.waitPass < _endOfFramePass) {
            std::shared_ptr<RoutineRecord> keep = _records[i];
            Resume(keep);
        }
    }
    if (--_passDepth == 0 && _needsCompact) Compact();
}

size_t RoutineScheduler::ActiveCount() const {
    size_t n = 0;
    for (auto& r : _records) n += !r->finished && !r->stopped;
    return n;
}

// Call only at pass depth zero, because erasing shifts the indices the loops above use. remove_if
// keeps the remaining records in start order.
void RoutineScheduler::Compact() {
    _records.erase(std::remove_if(_records.begin(), _records.end(),
                                  [](const std::shared_ptr<RoutineRecord>& r) { return r->finished || r->stopped; }),
                   _records.end());
    _needsCompact = false;
}

}  // namespace engine
