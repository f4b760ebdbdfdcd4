/*
 * Walks a font from its directory down to single glyphs and stops at the first thing that does not
 * hold. ReadDirectory fills the table places in Font, CheckMetrics settles glyph count and index
 * format, CheckCharacterMaps gathers the glyphs the code points reach, and CheckGlyph checks their
 * outlines. The order matters: later steps dereference reads without a test because an earlier one
 * has proved the bytes are there. The failing step leaves its text in Font::reason for the caller.
 */
#include "engine/render/TrueTypeCheck.h"

#include <optional>
#include <set>
#include <vector>

#include <fmt/format.h>

namespace engine {

namespace {

// Bounds the recursion of CheckGlyph: a composite glyph met at depth 8 is refused, a simple one
// there still passes.
constexpr int kMaxCompositeDepth = 8;

// Reads big-endian values; any read past the end throws nothing and marks the reader broken.
class Bytes {
public:
    explicit Bytes(std::span<const uint8_t> data) : _data(data) {}
    size_t Size() const { return _data.size(); }
    // Compares against the space left instead of adding, since at + count could wrap around; the
    // first test keeps the subtraction from wrapping.
    bool Has(size_t at, size_t count) const { return at <= _data.size() && count <= _data.size() - at; }
    std::optional<uint32_t> U8(size_t at) const {
        return Has(at, 1) ? std::optional<uint32_t>(_data[at]) : std::nullopt;
    }
    std::optional<uint32_t> U16(size_t at) const {
        if (!Has(at, 2)) return std::nullopt;
        return static_cast<uint32_t>(_data[at] << 8 | _data[at + 1]);
    }
    std::optional<int32_t> S16(size_t at) const {
        auto v = U16(at);
        if (!v) return std::nullopt;
        // Through 16 bits first, so the top bit becomes the sign: 0xFFFE gives -2, not 65534.
        return static_cast<int32_t>(static_cast<int16_t>(static_cast<uint16_t>(*v)));
    }
    std::optional<uint32_t> U32(size_t at) const {
        if (!Has(at, 4)) return std::nullopt;
        return static_cast<uint32_t>(_data[at]) << 24 | static_cast<uint32_t>(_data[at + 1]) << 16 |
               static_cast<uint32_t>(_data[at + 2]) << 8 | static_cast<uint32_t>(_data[at + 3]);
    }

private:
    std::span<const uint8_t> _data;
};

// ReadDirectory stores a table only once it is known to fit in the file, so later checks need only
// compare with length.
struct Table {
    size_t offset = 0;
    size_t length = 0;
};

struct Font {
    Bytes bytes;
    Table head, hhea, maxp, hmtx, loca, glyf, cmap;
    uint32_t numGlyphs = 0;
    uint32_t locFormat = 0;
    std::string reason;

    bool Fail(std::string why) {
        reason = std::move(why);
        return false;
    }
};

bool IsTag(uint32_t tag, const char* name) {
    return tag == (static_cast<uint32_t>(name[0]) << 24 | static_cast<uint32_t>(name[1]) << 16 |
                   static_cast<uint32_t>(name[2]) << 8 | static_cast<uint32_t>(name[3]));
}

// Where the first font of the file starts, as the rasteriser finds it.
std::optional<size_t> FontStart(const Bytes& b) {
    auto tag = b.U32(0);
    if (!tag) return std::nullopt;
    if (*tag == 0x00010000u || IsTag(*tag, "true") || IsTag(*tag, "1\0\0\0") || IsTag(*tag, "typ1") ||
        IsTag(*tag, "OTTO"))
        return 0;
    // A font collection. The offset of its first font is not checked here, but ReadDirectory's
    // first read fails when it lies past the end.
    if (!IsTag(*tag, "ttcf")) return std::nullopt;
    auto version = b.U32(4);
    auto count = b.U32(8);
    auto first = b.U32(12);
    if (!version || !count || !first || (*version != 0x00010000u && *version != 0x00020000u) || *count == 0 ||
        *count > 0x7fffffffu)
        return std::nullopt;
    return *first;
}

bool ReadDirectory(Font& f, size_t start) {
    // A 12-byte header, then 16 bytes per table: ten tables need 172 bytes from start. This one
    // test covers every record, so the reads in the loop cannot fail.
    auto count = f.bytes.U16(start + 4);
    if (!count || !f.bytes.Has(start + 12, static_cast<size_t>(*count) * 16))
        return f.Fail("the table directory runs past the end of the file");
    struct Wanted {
        const char* tag;
        Table* table;
        bool found = false;
    } wanted[] = {{"head", &f.head}, {"hhea", &f.hhea}, {"maxp", &f.maxp}, {"hmtx", &f.hmtx},
                  {"loca", &f.loca}, {"glyf", &f.glyf}, {"cmap", &f.cmap}};
    for (uint32_t i = 0; i < *count; ++i) {
        const size_t record = start + 12 + static_cast<size_t>(i) * 16;
        const uint32_t tag = *f.bytes.U32(record);
        const size_t offset = *f.bytes.U32(record + 8), length = *f.bytes.U32(record + 12);
        std::string name(4, ' ');
        for (int k = 0; k < 4; ++k) name[static_cast<size_t>(k)] = static_cast<char>(tag >> (24 - 8 * k) & 0xff);
        // Table offsets count from the start of the file, not of the font, which matters inside a
        // collection. Tables not wanted here must fit too.
        if (!f.bytes.Has(offset, length)) return f.Fail(fmt::format("table '{}' runs past the end of the file", name));
        for (Wanted& w : wanted) {
            // The rasteriser takes the first table of a name.
            if (!w.found && IsTag(tag, w.tag)) {
                *w.table = {offset, length};
                w.found = true;
            }
        }
    }
    for (const Wanted& w : wanted) {
        if (w.found) continue;
        if (std::string_view(w.tag) == "glyf" || std::string_view(w.tag) == "loca")
            return f.Fail("it has no TrueType outlines (table 'glyf' or 'loca' missing)");
        return f.Fail(fmt::format("table '{}' is missing", w.tag));
    }
    return true;
}

bool CheckMetrics(Font& f) {
    if (f.head.length < 54) return f.Fail("table 'head' is too short");
    // 0 means 16-bit 'loca' entries that hold half the offset, 1 means 32-bit entries that hold it
    // whole.
    f.locFormat = *f.bytes.U16(f.head.offset + 50);
    if (f.locFormat > 1) return f.Fail("table 'head' gives an unknown glyph index format");
    if (f.maxp.length < 6) return f.Fail("table 'maxp' is too short");
    f.numGlyphs = *f.bytes.U16(f.maxp.offset + 4);
    if (f.numGlyphs == 0) return f.Fail("the font has no glyphs");
    if (f.hhea.length < 36) return f.Fail("table 'hhea' is too short");
    const int32_t ascent = *f.bytes.S16(f.hhea.offset + 4), descent = *f.bytes.S16(f.hhea.offset + 6);
    if (ascent - descent <= 0) return f.Fail("table 'hhea' gives a line height of 0 or less");
    const uint32_t longMetrics = *f.bytes.U16(f.hhea.offset + 34);
    if (longMetrics == 0 || longMetrics > f.numGlyphs) return f.Fail("table 'hhea' gives a bad number of metrics");
    // The first longMetrics glyphs take 4 bytes each, the rest 2: 100 glyphs with 3 long ones need
    // 12 + 194 = 206 bytes.
    if (f.hmtx.length < 4 * static_cast<size_t>(longMetrics) + 2 * static_cast<size_t>(f.numGlyphs - longMetrics))
        return f.Fail("table 'hmtx' is too short for the glyphs");
    const size_t entry = f.locFormat == 0 ? 2 : 4;
    if (f.loca.length < entry * (static_cast<size_t>(f.numGlyphs) + 1)) return f.Fail("table 'loca' is too short");
    size_t previous = 0;
    for (uint32_t g = 0; g <= f.numGlyphs; ++g) {
        const size_t at = f.loca.offset + entry * g;
        const size_t offset = f.locFormat == 0 ? static_cast<size_t>(*f.bytes.U16(at)) * 2 : *f.bytes.U32(at);
        // Offsets may repeat (an empty glyph) but not fall. RangeOf relies on this: its ranges
        // have begin <= end and lie inside 'glyf'.
        if (offset < previous || offset > f.glyf.length)
            return f.Fail(fmt::format("table 'loca' places glyph {} outside table 'glyf'", g));
        previous = offset;
    }
    return true;
}

// Glyph index for a code point in one character map, reading exactly what the rasteriser reads,
// each read checked against the end of table 'cmap'. nullopt when a read would leave the table.
std::optional<uint32_t> MapCodepoint(const Font& f, size_t map, uint32_t cp) {
    const size_t end = f.cmap.offset + f.cmap.length;
    const Bytes& b = f.bytes;
    auto u16 = [&](size_t at) -> std::optional<uint32_t> { return at + 2 <= end ? b.U16(at) : std::nullopt; };
    auto u32 = [&](size_t at) -> std::optional<uint32_t> { return at + 4 <= end ? b.U32(at) : std::nullopt; };
    auto format = u16(map);
    if (!format) return std::nullopt;
    if (*format == 0) {
        auto bytes = u16(map + 2);
        if (!bytes) return std::nullopt;
        // One byte per code point after a 6-byte header, so a length of 262 covers 0 to 255. The
        // signed compare matters: a length below 6 goes negative and sends every code point to
        // glyph 0.
        if (static_cast<int64_t>(cp) >= static_cast<int64_t>(*bytes) - 6) return 0u;
        if (map + 6 + cp + 1 > end) return std::nullopt;
        return b.U8(map + 6 + cp);
    }
    if (*format == 6) {
        auto first = u16(map + 6), count = u16(map + 8);
        if (!first || !count) return std::nullopt;
        if (cp < *first || cp >= *first + *count) return 0u;
        return u16(map + 10 + (cp - *first) * 2);
    }
    if (*format == 4) {
        auto segRaw = u16(map + 6), rangeRaw = u16(map + 8), selector = u16(map + 10), shiftRaw = u16(map + 12);
        if (!segRaw || !rangeRaw || !selector || !shiftRaw) return std::nullopt;
        // Segments sorted by their last code point, in parallel arrays of 16-bit values. The
        // header stores these numbers doubled, as byte sizes, hence the halving.
        const size_t segcount = *segRaw >> 1;
        size_t searchRange = *rangeRaw >> 1, entrySelector = *selector;
        const size_t rangeShift = *shiftRaw >> 1;
        const size_t endCount = map + 14;
        size_t search = endCount;
        auto atShift = u16(search + rangeShift * 2);
        if (!atShift) return std::nullopt;
        // Binary search for the first segment whose end is not below cp. With ends 0x7E, 0xFF,
        // 0x17F, 0x2DD, 0xFFFF the range is 4, the selector 2 and the shift 1. For cp 0x100 the
        // test against 0xFF moves to entry 1, and the step back below leaves search on entry 0.
        if (cp >= *atShift) search += rangeShift * 2;
        if (search < 2) return std::nullopt;
        search -= 2;
        // A damaged table could make this loop long; a healthy one needs at most 16 steps.
        if (entrySelector > 16) return std::nullopt;
        // In the same example, range 2 looks at 0x17F and stays, then range 1 looks at 0xFF and
        // moves to entry 1. The step forward after the loop lands on entry 2, whose end 0x17F
        // covers 0x100.
        while (entrySelector) {
            searchRange >>= 1;
            auto last = u16(search + searchRange * 2);
            if (!last) return std::nullopt;
            if (cp > *last) search += searchRange * 2;
            --entrySelector;
        }
        search += 2;
        if (search < endCount) return std::nullopt;
        const size_t item = static_cast<uint16_t>((search - endCount) >> 1);
        auto start = u16(map + 14 + segcount * 2 + 2 + 2 * item);
        auto last = u16(endCount + 2 * item);
        if (!start || !last) return std::nullopt;
        if (cp < *start || cp > *last) return 0u;
        auto offset = u16(map + 14 + segcount * 6 + 2 + 2 * item);
        if (!offset) return std::nullopt;
        if (*offset == 0) {
            auto delta = u16(map + 14 + segcount * 4 + 2 + 2 * item);
            if (!delta) return std::nullopt;
            // Adds modulo 65536, so a delta can act as negative: 65 + 65507 wraps to 36.
            return (cp + *delta) & 0xffffu;
        }
        // The range offset counts from its own place in the table: a value of 10 for the fourth
        // code point of a segment reads 16 bytes past it.
        return u16(*offset + (cp - *start) * 2 + map + 14 + segcount * 6 + 2 + 2 * item);
    }
    if (*format == 12 || *format == 13) {
        auto groups = u32(map + 12);
        if (!groups || *groups > 0x7fffffffu) return std::nullopt;
        int64_t low = 0, high = *groups;
        // Groups of 12 bytes sorted by code point, searched over low up to but not including high;
        // when that range is empty no group holds cp, which gives glyph 0.
        while (low < high) {
            const int64_t mid = low + ((high - low) >> 1);
            const size_t at = map + 16 + static_cast<size_t>(mid) * 12;
            auto startChar = u32(at), endChar = u32(at + 4), startGlyph = u32(at + 8);
            if (!startChar || !endChar || !startGlyph) return std::nullopt;
            if (cp < *startChar) {
                high = mid;
            } else if (cp > *endChar) {
                low = mid + 1;
            } else {
                // Format 12 counts up through the group, format 13 gives all of it one glyph. A
                // group starting at 0x41 with glyph 36 sends 0x43 to 38 in format 12. The 64-bit
                // sum lets an overflow be seen.
                const uint64_t glyph = *format == 12 ? uint64_t{*startGlyph} + cp - *startChar : *startGlyph;
                return glyph > 0xffffffffu ? std::nullopt : std::optional<uint32_t>(static_cast<uint32_t>(glyph));
            }
        }
        return 0u;
    }
    return std::nullopt;  // formats the rasteriser does not read (it stops on them)
}

// Fills glyphs for the outline checks. Every map that may be chosen is walked for the whole range,
// so the result holds whichever one is picked.
bool CheckCharacterMaps(Font& f, uint32_t firstCp, uint32_t lastCp, std::set<uint32_t>& glyphs) {
    if (f.cmap.length < 4) return f.Fail("table 'cmap' is too short");
    const uint32_t maps = *f.bytes.U16(f.cmap.offset + 2);
    if (f.cmap.length < 4 + 8 * static_cast<size_t>(maps)) return f.Fail("table 'cmap' lists more maps than it holds");
    bool any = false;
    for (uint32_t i = 0; i < maps; ++i) {
        const size_t record = f.cmap.offset + 4 + 8 * static_cast<size_t>(i);
        const uint32_t platform = *f.bytes.U16(record), encoding = *f.bytes.U16(record + 2);
        // The maps the rasteriser may choose: Unicode, or Windows Unicode (BMP or full).
        if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
        any = true;
        const size_t map = f.cmap.offset + *f.bytes.U32(record + 4);
        for (uint32_t cp = firstCp; cp <= lastCp; ++cp) {
            std::optional<uint32_t> glyph = MapCodepoint(f, map, cp);
            if (!glyph) return f.Fail(fmt::format("character map {} is damaged", i));
            if (*glyph >= f.numGlyphs)
                return f.Fail(
                    fmt::format("character map {} sends U+{:04X} to glyph {}, past the last glyph", i, cp, *glyph));
            glyphs.insert(*glyph);
        }
    }
    if (!any) return f.Fail("it has no Unicode character map");
    return true;
}

struct GlyphRange {
    size_t begin = 0, end = 0;
};

// Needs a glyph below numGlyphs and a passed CheckMetrics, as it reads the entry after the glyph's
// own too. Short entries 10 and 25 give bytes 20 to 50 of 'glyf', end exclusive.
GlyphRange RangeOf(const Font& f, uint32_t glyph) {
    const size_t entry = f.locFormat == 0 ? 2 : 4;
    auto at = [&](uint32_t g) {
        const size_t pos = f.loca.offset + entry * g;
        return f.locFormat == 0 ? static_cast<size_t>(*f.bytes.U16(pos)) * 2 : static_cast<size_t>(*f.bytes.U32(pos));
    };
    return {f.glyf.offset + at(glyph), f.glyf.offset + at(glyph + 1)};
}

// Follows the layout of a simple glyph: 10-byte header, contour ends, instructions, flags, all x
// deltas, all y deltas. The caller has made sure of the header and of contours > 0.
bool CheckSimpleGlyph(Font& f, uint32_t glyph, GlyphRange r, int32_t contours) {
    const Bytes& b = f.bytes;
    auto fail = [&](const char* what) { return f.Fail(fmt::format("glyph {} is damaged ({})", glyph, what)); };
    const size_t length = r.end - r.begin;
    const size_t instructionsAt = 10 + 2 * static_cast<size_t>(contours);
    if (length < instructionsAt + 2) return fail("contours past its end");
    // Starts at -1 so that the first contour may end at point 0. Ends must rise, so the last one
    // gives the point count: ends 3 and 7 mean 8 points.
    int64_t previous = -1;
    for (int32_t c = 0; c < contours; ++c) {
        const int64_t endPoint = *b.U16(r.begin + 10 + 2 * static_cast<size_t>(c));
        if (endPoint <= previous) return fail("contour ends out of order");
        previous = endPoint;
    }
    const size_t points = static_cast<size_t>(previous) + 1;
    size_t at = instructionsAt + 2 + *b.U16(r.begin + instructionsAt);
    std::vector<uint8_t> flags(points);
    uint32_t repeat = 0;
    uint8_t flag = 0;
    // Expands the flags to one per point, as both coordinate passes need them. A flag with bit 8
    // is followed by a repeat count: 3 makes it cover four points.
    for (size_t i = 0; i < points; ++i) {
        if (repeat == 0) {
            if (at >= length) return fail("flags past its end");
            flag = static_cast<uint8_t>(*b.U8(r.begin + at++));
            if (flag & 8) {
                if (at >= length) return fail("flags past its end");
                repeat = *b.U8(r.begin + at++);
            }
        } else {
            --repeat;
        }
        flags[i] = flag;
    }
    const int32_t xMin = *b.S16(r.begin + 2), yMin = *b.S16(r.begin + 4);
    const int32_t xMax = *b.S16(r.begin + 6), yMax = *b.S16(r.begin + 8);
    // Coordinates are deltas; every point must lie in the glyph's own box, which sizes its bitmap.
    for (int axis = 0; axis < 2; ++axis) {
        const uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
        const int32_t lo = axis == 0 ? xMin : yMin, hi = axis == 0 ? xMax : yMax;
        int32_t value = 0;
        for (size_t i = 0; i < points; ++i) {
            // With the short bit the delta is one byte and the other bit is its sign. Without it
            // the other bit means no change and no bytes, and neither bit means a signed 16-bit
            // delta.
            if (flags[i] & shortBit) {
                if (at + 1 > length) return fail("coordinates past its end");
                const int32_t d = static_cast<int32_t>(*b.U8(r.begin + at++));
                value += (flags[i] & sameBit) ? d : -d;
            } else if (!(flags[i] & sameBit)) {
                if (at + 2 > length) return fail("coordinates past its end");
                value += *b.S16(r.begin + at);
                at += 2;
            }
            if (value < lo || value > hi) return fail("a point outside its box");
        }
    }
    return true;
}

// done holds glyphs already passed, so a shared part is walked once; open holds the composites on
// the current path, so meeting one again means a cycle.
bool CheckGlyph(Font& f, uint32_t glyph, int depth, std::set<uint32_t>& open, std::set<uint32_t>& done) {
    if (done.count(glyph)) return true;
    const GlyphRange r = RangeOf(f, glyph);
    if (r.begin == r.end) return done.insert(glyph), true;  // an empty glyph: nothing to draw
    const Bytes& b = f.bytes;
    if (r.end - r.begin < 10) return f.Fail(fmt::format("glyph {} is shorter than its header", glyph));
    if (*b.S16(r.begin + 2) > *b.S16(r.begin + 6) || *b.S16(r.begin + 4) > *b.S16(r.begin + 8))
        return f.Fail(fmt::format("glyph {} has an inside-out box", glyph));
    const int32_t contours = *b.S16(r.begin);
    if (contours > 0) {
        if (!CheckSimpleGlyph(f, glyph, r, contours)) return false;
        return done.insert(glyph), true;
    }
    if (contours == 0) return done.insert(glyph), true;
    if (depth >= kMaxCompositeDepth) return f.Fail(fmt::format("glyph {} nests its parts too deeply", glyph));
    if (!open.insert(glyph).second) return f.Fail(fmt::format("glyph {} contains itself", glyph));
    size_t at = r.begin + 10;
    bool more = true;
    while (more) {
        if (at + 4 > r.end) return f.Fail(fmt::format("glyph {} is damaged (parts past its end)", glyph));
        const uint32_t flags = *b.U16(at), part = *b.U16(at + 2);
        at += 4;
        if (!(flags & 2)) return f.Fail(fmt::format("glyph {} places a part by matching points", glyph));
        // Skips the offsets (two 16-bit values or two bytes) and then the scale: one 2-byte
        // number, two, or a 2x2 matrix of four.
        at += (flags & 1) ? 4 : 2;
        at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
        if (at > r.end) return f.Fail(fmt::format("glyph {} is damaged (parts past its end)", glyph));
        if (part >= f.numGlyphs) return f.Fail(fmt::format("glyph {} uses glyph {}, past the last glyph", glyph, part));
        if (!CheckGlyph(f, part, depth + 1, open, done)) return false;
        more = (flags & 0x20) != 0;
    }
    open.erase(glyph);
    done.insert(glyph);
    return true;
}

}  // namespace

bool CheckTrueTypeFont(std::span<const uint8_t> data, uint32_t firstCodepoint, uint32_t lastCodepoint,
                       std::string& reason) {
    Font f{Bytes(data), {}, {}, {}, {}, {}, {}, {}, 0, 0, {}};
    std::optional<size_t> start = FontStart(f.bytes);
    if (!start) {
        reason = data.empty() ? "the file is empty" : "it is not a TrueType font";
        return false;
    }
    // Glyph 0, which code points without a glyph map to, is checked whether or not the range
    // reaches it.
    std::set<uint32_t> glyphs{0};
    std::set<uint32_t> open, done;
    bool ok =
        ReadDirectory(f, *start) && CheckMetrics(f) && CheckCharacterMaps(f, firstCodepoint, lastCodepoint, glyphs);
    for (auto it = glyphs.begin(); ok && it != glyphs.end(); ++it) ok = CheckGlyph(f, *it, 0, open, done);
    if (!ok) reason = f.reason;
    return ok;
}

}  // namespace engine
