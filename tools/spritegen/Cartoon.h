#pragma once
// The look shared by the full-colour pictures: flat fills with a light and a dark side, a thick
// dark outline round the whole silhouette and thinner lines between its parts, little sparkles.
#include "Canvas.h"

namespace spritegen::cartoon {

inline const Color kInk = Hex(0x2B1D3A);  // every outline and drawn line
constexpr float kOutline = 3.2f;          // round the silhouette, in 100-unit drawings
constexpr float kLine = 1.6f;             // between the parts

inline const Color kGoldLight = Hex(0xFFE769);
inline const Color kGold = Hex(0xFFC21A);
inline const Color kGoldDark = Hex(0xE8920C);
inline const Color kGoldDeep = Hex(0xB96A06);
inline const Color kShine = Grey(1.0f, 0.6f);

// The characters' own colours.
inline const Color kRed = Hex(0xE5483F);
inline const Color kBlue = Hex(0x3F7FE5);
inline const Color kGreen = Hex(0x4CC25A);
inline const Color kYellow = Hex(0xF2CF3A);
inline const Color kPurple = Hex(0x9457D6);
inline const Color kOrange = Hex(0xF28A2E);
inline const Color kPink = Hex(0xF27BB8);
inline const Color kCyan = Hex(0x3CCFD6);

// The thick outline of a whole figure; draw it first, then the parts.
inline void Silhouette(Canvas& c, const Shape& figure, float width = kOutline) { c.Fill(Grow(figure, width), kInk); }

// A part with its thin line round it.
inline void Part(Canvas& c, const Shape& shape, const Paint& paint, float line = kLine) {
    c.Fill(Grow(shape, line), kInk);
    c.Fill(shape, paint);
}
inline void Part(Canvas& c, const Shape& shape, const Color& color, float line = kLine) {
    Part(c, shape, Paint::Solid(color), line);
}

// Gold that is lighter at the top left.
inline Paint GoldPaint(const Box& b) { return Paint::Linear({b.x0, b.y0}, kGoldLight, {b.x1, b.y1}, kGoldDark); }

// A four-pointed twinkle.
inline Shape Sparkle(Vec2 centre, float size) { return Star(centre, size, size * 0.28f, 4, -90.0f, size * 0.06f); }
inline void Twinkle(Canvas& c, Vec2 centre, float size) { c.Fill(Sparkle(centre, size), Hex(0xFFF6C8)); }

}  // namespace spritegen::cartoon
