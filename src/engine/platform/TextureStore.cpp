/*
 * Turns pixel data into mipmapped GL textures and keeps them by name. A lookup tries the loaded
 * textures, then the names known to fail, and only then the search folders in the order they were
 * added. Either result of a disk search is remembered, so each name is searched for on disk once
 * at most. Construction, uploads, first lookups and destruction call GL, so they need a current
 * context.
 */
#include "engine/platform/TextureStore.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <filesystem>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <stb/stb_image.h>

#include "engine/core/Log.h"
#include "engine/render/MipLevels.h"

namespace engine {

TextureStore::TextureStore() {
    const uint8_t white[4] = {255, 255, 255, 255};
    _white = Upload(white, 1, 1);
}

TextureStore::~TextureStore() {
    for (auto& [name, texture] : _textures) glDeleteTextures(1, &texture.id);
    glDeleteTextures(1, &_white.id);
}

GlTexture TextureStore::Upload(const uint8_t* rgba, int width, int height) {
    GlTexture texture{0, width, height};
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The smaller levels are made here, not by the driver (engine/render/MipLevels.h says why).
    GLint level = 0;
    // The minifying filter set below reads between levels, so GL treats the texture as incomplete
    // unless the chain runs down to 1x1: a 4x2 picture needs 2x1 and 1x1 after level 0.
    for (const MipLevel& below : MipLevelsBelow(rgba, width, height))
        glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, below.width, below.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     below.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

void TextureStore::AddSearchFolder(std::string folder) { _folders.push_back(std::move(folder)); }

void TextureStore::Add(const std::string& name, const RgbaImage& image) {
    if (image.Empty()) return;
    auto it = _textures.find(name);
    // The map holds bare GL ids with no destructor to free them, so the old texture has to go
    // before its id is overwritten.
    if (it != _textures.end()) glDeleteTextures(1, &it->second.id);
    _textures[name] = Upload(image.pixels.data(), image.width, image.height);
    _missing.erase(name);
}

const GlTexture* TextureStore::Find(const std::string& name) {
    if (auto it = _textures.find(name); it != _textures.end()) return &it->second;
    if (_missing.count(name)) return nullptr;
    for (const std::string& folder : _folders) {
        std::string path = (std::filesystem::path(folder) / (name + ".png")).string();
        std::error_code ec;
        // The error_code form does not throw: a missing file just moves on to the next folder.
        // Once a file exists, a failed decode ends the search.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        int w = 0, h = 0, channels = 0;
        // A picture for the interface is never larger than this; a bigger header is damage.
        constexpr int kMaxSide = 8192;
        // Reads only the header, so an oversized picture is refused before it is decoded: 8192 a
        // side passes, 8193 does not. An unreadable header falls through to the load below, which
        // reports the reason.
        if (stbi_info(path.c_str(), &w, &h, &channels) && (w > kMaxSide || h > kMaxSide)) {
            _missing.insert(name);
            Log::Error(fmt::format("Picture \"{}\" cannot be decoded: {} is {}x{} pixels, more than {} a side", name,
                                   path, w, h, kMaxSide));
            return nullptr;
        }
        stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
        if (!pixels) {
            // There but unreadable: say so, rather than "not found".
            _missing.insert(name);
            const char* why = stbi_failure_reason();
            Log::Error(
                fmt::format("Picture \"{}\" cannot be decoded: {} ({})", name, path, why ? why : "unknown reason"));
            return nullptr;
        }
        GlTexture texture = Upload(pixels, w, h);
        stbi_image_free(pixels);
        // Map elements keep their address as the map grows, so the returned pointer stays good
        // until the store is destroyed.
        return &(_textures[name] = texture);
    }
    _missing.insert(name);
    Log::Error(fmt::format("Picture not found: \"{}\"", name));
    return nullptr;
}

}  // namespace engine
