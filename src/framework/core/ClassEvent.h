#pragma once
// A static event that everyone may listen to but only its owning class may raise: the buttons'
// class-wide announcements ("a restart button was pressed") are heard by the managers, and no
// manager can fake a press. Subscriptions behave as engine::Event's (subscription order, safe
// during a raise, dropped by engine::ResetProcessState()).
#include <utility>

#include "engine/core/Event.h"

namespace _LMR {

template <typename Owner, typename... Args>
class ClassEvent {
public:
    using Handler = typename engine::Event<Args...>::Handler;

    engine::SubscriptionId Subscribe(Handler handler) { return _event.Subscribe(std::move(handler)); }
    template <typename T>
    engine::SubscriptionId Subscribe(T* object, void (T::*method)(Args...)) {
        return _event.Subscribe(object, method);
    }
    engine::Connection Connect(Handler handler) { return _event.Connect(std::move(handler)); }
    template <typename T>
    engine::Connection Connect(T* object, void (T::*method)(Args...)) {
        return _event.Connect(object, method);
    }
    void Unsubscribe(engine::SubscriptionId id) { _event.Unsubscribe(id); }
    template <typename T>
    void Unsubscribe(T* object, void (T::*method)(Args...)) {
        _event.Unsubscribe(object, method);
    }

    bool HasSubscribers() const { return _event.HasSubscribers(); }
    int SubscriberCount() const { return _event.SubscriberCount(); }

private:
    friend Owner;
    void Raise(Args... args) { _event.Raise(std::forward<Args>(args)...); }

    engine::Event<Args...> _event;
};

}  // namespace _LMR
