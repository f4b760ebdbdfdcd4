#pragma once
// What the quick readers of asset files share (FastJson.cpp builds whole values with it,
// UiLayoutParser.cpp reads page layouts straight into their rectangles): rapidjson's event reader,
// set up the one way, and the checks that keep what they read equal to what nlohmann reads.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

// x86-64 always has SSE2: the reader then skips spaces and scans strings 16 bytes at a time.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/reader.h>

namespace _LMR::quickjson {

// Comments allowed, as nlohmann reads them with ignore_comments; every number is handed over as its
// text (RawNumber), for ReadNumber.
inline constexpr unsigned kFlags =
    rapidjson::kParseInsituFlag | rapidjson::kParseCommentsFlag | rapidjson::kParseNumbersAsStringsFlag;

// The few differences between the two readers that a handler cannot see: nlohmann skips a byte
// order mark, ends the text at a NUL byte and ends a // comment at a carriage return too; and
// rapidjson's SSE2 string scan lets the raw control characters 1A..1F through.
bool NlohmannReadsItDifferently(std::string_view text);

// Whether a string, escapes decoded, is UTF-8 as nlohmann accepts it (RFC 3629: no overlong forms,
// no surrogates, nothing past U+10FFFF). The reader leaves this to its handler.
bool IsUtf8(const char* text, size_t length);

// A number of the kind nlohmann makes of its text: unsigned, or signed when it starts with a minus,
// while an integer fits 64 bits, else a double with the same bits as nlohmann's.
using Number = std::variant<uint64_t, int64_t, double>;

// False for a number nlohmann refuses (too large for a double).
bool ReadNumber(const char* text, size_t length, Number& out);

// The reader works in a copy of the text, ended by NULs to a whole 16 bytes: it decodes strings in
// place, and its SSE2 scans read 16 aligned bytes at a time up to the first NUL.
class PaddedCopy {
public:
    explicit PaddedCopy(std::string_view text);
    ~PaddedCopy();
    PaddedCopy(const PaddedCopy&) = delete;
    PaddedCopy& operator=(const PaddedCopy&) = delete;
    char* Data() const { return _data; }

private:
    char* _data;
};

// Hands the text's events to handler; false when the text is not JSON or the handler refused an
// event. Texts nlohmann reads differently are the caller's to turn away first.
template <typename Handler>
bool ReadEvents(std::string_view text, Handler& handler) {
    const PaddedCopy copy(text);
    if (copy.Data() == nullptr) return false;
    rapidjson::InsituStringStream stream(copy.Data());
    rapidjson::Reader reader;
    return !reader.Parse<kFlags>(stream, handler).IsError();
}

}  // namespace _LMR::quickjson
