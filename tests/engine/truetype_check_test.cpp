// The font check that stands before the rasteriser: every healthy installed font passes, and every
// kind of damage (cut files, offsets out of range, counts that lie, maps and glyphs that point
// past their tables, a glyph made of itself) is refused with a reason instead of being read.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/TrueTypeCheck.h"

namespace {

using Bytes = std::vector<uint8_t>;
// The damages rely on details of this very font: that 'B' has at least two contours and that 'é'
// is a composite glyph. Another font may not fit them.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A missing file gives an empty result rather than an error, and the damage test takes that as
// "not installed".
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Font files store numbers with the highest byte first, so 00 01 00 00 reads as 65536. Like the
// other helpers it checks no bounds and is meant for a font that is still whole.
uint32_t Get32(const Bytes& b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}
uint32_t Get16(const Bytes& b, size_t at) { return uint32_t{b[at]} << 8 | b[at + 1]; }
void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, v >> 16);
    Put16(b, at + 2, v & 0xffff);
}

// The directory record of a table: where its offset and length are written.
std::optional<size_t> RecordOf(const Bytes& b, const char* tag) {
    // The table count is at byte 4 and the 16-byte records start at byte 12, so the third record
    // is at 44. Within a record the tag comes first, the offset is at +8 and the length at +12.
    const uint32_t count = Get16(b, 4);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t record = 12 + 16 * static_cast<size_t>(i);
        if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(record))) return record;
    }
    return std::nullopt;
}
// The table must exist, since the optional is dereferenced without being tested. Look offsets up
// before renaming a record.
size_t TableOf(const Bytes& b, const char* tag) { return Get32(b, *RecordOf(b, tag) + 8); }

// The first Windows Unicode character map.
size_t WindowsMap(const Bytes& b) {
    const size_t cmap = TableOf(b, "cmap");
    for (uint32_t i = 0; i < Get16(b, cmap + 2); ++i) {
        const size_t record = cmap + 4 + 8 * static_cast<size_t>(i);
        // Platform 3 with encoding 1 is the Windows Unicode map. Its offset counts from the start
        // of "cmap" and not of the file. A result of 0 means none was found, as the file header is
        // at 0.
        if (Get16(b, record) == 3 && Get16(b, record + 2) == 1) return cmap + Get32(b, record + 4);
    }
    return 0;
}

// Glyph index of a code point through a format 4 map, the plain way.
uint32_t GlyphOf(const Bytes& b, uint32_t cp) {
    const size_t map = WindowsMap(b);
    // The header stores twice the segment count. Four arrays of 2-byte entries follow: ends,
    // starts, deltas and ranges, with two spare bytes after the ends. With 10 segments they begin
    // at 14, 36, 56 and 76.
    const uint32_t segs = Get16(b, map + 6) / 2;
    for (uint32_t s = 0; s < segs; ++s) {
        const uint32_t end = Get16(b, map + 14 + 2 * s), start = Get16(b, map + 16 + 2 * segs + 2 * s);
        if (cp < start || cp > end) continue;
        const size_t rangeAt = map + 16 + 6 * segs + 2 * s;
        const uint32_t delta = Get16(b, map + 16 + 4 * segs + 2 * s), range = Get16(b, rangeAt);
        // The sum wraps at 65536, which is how a delta can be negative: 'A' is 65, and with 0xFFE3
        // it gives glyph 36.
        if (range == 0) return (cp + delta) & 0xffff;
        // A range other than zero is a distance in bytes counted from its own slot, hence the
        // address starts at rangeAt.
        return Get16(b, rangeAt + range + 2 * (cp - start));
    }
    return 0;
}

size_t GlyphAt(const Bytes& b, uint32_t glyph) {
    const size_t head = TableOf(b, "head"), loca = TableOf(b, "loca"), glyf = TableOf(b, "glyf");
    // A 0 at byte 50 of "head" means 16-bit entries holding half the offset, so 600 stands for
    // byte 1200. Otherwise the entries are 32-bit and hold the offset itself.
    return glyf + (Get16(b, head + 50) == 0 ? Get16(b, loca + 2 * glyph) * 2 : Get32(b, loca + 4 * glyph));
}

// The glyphs damaged below, 'A', 'B' and 0xE9, all lie between the 32 and 255 passed here.
bool Check(const Bytes& b, std::string& reason) { return engine::CheckTrueTypeFont(b, 32, 255, reason); }

struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
    const char* reason;  // part of the reason given
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// Each damage changes one thing in a healthy font and names a piece of the reason it must lead to,
// so a font refused for some other cause still fails the test.
const Damage kDamages[] = {
    {"Empty", [](Bytes& b) { b.clear(); }, "empty"},
    {"RandomBytes",
     [](Bytes& b) {
         // The fixed seed gives the same bytes on every run, so a failure can be repeated.
         std::mt19937 rng(7);
         for (auto& byte : b) byte = static_cast<uint8_t>(rng());
     },
     "not a TrueType font"},
    {"CutTo3000Bytes", [](Bytes& b) { b.resize(3000); }, "past the end of the file"},
    {"CutInsideTheDirectory", [](Bytes& b) { b.resize(40); }, "table directory"},
    {"CutInTheGlyphs", [](Bytes& b) { b.resize(b.size() * 3 / 4); }, "past the end of the file"},
    {"TableOffsetPastTheEnd", [](Bytes& b) { Put32(b, *RecordOf(b, "glyf") + 8, 0xFFFFFF00u); },
     "table 'glyf' runs past the end"},
    {"TableLengthPastTheEnd", [](Bytes& b) { Put32(b, *RecordOf(b, "cmap") + 12, 0x7FFFFFFFu); },
     "table 'cmap' runs past the end"},
    {"NoCharacterMap", [](Bytes& b) { b[*RecordOf(b, "cmap")] = 'x'; }, "table 'cmap' is missing"},
    {"PostScriptOutlinesOnly", [](Bytes& b) { b[*RecordOf(b, "glyf")] = 'x'; }, "no TrueType outlines"},
    {"NoGlyphs", [](Bytes& b) { Put16(b, TableOf(b, "maxp") + 4, 0); }, "no glyphs"},
    {"MoreGlyphsThanTheIndexHolds", [](Bytes& b) { Put16(b, TableOf(b, "maxp") + 4, 0xFFFF); }, "too short"},
    {"ZeroLineHeight",
     [](Bytes& b) {
         // Zero in both the ascent and the descent leaves a line with no height.
         const size_t hhea = TableOf(b, "hhea");
         Put16(b, hhea + 4, 0);
         Put16(b, hhea + 6, 0);
     },
     "line height"},
    {"NoMetrics", [](Bytes& b) { Put16(b, TableOf(b, "hhea") + 34, 0); }, "number of metrics"},
    {"UnknownGlyphIndexFormat", [](Bytes& b) { Put16(b, TableOf(b, "head") + 50, 7); }, "glyph index format"},
    {"GlyphPlacedPastItsTable",
     [](Bytes& b) {
         const size_t head = TableOf(b, "head"), loca = TableOf(b, "loca");
         const uint32_t glyphs = Get16(b, TableOf(b, "maxp") + 4);
         // The index has one entry more than there are glyphs, so entry number glyphs marks the
         // end of the last one. The value written depends on whether entries take 2 or 4 bytes.
         if (Get16(b, head + 50) == 0) Put16(b, loca + 2 * glyphs, 0xFFFF);
         else Put32(b, loca + 4 * glyphs, 0x7FFFFFFF);
     },
     "outside table 'glyf'"},
    {"UnknownCharacterMapFormat", [](Bytes& b) { Put16(b, WindowsMap(b), 2); }, "character map"},
    {"CharacterMapSearchThatLies", [](Bytes& b) { Put16(b, WindowsMap(b) + 12, 0xFFFE); }, "character map"},
    {"CharacterMapToAGlyphThatIsNot",
     [](Bytes& b) {
         // Every segment's delta sends its code points far past the last glyph.
         const size_t map = WindowsMap(b);
         const uint32_t segs = Get16(b, map + 6) / 2;
         for (uint32_t s = 0; s < segs; ++s) {
             // A range of zero makes the lookup use the delta alone. With 0xF000, 'A' then maps to
             // 65 + 61440 = 61505.
             Put16(b, map + 16 + 6 * segs + 2 * s, 0);
             Put16(b, map + 16 + 4 * segs + 2 * s, 0xF000);
         }
     },
     "past the last glyph"},
    {"GlyphContoursOutOfOrder",
     [](Bytes& b) {
         const size_t g = GlyphAt(b, GlyphOf(b, 'B'));
         ASSERT_GE(Get16(b, g), 2u) << "'B' has two contours or more";
         // Contour ends start at byte 10 of a glyph and have to rise. If the second is 20, the
         // first becomes 21.
         Put16(b, g + 10, Get16(b, g + 12) + 1);
     },
     "contour ends out of order"},
    {"GlyphWithMorePointsThanBytes",
     [](Bytes& b) {
         const size_t g = GlyphAt(b, GlyphOf(b, 'A'));
         const uint32_t contours = Get16(b, g);
         // Only the last contour end changes, so the ends still rise. It now claims 65521 points,
         // far more than the glyph has bytes for.
         Put16(b, g + 10 + 2 * (contours - 1), 0xFFF0);
     },
     "past its end"},
    {"GlyphPointOutsideItsBox",
     [](Bytes& b) {
         const size_t g = GlyphAt(b, GlyphOf(b, 'A'));
         Put16(b, g + 6, Get16(b, g + 2));  // xMax = xMin
     },
     "outside its box"},
    {"CompositeGlyphMadeOfItself",
     [](Bytes& b) {
         // A composite glyph (the accented letters are made of parts) whose first part is itself.
         const uint32_t glyph = GlyphOf(b, 0xE9);
         const size_t g = GlyphAt(b, glyph);
         // A contour count of -1 marks a composite glyph; Get16 returns it as 65535, hence the
         // cast. The first part's flags are at byte 10 and its glyph index at byte 12, which the
         // next line overwrites.
         ASSERT_EQ(static_cast<int16_t>(Get16(b, g)), -1) << "'é' is a composite glyph";
         Put16(b, g + 12, glyph);
     },
     "contains itself"},
    {"CompositeGlyphPartPastTheLastGlyph",
     [](Bytes& b) {
         const size_t g = GlyphAt(b, GlyphOf(b, 0xE9));
         Put16(b, g + 12, 0xFFFF);
     },
     "past the last glyph"},
};

class TrueTypeDamageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(TrueTypeDamageTest, IsRefusedWithAReason) {
    Bytes font = ReadFile(kFont);
    if (font.empty()) GTEST_SKIP() << kFont << " is not installed (fonts-dejavu-core)";
    std::string reason;
    // The untouched font has to pass first, so that the refusal below can only come from the
    // damage.
    ASSERT_TRUE(Check(font, reason)) << reason;
    GetParam().apply(font);
    // An ASSERT inside a damage leaves just its lambda, not this test. Without this check the test
    // would go on with a font that was never damaged.
    if (HasFatalFailure()) return;
    reason.clear();
    EXPECT_FALSE(Check(font, reason));
    EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
}

INSTANTIATE_TEST_SUITE_P(Damages, TrueTypeDamageTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(TrueTypeCheck, EveryInstalledDejaVuFontPasses) {
    int checked = 0;
    std::error_code ec;
    // With the error code, a missing folder gives an empty loop instead of an exception, and the
    // test is then skipped.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/share/fonts/truetype/dejavu", ec)) {
        if (entry.path().extension() != ".ttf") continue;
        std::string reason;
        // Expected rather than asserted, so that one refused font does not hide the results of the
        // others.
        EXPECT_TRUE(Check(ReadFile(entry.path().string()), reason)) << entry.path() << ": " << reason;
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no DejaVu font installed";
}

}  // namespace
