#pragma once
// The quick way through an asset file: rapidjson's event reader builds the very nlohmann::json
// value that nlohmann's own parser would, in less than half the instructions on the game's
// commented, aligned files (bench/README.md). ParseJsonText tries it first and asks nlohmann
// only when it gives up.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace _LMR {

// What nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true) returns: the same
// value, the same kind of every number (unsigned, signed or floating) and the same bits of every
// double. Returns nothing for any text nlohmann rejects, and for the few texts it cannot promise to
// read as nlohmann does (a byte order mark, a NUL byte, a carriage return not followed by a line
// feed, a raw control character 1A..1F, a number past what rapidjson reads, lists and objects
// nested deeper than AssetLimits::kNestingDepth...): parse those with nlohmann, for its verdict
// and its message.
std::optional<nlohmann::json> ParseJsonQuickly(std::string_view text);

}  // namespace _LMR
