#pragma once
// Schedules the local reminders whenever the player leaves the game: one per configured text, in a
// new random order each time, the first after delayBetweenNotificationsInHours, the next after twice
// that, and so on. Coming back initialises the service again, which drops what is still pending
// (a complete new set is scheduled at every departure).
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace _LMR {

class NotificationSettings;

class NotificationsManager : public engine::Component {
public:
    static constexpr double kSecondsPerHour = 3600.0;

    // Authored ("References"). Without settings there is nothing to schedule.
    const NotificationSettings* notificationSettings = nullptr;

    // The manager's own copy of the texts, in the order of the last scheduling.
    const std::vector<std::string>& NotificationsTexts() const { return _notificationsTexts; }

    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void ScheduleReminders();

    std::vector<std::string> _notificationsTexts;
};

}  // namespace _LMR
