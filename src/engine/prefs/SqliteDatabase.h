#pragma once
// One SQLite file the engine keeps its saved state in: the player's preferences and, on desktop,
// the pending reminders. Every statement outside an explicit transaction commits at once, with the
// write-ahead log (or a rollback journal where the file system has no WAL) and synchronous=FULL,
// so a process killed in the middle of a write loses nothing that was already committed.
//
// Values only ever reach SQL through bound parameters (SqliteStatement::Bind*).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteDatabase {
public:
    // Opens the file, creating it if missing, and checks that it is a sound database.
    // Only a file that is not a database or fails SQLite's integrity check (or a folder in its
    // place) is renamed to "<file>.corrupt-<UTC time>" (with its -wal/-shm/-journal companions), an
    // error line names both paths, and a fresh file is created in its place.
    // A sound file that cannot be written (read-only file or folder) is opened read-only, with an
    // error line saying progress will not be kept; ReadOnly() is then true.
    // Returns null, with an error line, when no database can be opened at the path (folder not
    // writable for a new file, file unreadable or locked by another program, or the damaged file
    // cannot be moved); the existing file is then left untouched.
    // setUp runs on every opened file (creating tables, preparing the statements that will be used);
    // a writable file on which it fails is treated as damaged too, since its tables are not the game's.
    using SetUp = std::function<bool(SqliteDatabase&)>;
    static std::shared_ptr<SqliteDatabase> Open(const std::filesystem::path& file, const SetUp& setUp = {});
    // A private database that lives as long as the object, for backends with nowhere to save.
    static std::shared_ptr<SqliteDatabase> OpenInMemory();

    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Empty for an in-memory database.
    const std::filesystem::path& File() const { return _file; }
    // "wal" or "delete" (or "memory"): the journal mode SQLite actually granted.
    const std::string& JournalMode() const { return _journalMode; }
    // True for a sound file that may be read but not written.
    bool ReadOnly() const { return _readOnly; }

    // Runs fixed SQL text (schema statements). Never pass text built from outside input.
    // Logs an error naming what and returns false on failure.
    bool Exec(const char* sql, std::string_view what);
    std::string LastError() const;
    // The rowid of the last row inserted, and the rows the last statement changed.
    std::int64_t LastInsertId() const;
    int Changes() const;
    sqlite3* Handle() const { return _db; }

    // Name of the set-aside copy for a damaged file at the given UTC time (seconds since the epoch).
    static std::filesystem::path AsideName(const std::filesystem::path& file, double unixSeconds);

private:
    SqliteDatabase(sqlite3* db, std::filesystem::path file, std::string journalMode);

    sqlite3* _db;
    std::filesystem::path _file;
    std::string _journalMode;
    bool _readOnly = false;
};

// A prepared statement. Bind indexes start at 1, column indexes at 0.
class SqliteStatement {
public:
    enum class StepResult { Row, Done, Error };

    SqliteStatement(SqliteDatabase& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Ok() const { return _stmt != nullptr; }

    // Clears earlier bindings and the previous run, ready for new parameters.
    void Reset();
    void BindText(int index, std::string_view text);
    void BindInt64(int index, std::int64_t value);
    void BindDouble(int index, double value);

    StepResult Step();
    // Runs a statement that returns no rows; resets it afterwards. False (nothing logged) on failure.
    bool Run();

    // SQLite's storage class of a result column: 1 integer, 2 real, 3 text, 4 blob, 5 null.
    int ColumnType(int column) const;
    std::int64_t ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    std::string_view ColumnText(int column) const;

private:
    sqlite3_stmt* _stmt = nullptr;
};

}  // namespace engine
