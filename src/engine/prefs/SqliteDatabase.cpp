#include "engine/prefs/SqliteDatabase.h"

#include <cctype>
#include <optional>
#include <system_error>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/services/WallClock.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Another program holding the file (a backup tool, a second copy of the game) gets this long to
// let go before the open gives up; the file is never set aside because of it.
constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

enum class Outcome { Ok, Damaged, Unavailable };

struct Attempt {
    Outcome outcome = Outcome::Unavailable;
    sqlite3* db = nullptr;
    std::string journalMode;
    std::string reason;
    bool readOnly = false;
};

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// Decides what a failed SQLite call means. Only a file that is not a database or fails the
// integrity check is damaged; anything else (no permission, a read-only folder, a full disk, a
// lock) says nothing about the file, which is then left exactly as it is.
Outcome Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Outcome::Damaged;
        default:
            return Outcome::Unavailable;
    }
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string FirstLine(std::string_view text) {
    size_t end = text.find('\n');
    return std::string(end == std::string_view::npos ? text : text.substr(0, end));
}

// Runs a pragma and returns its first result row as text ("" when it gives none).
int PragmaText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    out.clear();
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (text != nullptr) out = reinterpret_cast<const char*>(text);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

Attempt Fail(sqlite3* db, int rc, std::string reason) {
    sqlite3_close_v2(db);
    return {Classify(rc), nullptr, {}, std::move(reason), false};
}

// Reads every page: a file that is not a database, or whose pages are damaged, shows up here.
std::optional<Attempt> CheckPages(sqlite3* db) {
    std::string check;
    int rc = PragmaText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return Fail(db, rc, sqlite3_errmsg(db));
    if (check != "ok") return Fail(db, SQLITE_CORRUPT, FirstLine(check));
    return std::nullopt;
}

// A sound file that cannot be written (the file or its folder is read-only): opened for reading
// only. A file in write-ahead-log mode whose log cannot be made is read as it stands on disk.
Attempt TryOpenReadOnly(const fs::path& file) {
    Attempt last;
    for (const bool immutable : {false, true}) {
        sqlite3* db = nullptr;
        const std::string name = immutable ? "file:" + file.string() + "?immutable=1" : file.string();
        const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            last = Fail(db, rc, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
            continue;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        if (std::optional<Attempt> failed = CheckPages(db)) {
            last = std::move(*failed);
            if (last.outcome == Outcome::Damaged) return last;
            continue;
        }
        std::string mode;
        PragmaText(db, "PRAGMA journal_mode", mode);
        return {Outcome::Ok, db, Lower(mode), {}, true};
    }
    return last;
}

Attempt TryOpen(const fs::path& file) {
    std::error_code ec;
    // Something other than a file in its place (a folder) is no save file: set it aside.
    if (Exists(file) && !fs::is_regular_file(file, ec))
        return {Outcome::Damaged, nullptr, {}, "it is not a file", false};
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        if (Exists(file)) {
            Attempt readOnly = TryOpenReadOnly(file);
            if (readOnly.outcome != Outcome::Unavailable) return readOnly;
        }
        return {Classify(rc), nullptr, {}, reason, false};
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    if (std::optional<Attempt> failed = CheckPages(db)) {
        if (failed->outcome == Outcome::Damaged || !Exists(file)) return std::move(*failed);
        return TryOpenReadOnly(file);
    }
    // SQLite opens a file it may not write read-only by itself.
    if (sqlite3_db_readonly(db, "main") == 1) {
        std::string mode;
        PragmaText(db, "PRAGMA journal_mode", mode);
        return {Outcome::Ok, db, Lower(mode), {}, true};
    }

    std::string mode;
    rc = PragmaText(db, "PRAGMA journal_mode=WAL", mode);
    if (rc == SQLITE_OK) {
        std::string ignored;
        rc = PragmaText(db, "PRAGMA synchronous=FULL", ignored);
    }
    if (rc != SQLITE_OK) {
        // The folder refuses the log or journal files: the file can be read but never written.
        Attempt failed = Fail(db, rc, sqlite3_errmsg(db));
        if (failed.outcome == Outcome::Damaged) return failed;
        Attempt readOnly = TryOpenReadOnly(file);
        return readOnly.outcome == Outcome::Unavailable ? failed : readOnly;
    }
    return {Outcome::Ok, db, Lower(mode), {}, false};
}

// Moves a damaged file and its companions out of the way. False when the file itself cannot move.
bool MoveAside(const fs::path& file, const fs::path& aside, std::string& error) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : kCompanions) {
        fs::path companion = WithSuffix(file, suffix);
        if (!Exists(companion)) continue;
        fs::rename(companion, WithSuffix(aside, suffix), ec);
        // A journal left behind would be replayed into the fresh file; better to drop it.
        if (ec) fs::remove(companion, ec);
    }
    return true;
}

}  // namespace

SqliteDatabase::SqliteDatabase(sqlite3* db, fs::path file, std::string journalMode)
    : _db(db), _file(std::move(file)), _journalMode(std::move(journalMode)) {}

SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(_db); }

std::shared_ptr<SqliteDatabase> SqliteDatabase::Open(const fs::path& file, const SetUp& setUp) {
    // Two tries: the file as it is, then (after moving a damaged one aside) a fresh one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Attempt a = TryOpen(file);
        std::shared_ptr<SqliteDatabase> db;
        if (a.outcome == Outcome::Ok) {
            db.reset(new SqliteDatabase(a.db, file, a.journalMode));
            db->_readOnly = a.readOnly;
            if (!setUp || setUp(*db)) {
                if (db->_readOnly)
                    Log::Error(
                        fmt::format("The save file \"{}\" is read-only: the game goes on from it, but "
                                    "progress will not be kept.",
                                    file.string()));
                return db;
            }
            a.reason = "its tables are not the game's: " + db->LastError();
            // A read-only file cannot take new tables, which says nothing about its health.
            a.outcome = db->_readOnly ? Outcome::Unavailable : Outcome::Damaged;
            db.reset();
        }
        if (a.outcome == Outcome::Unavailable || attempt == 1 || !Exists(file)) {
            Log::Error(fmt::format("Could not open the save file \"{}\": {}", file.string(), a.reason));
            return nullptr;
        }
        fs::path aside = AsideName(file, SystemUnixSeconds());
        std::string moveError;
        if (!MoveAside(file, aside, moveError)) {
            Log::Error(
                fmt::format("The save file \"{}\" could not be read ({}) and could not be moved aside ({}); "
                            "it is left as it is and nothing will be saved.",
                            file.string(), a.reason, moveError));
            return nullptr;
        }
        Log::Error(
            fmt::format("The save file \"{}\" could not be read ({}); it was moved to \"{}\" and the game "
                        "starts again from the defaults.",
                        file.string(), a.reason, aside.string()));
    }
    return nullptr;
}

std::shared_ptr<SqliteDatabase> SqliteDatabase::OpenInMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Log::Error("Could not open an in-memory database.");
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    return std::shared_ptr<SqliteDatabase>(new SqliteDatabase(db, {}, "memory"));
}

bool SqliteDatabase::Exec(const char* sql, std::string_view what) {
    char* message = nullptr;
    int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    Log::Error(fmt::format("Database error while {}: {}", what, message != nullptr ? message : sqlite3_errstr(rc)));
    sqlite3_free(message);
    return false;
}

std::string SqliteDatabase::LastError() const { return sqlite3_errmsg(_db); }
std::int64_t SqliteDatabase::LastInsertId() const { return sqlite3_last_insert_rowid(_db); }
int SqliteDatabase::Changes() const { return sqlite3_changes(_db); }

fs::path SqliteDatabase::AsideName(const fs::path& file, double unixSeconds) {
    // 2024-05-01T12:00:00Z becomes 20240501T120000Z (no colons: friendlier to every file system).
    std::string stamp;
    for (char c : FormatUtc(unixSeconds))
        if (c != '-' && c != ':') stamp += c;
    fs::path aside = WithSuffix(file, ".corrupt-" + stamp);
    for (int n = 2; Exists(aside); ++n) aside = WithSuffix(file, fmt::format(".corrupt-{}-{}", stamp, n));
    return aside;
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql) {
    if (sqlite3_prepare_v3(db.Handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(_stmt);
        _stmt = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(_stmt); }

void SqliteStatement::Reset() {
    sqlite3_reset(_stmt);
    sqlite3_clear_bindings(_stmt);
}

void SqliteStatement::BindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT: SQLite keeps its own copy, the caller's view may not outlive the call.
    sqlite3_bind_text64(_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::BindInt64(int index, std::int64_t value) { sqlite3_bind_int64(_stmt, index, value); }
void SqliteStatement::BindDouble(int index, double value) { sqlite3_bind_double(_stmt, index, value); }

SqliteStatement::StepResult SqliteStatement::Step() {
    int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW) return StepResult::Row;
    if (rc == SQLITE_DONE) return StepResult::Done;
    return StepResult::Error;
}

bool SqliteStatement::Run() {
    bool ok = Step() == StepResult::Done;
    Reset();
    return ok;
}

int SqliteStatement::ColumnType(int column) const { return sqlite3_column_type(_stmt, column); }
std::int64_t SqliteStatement::ColumnInt64(int column) const { return sqlite3_column_int64(_stmt, column); }
double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(_stmt, column); }

std::string_view SqliteStatement::ColumnText(int column) const {
    const unsigned char* text = sqlite3_column_text(_stmt, column);
    int size = sqlite3_column_bytes(_stmt, column);
    return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text), size);
}

}  // namespace engine
