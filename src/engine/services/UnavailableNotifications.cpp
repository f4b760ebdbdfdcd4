/*
 * Refuses each reminder with id 0, and explains why in the log just once per object.
 */
#include "engine/services/UnavailableNotifications.h"

#include "engine/core/Log.h"

namespace engine {

std::int64_t UnavailableNotifications::DoSchedule(std::string_view, std::string_view, double) {
    if (!_told) {
        _told = true;
        Log::Info("Reminders are not available " + _where + ": none is scheduled.");
    }
    return 0;
}

}  // namespace engine
