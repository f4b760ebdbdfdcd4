/*
 * Serves preferences from a map filled once from the prefs table, and sends each change to both.
 * The constructor prepares the database, compiles the write statements it keeps for reuse, then
 * loads the rows; after that Read needs only the map. A change reaches the map first, so a setting
 * that could not be saved still holds for this session, and the false result says it will not
 * last.
 */
#include "engine/prefs/SqlitePrefsBackend.h"

#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK(kind IN ('int', 'float')), "
    "value NOT NULL)";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kEraseAll = "DELETE FROM prefs";

constexpr int kInteger = 1;
constexpr int kReal = 2;

}  // namespace

// CREATE TABLE IF NOT EXISTS leaves an existing table alone whatever its columns are. Compiling a
// statement checks names and the unique key without running it, so a prefs table lacking kind
// fails here.
bool SqlitePrefsBackend::SetUpSchema(SqliteDatabase& db) {
    if (!db.Exec(kCreateTable, "creating the settings table")) return false;
    // A table of that name from something else would not take these.
    for (const char* sql : {kSelectAll, kUpsert, kErase})
        if (!SqliteStatement(db, sql).Ok()) return false;
    return true;
}

// Has to finish before the statements in the constructor are compiled, since they need the table.
// Repeating the set-up on a database that already had it changes nothing.
std::shared_ptr<SqliteDatabase> SqlitePrefsBackend::Prepared(std::shared_ptr<SqliteDatabase> db) {
    if (!db) db = SqliteDatabase::OpenInMemory();
    SetUpSchema(*db);
    return db;
}

SqlitePrefsBackend::SqlitePrefsBackend(std::shared_ptr<SqliteDatabase> db)
    : _db(Prepared(std::move(db))), _upsert(*_db, kUpsert), _erase(*_db, kErase), _eraseAll(*_db, kEraseAll) {
    if (!_db->ReadOnly() && (!_upsert.Ok() || !_erase.Ok() || !_eraseAll.Ok()))
        Log::Error(fmt::format("The settings table cannot be used: {}; settings will not be saved.", _db->LastError()));
    LoadAll();
}

void SqlitePrefsBackend::LoadAll() {
    SqliteStatement select(*_db, kSelectAll);
    if (!select.Ok()) return;
    SqliteStatement::StepResult r;
    while ((r = select.Step()) == SqliteStatement::StepResult::Row) {
        std::string key(select.ColumnText(0));
        // This view points into SQLite's buffer for the current row and ends with the next Step,
        // so only the key is copied.
        std::string_view kind = select.ColumnText(1);
        int type = select.ColumnType(2);
        if (kind == "int" && type == kInteger) {
            std::int64_t v = select.ColumnInt64(2);
            // SQLite integers have 64 bits: a stored 3000000000 does not fit an int, so it falls
            // through to the warning and the key stays unset instead of wrapping.
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                _values[key] = static_cast<int>(v);
                continue;
            }
        } else if (kind == "float" && (type == kReal || type == kInteger)) {
            _values[key] = static_cast<float>(select.ColumnDouble(2));
            continue;
        }
        Log::Warning(fmt::format("Ignoring the saved setting \"{}\": its value is not a valid {}.", key, kind));
    }
    if (r == SqliteStatement::StepResult::Error)
        Log::Error(fmt::format("Could not read every saved setting: {}", _db->LastError()));
}

std::optional<PrefsValue> SqlitePrefsBackend::Read(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

bool SqlitePrefsBackend::Saved(bool ok, std::string_view what, std::string_view key) {
    if (!ok) Log::Error(fmt::format("Could not {} the setting \"{}\": {}", what, key, _db->LastError()));
    return ok;
}

bool SqlitePrefsBackend::Write(std::string_view key, PrefsValue value) {
    auto it = _values.find(key);
    if (it != _values.end()) it->second = value;
    else _values.emplace(std::string(key), value);
    if (_db->ReadOnly()) return false;  // said once, when the file was opened
    if (!_upsert.Ok()) return Saved(false, "save", key);
    _upsert.BindText(1, key);
    if (const int* i = std::get_if<int>(&value)) {
        _upsert.BindText(2, "int");
        _upsert.BindInt64(3, *i);
    } else {
        _upsert.BindText(2, "float");
        // Every float fits a double exactly, so the cast back in LoadAll restores the same value.
        _upsert.BindDouble(3, static_cast<double>(std::get<float>(value)));
    }
    return Saved(_upsert.Run(), "save", key);
}

bool SqlitePrefsBackend::Erase(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
    if (_db->ReadOnly()) return false;
    if (!_erase.Ok()) return Saved(false, "delete", key);
    _erase.BindText(1, key);
    // Deleting a key that has no row still ends in Done, so it counts as success.
    return Saved(_erase.Run(), "delete", key);
}

bool SqlitePrefsBackend::EraseAll() {
    _values.clear();
    if (_db->ReadOnly()) return false;
    bool ok = _eraseAll.Ok() && _eraseAll.Run();
    if (!ok) Log::Error(fmt::format("Could not delete the saved settings: {}", _db->LastError()));
    return ok;
}

}  // namespace engine
