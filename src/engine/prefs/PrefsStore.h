#pragma once
// The player's saved settings and progress: ints and floats by string key, with defaults.
//
// Kinds are kept apart: a key holds either an int or a float. Reading it as the other kind gives
// the caller's default (an int saved under "GlobalLevelIndex" read with GetFloat is the default,
// never a converted number); HasKey is true for either kind; writing the other kind replaces it.
// A float that is not a number is refused (warning, old value kept): it could not be saved.
//
// The game reaches the store through PrefsStore::Instance(). It starts in memory; the app calls
// OpenFile() at start-up to save into prefs.db in the data folder. Tests get a fresh in-memory
// store from engine::ResetProcessState().
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

class SqliteDatabase;

class PrefsStore {
public:
    static constexpr const char* kFileName = "prefs.db";

    explicit PrefsStore(std::unique_ptr<PrefsBackend> backend);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    PrefsBackend& Backend() { return *_backend; }
    bool IsPersistent() const { return _backend->IsPersistent(); }
    // Replaces where values live; references to this store stay valid.
    void SetBackend(std::unique_ptr<PrefsBackend> backend);

    // The store the game uses.
    static PrefsStore& Instance();
    static void Use(std::unique_ptr<PrefsBackend> backend);
    // Opens the save file (empty path: prefs.db in the data folder, created if needed) and makes
    // Instance() save into it. A damaged file is set aside and reported (see SqliteDatabase::Open).
    // Returns the database so the desktop reminders can share it; null when it could not be
    // opened, and Instance() then keeps a fresh in-memory store.
    static std::shared_ptr<SqliteDatabase> OpenFile(const std::filesystem::path& file = {});

private:
    std::unique_ptr<PrefsBackend> _backend;
};

}  // namespace engine
