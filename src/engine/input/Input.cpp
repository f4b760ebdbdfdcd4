/*
 * Records input as queued events and applies them in one batch per frame, so that what the queries
 * return changes at one point of the frame. The queue functions only append; BeginFrame clears
 * last frame's one-frame flags, drops lifted fingers, ages the others and then hands each event to
 * its handler. All of it works on a single shared state, which the static queries read. The mouse
 * button runs through the same finger functions as touches, so listeners to the finger events see
 * both alike. No locking is done here.
 */
#include "engine/input/Input.h"

#include <array>
#include <bitset>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

enum class EventKind {
    KeyDown,
    KeyUp,
    PointerDown,
    PointerMove,
    PointerUp,
    TouchDown,
    TouchMove,
    TouchUp,
    ReleaseAll,
    Scroll
};

struct QueuedEvent {
    EventKind kind;
    int id;  // key or touch id
    Vec2 position;
    float amount = 0.0f;  // scroll: wheel steps
};

constexpr float kDefaultTapSeconds = 0.25f;
constexpr float kDefaultTapPixels = 24.0f;

// The held flags last from a down to an up, while pressed, released and scroll describe a single
// frame and are cleared at the start of BeginFrame.
struct State {
    std::bitset<kKeyCount> held, pressed, released;
    Vec2 pointer{0.0f};
    bool pointerHeld = false, pointerPressed = false, pointerReleased = false;
    float scroll = 0.0f;  // wheel steps this frame
    Vec2 scrollAt{0.0f};
    std::array<TouchFinger, Input::kMaxFingers> fingers{};
    int fingerCount = 0;
    // Two buffers that swap, so the one being applied never grows under the loop.
    std::vector<QueuedEvent> queue, applying;
    std::function<bool(Vec2)> overUi;
    float tapSeconds = kDefaultTapSeconds;
    float tapPixels = kDefaultTapPixels;

    void Reset() {
        held.reset();
        pressed.reset();
        released.reset();
        pointer = Vec2(0.0f);
        pointerHeld = pointerPressed = pointerReleased = false;
        scroll = 0.0f;
        scrollAt = Vec2(0.0f);
        fingerCount = 0;
        queue.clear();
        applying.clear();
        overUi = nullptr;
        tapSeconds = kDefaultTapSeconds;
        tapPixels = kDefaultTapPixels;
    }
};

// Built on first use, so it does not depend on the order in which static objects of different
// source files are initialised.
State& S() {
    static State state;
    return state;
}

ResetHook resetInput([] { S().Reset(); });

void Queue(EventKind kind, int id, Vec2 position, float amount = 0.0f) {
    auto& q = S().queue;
    if (q.capacity() == 0) q.reserve(64);
    q.push_back({kind, id, position, amount});
}

bool ValidKey(int key) { return key >= 0 && key < kKeyCount; }

// Skips lifted fingers, so an id that goes up and down again within one batch gets a second entry.
// The pointer leads into the fixed array and should not be kept past the next BeginFrame, which
// may move entries.
TouchFinger* FindDown(int index) {
    State& s = S();
    for (int i = 0; i < s.fingerCount; ++i)
        if (s.fingers[i].index == index && !s.fingers[i].up) return &s.fingers[i];
    return nullptr;
}

void FingerDown(int index, Vec2 position) {
    State& s = S();
    if (FindDown(index)) return;  // already down: a repeated report, not a new finger
    // Fingers lifted this frame are still listed and count towards the limit until the next
    // BeginFrame.
    if (s.fingerCount == Input::kMaxFingers) {
        Log::Warning("Too many fingers on the screen; the new one is ignored");
        return;
    }
    TouchFinger& f = s.fingers[s.fingerCount++];
    f = TouchFinger{};
    f.index = index;
    // All three positions start equal, so ScreenDelta is 0 until the finger moves.
    f.screenPosition = f.startScreenPosition = f.lastScreenPosition = position;
    f.isOverUi = f.startedOverUi = Input::IsOverUi(position);
    Input::OnFingerDown.Raise(f);
}

void FingerMove(int index, Vec2 position) {
    TouchFinger* f = FindDown(index);
    if (!f) return;
    f->screenPosition = position;
    f->isOverUi = Input::IsOverUi(position);
}

void FingerUp(TouchFinger& f, Vec2 position) {
    State& s = S();
    f.screenPosition = position;
    f.isOverUi = Input::IsOverUi(position);
    f.up = true;
    // Compares only the start and end points, not the path between. With the defaults, 0.2 s and
    // 20 pixels is a tap, 0.2 s and 30 pixels is not. A finger that goes down and up in one batch
    // has age 0. The flags are set before the event is raised, so listeners can read them.
    f.tap = f.age <= s.tapSeconds && glm::length(position - f.startScreenPosition) <= s.tapPixels;
    Input::OnFingerUp.Raise(f);
}

void FingerUp(int index, Vec2 position) {
    if (TouchFinger* f = FindDown(index)) FingerUp(*f, position);
}

void KeyDown(int key) {
    State& s = S();
    if (!ValidKey(key) || s.held[static_cast<size_t>(key)]) return;
    s.held.set(static_cast<size_t>(key));
    s.pressed.set(static_cast<size_t>(key));
}

// Only a held key can be released. A down and an up in the same batch leave held clear but set
// both pressed and released, so a quick stroke is not lost.
void KeyUp(int key) {
    State& s = S();
    if (!ValidKey(key) || !s.held[static_cast<size_t>(key)]) return;
    s.held.reset(static_cast<size_t>(key));
    s.released.set(static_cast<size_t>(key));
}

void PointerDown(Vec2 position) {
    State& s = S();
    s.pointer = position;
    // A second down without an up counts as a move, not as another press.
    if (s.pointerHeld) {
        FingerMove(kMouseFingerIndex, position);
        return;
    }
    s.pointerHeld = s.pointerPressed = true;
    FingerDown(kMouseFingerIndex, position);
}

// While the button is up there is no mouse finger to find, so only the pointer position changes.
void PointerMove(Vec2 position) {
    S().pointer = position;
    FingerMove(kMouseFingerIndex, position);
}

void PointerUp(Vec2 position) {
    State& s = S();
    s.pointer = position;
    // An up that follows ReleaseAll finds nothing held and only moves the pointer, so the release
    // is not reported twice.
    if (!s.pointerHeld) return;
    s.pointerHeld = false;
    s.pointerReleased = true;
    FingerUp(kMouseFingerIndex, position);
}

void ReleaseAll() {
    State& s = S();
    // KeyUp ignores keys that are not held, so just the held ones are flagged as released.
    for (int k = 0; k < kKeyCount; ++k) KeyUp(k);
    if (s.pointerHeld) {
        s.pointerHeld = false;
        s.pointerReleased = true;
    }
    // The mouse finger is in this list too, which is why the block above sets only the pointer
    // flags. Each finger lifts where it last was and raises OnFingerUp.
    for (int i = 0; i < s.fingerCount; ++i)
        if (!s.fingers[i].up) FingerUp(s.fingers[i], s.fingers[i].screenPosition);
}

void Apply(const QueuedEvent& e) {
    switch (e.kind) {
        case EventKind::KeyDown:
            KeyDown(e.id);
            break;
        case EventKind::KeyUp:
            KeyUp(e.id);
            break;
        case EventKind::PointerDown:
            PointerDown(e.position);
            break;
        case EventKind::PointerMove:
            PointerMove(e.position);
            break;
        case EventKind::PointerUp:
            PointerUp(e.position);
            break;
        case EventKind::TouchDown:
            FingerDown(e.id, e.position);
            break;
        case EventKind::TouchMove:
            FingerMove(e.id, e.position);
            break;
        case EventKind::TouchUp:
            FingerUp(e.id, e.position);
            break;
        case EventKind::ReleaseAll:
            ReleaseAll();
            break;
        case EventKind::Scroll:
            // Several turns in one frame add up while the last position wins: steps of 1, 1 and
            // -0.5 give 1.5.
            S().scroll += e.amount;
            S().scrollAt = e.position;
            break;
    }
}

bool ValidTouchId(int id) {
    // Negative ids are refused because -1 is the mouse finger's index, and a touch using it would
    // be mixed up with the mouse.
    if (id >= 0) return true;
    Log::Warning("Touch ids must be 0 or more; the touch is ignored");
    return false;
}

}  // namespace

void Input::Install(FrameLoop& loop) {
    loop.AddHook(FramePhase::Input, [] { BeginFrame(); });
}

void Input::BeginFrame() {
    State& s = S();
    // These flags must be cleared before the queue is applied, or this frame's own presses would
    // be wiped.
    s.pressed.reset();
    s.released.reset();
    s.pointerPressed = s.pointerReleased = false;
    s.scroll = 0.0f;

    // Drop the fingers that went up last frame, keeping the others in order, and age the rest.
    int kept = 0;
    for (int i = 0; i < s.fingerCount; ++i) {
        if (s.fingers[i].up) continue;
        TouchFinger& f = s.fingers[kept++];
        // Closes the gaps in place: if the second of three fingers went up, the third moves to
        // slot 1 and the count becomes 2.
        if (kept - 1 != i) f = s.fingers[i];
        // Taken before this frame's moves are applied, so ScreenDelta covers exactly this frame's
        // movement. Ageing here also means a new finger starts its first frame at age 0.
        f.lastScreenPosition = f.screenPosition;
        f.age += Time::DeltaTime();
    }
    s.fingerCount = kept;

    // Events queued by a listener during the loop land in the other buffer, so the iteration stays
    // valid. Clearing keeps the capacity for later frames.
    std::swap(s.queue, s.applying);
    for (const QueuedEvent& e : s.applying) Apply(e);
    s.applying.clear();
}

void Input::QueueKeyDown(Key key) { Queue(EventKind::KeyDown, static_cast<int>(key), {}); }
void Input::QueueKeyUp(Key key) { Queue(EventKind::KeyUp, static_cast<int>(key), {}); }
void Input::QueuePointerDown(Vec2 position) { Queue(EventKind::PointerDown, 0, position); }
void Input::QueuePointerMove(Vec2 position) { Queue(EventKind::PointerMove, 0, position); }
void Input::QueuePointerUp(Vec2 position) { Queue(EventKind::PointerUp, 0, position); }
void Input::QueueTouchDown(int id, Vec2 position) {
    if (ValidTouchId(id)) Queue(EventKind::TouchDown, id, position);
}
void Input::QueueTouchMove(int id, Vec2 position) {
    if (ValidTouchId(id)) Queue(EventKind::TouchMove, id, position);
}
void Input::QueueTouchUp(int id, Vec2 position) {
    if (ValidTouchId(id)) Queue(EventKind::TouchUp, id, position);
}
void Input::QueueReleaseAll() { Queue(EventKind::ReleaseAll, 0, {}); }
void Input::QueueScroll(Vec2 position, float steps) {
    // A single NaN or infinite amount would spoil the sum for the whole frame, so it is dropped
    // here.
    if (std::isfinite(steps) && steps != 0.0f) Queue(EventKind::Scroll, 0, position, steps);
}
float Input::ScrollSteps() { return S().scroll; }
Vec2 Input::ScrollPosition() { return S().scrollAt; }

// The range check has to come first, as indexing a bitset outside its size is undefined.
bool Input::GetKey(Key key) { return ValidKey(static_cast<int>(key)) && S().held[static_cast<size_t>(key)]; }
bool Input::GetKeyDown(Key key) { return ValidKey(static_cast<int>(key)) && S().pressed[static_cast<size_t>(key)]; }
bool Input::GetKeyUp(Key key) { return ValidKey(static_cast<int>(key)) && S().released[static_cast<size_t>(key)]; }
bool Input::AnyKeyDown() { return S().pressed.any(); }

Vec2 Input::PointerPosition() { return S().pointer; }
bool Input::PointerHeld() { return S().pointerHeld; }
bool Input::PointerPressedThisFrame() { return S().pointerPressed; }
bool Input::PointerReleasedThisFrame() { return S().pointerReleased; }

// A view of the live array, not a copy; the next BeginFrame can move or overwrite its entries.
std::span<const TouchFinger> Input::Fingers() {
    State& s = S();
    return {s.fingers.data(), static_cast<size_t>(s.fingerCount)};
}

const TouchFinger* Input::FindFinger(int index) { return FindDown(index); }

void Input::SetOverUiQuery(std::function<bool(Vec2)> query) { S().overUi = std::move(query); }

bool Input::IsOverUi(Vec2 screenPosition) {
    const auto& query = S().overUi;
    // Calling an empty std::function would throw, so having no query counts as not over UI.
    return query ? query(screenPosition) : false;
}

void Input::SetTapThresholds(float maxSeconds, float maxPixels) {
    S().tapSeconds = maxSeconds;
    S().tapPixels = maxPixels;
}

}  // namespace engine
