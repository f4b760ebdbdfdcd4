/*
 * Fills a GameSettings from its JSON object, field by field, on top of the values the new object
 * starts with. Small helpers read the nested jump and path objects, each through its own
 * JsonObject that reports into the parent's messages. A missing field keeps its initial value,
 * while a bad one is reported and reading goes on. ParseGameSettings compares the error count
 * before and after, and returns the settings only when it has not moved.
 */
#include <fmt/format.h>

#include "framework/level/assets/SettingsParsers.h"

namespace _LMR {

namespace {

bool ReadDuration(JsonObject& json, std::string_view key, float& out) {
    // Read into a copy, so a negative value such as -0.5 is reported without replacing the initial
    // duration in out. Zero is accepted.
    float value = out;
    if (!json.ReadFloat(key, value)) return false;
    if (value < 0.0f) {
        json.Error(json.FieldName(key), fmt::format("{} is negative; a time in seconds cannot be", value));
        return false;
    }
    out = value;
    return true;
}

void ReadJump(JsonObject& parent, std::string_view key, GameSettings::JumpParameters& out) {
    const nlohmann::json* value = parent.Get(key);
    if (value == nullptr) return;
    JsonObject jump(*value, parent.File(), parent.FieldName(key), parent.Messages());
    // The constructor has already reported a value that is not an object, so leaving here adds no
    // second message.
    if (!jump.IsObject()) return;
    ReadDuration(jump, "Delay", out.Delay);
    ReadDuration(jump, "Duration", out.Duration);
    jump.ReadFloat("Force", out.Force);
    ReadEase(jump, "Curve", out.Curve);
    jump.WarnAboutUnknownFields();
}

void ReadPathSmoothing(JsonObject& parent, std::string_view key, PathSmoothingParameters& out) {
    const nlohmann::json* value = parent.Get(key);
    if (value == nullptr) return;
    JsonObject path(*value, parent.File(), parent.FieldName(key), parent.Messages());
    if (!path.IsObject()) return;
    path.ReadFloat("PullStrength", out.PullStrength);
    path.ReadFloat("MaxAbsolutePullStrength", out.MaxAbsolutePullStrength);
    path.ReadBool("PullStrengthIsRelative", out.PullStrengthIsRelative);
    // The range is checked only after a successful read. By then out holds the bad number, but the
    // error makes ParseGameSettings discard the whole object.
    if (path.ReadInt("Subdivisions", out.Subdivisions) &&
        (out.Subdivisions < PathSmoothingParameters::kMinSubdivisions ||
         out.Subdivisions > PathSmoothingParameters::kMaxSubdivisions)) {
        path.Error(path.FieldName("Subdivisions"),
                   fmt::format("{} is outside {} to {}", out.Subdivisions, PathSmoothingParameters::kMinSubdivisions,
                               PathSmoothingParameters::kMaxSubdivisions));
    }
    path.WarnAboutUnknownFields();
}

}  // namespace

std::unique_ptr<GameSettings> ParseGameSettings(JsonObject& json, std::string name) {
    // The counter may already hold errors from earlier reading through the same messages, so only
    // a change counts as a failure here.
    const int errorsBefore = json.Messages().Errors();
    auto settings = std::make_unique<GameSettings>(std::move(name));
    ReadDuration(json, "ApparitionScaleDuration", settings->ApparitionScaleDuration);
    ReadEase(json, "ApparitionScaleEase", settings->ApparitionScaleEase);
    ReadJump(json, "MainJump", settings->MainJump);
    ReadJump(json, "SideJump", settings->SideJump);
    ReadDuration(json, "LooseApparitionDelay", settings->LooseApparitionDelay);
    ReadPathSmoothing(json, "pathSmoothingParameters", settings->pathSmoothingParameters);
    json.WarnAboutUnknownFields();
    if (json.Messages().Errors() != errorsBefore) return nullptr;
    return settings;
}

}  // namespace _LMR
