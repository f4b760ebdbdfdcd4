#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/RectSpace.h"

namespace engine {

namespace {
constexpr Vec2 kDefaultScreen{1080.0f, 1920.0f};
Vec2 s_screenSize = kDefaultScreen;
ResetHook resetScreen([] {
    s_screenSize = kDefaultScreen;
    BumpUiSizeStamp();
});

// Mirrors the live canvases, so the UI can be drawn without scanning the whole scene.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

Canvas* CanvasAbove(const Canvas& canvas) {
    for (Transform* t = canvas.transform().Parent(); t; t = t->Parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}
}  // namespace

Canvas::Canvas() {
    Registry().push_back(this);
    BumpUiSizeStamp();  // it may become the root of rectangles laid out without it so far
}

Canvas::~Canvas() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::SetScreenSize(Vec2 pixels) {
    const Vec2 size(std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f));
    const bool changed = size != s_screenSize;
    s_screenSize = size;
    if (changed) BumpUiSizeStamp();
}

// The setters store even an equal value (0 and -0 compare equal) and count only a change.
void Canvas::SetReferenceResolution(Vec2 resolution) {
    const bool changed = resolution != _referenceResolution;
    _referenceResolution = resolution;
    if (changed) BumpUiSizeStamp();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    const float clamped = Clamp01(match);
    const bool changed = clamped != _matchWidthOrHeight;
    _matchWidthOrHeight = clamped;
    if (changed) BumpUiSizeStamp();
}

void Canvas::SetMatchMode(ScreenMatchMode mode) {
    if (mode == _matchMode) return;
    _matchMode = mode;
    BumpUiSizeStamp();
}

Vec2 Canvas::ScreenSize() { return s_screenSize; }

bool Canvas::IsRootCanvas() const { return CanvasAbove(*this) == nullptr; }

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Canvas* c = CanvasAbove(*this); c; c = CanvasAbove(*c)) root = c;
    return root;
}

const Canvas* Canvas::SortingCanvas() const {
    // Up from this one to the first that sorts itself, or to the root: each step looks above once.
    const Canvas* c = this;
    while (!c->_overrideSorting) {
        const Canvas* above = CanvasAbove(*c);
        if (!above) break;
        c = above;
    }
    return c;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    Vec2 ref = root->_referenceResolution;
    if (ref.x <= 0.0f || ref.y <= 0.0f) return 1.0f;
    if (root->_matchMode == ScreenMatchMode::Shrink) return std::min(s_screenSize.x / ref.x, s_screenSize.y / ref.y);
    float logWidth = std::log2(s_screenSize.x / ref.x);
    float logHeight = std::log2(s_screenSize.y / ref.y);
    return std::exp2(Lerp(logWidth, logHeight, root->_matchWidthOrHeight));
}

Vec2 Canvas::CanvasSize() const { return s_screenSize / ScaleFactor(); }

}  // namespace engine
