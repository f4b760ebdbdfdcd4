#pragma once
// Reads a page layout (assets/ui/<page>.json):
//
//   { "elements": {
//       "SettingsButton": { "anchor": [0, 1], "position": [36, -120], "size": [168, 168] },
//       "HardLevelAnnouncer": { "anchorMin": [0, 0.72], "anchorMax": [1, 0.72], "pivot": [0.5, 0.5] }
//   } }
//
// "anchor" sets both anchors and the pivot at once; "anchorMin", "anchorMax" and "pivot" then
// override it. Anchors and pivots are pairs from 0 to 1; positions and sizes pairs of numbers.
// A bad value is an error naming the file and the field; that value keeps the builder's own and
// the rest of the file still counts. Unknown fields are warnings.
#include <memory>
#include <string>
#include <string_view>

#include "framework/data/UiPageLayout.h"
#include "framework/level/assets/AssetSource.h"
#include "framework/level/assets/JsonReader.h"

namespace _LMR {

class UiLayoutParser {
public:
    static constexpr const char* kFolder = "ui";

    static std::unique_ptr<UiPageLayout> Parse(JsonObject& json, std::string name);
    // The layout of a file's text, every problem reported; null when the text is not JSON or not
    // an object. A text that reads without a message is read by ParseQuickly.
    static std::unique_ptr<UiPageLayout> ParseText(std::string_view text, std::string_view file, std::string name,
                                                   AssetMessages& messages);
    // The same layout as ParseText, read straight from the text with no values built in between,
    // for a text that reads without a message; null for any other, and for the few texts nlohmann
    // reads another way (FastJson.h).
    static std::unique_ptr<UiPageLayout> ParseQuickly(std::string_view text, std::string_view file, std::string name);
    // ui/<name>.json of source; null (with the reason reported) when it cannot be read or is not
    // JSON: the page keeps its built-in layout.
    static std::unique_ptr<UiPageLayout> Load(const AssetSource& source, std::string_view name,
                                              AssetMessages& messages);
};

}  // namespace _LMR
