/*
 * Turns finger input into press, click and drag calls on UI components. Finger down and up arrive
 * through subscriptions, while Update polls for movement; all three feed the Pointer slots, one
 * per finger held. A press raycasts once and remembers its press and drag handlers in the slot,
 * and later moves go to those, wherever the finger is. Release empties the slot and sends the
 * closing events. The system enabled last is the current one and answers whether a position is
 * over the UI.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

EventSystem* s_current = nullptr;
ResetHook resetCurrent([] { s_current = nullptr; });

// The nearest active and enabled component implementing I on the object or above it.
template <typename I>
Component* FindHandler(GameObject& start) {
    // The nearest object wins, so a graphic inside a button finds the button, and a disabled
    // handler is passed over in favour of one further up.
    for (Transform* t = &start.transform(); t; t = t->Parent())
        for (const auto& c : t->gameObject().Components())
            if (ComponentCast<I>(c.get()) && c->IsActiveAndEnabled()) return c.get();
    return nullptr;
}

// Null when the ref is empty or its component does not implement I. Handlers can remove
// components, so PointerDown resolves its refs again between handler calls.
template <typename I>
I* As(const Ref<Component>& ref) {
    Component* c = ref.Get();
    return c ? ComponentCast<I>(c) : nullptr;
}

}  // namespace

EventSystem* EventSystem::Current() { return s_current; }

void EventSystem::OnEnable() {
    s_current = this;
    Input::SetOverUiQuery([this](Vec2 position) { return IsPointerOverUi(position); });
    _fingerDownSubscription = Input::OnFingerDown.Subscribe(this, &EventSystem::FingerDown);
    _fingerUpSubscription = Input::OnFingerUp.Subscribe(this, &EventSystem::FingerUp);
}

void EventSystem::OnDisable() {
    Input::OnFingerDown.Unsubscribe(_fingerDownSubscription);
    Input::OnFingerUp.Unsubscribe(_fingerUpSubscription);
    _fingerDownSubscription = _fingerUpSubscription = 0;
    // Fingers still held get their up and end-drag calls but no click, so no control is left
    // pressed or dragging.
    CancelAllPointers();
    // Another system may have become current since; its query must then stay in place.
    if (s_current == this) {
        s_current = nullptr;
        Input::SetOverUiQuery(nullptr);
    }
}

void EventSystem::OnDestroy() {
    if (s_current == this) s_current = nullptr;
}

void EventSystem::FingerDown(const TouchFinger& finger) { PointerDown(finger.screenPosition, finger.index); }

void EventSystem::FingerUp(const TouchFinger& finger) { PointerUp(finger.screenPosition, finger.index); }

void EventSystem::Update() {
    for (const TouchFinger& finger : Input::Fingers()) {
        // A lifted finger is left to FingerUp, which delivers the last movement itself.
        if (finger.up) continue;
        Pointer* p = FindPointer(finger.index);
        if (p && p->position != finger.screenPosition) PointerMove(finger.screenPosition, finger.index);
    }
}

Graphic* EventSystem::Raycast(Vec2 position) {
    // The list is rebuilt for each raycast, so the hit reflects the UI as it is now, including
    // changes made by a handler just before.
    _drawList.BuildForRaycasts(GetScene());
    const UiDrawItem* hit = _drawList.Raycast(position);
    return hit ? hit->graphic : nullptr;
}

EventSystem::Pointer* EventSystem::FindPointer(int id) {
    for (Pointer& p : _pointers)
        if (p.down && p.id == id) return &p;
    return nullptr;
}

PointerEvent EventSystem::MakeEvent(const Pointer& p, Vec2 delta) const {
    return PointerEvent{p.id, p.position, p.pressPosition, delta};
}

void EventSystem::PointerDown(Vec2 position, int pointerId) {
    if (Pointer* old = FindPointer(pointerId)) Release(*old, false);  // a lost up event
    Pointer* slot = nullptr;
    for (Pointer& p : _pointers)
        if (!p.down) {
            slot = &p;
            break;
        }
    if (!slot) return;  // more fingers than we track: the extra ones do nothing
    Pointer& p = *slot;
    p = Pointer{};
    p.down = true;
    p.id = pointerId;
    p.pressPosition = p.position = position;
    Graphic* hit = Raycast(position);
    // The slot stays taken with no handlers, so a finger that went down beside the UI does not
    // start pressing when it slides onto a control.
    if (!hit) return;
    // The two are searched separately: for a button in a scrolling list, the button can take the
    // press and the list the drag.
    p.press = FindHandler<IPointerHandler>(hit->gameObject());
    p.drag = FindHandler<IDragHandler>(hit->gameObject());
    PointerEvent e = MakeEvent(p, Vec2(0.0f));
    if (auto* drag = As<IDragHandler>(p.drag)) drag->OnInitializePotentialDrag(e);
    if (auto* press = As<IPointerHandler>(p.press)) {
        p.eligibleForClick = true;
        press->OnPointerDown(e);
    }
    if (auto* drag = As<IDragHandler>(p.drag); drag && drag->DragsImmediately()) {
        p.dragging = true;
        drag->OnBeginDrag(e);
    }
}

void EventSystem::PointerMove(Vec2 position, int pointerId) {
    Pointer* found = FindPointer(pointerId);
    if (!found) return;
    Pointer& p = *found;
    Vec2 delta = position - p.position;
    p.position = position;
    IDragHandler* drag = As<IDragHandler>(p.drag);
    if (!drag) return;
    PointerEvent e = MakeEvent(p, delta);
    if (!p.dragging) {
        // The distance is measured from the press point, but the position was already updated
        // above. With a threshold of 10, moves to 6 and then 12 start the drag on the second, and
        // its first OnDrag gets a delta of 6, not 12.
        if (glm::length(position - p.pressPosition) < _dragThreshold) return;
        p.dragging = true;
        // When one component handles both press and drag, it keeps its press and stays eligible
        // for a click.
        if (p.press.Get() && p.press.Get() != p.drag.Get()) {
            // The finger is dragging something else (a list under a button): no click.
            if (auto* press = As<IPointerHandler>(p.press)) press->OnPointerUp(e);
            p.press.Reset();
            p.eligibleForClick = false;
        }
        drag->OnBeginDrag(e);
        if (!(drag = As<IDragHandler>(p.drag))) return;  // the handler went away meanwhile
    }
    drag->OnDrag(e);
}

void EventSystem::PointerUp(Vec2 position, int pointerId) {
    Pointer* found = FindPointer(pointerId);
    if (!found) return;
    // The last stretch is sent as a move first, so a drag ends at the true position, and a quick
    // flick can still become a drag and lose its click.
    if (found->position != position) PointerMove(position, pointerId);
    Release(*found, true);
}

// Order of calls: pointer up, then the click, then end of drag. They work from copies, because the
// slot is already cleared.
void EventSystem::Release(Pointer& p, bool allowClick) {
    PointerEvent e = MakeEvent(p, Vec2(0.0f));
    Ref<Component> press = p.press;
    Ref<Component> drag = p.drag;
    bool click = allowClick && p.eligibleForClick;
    bool dragging = p.dragging;
    p = Pointer{};  // free the slot first: handlers may press again
    if (auto* handler = As<IPointerHandler>(press)) {
        handler->OnPointerUp(e);
        if (click) {
            Graphic* over = Raycast(e.position);
            Component* target = over ? FindHandler<IPointerHandler>(over->gameObject()) : nullptr;
            // A click needs the lift to resolve to the same component as the press; sliding off
            // before lifting gives only the pointer up. The ref is resolved again since
            // OnPointerUp may have removed it.
            if (target == press.Get())
                if (auto* h = As<IPointerHandler>(press)) h->OnPointerClick(e);
        }
    }
    if (dragging)
        if (auto* handler = As<IDragHandler>(drag)) handler->OnEndDrag(e);
}

void EventSystem::CancelAllPointers() {
    for (Pointer& p : _pointers)
        if (p.down) Release(p, false);
}

}  // namespace engine
