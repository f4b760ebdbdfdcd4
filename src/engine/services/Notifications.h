#pragma once
// Local reminder notifications: the game schedules a set of reminders whenever the player leaves
// and initialises the service whenever the player comes back.
//
// Every backend keeps this contract:
//   - Schedule returns the reminder's id (above 0), or 0 when it was refused: a delay that is not
//     a finite number is refused with an error line; a negative delay means "now".
//   - Initialize means the player is back: reminders that have come due count as delivered, and
//     every reminder still pending is cancelled, because the game schedules a complete new set each
//     time the player leaves (without this, each absence would add another set).
//   - Pending lists the reminders not yet delivered or cancelled, soonest first.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/WallClock.h"

namespace engine {

struct ScheduledNotification {
    std::int64_t id = 0;
    std::string title;
    std::string text;
    double dueAt = 0.0;  // on the backend's clock (seconds since the epoch on desktop)
    friend bool operator==(const ScheduledNotification&, const ScheduledNotification&) = default;
};

class NotificationsService {
public:
    virtual ~NotificationsService() = default;

    void Initialize() { DoInitialize(); }
    std::int64_t Schedule(std::string_view title, std::string_view text, double delaySeconds);
    // False when no pending reminder has that id.
    bool Cancel(std::int64_t id) { return DoCancel(id); }
    void CancelAll() { DoCancelAll(); }
    std::vector<ScheduledNotification> Pending() const { return DoPending(); }

protected:
    virtual void DoInitialize() = 0;
    // delaySeconds is finite and not negative.
    virtual std::int64_t DoSchedule(std::string_view title, std::string_view text, double delaySeconds) = 0;
    virtual bool DoCancel(std::int64_t id) = 0;
    virtual void DoCancelAll() = 0;
    virtual std::vector<ScheduledNotification> DoPending() const = 0;
};

// Remembers every call, and keeps the pending list the same way the desktop backend does, on a
// clock the test sets (0 unless told otherwise).
class RecordingNotifications : public NotificationsService {
public:
    struct Call {
        enum class Kind { Initialize, Schedule, Cancel, CancelAll };
        Kind kind;
        std::string title;          // Schedule
        std::string text;           // Schedule
        double delaySeconds = 0.0;  // Schedule, as passed on
        std::int64_t id = 0;        // Schedule (the id given) and Cancel
    };

    explicit RecordingNotifications(WallClock clock = {}) : _clock(std::move(clock)) {}

    const std::vector<Call>& Calls() const { return _calls; }
    // The Schedule calls, in order.
    std::vector<Call> Scheduled() const;
    int InitializeCount() const;
    // Reminders delivered at an Initialize, in the order they were due.
    const std::vector<ScheduledNotification>& Delivered() const { return _delivered; }
    void ClearCalls() { _calls.clear(); }

protected:
    void DoInitialize() override;
    std::int64_t DoSchedule(std::string_view title, std::string_view text, double delaySeconds) override;
    bool DoCancel(std::int64_t id) override;
    void DoCancelAll() override;
    std::vector<ScheduledNotification> DoPending() const override;

private:
    double Now() const { return _clock ? _clock() : 0.0; }

    WallClock _clock;
    std::vector<Call> _calls;
    std::vector<ScheduledNotification> _pending;
    std::vector<ScheduledNotification> _delivered;
    std::int64_t _nextId = 1;
};

}  // namespace engine
