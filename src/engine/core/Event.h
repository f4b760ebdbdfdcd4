#pragma once
// Event<Args...>: synchronous multicast in subscription order.
// - Raise() calls nothing when there are no subscribers.
// - A handler added during a raise is first called on the next raise.
// - A handler removed during a raise (itself or another) is not called again, not even later in
//   that same raise; removal never invalidates the raise in progress.
// - A handler may raise the same event again (nested raises see the same rules).
// Every Event registers itself for ResetProcessState(), which drops all subscribers, so static
// events never carry handlers from one test into the next.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
class EventBase {
public:
    EventBase();
    virtual ~EventBase();
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;
    virtual void Clear() = 0;
    static void ClearAll();

private:
    EventBase* _prev = nullptr;
    EventBase* _next = nullptr;
};
}  // namespace detail

// Identifies one subscription; 0 means none.
using SubscriptionId = uint64_t;

template <typename... Args>
class Event : public detail::EventBase {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;

    SubscriptionId Subscribe(Handler handler) { return Add(std::move(handler), nullptr, 0); }

    // Member-function handler, identified by (object, method) so it can be removed the same way.
    template <typename T>
    SubscriptionId Subscribe(T* object, void (T::*method)(Args...)) {
        return Add([object, method](Args... a) { (object->*method)(std::forward<Args>(a)...); }, object,
                   MethodKey(method));
    }

    void Unsubscribe(SubscriptionId id) {
        for (auto& e : _entries)
            if (e->id == id && e->alive) {
                Kill(*e);
                break;
            }
        MaybeCompact();
    }

    template <typename T>
    void Unsubscribe(T* object, void (T::*method)(Args...)) {
        uintptr_t key = MethodKey(method);
        // Removes the most recent matching subscription, like removing a delegate.
        for (size_t i = _entries.size(); i-- > 0;) {
            auto& e = *_entries[i];
            if (e.alive && e.owner == object && e.method == key) {
                Kill(e);
                break;
            }
        }
        MaybeCompact();
    }

    // Removes every handler that was subscribed with this object.
    void UnsubscribeAll(const void* object) {
        for (auto& e : _entries)
            if (e->alive && e->owner == object) Kill(*e);
        MaybeCompact();
    }

    bool HasSubscribers() const { return _liveCount > 0; }
    int SubscriberCount() const { return _liveCount; }

    void Raise(Args... args) {
        if (_liveCount == 0) return;
        ++_depth;
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry* e = _entries[i].get();
            if (e->alive) e->handler(args...);
        }
        --_depth;
        MaybeCompact();
    }

    void operator()(Args... args) { Raise(args...); }

    void Clear() override {
        for (auto& e : _entries)
            if (e->alive) Kill(*e);
        MaybeCompact();
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
        const void* owner;
        uintptr_t method;
        bool alive = true;
    };

    template <typename M>
    static uintptr_t MethodKey(M method) {
        // Member pointers cannot be cast to integers; hash their bytes instead.
        // FNV-1a in 64 bits, folded to the width of uintptr_t (32 bits in the web build).
        std::uint64_t h = 1469598103934665603ull;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&method);
        for (size_t i = 0; i < sizeof(method); ++i) h = (h ^ p[i]) * 1099511628211ull;
        return static_cast<uintptr_t>(h ^ (h >> 32)) | 1;
    }

    SubscriptionId Add(Handler h, const void* owner, uintptr_t method) {
        SubscriptionId id = ++_nextId;
        _entries.push_back(std::make_unique<Entry>(Entry{id, std::move(h), owner, method, true}));
        ++_liveCount;
        return id;
    }

    void Kill(Entry& e) {
        e.alive = false;
        --_liveCount;
        ++_deadCount;
    }

    // A removed handler may be running right now: entries are only dropped outside any raise.
    void MaybeCompact() {
        if (_depth == 0 && _deadCount > 0) Compact();
    }

    void Compact() {
        size_t w = 0;
        for (size_t r = 0; r < _entries.size(); ++r)
            if (_entries[r]->alive) {
                if (w != r) _entries[w] = std::move(_entries[r]);
                ++w;
            }
        _entries.resize(w);
        _deadCount = 0;
    }

    std::vector<std::unique_ptr<Entry>> _entries;
    SubscriptionId _nextId = 0;
    int _liveCount = 0;
    int _deadCount = 0;
    int _depth = 0;
};

}  // namespace engine
