#pragma once
// Preferences saved in the "prefs" table of an SQLite file. Every write is its own committed
// statement; reads come from a copy loaded when the backend is made (the table is a handful of
// rows), so reading a setting every frame costs a map lookup and no disk access.
//
//   prefs(key TEXT PRIMARY KEY, kind TEXT 'int' | 'float', value INTEGER | REAL)
#include <map>
#include <memory>
#include <string>

#include "engine/prefs/PrefsBackend.h"
#include "engine/prefs/SqliteDatabase.h"

namespace engine {

class SqlitePrefsBackend : public PrefsBackend {
public:
    // Creates the table if missing and checks its shape; the set-up SqliteDatabase::Open runs.
    static bool SetUpSchema(SqliteDatabase& db);

    // A null database gives a private in-memory one (nothing is saved).
    explicit SqlitePrefsBackend(std::shared_ptr<SqliteDatabase> db);

    std::optional<PrefsValue> Read(std::string_view key) const override;
    bool Write(std::string_view key, PrefsValue value) override;
    bool Erase(std::string_view key) override;
    bool EraseAll() override;
    // A read-only save file is read, and this session's values are kept in memory only.
    bool IsPersistent() const override { return !_db->File().empty() && !_db->ReadOnly(); }

    const std::shared_ptr<SqliteDatabase>& Database() const { return _db; }

private:
    static std::shared_ptr<SqliteDatabase> Prepared(std::shared_ptr<SqliteDatabase> db);
    void LoadAll();
    bool Saved(bool ok, std::string_view what, std::string_view key);

    std::shared_ptr<SqliteDatabase> _db;
    SqliteStatement _upsert;
    SqliteStatement _erase;
    SqliteStatement _eraseAll;
    // Kept in step with the table; also keeps this session's values when a write fails.
    std::map<std::string, PrefsValue, std::less<>> _values;
};

}  // namespace engine
