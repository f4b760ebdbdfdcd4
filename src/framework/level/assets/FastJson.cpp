#include "framework/level/assets/FastJson.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// x86-64 always has SSE2: the reader then skips spaces and scans strings 16 bytes at a time.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/reader.h>

#include "framework/level/assets/AssetLimits.h"

namespace _LMR {

using nlohmann::json;

namespace {

// Builds the value from the reader's events, bottom up: every value read waits on a stack (an
// object's keys on a second one) until the list or object around it closes, which then takes its
// items off the top, all at once, and waits there itself. Each list is made at its final size.
class ValueBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ValueBuilder> {
public:
    ValueBuilder() { _values.reserve(64); }

    json TakeValue() { return std::move(_values.back()); }

    // The reader hands every number over as its text (kParseNumbersAsStringsFlag); anything that
    // would reach these is refused, and the text is left to nlohmann.
    bool Default() { return false; }

    bool Null() { return Add(nullptr); }
    bool Bool(bool value) { return Add(value); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) { return AddNumber(text, length); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (!IsUtf8(text, length)) return false;
        return Add(std::string(text, length));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (!IsUtf8(text, length)) return false;
        _keys.emplace_back(text, length);
        return true;
    }
    bool StartObject() { return Open(); }
    bool StartArray() { return Open(); }

    bool EndObject(rapidjson::SizeType count) {
        json::object_t fields;
        const size_t first = _values.size() - count;
        const size_t firstKey = _keys.size() - count;
        // A key given twice keeps its last value, as nlohmann's parser does.
        for (size_t i = 0; i < count; ++i)
            fields.insert_or_assign(std::move(_keys[firstKey + i]), std::move(_values[first + i]));
        _keys.resize(firstKey);
        return Close(first, json(std::move(fields)));
    }

    bool EndArray(rapidjson::SizeType count) {
        const size_t first = _values.size() - count;
        json::array_t items(std::make_move_iterator(_values.begin() + static_cast<std::ptrdiff_t>(first)),
                            std::make_move_iterator(_values.end()));
        return Close(first, json(std::move(items)));
    }

private:
    template <typename Value>
    bool Add(Value&& value) {
        _values.emplace_back(std::forward<Value>(value));
        return true;
    }

    bool Open() {
        // The reader goes one call deeper for every level: past the assets' limit it stops.
        return ++_depth <= AssetLimits::kNestingDepth;
    }

    bool Close(size_t first, json container) {
        --_depth;
        _values.resize(first);
        _values.push_back(std::move(container));
        return true;
    }

    // Whether a string, escapes decoded, is UTF-8 as nlohmann accepts it (RFC 3629: no overlong
    // forms, no surrogates, nothing past U+10FFFF). The reader leaves this to us, which also catches
    // the one thing it lets through that nlohmann refuses: a \u escape of the second half of a
    // surrogate pair without the first, which it writes as the bytes ED B0..BF xx.
    static bool IsUtf8(const char* text, size_t length) {
        const auto* at = reinterpret_cast<const unsigned char*>(text);
        const auto* end = at + length;
        while (at != end) {
            // Most of the game's strings are ASCII: eight bytes at a time while no high bit is set.
            uint64_t eight = 0;
            while (end - at >= 8 && (std::memcpy(&eight, at, 8), (eight & 0x8080808080808080ull) == 0)) at += 8;
            if (at == end) break;
            const unsigned char lead = *at;
            if (lead < 0x80) {
                ++at;
                continue;
            }
            // The range of the second byte depends on the first; the others are 80..BF.
            int more = 0;
            unsigned char low = 0x80, high = 0xBF;
            if (lead >= 0xC2 && lead <= 0xDF) {
                more = 1;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                more = 2;
                if (lead == 0xE0) low = 0xA0;
                if (lead == 0xED) high = 0x9F;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                more = 3;
                if (lead == 0xF0) low = 0x90;
                if (lead == 0xF4) high = 0x8F;
            } else {
                return false;
            }
            if (end - at <= more) return false;
            if (at[1] < low || at[1] > high) return false;
            for (int i = 2; i <= more; ++i)
                if (at[i] < 0x80 || at[i] > 0xBF) return false;
            at += more + 1;
        }
        return true;
    }

    // The kinds nlohmann gives: a number without a fraction or an exponent is unsigned, or signed
    // when it starts with a minus, while it fits 64 bits; every other number is a double, read by
    // strtod from the number's text with the locale's decimal point, as nlohmann reads it.
    bool AddNumber(const char* text, size_t length) {
        const char* end = text + length;
        const bool integral = std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end;
        if (integral) {
            if (text[0] == '-') {
                int64_t value = 0;
                const auto [ptr, error] = std::from_chars(text, end, value);
                if (error == std::errc() && ptr == end) return Add(value);
            } else {
                uint64_t value = 0;
                const auto [ptr, error] = std::from_chars(text, end, value);
                if (error == std::errc() && ptr == end) return Add(value);
            }
        }
        if (double value = 0; ExactlyByDivision(text, end, value)) return Add(value);
        // The number is read in place, not ended by a NUL: strtod stops where it does all the same,
        // since what follows a number the reader took can carry no number on (a comma, a bracket, a
        // space, a slash, the end), and the end is checked below anyway.
        std::string localised;
        const char* digits = text;
        if (const char point = *std::localeconv()->decimal_point; point != '.') {
            localised.assign(text, length);
            std::replace(localised.begin(), localised.end(), '.', point);
            digits = localised.c_str();
        }
        char* parsedTo = nullptr;
        const double value = std::strtod(digits, &parsedTo);
        // nlohmann refuses a number too large for a double ("number overflow"): its message it is.
        if (parsedTo != digits + length || !std::isfinite(value)) return false;
        return Add(value);
    }

    // Most authored numbers (0.525, -56.5, 1.25e3) have a few digits and a small exponent: their
    // digits as an integer and the power of ten are then both exact doubles, and one division or
    // multiplication rounds their quotient or product exactly as strtod rounds the decimal (the
    // correctly rounded result either way). Anything longer is left to strtod.
    static bool ExactlyByDivision(const char* at, const char* end, double& out) {
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        constexpr uint64_t kExactDigits = uint64_t{1} << 53;
        const bool negative = *at == '-';
        if (negative) ++at;
        uint64_t digits = 0;
        int scale = 0;  // the power of ten the digits are to be multiplied by
        bool fraction = false;
        for (; at != end; ++at) {
            const char c = *at;
            if (c == '.') {
                fraction = true;
                continue;
            }
            if (c == 'e' || c == 'E') break;
            // The reader let only digits through here; past 2^53 the digits stop being exact.
            digits = digits * 10 + static_cast<uint64_t>(c - '0');
            if (digits >= kExactDigits) return false;
            if (fraction) --scale;
        }
        if (at != end) {
            ++at;
            const bool down = *at == '-';
            if (*at == '-' || *at == '+') ++at;
            int exponent = 0;
            for (; at != end; ++at) {
                exponent = exponent * 10 + (*at - '0');
                if (exponent > 1000) return false;
            }
            scale += down ? -exponent : exponent;
        }
        if (scale < -22 || scale > 22) return false;
        // The sign goes on first, so that the one rounding is the same as strtod's in any rounding mode.
        const double value = negative ? -static_cast<double>(digits) : static_cast<double>(digits);
        out = scale < 0 ? value / kPowers[-scale] : value * kPowers[scale];
        return true;
    }

    std::vector<json> _values;
    std::vector<std::string> _keys;
    int _depth = 0;
};

#ifdef RAPIDJSON_SSE2
// Whether the text holds one of the raw control characters 1A..1F. rapidjson's SSE2 string scan
// takes only 00..19 for control characters (nlohmann refuses all of 00..1F unescaped in a string).
// Sixteen bytes at a time: a byte is in 1A..1F when it less 1A is below 6, unsigned.
bool HasHighControlCharacter(std::string_view text) {
    const __m128i first = _mm_set1_epi8(0x1A), span = _mm_set1_epi8(5), zero = _mm_setzero_si128();
    size_t at = 0;
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i over = _mm_subs_epu8(_mm_sub_epi8(bytes, first), span);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(over, zero)) != 0) return true;
    }
    for (; at < text.size(); ++at)
        if (static_cast<unsigned char>(static_cast<unsigned char>(text[at]) - 0x1A) < 6) return true;
    return false;
}
#endif

// The few differences between the two readers that the value builder cannot see: nlohmann skips
// a byte order mark, ends the text at a NUL byte and ends a // comment at a carriage return too.
bool NlohmannReadsItDifferently(std::string_view text) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") return true;
#ifdef RAPIDJSON_SSE2
    if (HasHighControlCharacter(text)) return true;
#endif
    if (std::memchr(text.data(), '\0', text.size()) != nullptr) return true;
    for (size_t at = text.find('\r'); at != std::string_view::npos; at = text.find('\r', at + 1)) {
        if (at + 1 == text.size() || text[at + 1] != '\n') return true;
    }
    return false;
}

struct FreeText {
    void operator()(char* text) const { std::free(text); }
};

}  // namespace

std::optional<json> ParseJsonQuickly(std::string_view text) {
    if (text.empty() || NlohmannReadsItDifferently(text)) return std::nullopt;
    // The reader works in a copy of the text, ended by NULs to a whole 16 bytes: it decodes strings
    // in place, and its SSE2 scans read 16 aligned bytes at a time up to the first NUL.
    const size_t room = (text.size() + 16) & ~size_t{15};
    const std::unique_ptr<char, FreeText> copy(static_cast<char*>(std::aligned_alloc(16, room)));
    if (copy == nullptr) return std::nullopt;
    std::memcpy(copy.get(), text.data(), text.size());
    std::memset(copy.get() + text.size(), 0, room - text.size());
    constexpr unsigned kFlags =
        rapidjson::kParseInsituFlag | rapidjson::kParseCommentsFlag | rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::InsituStringStream stream(copy.get());
    rapidjson::Reader reader;
    ValueBuilder builder;
    if (reader.Parse<kFlags>(stream, builder).IsError()) return std::nullopt;
    return builder.TakeValue();
}

}  // namespace _LMR
