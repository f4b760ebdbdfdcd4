// Saved values read back: the input is either the bytes of a save file (first byte even) or rows
// written into the settings table by something else (first byte odd). Whatever is there, the
// store hands out values of the kind asked for, and the level loader a level index it can play.
#include <cmath>
#include <cstring>

#include <sqlite3.h>

#include "FuzzSupport.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "framework/level/LevelLoader.h"

namespace {

// Rows as "key\tkind\tvalue\n"; the value goes in as an integer, a real or text as it parses.
void InsertRows(engine::SqliteDatabase& db, std::string_view text) {
    db.Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)",
            "making the table");
    engine::SqliteStatement insert(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)");
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t a = line.find('\t'), b = a == std::string_view::npos ? a : line.find('\t', a + 1);
        if (b == std::string_view::npos) continue;
        const std::string value(line.substr(b + 1));
        insert.Reset();
        insert.BindText(1, line.substr(0, a));
        insert.BindText(2, line.substr(a + 1, b - a - 1));
        char* stop = nullptr;
        const long long asInt = std::strtoll(value.c_str(), &stop, 10);
        if (!value.empty() && *stop == '\0') {
            insert.BindInt64(3, asInt);
        } else {
            const double asReal = std::strtod(value.c_str(), &stop);
            if (!value.empty() && *stop == '\0') insert.BindDouble(3, asReal);
            else insert.BindText(3, value);
        }
        insert.Run();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    engine::ResetProcessState();
    std::shared_ptr<engine::SqliteDatabase> db = engine::SqliteDatabase::OpenInMemory();
    if ((data[0] & 1) == 0) {
        // The image is SQLite's to own and free.
        auto* image = static_cast<unsigned char*>(sqlite3_malloc64(size - 1));
        if (size > 1) std::memcpy(image, data + 1, size - 1);
        sqlite3_deserialize(db->Handle(), "main", image, static_cast<sqlite3_int64>(size - 1),
                            static_cast<sqlite3_int64>(size - 1),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    } else {
        InsertRows(*db, fuzz::Text(data + 1, size - 1));
    }
    engine::PrefsStore::Use(std::make_unique<engine::SqlitePrefsBackend>(db));
    engine::PrefsStore& store = engine::PrefsStore::Instance();
    for (const char* key : {"GlobalLevelIndex", "PlayerMoneyAmount", "HapticsEnabled"}) (void)store.GetInt(key, 0);
    for (const char* key : {"BackgroundMusicVolume", "SoundEffectVolume"}) (void)store.GetFloat(key, 0.5f);
    const int index = _LMR::LevelLoader::GlobalLevelIndex();
    if (index < 0 || index > _LMR::LevelLoader::kMaxGlobalLevelIndex) __builtin_trap();
    (void)(index + 1);  // the level number shown
    store.SetInt("GlobalLevelIndex", index);
    store.SetFloat("SoundEffectVolume", store.GetFloat("SoundEffectVolume", 0.5f));
    return 0;
}
