/*
 * Shifts the picture's UV rectangle every frame by speed times frame time, which keeps the pace
 * independent of the frame rate.
 */
#include "framework/ui/Scroller.h"

#include "engine/core/Time.h"
#include "engine/ui/RawImage.h"

namespace _LMR {

void Scroller::Update() {
    engine::RawImage* image = rawImage.Get();
    if (image == nullptr) return;
    engine::Rect uv = image->UvRect();
    const float dt = engine::Time::DeltaTime();
    uv.x += x * dt;
    uv.y += y * dt;
    image->SetUvRect(uv);
}

}  // namespace _LMR
