// The quick JSON reader against nlohmann's parser, which it must match on every text: the same
// verdict (the quick reader may leave a text to nlohmann, never take one nlohmann refuses), the
// same value, the same kind of every number and the same bits of every double. ParseJsonText, which
// tries one and then the other, must read and refuse exactly what it did before, with the same
// message: nlohmann's, or the nesting limit's.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "framework/level/assets/AssetLimits.h"
#include "framework/level/assets/FastJson.h"
#include "framework/level/assets/JsonReader.h"
#include "support/ExactJson.h"

namespace {

using nlohmann::json;

[[noreturn]] void Differ(const char* what, const std::string& detail) {
    std::fprintf(stderr, "json_fast_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Text(data, size);
    std::optional<json> reference;
    std::string referenceMessage;
    try {
        reference = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        referenceMessage = e.what();
    }

    const std::optional<json> quick = _LMR::ParseJsonQuickly(text);
    if (quick) {
        if (!reference) Differ("read a text nlohmann refuses", std::string(text));
        if (std::string d = testkit::JsonDifference(*quick, *reference); !d.empty()) Differ("another value", d);
    }

    // ParseJsonText as it was before the quick reader: the nesting check, then nlohmann, each
    // refusal one error line.
    const int limit = _LMR::AssetLimits::kNestingDepth;
    std::string expectedError;
    if (_LMR::JsonNestingDepth(text, limit) > limit)
        expectedError = "f.json: lists and objects are nested more than " + std::to_string(limit) + " deep";
    else if (!reference) expectedError = "f.json: bad JSON: " + referenceMessage;
    engine::LogCapture log;
    _LMR::AssetMessages messages;
    const std::optional<json> read = _LMR::ParseJsonText(text, "f.json", messages);
    if (expectedError.empty()) {
        if (!read) Differ("ParseJsonText refused a text it read before", std::string(text));
        if (std::string d = testkit::JsonDifference(*read, *reference); !d.empty()) Differ("ParseJsonText", d);
        if (!log.Lines().empty()) Differ("ParseJsonText read the text and logged", log.Lines()[0].text);
    } else {
        if (read) Differ("ParseJsonText read a text it refused before", std::string(text));
        if (log.Lines().size() != 1 || log.Lines()[0].text != expectedError)
            Differ("ParseJsonText's message changed", log.Lines().empty() ? "none" : log.Lines()[0].text);
    }
    return 0;
}
