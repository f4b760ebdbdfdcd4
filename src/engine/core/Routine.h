#pragma once
// Routines: timed behaviour written as C++20 coroutines.
//
//   Routine Blink() {
//       co_await WaitSeconds{0.5f};
//       co_await NextFrame{};
//       co_await WaitUntil{[this] { return _ready; }};
//       co_await EndOfFrame{};
//       co_await Flash();            // another routine, run to its end
//   }
//   StartRoutine(Blink());
//
// The body runs at once inside StartRoutine up to its first wait. Waiting routines resume in the
// frame loop's routine phase (end-of-frame waits in its end-of-frame phase), in the order they
// were started. Frame-based waits always last at least until the next frame.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/BlockRecycler.h"
#include "engine/core/Coroutine.h"

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineRecord;

class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        // Coroutine frames come from recycled blocks: starting a routine in play takes nothing from the heap.
        static void* operator new(std::size_t bytes) { return BlockRecycler::Allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { BlockRecycler::Release(frame, bytes); }
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

    // co_await on a routine inside another routine runs it as a child of the same component.
    struct Awaiter {
        Handle child;
        std::shared_ptr<RoutineRecord> record;
        bool await_ready() noexcept { return false; }
        bool await_suspend(Handle parent) noexcept;
        void await_resume() noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release(), nullptr}; }

private:
    void Destroy() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

enum class RoutineWait : uint8_t { None, NextFrame, Seconds, Until, EndOfFrame, Child };

struct RoutineRecord {
    Routine::Handle handle;
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait = RoutineWait::None;
    double resumeAt = 0;     // Seconds
    uint64_t waitFrame = 0;  // frame in which the wait began
    uint64_t waitPass = 0;   // end-of-frame pass in which the wait began
    std::function<bool()> until;
    RoutineRecord* waitingParent = nullptr;  // a routine awaiting this one
    std::shared_ptr<RoutineRecord> awaitedChild;
    bool nested = false;  // started by a parent's co_await on a Routine: it is part of the parent's body
    bool running = false;
    bool finished = false;
    bool stopped = false;
};

// A started routine, for stopping it or awaiting it. Reads as not running once it is over.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineRecord> r) : _record(std::move(r)) {}
    bool IsRunning() const { return _record && !_record->finished && !_record->stopped; }
    explicit operator bool() const { return IsRunning(); }
    const std::shared_ptr<RoutineRecord>& Record() const { return _record; }

    struct Awaiter {
        std::shared_ptr<RoutineRecord> target;
        bool await_ready() const noexcept { return !target || target->finished || target->stopped; }
        void await_suspend(Routine::Handle parent) noexcept;
        void await_resume() noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{_record}; }

private:
    std::shared_ptr<RoutineRecord> _record;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Checked once per frame from the next frame on; resumes in the first frame it holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Runs every routine of a scene. Owned by the Scene; driven by the FrameLoop.
class RoutineScheduler {
public:
    RoutineScheduler() { _records.reserve(256); }  // room for a busy board's routines
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    std::shared_ptr<RoutineRecord> Start(Component* owner, Routine::Handle handle);
    void Stop(RoutineRecord& record);
    void StopAllOf(const Component* owner);
    void StopAll();

    // Frame loop phases.
    void RunFramePhase();
    void RunEndOfFramePhase();

    size_t ActiveCount() const;
    uint64_t EndOfFramePass() const { return _endOfFramePass; }

private:
    friend class Routine;
    void Resume(const std::shared_ptr<RoutineRecord>& record);
    void Finish(RoutineRecord& record);
    void Compact();

    std::vector<std::shared_ptr<RoutineRecord>> _records;  // in start order
    uint64_t _endOfFramePass = 0;
    int _passDepth = 0;
    bool _needsCompact = false;
};

}  // namespace engine
