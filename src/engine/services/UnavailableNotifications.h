#pragma once
// Reminders where the platform has none the game can schedule (the web build: a page cannot show
// a notification after it is closed). The first reminder asked for logs once that there are none;
// every request is refused (Schedule gives 0) and nothing is ever pending.
#include <string>

#include "engine/services/Notifications.h"

namespace engine {

class UnavailableNotifications : public NotificationsService {
public:
    // where: named in the log line, "in the browser" for example.
    explicit UnavailableNotifications(std::string where) : _where(std::move(where)) {}

protected:
    void DoInitialize() override {}
    std::int64_t DoSchedule(std::string_view title, std::string_view text, double delaySeconds) override;
    bool DoCancel(std::int64_t) override { return false; }
    void DoCancelAll() override {}
    std::vector<ScheduledNotification> DoPending() const override { return {}; }

private:
    std::string _where;
    bool _told = false;
};

}  // namespace engine
