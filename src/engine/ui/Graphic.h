#pragma once
// Something the UI draws: an Image, a RawImage or a Text. A graphic fills the rectangle of the
// RectTransform on its object (without one it is neither drawn nor hit). When raycastTarget is
// set, the pointer stops at it: a press on it goes to the nearest button, slider, toggle or list
// on its object or above it, and nothing under it is touched.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

enum class GraphicKind { Image, RawImage, Text };

class Graphic : public Component {
public:
    virtual GraphicKind Kind() const = 0;

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    RectTransform* GetRectTransform() const;

protected:
    Color _color = Color::White();
    bool _raycastTarget = true;
};

}  // namespace engine
