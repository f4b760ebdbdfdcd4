/*
 * Passes typed reads and writes to one replaceable backend, which is never null because SetBackend
 * swaps a null for an in-memory one. The shared store begins in memory, and OpenFile points it at
 * the save file once the database has opened. The setters and deleters drop the backend's result,
 * so callers are not told when a save fails.
 */
#include "engine/prefs/PrefsStore.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/services/Paths.h"

namespace engine {

namespace {
ResetHook resetPrefs([] { PrefsStore::Use(std::make_unique<MemoryPrefsBackend>()); });
}  // namespace

PrefsStore::PrefsStore(std::unique_ptr<PrefsBackend> backend) { SetBackend(std::move(backend)); }

void PrefsStore::SetBackend(std::unique_ptr<PrefsBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<MemoryPrefsBackend>();
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    std::optional<PrefsValue> v = _backend->Read(key);
    // get_if gives null for the other kind, so a key holding the float 2.5 makes GetInt return
    // defaultValue, just as a missing key does.
    const int* i = v ? std::get_if<int>(&*v) : nullptr;
    return i != nullptr ? *i : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    std::optional<PrefsValue> v = _backend->Read(key);
    const float* f = v ? std::get_if<float>(&*v) : nullptr;
    return f != nullptr ? *f : defaultValue;
}

void PrefsStore::SetInt(std::string_view key, int value) { _backend->Write(key, value); }

void PrefsStore::SetFloat(std::string_view key, float value) {
    // SQLite stores a bound NaN as NULL, which the NOT NULL value column refuses. Returning before
    // Write also keeps the backend's in-memory copy at the old value.
    if (std::isnan(value)) {
        Log::Warning(fmt::format("The setting \"{}\" was not changed: NaN is not a value that can be saved.", key));
        return;
    }
    _backend->Write(key, value);
}

bool PrefsStore::HasKey(std::string_view key) const { return _backend->Read(key).has_value(); }
void PrefsStore::DeleteKey(std::string_view key) { _backend->Erase(key); }
void PrefsStore::DeleteAll() { _backend->EraseAll(); }

PrefsStore& PrefsStore::Instance() {
    static PrefsStore store(std::make_unique<MemoryPrefsBackend>());
    return store;
}

void PrefsStore::Use(std::unique_ptr<PrefsBackend> backend) { Instance().SetBackend(std::move(backend)); }

std::shared_ptr<SqliteDatabase> PrefsStore::OpenFile(const std::filesystem::path& file) {
    std::filesystem::path path = file.empty() ? Paths::DataFile(kFileName) : file;
    std::shared_ptr<SqliteDatabase> db = SqliteDatabase::Open(path, &SqlitePrefsBackend::SetUpSchema);
    if (!db) {
        // This replaces the backend in use, so values set before a failed open are dropped too.
        Use(std::make_unique<MemoryPrefsBackend>());
        return nullptr;
    }
    Use(std::make_unique<SqlitePrefsBackend>(db));
    return db;
}

}  // namespace engine
