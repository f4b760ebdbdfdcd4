/*
 * Picks the reminder title at each call and keeps the reminder texts free of exact duplicates.
 */
#include "framework/data/NotificationSettings.h"

#include <algorithm>

#include "engine/services/Paths.h"

namespace _LMR {

const std::string& NotificationSettings::NotificationTitle() const {
    return useProductNameAsTitle ? engine::Paths::ProductName() : notificationTitle;
}

void NotificationSettings::AddNotification(std::string_view line) {
    // The comparison is exact, so texts differing only in case both stay.
    if (std::find(notificationTexts.begin(), notificationTexts.end(), line) != notificationTexts.end()) return;
    notificationTexts.emplace_back(line);
}

}  // namespace _LMR
