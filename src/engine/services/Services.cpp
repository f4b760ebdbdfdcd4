/*
 * Owns the process's notification, haptics and analytics backends and hands out references to
 * them. The getters dereference their slot without a check, which holds because the slots start
 * filled and Install and Record always leave an object behind. Replacing a backend destroys the
 * old one, so a reference obtained earlier must not be used after a Use or Record call on that
 * slot, or after a reset.
 */
#include "engine/services/Services.h"

#include "engine/core/ProcessState.h"

namespace engine {

namespace {

struct Slots {
    std::unique_ptr<NotificationsService> notifications = std::make_unique<RecordingNotifications>();
    std::unique_ptr<HapticsService> haptics = std::make_unique<RecordingHaptics>();
    std::unique_ptr<AnalyticsService> analytics = std::make_unique<RecordingAnalytics>();
};

Slots& State() {
    static Slots slots;
    return slots;
}

// Assigning fresh Slots destroys the three current backends and puts new recorders in their place.
ResetHook resetServices([] { State() = Slots{}; });

// Installs backend, or a fresh T when it is null.
template <class T, class Base>
void Install(std::unique_ptr<Base>& slot, std::unique_ptr<Base> backend) {
    slot = backend ? std::move(backend) : std::make_unique<T>();
}

// T is the concrete recorder, so a test gets its extra methods and not just those of Base.
template <class T, class Base>
T& Record(std::unique_ptr<Base>& slot) {
    auto recorder = std::make_unique<T>();
    // Taken before the move, which leaves recorder null; the object itself stays at the same
    // address, now owned by the slot.
    T& ref = *recorder;
    slot = std::move(recorder);
    return ref;
}

}  // namespace

NotificationsService& Services::Notifications() { return *State().notifications; }
HapticsService& Services::Haptics() { return *State().haptics; }
AnalyticsService& Services::Analytics() { return *State().analytics; }

void Services::UseNotifications(std::unique_ptr<NotificationsService> backend) {
    // The recorder type is named because it can't be deduced; Base comes from the slot.
    Install<RecordingNotifications>(State().notifications, std::move(backend));
}
void Services::UseHaptics(std::unique_ptr<HapticsService> backend) {
    Install<RecordingHaptics>(State().haptics, std::move(backend));
}
void Services::UseAnalytics(std::unique_ptr<AnalyticsService> backend) {
    Install<RecordingAnalytics>(State().analytics, std::move(backend));
}

RecordingNotifications& Services::RecordNotifications() {
    return Record<RecordingNotifications>(State().notifications);
}
RecordingHaptics& Services::RecordHaptics() { return Record<RecordingHaptics>(State().haptics); }
RecordingAnalytics& Services::RecordAnalytics() { return Record<RecordingAnalytics>(State().analytics); }

}  // namespace engine
