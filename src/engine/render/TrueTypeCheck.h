#pragma once
// Checks that a TrueType file is whole before the font rasteriser reads it. The rasteriser trusts
// every offset and count in the file, so a cut or damaged font would make it read outside the data
// (or recurse forever on a composite glyph that contains itself). This walks everything the atlas
// baking will touch for the given code points: the table directory, head, hhea, maxp, hmtx, the
// Unicode character maps, loca, and the outline of every glyph those code points reach.
// Fonts with PostScript outlines (CFF) are refused: only TrueType outlines are baked.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

// True when the font can be baked for code points first..last; otherwise false with a short
// reason ("table 'glyf' runs past the end of the file").
bool CheckTrueTypeFont(std::span<const uint8_t> data, uint32_t firstCodepoint, uint32_t lastCodepoint,
                       std::string& reason);

}  // namespace engine
