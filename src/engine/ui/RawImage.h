#pragma once
// A whole texture over its rectangle. uvRect picks the part of the texture shown, in texture
// units (0..1 covers it once); moving its position every frame scrolls a repeating texture.
#include <utility>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class RawImage : public Graphic {
public:
    GraphicKind Kind() const override { return GraphicKind::RawImage; }

    const Texture& GetTexture() const { return _texture; }
    void SetTexture(Texture texture) { _texture = std::move(texture); }

    Rect UvRect() const { return _uvRect; }
    void SetUvRect(Rect uv) { _uvRect = uv; }

private:
    Texture _texture;
    Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
