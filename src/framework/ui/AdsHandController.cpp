/*
 * Each frame turns the pointer's screen position into the hand's own layout space, then gives the
 * hand one of two scales. The resting scale is read from the hand once, on start.
 */
#include "framework/ui/AdsHandController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace _LMR {

void AdsHandController::Start() {
    if (hand) _handDefaultScale = hand->transform().LocalScale();
}

void AdsHandController::Update() {
    engine::RectTransform* handRect = hand.Get();
    if (handRect == nullptr) return;

    // Puts the hand's pivot on the pointer, in the units of whatever the hand is laid out in.
    const engine::Vec2 pointer = engine::Input::PointerPosition();
    if (const engine::RectTransform* parent = handRect->ParentRect()) {
        engine::Vec2 local;
        if (parent->ScreenPointToLocal(pointer, local)) handRect->SetLocalPosition(local);
    } else if (const engine::Canvas* canvas = handRect->RootCanvas()) {
        const float scale = canvas->ScaleFactor();
        // With a canvas scale of 2, a pointer at (400, 200) puts the hand at (200, 100). A scale
        // of zero or less leaves the hand where it was, which keeps the division valid.
        if (scale > 0.0f) handRect->SetLocalPosition(pointer / scale);
    } else {
        handRect->SetLocalPosition(pointer);
    }

    handRect->transform().SetLocalScale(engine::Input::PointerHeld() ? fingerDownScale : _handDefaultScale);
}

}  // namespace _LMR
