/*
 * Bakes a font file into a one-channel atlas and lays out text with the resulting metrics. Load
 * reads and checks the whole file, packs the glyphs into a bitmap with stb_truetype, then stores
 * the vertical metrics and one quad per code point. Find maps a code point to its quad, and
 * BreakLines combines it with NextCodepoint to measure and wrap UTF-8 text. Glyphs are held in
 * code point order, so both baking and lookup index from kFirstCodepoint.
 */
#include "engine/platform/FontAtlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <fstream>

#include <fmt/format.h>
#include <stb/stb_truetype.h>

#include "engine/render/TrueTypeCheck.h"

namespace engine {

namespace {
// The whole file, checked before the rasteriser sees it: a damaged font must not be parsed.
bool ReadCheckedFont(const std::string& path, std::vector<unsigned char>& data, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = fmt::format("Font not found: {}", path);
        return false;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, which becomes an empty buffer here rather than an enormous size.
    data.resize(size > 0 ? static_cast<size_t>(size) : 0);
    if (!file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
        error = fmt::format("Font cannot be read: {}", path);
        return false;
    }
    std::string reason;
    if (!CheckTrueTypeFont(data, FontAtlas::kFirstCodepoint, FontAtlas::kLastCodepoint, reason)) {
        error = fmt::format("Damaged font {}: {}", path, reason);
        return false;
    }
    return true;
}
}  // namespace

bool FontAtlas::Check(const std::string& path, std::string& error) {
    std::vector<unsigned char> data;
    return ReadCheckedFont(path, data, error);
}

bool FontAtlas::Load(const std::string& path, float pixelHeight, std::string& error) {
    std::vector<unsigned char> data;
    if (!ReadCheckedFont(path, data, error)) return false;
    // The font info keeps pointing into data, so the buffer has to outlive every stbtt call below.
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = fmt::format("Not a TrueType font: {}", path);
        return false;
    }

    // 255 - 32 + 1 = 224 glyphs, control codes 128 to 159 included, so lookup stays a plain
    // subtraction.
    constexpr int count = static_cast<int>(kLastCodepoint - kFirstCodepoint + 1);
    _width = 1024;
    _height = 1024;
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0);
    std::vector<stbtt_packedchar> packed(count);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, _pixels.data(), _width, _height, 0, 1, nullptr)) {
        error = fmt::format("Cannot bake the font {}", path);
        return false;
    }
    bool fits = stbtt_PackFontRange(&pack, data.data(), 0, pixelHeight, static_cast<int>(kFirstCodepoint), count,
                                    packed.data()) != 0;
    // Ends the packing before the result is looked at, so the context's memory is released on
    // failure too.
    stbtt_PackEnd(&pack);
    if (!fits) {
        error = fmt::format("Cannot bake the font {} at {} pixels", path, pixelHeight);
        return false;
    }

    // Converts font units to pixels so that ascent minus descent spans pixelHeight.
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    _pixelHeight = pixelHeight;
    _ascent = static_cast<float>(ascent) * scale;
    _descent = static_cast<float>(descent) * scale;
    _lineGap = static_cast<float>(lineGap) * scale;

    _glyphs.resize(count);
    for (int i = 0; i < count; ++i) {
        // The pen restarts at the origin for each glyph, which makes the stored corners relative
        // to it.
        float x = 0, y = 0;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(packed.data(), _width, _height, i, &x, &y, &q, 0);
        _glyphs[i] = {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, packed[i].xadvance};
    }
    return true;
}

// Needs a loaded atlas, as even the fallback indexes _glyphs: '?' is 63, so entry 31.
const FontAtlas::Glyph& FontAtlas::Find(uint32_t codepoint) const {
    if (codepoint < kFirstCodepoint || codepoint > kLastCodepoint) codepoint = '?';
    return _glyphs[codepoint - kFirstCodepoint];
}

// Greedy wrapping in one pass that remembers only the last space of the current line. With every
// advance 10 and maxWidth 45, "ab cd" reaches width 40 after 'c'; 'd' would make 50, so the line
// {0, 2, 20} is emitted and 'c' carries over 10, giving {3, 5, 20} as the last line.
void FontAtlas::BreakLines(const std::string& s, float scale, float maxWidth, std::vector<Line>& lines) const {
    lines.clear();
    size_t lineBegin = 0, lastSpace = std::string::npos;
    float width = 0.0f, widthAtSpace = 0.0f;
    for (size_t i = 0; i < s.size();) {
        size_t at = i;
        uint32_t code = NextCodepoint(s, i);
        if (code == '\n') {
            lines.push_back({lineBegin, at, width});
            lineBegin = i;
            width = 0.0f;
            lastSpace = std::string::npos;
            continue;
        }
        float advance = Find(code).advance * scale;
        // A space never causes a break itself, and the width saved excludes it, so a wrapped line
        // is measured without the space it broke at.
        if (code == ' ') {
            lastSpace = at;
            widthAtSpace = width;
        } else if (width + advance > maxWidth && lastSpace != std::string::npos) {
            lines.push_back({lineBegin, lastSpace, widthAtSpace});
            // Takes off the emitted text and the space, leaving the width of the part of the word
            // already passed.
            width -= widthAtSpace + Find(' ').advance * scale;
            lineBegin = lastSpace + 1;
            lastSpace = std::string::npos;
        }
        width += advance;
    }
    // Runs for empty text too, so there is at least one line, and a trailing newline yields an
    // empty last one.
    lines.push_back({lineBegin, s.size(), width});
}

// The index must be inside the text on entry and moves on by at least one byte, so loops over it
// end.
uint32_t NextCodepoint(const std::string& text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 extra bytes. C3 A9
    // gives 3, then 3 * 64 + 41 = 233.
    uint32_t code = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call reads it as a fresh
        // lead.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return '?';
        code = (code << 6) | (byte(i++) & 0x3F);
    }
    return code;
}

}  // namespace engine
