#pragma once
// The reminders scheduled when the player leaves the game: their title, texts and spacing.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/DataAsset.h"

namespace _LMR {

class NotificationSettings : public DataAsset {
public:
    using DataAsset::DataAsset;

    // The application's product name when useProductNameAsTitle is set, else notificationTitle.
    const std::string& NotificationTitle() const;
    std::span<const std::string> NotificationTexts() const { return notificationTexts; }
    float DelayBetweenNotificationsInHours() const { return delayBetweenNotificationsInHours; }

    // Authoring aid: appends line unless an equal text is already listed. The game never calls it.
    void AddNotification(std::string_view line);

    std::string notificationTitle = "Project name";  // "Title settings"
    bool useProductNameAsTitle = true;               // "Title settings"
    float delayBetweenNotificationsInHours = 23.5f;  // "Notification settings"
    std::vector<std::string> notificationTexts;      // "Text settings"
};

}  // namespace _LMR
