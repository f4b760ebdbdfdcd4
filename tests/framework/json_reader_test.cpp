#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "framework/level/assets/AssetLimits.h"
#include "framework/level/assets/FastJson.h"
#include "framework/level/assets/JsonReader.h"
#include "support/ExactJson.h"

namespace {

using namespace std::string_view_literals;
using engine::LogCapture;
using engine::LogLevel;
using nlohmann::json;
using testkit::JsonDifference;

// What the game's files were read with before rapidjson: the value, or nlohmann's message.
struct Reference {
    std::optional<json> value;
    std::string message;
};

Reference ParseWithNlohmann(std::string_view text) {
    try {
        return {json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true), ""};
    } catch (const json::exception& e) {
        return {std::nullopt, e.what()};
    }
}

struct Case {
    std::string_view text;
    // Whether rapidjson's reader takes the text itself (false: it leaves it to nlohmann).
    bool readQuickly;
};

// The largest double written out in full, 309 digits.
const std::string kLargestDouble = "17976931348623157" + std::string(292, '0');

// Texts nlohmann reads: the quick reader gives exactly its value, or leaves the text to it.
const std::vector<Case> kAccepted = {
    {R"({"b": 1, "a": [true, false, null], "c": {"d": "e", "f": []}, "g": {}})", true},
    {"// a page\n{\n  /* aligned */ \"Panel\"  :  { \"anchor\": [0.5, 0.525], \"size\": [920, 960] } // end\n}\n",
     true},
    {"/**/[/***/1/* * / */,/*\n*/2]//", true},
    {"\r\n{\r\n\t\"a\": 1 // Windows line ends\r\n}\r\n", true},
    // Numbers: each kind nlohmann gives, and doubles read by division and by strtod.
    {"[0, -0, -0.0, 0.0, 1, -1, 0.5, -56.5, 1E2, 1e-2, 2.5E+3, 123.456e-7, 0.000001234, 1e22, 1e23, 1e-22]", true},
    {"[9223372036854775807, 9223372036854775808, -9223372036854775808, -9223372036854775809]", true},
    {"[18446744073709551615, 18446744073709551616, 123456789012345678901234567890, -123456789012345678901]", true},
    {"[0.1, 0.2, 0.3, 2.2250738585072014e-308, 4.9e-324, 2.4703282292062328e-324, 1e-400, -1e-400]", true},
    {"[1.7976931348623157e308, 9007199254740993.0, 9007199254740992.5, 0.1234567890123456789012345]", true},
    {kLargestDouble, true},
    {"[1.00000000000000011102230246251565404236316680908203125, 7.2057594037927933e16, 1e0, 0e5, -0e-5]", true},
    // Keys given twice: the last one stays, whatever the values are.
    {R"({"a": 1, "a": 2})", true},
    {R"({"a": {"x": 1}, "b": 0, "a": [2], "b": {"y": [3]}})", true},
    // Strings: every escape, surrogate pairs, raw UTF-8 of each length, NUL escaped.
    {R"(["tab\t quote\" slash\/ back\\ \b\f\n\r", "\u00e9\u20AC\uD83D\uDE00\u0000end", "\u0041\u07FF\uFFFF"])", true},
    {"[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\xED\x9F\xBF\xEE\x80\x80 and a long ascii tail\"]", true},
    {R"({"\u0000": 1, "é": 2, "": 3})", true},
    {R"("text")", true},
    {"true", true},
    {" null ", true},
    {"[[[], {}], [[[]]]]", true},
    // nlohmann reads these, the quick reader does not: a byte order mark, a line comment ended by a
    // lone carriage return, a NUL ending the text.
    {"\xEF\xBB\xBF[1]", false},
    {"[1, // ends at the carriage return\r2]", false},
    {"[1]\0 ignored"sv, false},
    {"[1] // a control character in a comment: \x1E", false},
};

// Texts nlohmann refuses: the quick reader must refuse each too, and the message stays nlohmann's.
const std::vector<std::string_view> kRejected = {
    "",
    "   ",
    "// only a comment\n",
    "/* never closed",
    "[1] /* never closed",
    "[1] /",
    "/ [1]",
    "[1,]",
    R"({"a": 1,})",
    "// a page\n{ \"Panel\": { \"size\": [920, 960] }, // a comma too many\n}",
    "[1 2]",
    R"({"a" 1})",
    R"({"a": 1}})",
    "[1]\n]",
    "[1] x",
    "[",
    "{",
    R"({"a")",
    "tru",
    "nul",
    "falsey",
    "01",
    "-01",
    "1.",
    ".5",
    "-",
    "+1",
    "1e",
    "1e+",
    "0x10",
    "NaN",
    "Infinity",
    "[-Infinity]",
    "1e400",
    "-1e400",
    "[1e309]",
    R"("\ud800")",
    R"("\udc00")",
    R"("\ud800\u0041")",
    R"("\uDBFF\uDBFF")",
    R"({"\udc00": 1})",
    R"("\u12")",
    R"("\x41")",
    "\"\xC3\"",
    "\"\xC0\xAF\"",
    "\"\xE0\x80\xAF\"",
    "\"\xED\xA0\x80\"",
    "\"\xF4\x90\x80\x80\"",
    "\"\xFF\"",
    "\"\x80\"",
    "\"a\tb\"",
    "\"a\nb\"",
    "\"\x1F\"",
    "\"never closed",
    // Past the first 16 bytes, where rapidjson's SSE2 scan looks at a string.
    "[\"a long string with a control character \x1A in it\"]",
    "[\"a long string with a control character \x1F in it\"]",
    "[\"a\0\"]"sv,
    "\0[1]"sv,
    "\xEF\xBB[1]",
};

// Parses through ParseJsonText and returns the error lines it logged.
std::optional<json> ParseLogged(std::string_view text, std::vector<std::string>& errors) {
    LogCapture log;
    _LMR::AssetMessages messages;
    std::optional<json> value = _LMR::ParseJsonText(text, "f.json", messages);
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    return value;
}

}  // namespace

namespace _LMR {

TEST(JsonReaderTest, ReadsEveryTextExactlyAsNlohmannDoes) {
    for (const Case& c : kAccepted) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        const Reference reference = ParseWithNlohmann(c.text);
        ASSERT_TRUE(reference.value.has_value()) << reference.message;
        const std::optional<json> quick = ParseJsonQuickly(c.text);
        EXPECT_EQ(quick.has_value(), c.readQuickly);
        if (quick) {
            EXPECT_EQ(*quick, *reference.value);
            EXPECT_EQ(JsonDifference(*quick, *reference.value), "");
        }
        std::vector<std::string> errors;
        const std::optional<json> read = ParseLogged(c.text, errors);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(JsonDifference(*read, *reference.value), "");
        EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
    }
}

TEST(JsonReaderTest, RefusesWhatNlohmannRefusesWithNlohmannsMessage) {
    for (std::string_view text : kRejected) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        const Reference reference = ParseWithNlohmann(text);
        ASSERT_FALSE(reference.value.has_value()) << reference.value->dump();
        EXPECT_FALSE(ParseJsonQuickly(text).has_value());
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseLogged(text, errors).has_value());
        EXPECT_EQ(errors, std::vector<std::string>{"f.json: bad JSON: " + reference.message});
    }
}

// The kinds and bits themselves, so that the comparison above cannot pass on a shared mistake.
TEST(JsonReaderTest, NumbersKeepNlohmannsKinds) {
    struct Number {
        std::string_view text;
        json::value_t kind;
    };
    const std::vector<Number> numbers = {
        {"0", json::value_t::number_unsigned},
        {"-0", json::value_t::number_integer},
        {"-0.0", json::value_t::number_float},
        {"18446744073709551615", json::value_t::number_unsigned},
        {"18446744073709551616", json::value_t::number_float},
        {"-9223372036854775808", json::value_t::number_integer},
        {"-9223372036854775809", json::value_t::number_float},
        {"1e2", json::value_t::number_float},
        {"2.0", json::value_t::number_float},
    };
    for (const Number& n : numbers) {
        SCOPED_TRACE(std::string(n.text));
        const std::optional<json> quick = ParseJsonQuickly(n.text);
        ASSERT_TRUE(quick.has_value());
        EXPECT_EQ(quick->type(), n.kind);
    }
    EXPECT_TRUE(std::signbit(ParseJsonQuickly("-0.0")->get<double>()));
    EXPECT_EQ(ParseJsonQuickly("0.1")->get<double>(), 0.1);
    EXPECT_EQ(ParseJsonQuickly("18446744073709551616")->get<double>(), 18446744073709551616.0);
    EXPECT_EQ(ParseJsonQuickly(R"({"a": 1, "a": 2})")->at("a"), 2);
}

TEST(JsonReaderTest, NestingPastTheLimitIsRefusedBeforeEitherReaderRecursesFurther) {
    const int limit = AssetLimits::kNestingDepth;
    const std::string deepest = std::string(limit, '[') + std::string(limit, ']');
    const std::string tooDeep = "{\"a\": " + std::string(limit, '[') + std::string(limit, ']') + "}";
    EXPECT_TRUE(ParseJsonQuickly(deepest).has_value());
    EXPECT_FALSE(ParseJsonQuickly(tooDeep).has_value());
    std::vector<std::string> errors;
    EXPECT_TRUE(ParseLogged(deepest, errors).has_value());
    EXPECT_FALSE(ParseLogged(tooDeep, errors).has_value());
    EXPECT_EQ(errors, std::vector<std::string>{"f.json: lists and objects are nested more than 32 deep"});
}

}  // namespace _LMR
