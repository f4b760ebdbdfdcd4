#include "framework/level/assets/UiLayoutParser.h"

#include <fmt/format.h>

namespace _LMR {

namespace {

using nlohmann::json;

// [x, y]; with unit set, both from 0 to 1. A bad value is reported and leaves out untouched.
void ReadPair(JsonObject& object, std::string_view key, std::optional<engine::Vec2>& out, bool unit) {
    const json* value = object.Get(key);
    if (value == nullptr) return;
    engine::Vec2 v{0.0f};
    bool ok = value->is_array() && value->size() == 2 && JsonToFloat((*value)[0], v.x) && JsonToFloat((*value)[1], v.y);
    if (!ok) {
        object.Error(
            object.FieldName(key),
            fmt::format("expected [x, y], two numbers, found {}; using the built-in value", JsonPreview(*value)));
        return;
    }
    if (unit && (v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f)) {
        object.Error(object.FieldName(key),
                     fmt::format("[{}, {}] is outside the parent: both must be from 0 to 1; using the built-in value",
                                 v.x, v.y));
        return;
    }
    out = v;
}

}  // namespace

std::unique_ptr<UiPageLayout> UiLayoutParser::Parse(JsonObject& json, std::string name) {
    auto layout = std::make_unique<UiPageLayout>(std::move(name));
    layout->file = std::string(json.File());
    const nlohmann::json* elements = json.Get("elements", /*required=*/true);
    if (elements != nullptr) {
        JsonObject list(*elements, json.File(), json.FieldName("elements"), json.Messages());
        if (list.IsObject()) {
            for (auto it = elements->begin(); it != elements->end(); ++it) {
                JsonObject element(it.value(), json.File(), list.FieldName(it.key()), json.Messages());
                if (!element.IsObject()) continue;
                UiRectValues values;
                std::optional<engine::Vec2> anchor;
                ReadPair(element, "anchor", anchor, true);
                if (anchor) values.anchorMin = values.anchorMax = values.pivot = anchor;
                ReadPair(element, "anchorMin", values.anchorMin, true);
                ReadPair(element, "anchorMax", values.anchorMax, true);
                ReadPair(element, "pivot", values.pivot, true);
                ReadPair(element, "position", values.position, false);
                ReadPair(element, "size", values.size, false);
                element.WarnAboutUnknownFields();
                layout->elements.emplace(it.key(), values);
            }
        }
    }
    json.WarnAboutUnknownFields();
    return layout;
}

std::unique_ptr<UiPageLayout> UiLayoutParser::Load(const AssetSource& source, std::string_view name,
                                                   AssetMessages& messages) {
    const std::string file = fmt::format("{}/{}.json", kFolder, name);
    std::string whyNot;
    std::optional<std::string> text = source.ReadText(file, whyNot);
    if (!text) {
        messages.Error(file, "", whyNot + "; the page keeps its built-in layout");
        return nullptr;
    }
    std::optional<nlohmann::json> root = ParseJsonText(*text, file, messages);
    if (!root) return nullptr;
    JsonObject object(*root, file, "", messages);
    if (!object.IsObject()) return nullptr;
    return Parse(object, std::string(name));
}

}  // namespace _LMR
