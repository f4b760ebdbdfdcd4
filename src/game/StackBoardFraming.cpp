#include "game/StackBoardFraming.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/feedback/CameraTargetPoints.h"
#include "framework/grid/Box3.h"
#include "framework/level/GameManager.h"
#include "framework/level/LevelController.h"

using namespace engine;

void StackBoardFraming::OnEnable() {
    _LMR::LevelController::OnLoadLevelPart.Subscribe(this, &StackBoardFraming::OnLoadLevelPart);
    _LMR::GameManager::GameStateChanged.Subscribe(this, &StackBoardFraming::OnGameStateChanged);
    _askBars = true;
}

void StackBoardFraming::OnDisable() {
    _LMR::LevelController::OnLoadLevelPart.Unsubscribe(this, &StackBoardFraming::OnLoadLevelPart);
    _LMR::GameManager::GameStateChanged.Unsubscribe(this, &StackBoardFraming::OnGameStateChanged);
}

void StackBoardFraming::OnLoadLevelPart(const _LMR::LevelData*, const _LMR::LevelPartData* part, int) {
    if (const auto* grid = _LMR::AsGridPart(part)) LayOut(grid->Width(), grid->Height());
    _askBars = true;
}

void StackBoardFraming::OnGameStateChanged(_LMR::GameState) { _askBars = true; }

void StackBoardFraming::LayOut(int width, int height) {
    // Cell (x, y) stands at (x - (w - 1) / 2, 0, y - (h - 1) / 2); the front border row is y = -1.
    const float frontRowZ = -1.0f - (static_cast<float>(height) - 1.0f) * 0.5f;
    // The exit sits over the middle cell of the front border row (the left middle one for even widths).
    const float exitX = static_cast<float>((width - 1) / 2) - (static_cast<float>(width) - 1.0f) * 0.5f;
    if (GameObject* exit = mainWayPoint.Get()) exit->transform().SetPosition({exitX, 0.0f, frontRowZ});

    const float rowZ = frontRowZ - settings.slotRowGap;
    const float count = static_cast<float>(slots.size());
    if (GameObject* row = slotRow.Get()) row->transform().SetPosition({0.0f, 0.0f, rowZ});
    for (size_t i = 0; i < slots.size(); ++i)
        if (GameObject* slot = slots[i].Get())
            slot->transform().SetPosition(
                {(static_cast<float>(i) - (count - 1.0f) * 0.5f) * settings.slotSpacing, 0.0f, rowZ});

    const float halfRow = (count - 1.0f) * 0.5f * settings.slotSpacing + 0.5f;
    const float halfBoard = static_cast<float>(width) * 0.5f;
    const float halfWidth = halfBoard > halfRow ? halfBoard : halfRow;
    _min = {-halfWidth, 0.0f, rowZ - 0.6f};
    _max = {halfWidth, 0.0f, static_cast<float>(height) * 0.5f};
    if (auto* points = targetPoints.Get()) points->SetTargetPointPositions(_LMR::Box3{_min, _max});
    _board = {width, height};
    _laidOut = true;
    _refit = false;
    FitCamera();
}

Vec2 StackBoardFraming::Insets() const { return screenInsets ? screenInsets() : Vec2(0.0f); }

Vec4 StackBoardFraming::ScreenNow() const {
    const Vec2 canvas = Canvas::ScreenSize();
    return {static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight()), canvas.x, canvas.y};
}

StackBoardFraming::Band StackBoardFraming::BandFor(Vec2 insets) const {
    const float w = static_cast<float>(camera->PixelWidth());
    const float h = static_cast<float>(camera->PixelHeight());
    const float margin = w * settings.marginFraction;
    Band band{margin, w - margin, h * settings.bottomInsetFraction, h * (1.0f - settings.topInsetFraction)};
    if (screenInsets) {
        band.bottom = insets.x;
        band.top = h - insets.y;
        // Never less than a third of the screen for the board, whatever the bars claim.
        if (band.top - band.bottom < h / 3.0f) {
            const float middle = (band.top + band.bottom) * 0.5f;
            band.bottom = middle - h / 6.0f;
            band.top = middle + h / 6.0f;
        }
    }
    return band;
}

bool StackBoardFraming::Fits(Vec3 position, Quat rotation, const Band& band) const {
    Camera* cam = camera.Get();
    GameObject& go = cam->gameObject();
    go.transform().SetPosition(position);
    go.transform().SetRotation(rotation);
    for (float y : {0.0f, settings.figureHeight})
        for (float x : {_min.x, _max.x})
            for (float z : {_min.z, _max.z}) {
                Vec3 s = cam->WorldToScreenPoint({x, y, z});
                if (s.z <= cam->NearClip() || s.x < band.left || s.x > band.right || s.y < band.bottom ||
                    s.y > band.top)
                    return false;
            }
    return true;
}

void StackBoardFraming::FitCamera() {
    Camera* cam = camera.Get();
    if (!cam || !_laidOut) return;
    const Quat rotation = EulerToQuat({settings.cameraPitch, 0.0f, 0.0f});
    const Vec3 forward = rotation * Vec3(0, 0, 1);
    const Vec3 up = rotation * Vec3(0, 1, 0);
    const float h = static_cast<float>(cam->PixelHeight());
    // The bars are asked once: the search below tries a hundred-odd camera positions.
    const Vec2 insets = Insets();
    const Band band = BandFor(insets);
    auto fits = [&](Vec3 position) { return Fits(position, rotation, band); };
    Vec3 target = (_min + _max) * 0.5f;
    float distance = 0.0f;
    // Find the nearest distance that fits, then slide the view so the picture sits in the middle of
    // the free band between the top and bottom insets, and fit again from there.
    for (int pass = 0; pass < 3; ++pass) {
        float lo = 2.0f, hi = 400.0f;
        for (int i = 0; i < 40; ++i) {
            const float mid = (lo + hi) * 0.5f;
            // Once the two ends are neighbouring floats a step changes nothing, and nor would the
            // steps after it (about the last dozen of the forty).
            if (fits(target - forward * mid)) {
                if (mid == hi) break;
                hi = mid;
            } else {
                if (mid == lo) break;
                lo = mid;
            }
        }
        distance = hi;
        cam->gameObject().transform().SetPosition(target - forward * distance);
        cam->gameObject().transform().SetRotation(rotation);
        float yMin = h, yMax = 0.0f;
        for (float y : {0.0f, settings.figureHeight})
            for (float x : {_min.x, _max.x})
                for (float z : {_min.z, _max.z}) {
                    float sy = cam->WorldToScreenPoint({x, y, z}).y;
                    yMin = sy < yMin ? sy : yMin;
                    yMax = sy > yMax ? sy : yMax;
                }
        const float offsetPixels = (band.bottom + band.top) * 0.5f - (yMin + yMax) * 0.5f;
        const float worldPerPixel = 2.0f * distance * std::tan(cam->FieldOfView() * 0.5f * kDeg2Rad) / h;
        target -= up * (offsetPixels * worldPerPixel);
    }
    cam->gameObject().transform().SetPosition(target - forward * distance);
    cam->gameObject().transform().SetRotation(rotation);
    if (!fits(target - forward * distance)) {
        // The last slide was not re-checked: step back until everything is in view again.
        while (distance < 400.0f && !fits(target - forward * distance)) distance *= 1.02f;
    }
    cam->gameObject().transform().SetPosition(target - forward * distance);
    cam->gameObject().transform().SetRotation(rotation);
    _fittedScreen = ScreenNow();
    _fittedInsets = insets;
}

void StackBoardFraming::LateUpdate() {
    Camera* cam = camera.Get();
    if (!cam || !_laidOut) return;
    if (_refit) {
        LayOut(_board.x, _board.y);
        _askBars = false;
        return;
    }
    // A resized window changes the aspect ratio and moves the bars; a new state or part may show
    // other bars: fit again when the band is not the one fitted.
    const bool resized = ScreenNow() != _fittedScreen;
    if (!resized && !_askBars) return;
    _askBars = false;
    if (resized || Insets() != _fittedInsets) FitCamera();
}
