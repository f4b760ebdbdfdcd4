#include "framework/level/assets/QuickJsonReader.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace _LMR::quickjson {

namespace {

// Most authored numbers (0.525, -56.5, 1.25e3) have a few digits and a small exponent: their
// digits as an integer and the power of ten are then both exact doubles, and one division or
// multiplication rounds their quotient or product exactly as strtod rounds the decimal (the
// correctly rounded result either way). Anything longer is left to strtod.
bool ExactlyByDivision(const char* at, const char* end, double& out) {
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

}  // namespace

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

// This also catches the one thing the reader lets through that nlohmann refuses: a \u escape of the
// second half of a surrogate pair without the first, which it writes as the bytes ED B0..BF xx.
bool IsUtf8(const char* text, size_t length) {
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

// A number without a fraction or an exponent is an integer while it fits 64 bits; every other
// number is a double, read by strtod from the number's text with the locale's decimal point, as
// nlohmann reads it.
bool ReadNumber(const char* text, size_t length, Number& out) {
    const char* end = text + length;
    const bool integral = std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end;
    if (integral) {
        if (text[0] == '-') {
            int64_t value = 0;
            const auto [ptr, error] = std::from_chars(text, end, value);
            if (error == std::errc() && ptr == end) {
                out = value;
                return true;
            }
        } else {
            uint64_t value = 0;
            const auto [ptr, error] = std::from_chars(text, end, value);
            if (error == std::errc() && ptr == end) {
                out = value;
                return true;
            }
        }
    }
    if (double value = 0; ExactlyByDivision(text, end, value)) {
        out = value;
        return true;
    }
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
    out = value;
    return true;
}

PaddedCopy::PaddedCopy(std::string_view text) {
    const size_t room = (text.size() + 16) & ~size_t{15};
    _data = static_cast<char*>(std::aligned_alloc(16, room));
    if (_data == nullptr) return;
    std::memcpy(_data, text.data(), text.size());
    std::memset(_data + text.size(), 0, room - text.size());
}

PaddedCopy::~PaddedCopy() { std::free(_data); }

}  // namespace _LMR::quickjson
