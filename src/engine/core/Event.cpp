/*
 * Threads live events onto one doubly linked list, newest first, so a process reset can drop their
 * subscribers.
 */
#include "engine/core/Event.h"

#include "engine/core/ProcessState.h"

namespace engine::detail {

namespace {
EventBase*& Head() {
    static EventBase* head = nullptr;
    return head;
}
ResetHook clearEvents([] { EventBase::ClearAll(); });
}  // namespace

EventBase::EventBase() {
    _next = Head();
    if (_next) _next->_prev = this;
    Head() = this;
}

EventBase::~EventBase() {
    // Without a predecessor this event is the head, so the head moves on.
    if (_prev) _prev->_next = _next;
    else Head() = _next;
    if (_next) _next->_prev = _prev;
}

void EventBase::ClearAll() {
    for (EventBase* e = Head(); e; e = e->_next) e->Clear();
}

}  // namespace engine::detail
