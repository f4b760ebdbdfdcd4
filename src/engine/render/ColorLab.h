#pragma once
// Colours as people see them: CIE L*a*b* (D65 white) from and to sRGB, the CIEDE2000 difference
// between two colours, and relative luminance (the brightness a colour has in a greyscale picture).
// Used to derive one colour from another without changing its hue, and to check that colours a
// player must tell apart stay far enough apart.
#include "engine/core/Math.h"

namespace engine {

struct Lab {
    float L = 0.0f;  // 0 black .. 100 white
    float a = 0.0f;  // green (-) .. red (+)
    float b = 0.0f;  // blue (-) .. yellow (+)
};

Lab ToLab(const Color& srgb);
// The sRGB colour of a L*a*b* colour. A colour outside what sRGB can show keeps its lightness and
// hue and loses chroma until it fits.
Color FromLab(const Lab& lab, float alpha = 1.0f);
// CIEDE2000: about 1 is the smallest difference a person notices side by side; 20 and more reads
// as another colour at a glance.
float DeltaE2000(const Lab& x, const Lab& y);
// Y of CIE XYZ: 0 black .. 1 white.
float RelativeLuminance(const Color& srgb);

// The same hue with lightness (L*) multiplied by `lightness` and chroma by `chroma`.
Color ScaleLightnessAndChroma(const Color& srgb, float lightness, float chroma);

}  // namespace engine
