#pragma once
// Reminders on desktop. A desktop has no notification centre the game can rely on, so pending
// reminders are kept in the "reminders" table of the save file (shared with the settings), where
// they can be seen after the game has quit. When the player comes back (Initialize), reminders
// whose time has passed are logged as delivered, and all of them are then cleared.
//
//   reminders(id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT, text TEXT, due_at REAL, scheduled_at REAL)
//   (times in seconds since the epoch)
#include <memory>

#include "engine/prefs/SqliteDatabase.h"
#include "engine/services/Notifications.h"

namespace engine {

class DesktopNotifications : public NotificationsService {
public:
    // db: usually the one PrefsStore::OpenFile returned. Null, or a database whose reminders
    // table cannot be used (logged), gives a private in-memory table.
    explicit DesktopNotifications(std::shared_ptr<SqliteDatabase> db, WallClock clock = SystemUnixSeconds);

    bool IsPersistent() const { return !_db->File().empty(); }

protected:
    void DoInitialize() override;
    std::int64_t DoSchedule(std::string_view title, std::string_view text, double delaySeconds) override;
    bool DoCancel(std::int64_t id) override;
    void DoCancelAll() override;
    std::vector<ScheduledNotification> DoPending() const override;

private:
    static std::shared_ptr<SqliteDatabase> Prepared(std::shared_ptr<SqliteDatabase> db);
    std::vector<ScheduledNotification> Select(bool onlyDue, double now) const;

    std::shared_ptr<SqliteDatabase> _db;
    WallClock _clock;
};

}  // namespace engine
