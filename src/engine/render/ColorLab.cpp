/*
 * Converts colours between sRGB and L*a*b* by way of linear light and XYZ, and measures how far
 * apart two colours look. ToLab runs the chain forwards; FromLab runs it backwards through
 * LabToLinear and pulls colours that sRGB cannot show towards grey. ScaleLightnessAndChroma joins
 * the two. The functions keep no state, and the arithmetic is done in double, with float only at
 * the edges.
 */
#include "engine/render/ColorLab.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kWhite[3] = {0.95047, 1.0, 1.08883};  // D65
// LabF and LabFInverse switch between cube root and straight line here. Both branches give 24/116,
// about 0.207, at this point, so the curve has no step.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// The two thresholds are the same point on either scale: 0.04045 / 12.92 is about 0.0031308.
double ToGamma(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055; }
double LabF(double t) { return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0; }
double LabFInverse(double f) {
    const double cube = f * f * f;
    return cube > kEpsilon ? cube : (116.0 * f - 16.0) / kKappa;
}
double Radians(double degrees) { return degrees * kPi / 180.0; }
double Degrees(double radians) { return radians * 180.0 / kPi; }

// Linear sRGB of a L*a*b* colour, not clipped.
void LabToLinear(const Lab& lab, double out[3]) {
    const double fy = (lab.L + 16.0) / 116.0;
    const double x = LabFInverse(fy + lab.a / 500.0) * kWhite[0];
    const double y = LabFInverse(fy) * kWhite[1];
    const double z = LabFInverse(fy - lab.b / 200.0) * kWhite[2];
    out[0] = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    out[1] = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    out[2] = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
}

// The slack absorbs rounding from the float Lab fields and the matrices, so a colour on the edge
// of sRGB, such as pure white, does not start the search in FromLab.
bool InGamut(const double linear[3]) {
    constexpr double slack = 1e-4;
    return std::all_of(linear, linear + 3, [](double c) { return c >= -slack && c <= 1.0 + slack; });
}

}  // namespace

Lab ToLab(const Color& srgb) {
    const double r = ToLinear(srgb.r), g = ToLinear(srgb.g), b = ToLinear(srgb.b);
    // Dividing by the white point makes sRGB white come out as 1, 1, 1, hence L = 100 and a = b =
    // 0.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / kWhite[0];
    const double y = (0.2126729 * r + 0.7151522 * g + 0.0721750 * b) / kWhite[1];
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / kWhite[2];
    const double fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {static_cast<float>(116.0 * fy - 16.0), static_cast<float>(500.0 * (fx - fy)),
            static_cast<float>(200.0 * (fy - fz))};
}

Color FromLab(const Lab& lab, float alpha) {
    double linear[3];
    LabToLinear(lab, linear);
    if (!InGamut(linear)) {
        // Halve the way to grey until the colour fits, keeping the best that does.
        double keep = 0.0, lose = 1.0;
        // Scaling a and b by one factor keeps the hue. If factors up to 0.6 fit, mid goes 0.5
        // (kept), 0.75 and 0.625 (lost), 0.5625 (kept), and so on. When not even grey fits, as
        // with L above 100, keep stays 0 and the clamp below decides.
        for (int i = 0; i < 24; ++i) {
            const double mid = (keep + lose) * 0.5;
            LabToLinear({lab.L, static_cast<float>(lab.a * mid), static_cast<float>(lab.b * mid)}, linear);
            (InGamut(linear) ? keep : lose) = mid;
        }
        // The last probe may have been one that did not fit, so linear is worked out again from
        // keep.
        LabToLinear({lab.L, static_cast<float>(lab.a * keep), static_cast<float>(lab.b * keep)}, linear);
    }
    auto channel = [](double c) { return static_cast<float>(std::clamp(ToGamma(std::clamp(c, 0.0, 1.0)), 0.0, 1.0)); };
    return {channel(linear[0]), channel(linear[1]), channel(linear[2]), alpha};
}

float DeltaE2000(const Lab& x, const Lab& y) {
    const double L1 = x.L, a1 = x.a, b1 = x.b, L2 = y.L, a2 = y.a, b2 = y.b;
    const double pow25 = 6103515625.0;  // 25^7
    const double cMean = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2.0;
    const double cMean7 = std::pow(cMean, 7.0);
    // Near 0.5 for greyish pairs and near 0 for vivid ones: a is stretched most where chroma is
    // low.
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + pow25)));
    const double a1p = (1.0 + g) * a1, a2p = (1.0 + g) * a2;
    const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
    auto hue = [](double b, double a) {
        if (a == 0.0 && b == 0.0) return 0.0;
        const double h = Degrees(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1p = hue(b1, a1p), h2p = hue(b2, a2p);
    const double dLp = L2 - L1, dCp = c2p - c1p;
    double dhp = 0.0;
    if (c1p * c2p != 0.0) {
        dhp = h2p - h1p;
        // Takes the short way round the hue circle: from 350 to 10 degrees is -340, which becomes
        // +20.
        if (dhp > 180.0) dhp -= 360.0;
        else if (dhp < -180.0) dhp += 360.0;
    }
    const double dHp = 2.0 * std::sqrt(c1p * c2p) * std::sin(Radians(dhp / 2.0));
    const double lMean = (L1 + L2) / 2.0, cpMean = (c1p + c2p) / 2.0;
    // A grey has hue 0 here, so when either colour is grey the plain sum is the other one's hue.
    double hMean = h1p + h2p;
    if (c1p * c2p != 0.0) {
        // Hues over 180 degrees apart are averaged across 0: 350 and 20 give (370 - 360) / 2 = 5,
        // not 185.
        if (std::fabs(h1p - h2p) <= 180.0) hMean = (h1p + h2p) / 2.0;
        else hMean = (h1p + h2p + (h1p + h2p < 360.0 ? 360.0 : -360.0)) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(Radians(hMean - 30.0)) + 0.24 * std::cos(Radians(2.0 * hMean)) +
                     0.32 * std::cos(Radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(Radians(4.0 * hMean - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double cp7 = std::pow(cpMean, 7.0);
    const double rc = 2.0 * std::sqrt(cp7 / (cp7 + pow25));
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    // Lightness differences count fully around L = 50 and less towards either end: at a mean of
    // 100 the divisor is about 1.75.
    const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sc = 1.0 + 0.045 * cpMean;
    const double sh = 1.0 + 0.015 * cpMean * t;
    // Couples the chroma and hue differences; strongest at a mean hue of 275 degrees, where dTheta
    // is 30, and fading out on both sides.
    const double rt = -std::sin(Radians(2.0 * dTheta)) * rc;
    const double l = dLp / sl, c = dCp / sc, h = dHp / sh;
    return static_cast<float>(std::sqrt(l * l + c * c + h * h + rt * c * h));
}

float RelativeLuminance(const Color& srgb) {
    return static_cast<float>(0.2126729 * ToLinear(srgb.r) + 0.7151522 * ToLinear(srgb.g) +
                              0.0721750 * ToLinear(srgb.b));
}

Color ScaleLightnessAndChroma(const Color& srgb, float lightness, float chroma) {
    Lab lab = ToLab(srgb);
    // Only lightness is clamped here; chroma too strong for sRGB is reduced by FromLab.
    lab.L = std::clamp(lab.L * lightness, 0.0f, 100.0f);
    lab.a *= chroma;
    lab.b *= chroma;
    return FromLab(lab, srgb.a);
}

}  // namespace engine
