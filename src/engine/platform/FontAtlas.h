#pragma once
// A TrueType font baked once into a one-channel atlas (stb_truetype): Latin-1 glyphs at one pixel
// height, scaled for other sizes.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FontAtlas {
public:
    struct Glyph {
        // Quad corners relative to the pen on the baseline, in baked pixels, y down.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Atlas coordinates, t down from the atlas's first row.
        float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
        float advance = 0;
    };

    // One line of laid-out text: bytes [begin, end) of the string, and its width.
    struct Line {
        size_t begin = 0, end = 0;
        float width = 0;
    };

    static constexpr uint32_t kFirstCodepoint = 32;
    static constexpr uint32_t kLastCodepoint = 255;

    // False with a one-line reason (missing or unreadable file, not a font, a damaged font).
    bool Load(const std::string& path, float pixelHeight, std::string& error);
    // Whether Load would accept the file, without baking it.
    static bool Check(const std::string& path, std::string& error);
    bool Loaded() const { return !_glyphs.empty(); }

    // The glyph of a code point, or of '?' for one the atlas does not hold.
    const Glyph& Find(uint32_t codepoint) const;
    float PixelHeight() const { return _pixelHeight; }
    float Ascent() const { return _ascent; }    // above the baseline, baked pixels
    float Descent() const { return _descent; }  // below it (negative)
    float LineHeight() const { return _ascent - _descent + _lineGap; }

    // Splits text into lines at newlines and, when a line would pass maxWidth, before the word
    // that does (a single word longer than the width stays whole). Widths are in baked pixels
    // times scale. `lines` is cleared first and its storage reused.
    void BreakLines(const std::string& text, float scale, float maxWidth, std::vector<Line>& lines) const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

private:
    std::vector<Glyph> _glyphs;
    std::vector<uint8_t> _pixels;
    int _width = 0, _height = 0;
    float _pixelHeight = 0, _ascent = 0, _descent = 0, _lineGap = 0;
};

// Code points of UTF-8 text, one at a time; malformed bytes come out as '?'.
uint32_t NextCodepoint(const std::string& text, size_t& index);

}  // namespace engine
