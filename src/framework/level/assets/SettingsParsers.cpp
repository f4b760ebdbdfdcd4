/*
 * Reads randomizer bounds and notification settings from JSON objects, filling a new asset field
 * by field and then checking the values. Errors discard the asset; warnings leave it usable. Both
 * parsers judge success by whether the shared message count grew.
 */
#include "framework/level/assets/SettingsParsers.h"

#include <algorithm>

#include <fmt/format.h>

namespace _LMR {

std::unique_ptr<LevelDataRandomizer> ParseLevelDataRandomizer(JsonObject& json, std::string name) {
    // Taken before the first read, so errors already counted don't reject this asset.
    const int errorsBefore = json.Messages().Errors();
    auto randomizer = std::make_unique<LevelDataRandomizer>(std::move(name));
    json.ReadInt("minObjectCount", randomizer->minObjectCount);
    json.ReadInt("maxObjectCount", randomizer->maxObjectCount);
    // Equal bounds pass without a warning, and reversed ones are stored as read.
    if (randomizer->maxObjectCount < randomizer->minObjectCount) {
        json.Warning(json.FieldName("maxObjectCount"), "is below minObjectCount: every draw gives minObjectCount");
    }
    json.WarnAboutUnknownFields();
    if (json.Messages().Errors() != errorsBefore) return nullptr;
    return randomizer;
}

std::unique_ptr<NotificationSettings> ParseNotificationSettings(JsonObject& json, std::string name) {
    const int errorsBefore = json.Messages().Errors();
    auto settings = std::make_unique<NotificationSettings>(std::move(name));
    json.ReadString("notificationTitle", settings->notificationTitle);
    json.ReadBool("useProductNameAsTitle", settings->useProductNameAsTitle);
    // Checked only when the read succeeds; 0 is refused too, and the error makes the final count
    // check return nullptr.
    if (json.ReadFloat("delayBetweenNotificationsInHours", settings->delayBetweenNotificationsInHours) &&
        settings->delayBetweenNotificationsInHours <= 0.0f) {
        json.Error(json.FieldName("delayBetweenNotificationsInHours"),
                   fmt::format("{} is not a delay: reminders need a spacing above 0 hours",
                               settings->delayBetweenNotificationsInHours));
    }
    json.ReadStringList("notificationTexts", settings->notificationTexts);
    const auto& texts = settings->notificationTexts;
    for (size_t i = 0; i < texts.size(); ++i) {
        // Searches only the entries before i: for A, B, A just index 2 is reported. Repeats stay
        // in the list.
        if (std::find(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(i), texts[i]) !=
            texts.begin() + static_cast<std::ptrdiff_t>(i)) {
            json.Warning(fmt::format("{}[{}]", json.FieldName("notificationTexts"), i), "repeats an earlier text");
        }
    }
    json.WarnAboutUnknownFields();
    if (json.Messages().Errors() != errorsBefore) return nullptr;
    return settings;
}

}  // namespace _LMR
