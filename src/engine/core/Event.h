#pragma once
// Event<Args...>: synchronous multicast in subscription order.
// - Raise() calls nothing when there are no subscribers.
// - A handler added during a raise is first called on the next raise.
// - A handler removed during a raise (itself or another) is not called again, not even later in
//   that same raise; removal never invalidates the raise in progress.
// - A handler may raise the same event again (nested raises see the same rules).
// Every Event registers itself for ResetProcessState(), which drops all subscribers, so static
// events never carry handlers from one test into the next.
// Connect() returns a Connection that owns its subscription and removes it when destroyed, reset
// or assigned over; it is safe to outlive its event.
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
    virtual void Remove(uint64_t id) = 0;
    static void ClearAll();

protected:
    // Shared with this event's connections; they see it expire with the event.
    std::weak_ptr<EventBase*> Anchor() {
        if (!_anchor) _anchor = std::make_shared<EventBase*>(this);
        return _anchor;
    }

private:
    std::shared_ptr<EventBase*> _anchor;
    EventBase* _prev = nullptr;
    EventBase* _next = nullptr;
};
}  // namespace detail

// Identifies one subscription; 0 means none.
using SubscriptionId = uint64_t;

// Owns one subscription: removes it when destroyed, disconnected or assigned over. Does nothing
// when the event is already gone or has dropped its subscribers (ResetProcessState()).
class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventBase*> event, SubscriptionId id) : _event(std::move(event)), _id(id) {}
    Connection(Connection&& other) noexcept : _event(std::move(other._event)), _id(std::exchange(other._id, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            _event = std::move(other._event);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (_id == 0) return;
        if (std::shared_ptr<detail::EventBase*> event = _event.lock()) (*event)->Remove(_id);
        _event.reset();
        _id = 0;
    }
    // True while it holds a subscription of an event that still exists.
    bool Connected() const { return _id != 0 && !_event.expired(); }

private:
    std::weak_ptr<detail::EventBase*> _event;
    SubscriptionId _id = 0;
};

// The connections of one owner, dropped together (typically subscribed in OnEnable, cleared in
// OnDisable; the owner's destruction clears them too).
class Connections {
public:
    void Add(Connection connection) { _connections.push_back(std::move(connection)); }
    void Clear() { _connections.clear(); }
    bool Empty() const { return _connections.empty(); }

private:
    std::vector<Connection> _connections;
};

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

    // Subscribes and returns the connection that owns the subscription.
    Connection Connect(Handler handler) { return Connection(Anchor(), Subscribe(std::move(handler))); }
    template <typename T>
    Connection Connect(T* object, void (T::*method)(Args...)) {
        return Connection(Anchor(), Subscribe(object, method));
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

    void Remove(SubscriptionId id) override { Unsubscribe(id); }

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
