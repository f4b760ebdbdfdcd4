/*
 * Keeps a private list of reminder texts, filled once in Awake, and turns it into a timed series
 * when focus is lost. The list stays empty without settings, and ScheduleReminders then returns
 * early.
 */
#include "framework/feedback/NotificationsManager.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "framework/data/NotificationSettings.h"
#include "framework/utils/Collections.h"

namespace _LMR {

void NotificationsManager::Awake() {
    if (notificationSettings) {
        auto texts = notificationSettings->NotificationTexts();
        // Copied because the shuffle reorders the list in place, and the settings are only held as
        // const.
        _notificationsTexts.assign(texts.begin(), texts.end());
    } else {
        engine::Log::Warning("NotificationsManager has no notification settings; no reminders will be scheduled.");
    }
    engine::Services::Notifications().Initialize();
}

void NotificationsManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        engine::Services::Notifications().Initialize();
        return;
    }
    ScheduleReminders();
}

void NotificationsManager::ScheduleReminders() {
    if (!notificationSettings || _notificationsTexts.empty()) return;
    Collections::Shuffle(_notificationsTexts);
    const std::string& title = notificationSettings->NotificationTitle();
    const double spacingSeconds =
        static_cast<double>(notificationSettings->DelayBetweenNotificationsInHours()) * kSecondsPerHour;
    engine::NotificationsService& service = engine::Services::Notifications();
    // The i + 1 keeps the first reminder from firing at once: a 24 hour delay is 86400 seconds, so
    // three texts come after 86400, 172800 and 259200 seconds.
    for (size_t i = 0; i < _notificationsTexts.size(); ++i)
        service.Schedule(title, _notificationsTexts[i], spacingSeconds * static_cast<double>(i + 1));
}

}  // namespace _LMR
