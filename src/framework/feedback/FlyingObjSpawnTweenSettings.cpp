/*
 * Builds reward burst settings from a JSON file, all or nothing. Load finds the text, parses it
 * and checks that the root is an object, then hands it to Parse. Parse overlays the fields on the
 * defaults and checks the resulting values. Problems gather in one message collector, and an error
 * at any stage yields null instead of partial settings.
 */
#include "framework/feedback/FlyingObjSpawnTweenSettings.h"

#include <fmt/format.h>

namespace _LMR {

namespace {

using nlohmann::json;

// Reads into a local first, so a malformed array such as [0, 1] reports an error and leaves out
// untouched. An absent key is no error and keeps the value out already has.
void ReadVec3(JsonObject& object, std::string_view key, engine::Vec3& out) {
    const json* value = object.Get(key);
    if (value == nullptr) return;
    engine::Vec3 v{0.0f};
    bool ok = value->is_array() && value->size() == 3;
    for (size_t i = 0; ok && i < 3; ++i) ok = JsonToFloat((*value)[i], v[static_cast<int>(i)]);
    if (!ok) {
        object.Error(object.FieldName(key), fmt::format("expected [x, y, z], found {}", JsonPreview(*value)));
        return;
    }
    out = v;
}

// Zero passes; only values below it are reported.
template <typename T>
void RequireNonNegative(JsonObject& object, std::string_view key, T value) {
    if (value < T{0})
        object.Error(object.FieldName(key), fmt::format("{} is not allowed: it must be at least 0", value));
}

// Equal bounds are allowed and fix the value. The error is attached to the minimum's field, even
// when the maximum is the one that was mistyped.
template <typename T>
void RequireOrdered(JsonObject& object, std::string_view minKey, T minValue, std::string_view maxKey, T maxValue) {
    if (minValue > maxValue)
        object.Error(object.FieldName(minKey), fmt::format("{} is above {} ({})", minValue, maxKey, maxValue));
}

}  // namespace

std::unique_ptr<FlyingObjSpawnTweenSettings> FlyingObjSpawnTweenSettingsLoader::Parse(JsonObject& json,
                                                                                      std::string name) {
    // The collector may already hold errors from elsewhere, so success is judged by whether the
    // count grows during this call, not by its being zero.
    const int errorsBefore = json.Messages().Errors();
    auto s = std::make_unique<FlyingObjSpawnTweenSettings>(std::move(name));
    json.ReadInt("minFlyingObjAmount", s->minFlyingObjAmount);
    json.ReadInt("maxFlyingObjAmount", s->maxFlyingObjAmount);
    json.ReadFloat("minSequenceDelay", s->minSequenceDelay);
    json.ReadFloat("maxSequenceDelay", s->maxSequenceDelay);
    json.ReadFloat("minExplosionRange", s->minExplosionRange);
    json.ReadFloat("maxExplosionRange", s->maxExplosionRange);
    json.ReadFloat("explosionDuration", s->explosionDuration);
    ReadEase(json, "explosionMovementEase", s->explosionMovementEase);
    ReadEase(json, "apparitionEase", s->apparitionEase);
    json.ReadFloat("apparitionTime", s->apparitionTime);
    json.ReadFloat("rotationDuration", s->rotationDuration);
    ReadEase(json, "rotationEase", s->rotationEase);
    ReadVec3(json, "flyingObjRotationAxis", s->flyingObjRotationAxis);
    json.ReadFloat("rotationTurnCount", s->rotationTurnCount);
    json.ReadFloat("movementDuration", s->movementDuration);
    ReadEase(json, "movementEase", s->movementEase);

    // The checks don't stop at the first failure, so one load reports every bad field. Maximums
    // need no check of their own: a minimum of at least 0 and a maximum not below it already rule
    // out negatives.
    RequireNonNegative(json, "minFlyingObjAmount", s->minFlyingObjAmount);
    RequireNonNegative(json, "minSequenceDelay", s->minSequenceDelay);
    RequireNonNegative(json, "minExplosionRange", s->minExplosionRange);
    RequireNonNegative(json, "explosionDuration", s->explosionDuration);
    RequireNonNegative(json, "apparitionTime", s->apparitionTime);
    RequireNonNegative(json, "rotationDuration", s->rotationDuration);
    RequireNonNegative(json, "movementDuration", s->movementDuration);
    // Defaults take part in these comparisons. A file that sets only minSequenceDelay to 0.4
    // fails, because maxSequenceDelay stays at 0.25; raising a minimum past the default maximum
    // means setting both.
    RequireOrdered(json, "minFlyingObjAmount", s->minFlyingObjAmount, "maxFlyingObjAmount", s->maxFlyingObjAmount);
    RequireOrdered(json, "minSequenceDelay", s->minSequenceDelay, "maxSequenceDelay", s->maxSequenceDelay);
    RequireOrdered(json, "minExplosionRange", s->minExplosionRange, "maxExplosionRange", s->maxExplosionRange);
    json.WarnAboutUnknownFields();
    if (json.Messages().Errors() != errorsBefore) return nullptr;
    return s;
}

std::unique_ptr<FlyingObjSpawnTweenSettings> FlyingObjSpawnTweenSettingsLoader::Load(const AssetSource& source,
                                                                                     std::string_view name,
                                                                                     AssetMessages& messages) {
    // The name carries no folder or extension: "RegularMatch" becomes
    // "reward_settings/RegularMatch.json". The same path labels the messages.
    const std::string file = fmt::format("{}/{}.json", kFolder, name);
    std::string whyNot;
    std::optional<std::string> text = source.ReadText(file, whyNot);
    if (!text) {
        messages.Error(file, "", whyNot);
        return nullptr;
    }
    std::optional<nlohmann::json> root = ParseJsonText(*text, file, messages);
    // No message is added here, since the parser was given the collector and the file name.
    if (!root) return nullptr;
    JsonObject object(*root, file, "", messages);
    if (!object.IsObject()) {
        messages.Error(file, "", "expected an object of reward settings");
        return nullptr;
    }
    return Parse(object, std::string(name));
}

std::unique_ptr<FlyingObjSpawnTweenSettings> FlyingObjSpawnTweenSettingsLoader::Load(const AssetSource& source,
                                                                                     std::string_view name) {
    // The collector lives only for this call, so the caller learns of a failure just by the null
    // result.
    AssetMessages messages;
    return Load(source, name, messages);
}

}  // namespace _LMR
