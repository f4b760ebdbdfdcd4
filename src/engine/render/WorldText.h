#pragma once
// Text standing in the world (a pipe's counter, a floating label). It lies in its object's x-y
// plane, readable from the side a camera looking along +z sees (the object's -z side), centred
// on the object; or, with faceCamera, it turns to face the camera wherever it is.
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class WorldTextAlignment { Left, Center, Right };

class WorldText : public Component {
public:
    WorldText() = default;
    explicit WorldText(std::string text, float size = 0.5f) : _text(std::move(text)), _size(size) {}

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Height of the letters in world units (before the object's scale).
    float Size() const { return _size; }
    void SetSize(float size) { _size = size > 0.0f ? size : 0.0f; }
    WorldTextAlignment Alignment() const { return _alignment; }
    void SetAlignment(WorldTextAlignment alignment) { _alignment = alignment; }
    bool FaceCamera() const { return _faceCamera; }
    void SetFaceCamera(bool face) { _faceCamera = face; }
    bool Visible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }

    bool ShouldDraw() const {
        return _visible && !_text.empty() && _size > 0.0f && _color.a > 0.0f && IsActiveAndEnabled();
    }

private:
    std::string _text;
    Color _color = Color::White();
    float _size = 0.5f;
    WorldTextAlignment _alignment = WorldTextAlignment::Center;
    bool _faceCamera = false;
    bool _visible = true;
};

}  // namespace engine
