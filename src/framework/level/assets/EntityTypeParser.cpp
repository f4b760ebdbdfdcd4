/*
 * Turns one JSON object into a GridEntityType, checking each field as it is read. Problems go to
 * the object's messages and reading carries on, so one pass can report several bad fields. The
 * helpers' return values are not used for the outcome: the parser compares the error count before
 * and after, and gives up the type if it grew.
 */
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "framework/level/assets/AssetDatabase.h"
#include "framework/level/assets/LevelPartParser.h"
#include "framework/level/assets/SettingsParsers.h"

namespace _LMR {

using nlohmann::json;

namespace {

// Returns -1 for a character that is not a hex digit, which ReadColor uses to refuse the text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] with channels in 0..1.
bool ReadColor(const json& value, const std::string& field, const JsonObject& context, engine::Color& out) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // Both lengths leave an even number of digits after '#', so reading them in pairs stays
        // inside the text.
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            // Alpha starts at 1 and keeps that value when only three channels are given.
            float channels[4] = {0, 0, 0, 1};
            bool ok = true;
            // "#E04040" gives E0 = 14 * 16 + 0 = 224, so red is 224 / 255, about 0.88; green and
            // blue are 64 / 255, about 0.25.
            for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
                const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
                if (hi < 0 || lo < 0) ok = false;
                else channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                // Written only once all channels are good, so a bad colour leaves the caller's
                // value as it was.
                out = engine::Color(channels[0], channels[1], channels[2], channels[3]);
                return true;
            }
        }
        context.Error(field, fmt::format("'{}' is not a colour such as \"#E04040\" or \"#E04040FF\"", text));
        return false;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float channels[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            // Stops at the first bad channel and names it by index, such as color[1].
            if (!JsonToFloat(value[i], channels[i]) || channels[i] < 0.0f || channels[i] > 1.0f) {
                context.Error(fmt::format("{}[{}]", field, i),
                              fmt::format("expected a channel from 0 to 1, found {}", JsonPreview(value[i])));
                return false;
            }
        }
        out = engine::Color(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    context.Error(
        field, fmt::format("expected a colour such as \"#E04040\" or [0.9, 0.25, 0.25], found {}", JsonPreview(value)));
    return false;
}

// Names must match exactly, including case. When no string is read, out keeps the value it had and
// the result is still true.
bool ReadTemplateKind(JsonObject& json, TemplateKind& out) {
    std::string text;
    if (!json.ReadString("templateKind", text)) return true;
    static constexpr std::pair<std::string_view, TemplateKind> kKinds[] = {
        {"plain", TemplateKind::Plain}, {"box", TemplateKind::Box}, {"pipe", TemplateKind::Pipe}};
    for (const auto& [name, kind] : kKinds) {
        if (text == name) {
            out = kind;
            return true;
        }
    }
    json.Error(json.FieldName("templateKind"), fmt::format("'{}' is not a template kind (plain, box or pipe)", text));
    return false;
}

// The comparison with the whole text also refuses a lone word with spaces around it.
bool IsSingleWord(const std::string& text) { return SplitWords(text).size() == 1 && SplitWords(text)[0] == text; }

}  // namespace

// Codes are compared with the types already in the database, so a clash is reported on whichever
// file is parsed later. Returns null when this call added an error.
std::unique_ptr<GridEntityType> ParseGridEntityType(JsonObject& json, std::string name, const AssetDatabase& database) {
    // Only the growth of the count matters, so errors logged earlier in the same messages do not
    // reject this type.
    const int errorsBefore = json.Messages().Errors();
    auto type = std::make_unique<GridEntityType>(std::move(name));

    if (json.ReadString("type", type->type, true) && type->type.empty()) {
        json.Error(json.FieldName("type"), "must not be empty: characters match by this name");
    }
    if (json.ReadString("code", type->code, true)) {
        // The checks run as a chain, so a code gets at most one of these errors, and the database
        // is searched only for a well-formed code.
        if (!IsSingleWord(type->code)) {
            json.Error(json.FieldName("code"), fmt::format("'{}' must be one word without spaces", type->code));
        } else if (type->code == kEmptyCellCode) {
            json.Error(json.FieldName("code"), "'.' is kept for empty cells");
        } else if (const GridEntityType* other = database.FindEntityTypeByCode(type->code)) {
            // Names the other type's file when the database knows it, otherwise the type itself.
            const std::string* otherFile = database.entityTypes.FileOf(other->Name());
            json.Error(json.FieldName("code"),
                       fmt::format("'{}' is already used by {}", type->code, otherFile ? *otherFile : other->Name()));
        }
    }
    json.ReadString("prefab", type->prefabName);
    ReadTemplateKind(json, type->templateKind);
    if (const auto* color = json.Get("color")) ReadColor(*color, json.FieldName("color"), json, type->color);

    // A warning does not raise the error count, so the type is still returned.
    if (type->prefabName.empty() && type->templateKind != TemplateKind::Plain) {
        json.Warning(json.FieldName("templateKind"),
                     "has no effect without a prefab: entities of this type never spawn");
    }
    json.WarnAboutUnknownFields();
    if (json.Messages().Errors() != errorsBefore) return nullptr;
    return type;
}

}  // namespace _LMR
