#pragma once
// Routes fingers to the UI. A finger hits the topmost graphic under it that takes raycasts (in
// draw order: later siblings and canvases of higher sort order are on top; see UiDrawList); the
// press goes to the nearest IPointerHandler (Button, Slider, Toggle) on that graphic's object or
// above it, and a possible drag to the nearest IDragHandler (Slider, RecyclingListView).
//   - A click reaches the pressed handler when the finger lifts over that same handler.
//   - Moving past the drag threshold starts the drag; if the drag handler is another component
//     (a list under a button), the press is cancelled: the list scrolls and the button stays unclicked.
// Whether a handler acts on it (interactable, canvas groups) is the handler's business; a graphic
// under a non-interactable group still stops the finger, so nothing below gets it.
// The enabled event system is the current one. It installs the input's "is this finger over UI"
// query (a finger is over UI when some graphic there catches the pointer), takes every finger's
// down and up events as they are raised in the Input phase, and follows the fingers that are down
// in its Update. Tests may also call PointerDown / PointerMove / PointerUp directly.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Graphic;
struct TouchFinger;

class EventSystem : public Component {
public:
    static constexpr int kMaxPointers = 10;

    static EventSystem* Current();

    void PointerDown(Vec2 position, int pointerId = 0);
    void PointerMove(Vec2 position, int pointerId = 0);
    void PointerUp(Vec2 position, int pointerId = 0);
    // Lets go of every finger without clicking (focus lost, scene torn down).
    void CancelAllPointers();

    // The topmost graphic that catches the pointer at a screen point, or null.
    Graphic* Raycast(Vec2 position);
    bool IsPointerOverUi(Vec2 position) { return Raycast(position) != nullptr; }

    // Pixels a finger must move before a drag begins.
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    // What caught the pointer at the last raycast: the draw list's items that block raycasts.
    const UiDrawList& DrawList() const { return _drawList; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Pointer {
        bool down = false;
        int id = 0;
        Vec2 pressPosition{0.0f};
        Vec2 position{0.0f};
        Ref<Component> press;  // an IPointerHandler
        Ref<Component> drag;   // an IDragHandler
        bool eligibleForClick = false;
        bool dragging = false;
    };

    Pointer* FindPointer(int id);
    PointerEvent MakeEvent(const Pointer& p, Vec2 delta) const;
    void Release(Pointer& p, bool allowClick);
    void FingerDown(const TouchFinger& finger);
    void FingerUp(const TouchFinger& finger);

    std::array<Pointer, kMaxPointers> _pointers{};
    UiDrawList _drawList;
    float _dragThreshold = 10.0f;
    SubscriptionId _fingerDownSubscription = 0;
    SubscriptionId _fingerUpSubscription = 0;
};

}  // namespace engine
