/*
 * Builds a WallSettings from JSON, gathering every problem it meets in the fields as messages
 * instead of stopping at the first. Load fetches the text, parses it and hands the root object to
 * Parse, which reads the plain numbers and then the two tables through ReadTable. ReadTable is
 * given small parsers that either fill a value or explain in words why they cannot. Any new error
 * makes Parse return null; only settings without errors go on to the warnings about bare quarters.
 * The result holds prefab names only, so BindPrefabs still has to resolve them.
 */
#include "game/WallSettingsLoader.h"

#include <stdexcept>

#include <fmt/format.h>

using _LMR::AssetMessages;
using _LMR::JsonObject;
using nlohmann::json;

namespace {

// False means either that the field is absent, which is no error, or that it is malformed, which
// is reported. In both cases out keeps the default it came with.
bool ReadVec3(JsonObject& object, std::string_view key, engine::Vec3& out) {
    const json* value = object.Get(key);
    if (value == nullptr) return false;
    // Filled on the side, so that [1, 2, "x"] does not leave out half overwritten.
    engine::Vec3 v{0.0f};
    bool ok = value->is_array() && value->size() == 3;
    for (size_t i = 0; ok && i < 3; ++i) ok = _LMR::JsonToFloat((*value)[i], v[static_cast<int>(i)]);
    if (!ok) {
        object.Error(object.FieldName(key), fmt::format("expected [x, y, z], found {}", _LMR::JsonPreview(*value)));
        return false;
    }
    out = v;
    return true;
}

// Like ReadVec3, leaves out alone unless the new value is accepted. Zero passes for the offsets
// but not for wallScale, which asks for strictlyPositive.
bool ReadNonNegative(JsonObject& object, std::string_view key, float& out, bool strictlyPositive = false) {
    float value = out;
    if (!object.ReadFloat(key, value)) return false;
    if (value < 0.0f || (strictlyPositive && value == 0.0f)) {
        object.Error(object.FieldName(key),
                     fmt::format("{} is not allowed: it must be {} 0", value, strictlyPositive ? "above" : "at least"));
        return false;
    }
    out = value;
    return true;
}

bool ParseKind(const json& value, SubWallType& out, std::string& reason) {
    if (!value.is_string()) {
        reason = fmt::format("expected a piece kind name, found {}", value.type_name());
        return false;
    }
    // The converter signals an unknown name by throwing; here that becomes a reason, so one bad
    // entry does not end the reading of the table.
    try {
        out = SubWallTypeFromString(value.get<std::string>());
        return true;
    } catch (const std::out_of_range&) {
        reason = fmt::format("'{}' is not a piece kind (Full, Corner, Vertical, Horizontal, Inner, SpecialCorner)",
                             value.get<std::string>());
        return false;
    }
}

// Tries a JSON number first, then a mask name, then a single digit in a string. The order of the
// last two cannot matter, since no mask name is a digit.
bool ParseMask(const json& value, VerticalHorizontalDiagonal& out, std::string& reason) {
    int number = -1;
    if (_LMR::JsonToInt(value, number)) {
        if (number < 0 || number > 7) {
            reason = fmt::format("{} is not a neighbour mask (0 to 7)", number);
            return false;
        }
        out = static_cast<VerticalHorizontalDiagonal>(number);
        return true;
    }
    if (!value.is_string()) {
        reason = fmt::format("expected a neighbour mask name or 0 to 7, found {}", value.type_name());
        return false;
    }
    const std::string text = value.get<std::string>();
    try {
        out = NeighbourMaskFromString(text);
        return true;
    } catch (const std::out_of_range&) {}
    // An object's keys are always strings, so "5" reads as the mask 5.
    if (!text.empty() && text.size() == 1 && text[0] >= '0' && text[0] <= '7') {
        // "5" gives '5' - '0' = 5, which is VerticalDiagonal; "12" has two characters and is
        // refused.
        out = static_cast<VerticalHorizontalDiagonal>(text[0] - '0');
        return true;
    }
    reason =
        fmt::format("'{}' is not a neighbour mask (None, Vertical, Horizontal, ..., VerticalHorizontalDiagonal)", text);
    return false;
}

// Checks only that there is a non-empty string. Whether a prefab of that name exists comes out
// later, in BindPrefabs.
bool ParsePrefabName(const json& value, std::string& out, std::string& reason) {
    if (!value.is_string() || value.get<std::string>().empty()) {
        reason = fmt::format("expected a prefab name, found {}", _LMR::JsonPreview(value));
        return false;
    }
    out = value.get<std::string>();
    return true;
}

// Reads a table written as an object {key: value} or a list of {"key", "value"} entries.
template <typename K, typename V, typename ReadKey, typename ReadValue>
void ReadTable(JsonObject& object, std::string_view key, engine::OrderedMap<K, V>& out, ReadKey readKey,
               ReadValue readValue) {
    const json* table = object.Get(key);
    if (table == nullptr) return;
    const std::string field = object.FieldName(key);
    auto add = [&](const std::string& where, const json& k, const json& v) {
        std::string reason;
        K parsedKey{};
        V parsedValue{};
        // The value is not looked at when the key fails, so an entry gives one error at most.
        if (!readKey(k, parsedKey, reason) || !readValue(v, parsedValue, reason)) {
            object.Error(where, reason);
            return;
        }
        // Duplicates are found after parsing, so two spellings of one key clash: "5" and
        // "VerticalDiagonal" are the same mask. The first entry stays in the table and the second
        // becomes an error.
        if (!out.emplace(parsedKey, std::move(parsedValue)).second)
            object.Error(where, fmt::format("{} is listed twice", _LMR::JsonPreview(k)));
    };
    // The object form wraps its key in a json string, so that both forms pass through the same key
    // parser.
    if (table->is_object()) {
        for (auto it = table->begin(); it != table->end(); ++it)
            add(fmt::format("{}.{}", field, it.key()), json(it.key()), it.value());
    } else if (table->is_array()) {
        for (size_t i = 0; i < table->size(); ++i) {
            const json& entry = (*table)[i];
            const std::string where = fmt::format("{}[{}]", field, i);
            // Exactly two fields are required, so an entry with an extra or misspelled field is
            // refused as a whole.
            if (!entry.is_object() || entry.size() != 2 || !entry.contains("key") || !entry.contains("value")) {
                object.Error(where, "expected {\"key\": ..., \"value\": ...}");
                continue;
            }
            add(where, entry["key"], entry["value"]);
        }
    } else {
        object.Error(field, fmt::format("expected an object or a list of entries, found {}", table->type_name()));
    }
}

// A quarter whose mask has no kind, or whose kind has no prefab, stays bare.
void WarnAboutBareQuarters(JsonObject& object, const WallSettings& settings) {
    // Looks at typeToPrefabName and not at typeToPrefab, because no prefab is bound yet at this
    // point. Walking all eight masks means a prefab missing for a kind used by three masks is
    // warned about three times.
    bool usesFull = false;
    for (VerticalHorizontalDiagonal mask : kAllNeighbourMasks) {
        SubWallType kind{};
        if (!settings.TryGetType(mask, kind)) {
            object.Warning(object.FieldName("maskToType"),
                           fmt::format("no kind for the mask {}: such quarters stay bare", ToString(mask)));
            continue;
        }
        if (settings.typeToPrefabName.count(kind) == 0)
            object.Warning(object.FieldName("typeToPrefab"),
                           fmt::format("no prefab for {}, which the mask {} uses", ToString(kind), ToString(mask)));
        usesFull = usesFull || kind == SubWallType::Full;
    }
    // A full quarter in a corner of the board becomes the special corner piece.
    if (usesFull && settings.typeToPrefabName.count(SubWallType::SpecialCorner) == 0)
        object.Warning(object.FieldName("typeToPrefab"),
                       "no prefab for SpecialCorner: full quarters in the board's corners stay bare");
}

}  // namespace

std::unique_ptr<WallSettings> WallSettingsLoader::Parse(JsonObject& json, std::string name) {
    // The message list may already hold errors from elsewhere, so only an increase counts against
    // this asset.
    const int errorsBefore = json.Messages().Errors();
    auto settings = std::make_unique<WallSettings>(std::move(name));
    ReadVec3(json, "positionOffset", settings->positionOffset);
    ReadNonNegative(json, "wallScale", settings->wallScale, /*strictlyPositive=*/true);
    ReadNonNegative(json, "defaultPositionOffset", settings->defaultPositionOffset);
    ReadNonNegative(json, "straightPositionOffset", settings->straightPositionOffset);
    ReadTable(json, "typeToPrefab", settings->typeToPrefabName, ParseKind, ParsePrefabName);
    ReadTable(json, "maskToType", settings->maskToType, ParseMask, ParseKind);
    json.WarnAboutUnknownFields();
    // Leaves before the warnings below, which would otherwise complain about entries that are
    // missing only because they were refused.
    if (json.Messages().Errors() != errorsBefore) return nullptr;
    WarnAboutBareQuarters(json, *settings);
    return settings;
}

std::unique_ptr<WallSettings> WallSettingsLoader::Load(const _LMR::AssetSource& source, std::string_view name,
                                                       AssetMessages& messages) {
    // For the default name this is wall_settings/WallSettings.json, relative to the source.
    const std::string file = fmt::format("{}/{}.json", kFolder, name);
    std::string whyNot;
    std::optional<std::string> text = source.ReadText(file, whyNot);
    if (!text) {
        messages.Error(file, "", whyNot);
        return nullptr;
    }
    std::optional<json> root = _LMR::ParseJsonText(*text, file, messages);
    if (!root) return nullptr;
    JsonObject object(*root, file, "", messages);
    if (!object.IsObject()) return nullptr;
    return Parse(object, std::string(name));
}

std::unique_ptr<WallSettings> WallSettingsLoader::Load(const _LMR::AssetSource& source, std::string_view name) {
    // The messages are dropped on return; a caller that wants to know why it got null uses the
    // other overload.
    AssetMessages messages;
    return Load(source, name, messages);
}
