#pragma once
// Named pictures for the UI on the GPU. A name is either registered from pixels in memory or found
// as "<name>.png" in one of the search folders, loaded on first use. A name found nowhere is
// reported once and drawn as a plain colour.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/platform/GlApi.h"
#include "engine/render/Renderer.h"

namespace engine {

struct GlTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
};

class TextureStore {
public:
    TextureStore();
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    void AddSearchFolder(std::string folder);
    // Replaces any picture of that name.
    void Add(const std::string& name, const RgbaImage& image);
    // The picture, or null (with one error logged for that name) when there is none.
    const GlTexture* Find(const std::string& name);
    // One white pixel: what plain-colour images draw with.
    const GlTexture& White() const { return _white; }

    // Uploads pixels (rows from the top) as a repeating, smoothly filtered texture.
    static GlTexture Upload(const uint8_t* rgba, int width, int height);

private:
    std::unordered_map<std::string, GlTexture> _textures;
    std::unordered_set<std::string> _missing;
    std::vector<std::string> _folders;
    GlTexture _white;
};

}  // namespace engine
