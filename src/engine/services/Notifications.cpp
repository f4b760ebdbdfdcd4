/*
 * Screens the delay of a new reminder for all backends, and implements the recording backend in
 * memory. Schedule refuses or adjusts the delay and then calls the backend's DoSchedule. The
 * recorder logs each changing request in _calls and separately keeps _pending, which DoInitialize
 * empties after copying the due reminders to _delivered. ClearCalls therefore forgets the log
 * without touching reminders.
 */
#include "engine/services/Notifications.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Soonest first; reminders due at the same moment in the order they were scheduled.
void SortByDue(std::vector<ScheduledNotification>& list) {
    // Ids are handed out in rising order, so comparing them settles ties by scheduling order.
    std::stable_sort(list.begin(), list.end(), [](const ScheduledNotification& a, const ScheduledNotification& b) {
        return a.dueAt < b.dueAt || (a.dueAt == b.dueAt && a.id < b.id);
    });
}
}  // namespace

std::int64_t NotificationsService::Schedule(std::string_view title, std::string_view text, double delaySeconds) {
    // A NaN or infinite delay would give a due time that can't be ordered or reached.
    if (!std::isfinite(delaySeconds)) {
        Log::Error(
            fmt::format("The reminder \"{}\" was not scheduled: its delay of {} seconds is not a number of seconds.",
                        text, delaySeconds));
        return 0;
    }
    // A delay of -5 becomes 0, which makes the reminder due at once.
    return DoSchedule(title, text, std::max(delaySeconds, 0.0));
}

std::vector<RecordingNotifications::Call> RecordingNotifications::Scheduled() const {
    std::vector<Call> out;
    for (const Call& c : _calls)
        if (c.kind == Call::Kind::Schedule) out.push_back(c);
    return out;
}

int RecordingNotifications::InitializeCount() const {
    return static_cast<int>(
        std::count_if(_calls.begin(), _calls.end(), [](const Call& c) { return c.kind == Call::Kind::Initialize; }));
}

void RecordingNotifications::DoInitialize() {
    _calls.push_back({Call::Kind::Initialize, {}, {}, 0.0, 0});
    const double now = Now();
    // Sorting first makes this batch join _delivered in due order, after those of earlier calls.
    SortByDue(_pending);
    // A reminder due exactly now counts. With the clock at 10, those due at 8 and 10 are
    // delivered, and one due at 12 is dropped by the clear below.
    for (const ScheduledNotification& n : _pending)
        if (n.dueAt <= now) _delivered.push_back(n);
    _pending.clear();
}

std::int64_t RecordingNotifications::DoSchedule(std::string_view title, std::string_view text, double delaySeconds) {
    // Counting starts at 1 and is not rewound by cancelling or clearing, so ids are not reused and
    // 0 stays free to mean refused.
    std::int64_t id = _nextId++;
    _calls.push_back({Call::Kind::Schedule, std::string(title), std::string(text), delaySeconds, id});
    _pending.push_back({id, std::string(title), std::string(text), Now() + delaySeconds});
    return id;
}

bool RecordingNotifications::DoCancel(std::int64_t id) {
    // Logged before the lookup, so attempts with an unknown id are recorded too.
    _calls.push_back({Call::Kind::Cancel, {}, {}, 0.0, id});
    auto it =
        std::find_if(_pending.begin(), _pending.end(), [id](const ScheduledNotification& n) { return n.id == id; });
    if (it == _pending.end()) return false;
    _pending.erase(it);
    return true;
}

void RecordingNotifications::DoCancelAll() {
    _calls.push_back({Call::Kind::CancelAll, {}, {}, 0.0, 0});
    _pending.clear();
}

std::vector<ScheduledNotification> RecordingNotifications::DoPending() const {
    // Sorts a copy because the method is const; _pending stays as it is.
    std::vector<ScheduledNotification> out = _pending;
    SortByDue(out);
    return out;
}

}  // namespace engine
