#pragma once
// Pictures are referred to by name: the renderer resolves a name to a texture (and a sprite to a
// region of one) when it draws, so UI components stay headless and copyable.
#include <string>
#include <utility>

namespace engine {

// A picture for an Image. An empty name means no sprite: the image is drawn as a plain colour.
struct Sprite {
    std::string name;

    Sprite() = default;
    explicit Sprite(std::string spriteName) : name(std::move(spriteName)) {}
    bool IsSet() const { return !name.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

// A whole texture for a RawImage. An empty name means none.
struct Texture {
    std::string name;

    Texture() = default;
    explicit Texture(std::string textureName) : name(std::move(textureName)) {}
    bool IsSet() const { return !name.empty(); }
    friend bool operator==(const Texture&, const Texture&) = default;
};

}  // namespace engine
