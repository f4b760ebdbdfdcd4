/*
 * Keeps reminders as rows of an SQLite table and serves each request with a statement prepared for
 * that call. The constructor passes its database through Prepared, which picks between the given
 * one and a private in-memory one, and the other methods then use _db without asking which it is.
 * Scheduling inserts a row with an absolute due time, cancelling deletes rows, and both the
 * pending list and the delivery on return read through Select.
 */
#include "engine/services/DesktopNotifications.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS reminders("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "title TEXT NOT NULL, "
    "text TEXT NOT NULL, "
    "due_at REAL NOT NULL, "
    "scheduled_at REAL NOT NULL)";
constexpr const char* kInsert = "INSERT INTO reminders(title, text, due_at, scheduled_at) VALUES(?1, ?2, ?3, ?4)";
// Ids rise with each insert, so reminders due at the same moment come out in the order they were
// scheduled.
constexpr const char* kSelectAll = "SELECT id, title, text, due_at FROM reminders ORDER BY due_at, id";
constexpr const char* kSelectDue =
    "SELECT id, title, text, due_at FROM reminders WHERE due_at <= ?1 ORDER BY due_at, id";
constexpr const char* kDelete = "DELETE FROM reminders WHERE id = ?1";
constexpr const char* kDeleteAll = "DELETE FROM reminders";

// IF NOT EXISTS accepts a table of that name whatever its columns, so preparing the statements is
// what shows that the needed columns exist. kSelectDue is not tried because it names the same
// columns as kSelectAll.
bool SetUpSchema(SqliteDatabase& db) {
    if (!db.Exec(kCreateTable, "creating the reminders table")) return false;
    for (const char* sql : {kInsert, kSelectAll, kDelete})
        if (!SqliteStatement(db, sql).Ok()) {
            Log::Error(fmt::format("The reminders table cannot be used: {}", db.LastError()));
            return false;
        }
    return true;
}

}  // namespace

std::shared_ptr<SqliteDatabase> DesktopNotifications::Prepared(std::shared_ptr<SqliteDatabase> db) {
    // A read-only save file (already reported when opened) keeps this session's reminders in memory.
    if (db && db->ReadOnly()) db.reset();
    if (db && SetUpSchema(*db)) return db;
    // A null or read-only database has become null by now, so this line is logged only when the
    // table set-up failed.
    if (db) Log::Error("Reminders will be kept in memory only.");
    std::shared_ptr<SqliteDatabase> memory = SqliteDatabase::OpenInMemory();
    SetUpSchema(*memory);
    return memory;
}

DesktopNotifications::DesktopNotifications(std::shared_ptr<SqliteDatabase> db, WallClock clock)
    : _db(Prepared(std::move(db))), _clock(clock ? std::move(clock) : WallClock(SystemUnixSeconds)) {}

std::vector<ScheduledNotification> DesktopNotifications::Select(bool onlyDue, double now) const {
    std::vector<ScheduledNotification> out;
    SqliteStatement select(*_db, onlyDue ? kSelectDue : kSelectAll);
    if (!select.Ok()) return out;
    // kSelectAll has no ?1 to bind; for it, now is ignored.
    if (onlyDue) select.BindDouble(1, now);
    SqliteStatement::StepResult r;
    // Column numbers follow the order of the SELECT lists above. Text is copied into strings
    // before the next Step, since SQLite keeps column text valid only until then.
    while ((r = select.Step()) == SqliteStatement::StepResult::Row)
        out.push_back({select.ColumnInt64(0), std::string(select.ColumnText(1)), std::string(select.ColumnText(2)),
                       select.ColumnDouble(3)});
    // Rows read before the error are still returned.
    if (r == SqliteStatement::StepResult::Error)
        Log::Error(fmt::format("Could not read the pending reminders: {}", _db->LastError()));
    return out;
}

void DesktopNotifications::DoInitialize() {
    // Due rows must be read before the table is emptied. With the clock at 1000 and rows due at
    // 900 and 1500, the first is logged and both are deleted.
    for (const ScheduledNotification& n : Select(true, _clock()))
        Log::Info(fmt::format("Reminder delivered: \"{}\" - \"{}\"", n.title, n.text));
    DoCancelAll();
}

std::int64_t DesktopNotifications::DoSchedule(std::string_view title, std::string_view text, double delaySeconds) {
    const double now = _clock();
    SqliteStatement insert(*_db, kInsert);
    insert.BindText(1, title);
    insert.BindText(2, text);
    // The delay becomes an absolute time so that it still means something in a later session: at
    // 1000, a delay of 60 is stored as 1060.
    insert.BindDouble(3, now + delaySeconds);
    insert.BindDouble(4, now);
    if (!insert.Ok() || insert.Step() != SqliteStatement::StepResult::Done) {
        Log::Error(fmt::format("Could not schedule the reminder \"{}\": {}", text, _db->LastError()));
        return 0;
    }
    return _db->LastInsertId();
}

bool DesktopNotifications::DoCancel(std::int64_t id) {
    SqliteStatement erase(*_db, kDelete);
    erase.BindInt64(1, id);
    if (!erase.Ok() || erase.Step() != SqliteStatement::StepResult::Done) {
        Log::Error(fmt::format("Could not cancel the reminder {}: {}", id, _db->LastError()));
        return false;
    }
    // A DELETE that matches no row also succeeds, so the change count tells whether the id
    // existed.
    return _db->Changes() > 0;
}

void DesktopNotifications::DoCancelAll() { _db->Exec(kDeleteAll, "cancelling the pending reminders"); }

std::vector<ScheduledNotification> DesktopNotifications::DoPending() const { return Select(false, 0.0); }

}  // namespace engine
