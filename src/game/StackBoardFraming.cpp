#include "game/StackBoardFraming.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/feedback/CameraTargetPoints.h"
#include "framework/grid/Box3.h"
#include "framework/level/LevelController.h"

using namespace engine;

void StackBoardFraming::OnEnable() {
    _LMR::LevelController::OnLoadLevelPart.Subscribe(this, &StackBoardFraming::OnLoadLevelPart);
}

void StackBoardFraming::OnDisable() {
    _LMR::LevelController::OnLoadLevelPart.Unsubscribe(this, &StackBoardFraming::OnLoadLevelPart);
}

void StackBoardFraming::OnLoadLevelPart(const _LMR::LevelData*, const _LMR::LevelPartData* part, int) {
    if (const auto* grid = _LMR::AsGridPart(part)) LayOut(grid->Width(), grid->Height());
}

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
    _laidOut = true;
    FitCamera();
}

void StackBoardFraming::Band(float& bottom, float& top) const {
    const float h = static_cast<float>(camera->PixelHeight());
    bottom = h * settings.bottomInsetFraction;
    top = h * (1.0f - settings.topInsetFraction);
    if (screenInsets) {
        const Vec2 insets = screenInsets();
        bottom = insets.x;
        top = h - insets.y;
        // Never less than a third of the screen for the board, whatever the bars claim.
        if (top - bottom < h / 3.0f) {
            const float middle = (top + bottom) * 0.5f;
            bottom = middle - h / 6.0f;
            top = middle + h / 6.0f;
        }
    }
}

bool StackBoardFraming::Fits(Vec3 position, Quat rotation) const {
    Camera* cam = camera.Get();
    GameObject& go = cam->gameObject();
    go.transform().SetPosition(position);
    go.transform().SetRotation(rotation);
    const float w = static_cast<float>(cam->PixelWidth());
    const float left = w * settings.marginFraction, right = w - left;
    float bottom = 0.0f, top = 0.0f;
    Band(bottom, top);
    for (float y : {0.0f, settings.figureHeight})
        for (float x : {_min.x, _max.x})
            for (float z : {_min.z, _max.z}) {
                Vec3 s = cam->WorldToScreenPoint({x, y, z});
                if (s.z <= cam->NearClip() || s.x < left || s.x > right || s.y < bottom || s.y > top) return false;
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
    float bandBottom = 0.0f, bandTop = 0.0f;
    Band(bandBottom, bandTop);
    Vec3 target = (_min + _max) * 0.5f;
    float distance = 0.0f;
    // Find the nearest distance that fits, then slide the view so the picture sits in the middle of
    // the free band between the top and bottom insets, and fit again from there.
    for (int pass = 0; pass < 3; ++pass) {
        float lo = 2.0f, hi = 400.0f;
        for (int i = 0; i < 40; ++i) {
            float mid = (lo + hi) * 0.5f;
            if (Fits(target - forward * mid, rotation)) hi = mid;
            else lo = mid;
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
        const float offsetPixels = (bandBottom + bandTop) * 0.5f - (yMin + yMax) * 0.5f;
        const float worldPerPixel = 2.0f * distance * std::tan(cam->FieldOfView() * 0.5f * kDeg2Rad) / h;
        target -= up * (offsetPixels * worldPerPixel);
    }
    cam->gameObject().transform().SetPosition(target - forward * distance);
    cam->gameObject().transform().SetRotation(rotation);
    if (!Fits(target - forward * distance, rotation)) {
        // The last slide was not re-checked: step back until everything is in view again.
        while (distance < 400.0f && !Fits(target - forward * distance, rotation)) distance *= 1.02f;
    }
    cam->gameObject().transform().SetPosition(target - forward * distance);
    cam->gameObject().transform().SetRotation(rotation);
    _fittedScreen = {cam->PixelWidth(), cam->PixelHeight()};
    _fittedInsets = screenInsets ? screenInsets() : Vec2(0.0f);
}

void StackBoardFraming::LateUpdate() {
    // A resized window changes the aspect ratio, and the bars may grow or shrink: fit again.
    if (Camera* cam = camera.Get())
        if (_laidOut && (cam->PixelWidth() != _fittedScreen.x || cam->PixelHeight() != _fittedScreen.y ||
                         (screenInsets && screenInsets() != _fittedInsets)))
            FitCamera();
}
