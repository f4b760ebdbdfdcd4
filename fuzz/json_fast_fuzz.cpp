// The quick JSON reader against nlohmann's parser, which it must match on every text: the same
// verdict (the quick reader may leave a text to nlohmann, never take one nlohmann refuses), the
// same value, the same kind of every number and the same bits of every double. ParseJsonText, which
// tries one and then the other, must give nlohmann's value, or refuse it past the nesting limit.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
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

// Whether the value nests lists and objects deeper than limit (looks no deeper than limit + 1).
bool DeeperThan(const json& value, int limit) {
    if (!value.is_structured()) return false;
    if (limit == 0) return true;
    for (const json& item : value)
        if (DeeperThan(item, limit - 1)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Text(data, size);
    std::optional<json> reference;
    try {
        reference = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception&) {}

    const std::optional<json> quick = _LMR::ParseJsonQuickly(text);
    if (quick) {
        if (!reference) Differ("read a text nlohmann refuses", std::string(text));
        if (std::string d = testkit::JsonDifference(*quick, *reference); !d.empty()) Differ("another value", d);
    }

    _LMR::AssetMessages messages(_LMR::AssetMessages::Held::Yes);
    const std::optional<json> read = _LMR::ParseJsonText(text, "f.json", messages);
    if (read) {
        if (!reference) Differ("ParseJsonText read a text nlohmann refuses", std::string(text));
        if (std::string d = testkit::JsonDifference(*read, *reference); !d.empty()) Differ("ParseJsonText", d);
        if (messages.Errors() != 0) Differ("ParseJsonText read the text and reported an error", std::string(text));
    } else {
        if (messages.Errors() != 1) Differ("ParseJsonText refused the text without one error", std::string(text));
        if (reference && !DeeperThan(*reference, _LMR::AssetLimits::kNestingDepth))
            Differ("ParseJsonText refused a text nlohmann reads", std::string(text));
    }
    return 0;
}
