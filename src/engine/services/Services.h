#pragma once
// The platform services the game calls: reminders, vibrations, analytics. Each slot holds one
// backend. Until the app installs the desktop ones, and after engine::ResetProcessState(), the
// slots hold fresh recording backends, which do nothing but remember.
#include <memory>

#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/Notifications.h"

namespace engine {

class Services {
public:
    static NotificationsService& Notifications();
    static HapticsService& Haptics();
    static AnalyticsService& Analytics();

    // A null backend puts a fresh recording one in the slot.
    static void UseNotifications(std::unique_ptr<NotificationsService> backend);
    static void UseHaptics(std::unique_ptr<HapticsService> backend);
    static void UseAnalytics(std::unique_ptr<AnalyticsService> backend);

    // For tests: put a fresh recording backend in the slot and return it.
    static RecordingNotifications& RecordNotifications();
    static RecordingHaptics& RecordHaptics();
    static RecordingAnalytics& RecordAnalytics();
};

}  // namespace engine
