#pragma once
// The smaller levels of a picture for smooth minification, made on the CPU: each level is half
// the one above (rounded down, at least one pixel), every pixel the rounded average of the 2x2 it
// covers (an odd last row or column is left out; a side of one pixel is averaged with itself).
// Drivers without a GPU compile a shader to make these on the first picture, which cost a fifth of
// a second before the first frame.
#include <cstdint>
#include <vector>

namespace engine {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The level below src (width x height RGBA pixels, rows in order).
MipLevel HalveRgba(const uint8_t* src, int width, int height);

// Every level below the picture, down to 1x1; none for a 1x1 picture.
std::vector<MipLevel> MipLevelsBelow(const uint8_t* rgba, int width, int height);

}  // namespace engine
