// The saved settings: every kind of store keeps the same promises, the SQLite file keeps them
// across restarts and kills, and a damaged file is set aside instead of being lost or overwritten.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/NotifyingPrefsBackend.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/services/Paths.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefsStore;

namespace {

// A fresh folder under /tmp, removed with everything in it.
struct TempDir : test_support::TempDir {
    TempDir() : test_support::TempDir("sp-prefs") {}
};

// Binary mode keeps the bytes unchanged, which the exact before-and-after comparisons need. A file
// that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream closes on return, so the bytes are there for the
// next reader, but the folder must already exist.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Finds the set-aside copies by their prefix. The -wal and -shm files that SQLite keeps beside a
// database are left out, so one damaged database counts as one copy even when its companions moved
// with it.
std::vector<fs::path> AsideCopies(const fs::path& folder, const std::string& fileName) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(fileName + ".corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(entry.path());
    }
    return out;
}

// Compares the bytes because == treats 0.0 and -0.0 as equal, which would hide a lost sign.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---------------------------------------------------------------------------------------------
// The promises every backend keeps, run against each kind of store.

struct BackendKind {
    // Becomes the suffix of the test's name, so it may hold only what GoogleTest accepts there:
    // letters, digits and underscores, and no two entries may share one.
    const char* name;
    // Builds a new backend for each test. The folder matters only to the kind that keeps a file;
    // the others ignore it.
    std::function<std::unique_ptr<engine::PrefsBackend>(const fs::path& folder)> make;
};
// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const BackendKind& kind, std::ostream* os) { *os << kind.name; }

// The two SQLite entries run the same backend class, once with an opened file and once with a null
// database. A new kind of store is put under the whole contract by adding an entry here.
const BackendKind kBackends[] = {
    {"Memory", [](const fs::path&) { return std::make_unique<engine::MemoryPrefsBackend>(); }},
    {"SqliteFile",
     [](const fs::path& folder) {
         return std::make_unique<engine::SqlitePrefsBackend>(
             engine::SqliteDatabase::Open(folder / "prefs.db", &engine::SqlitePrefsBackend::SetUpSchema));
     }},
    {"SqliteInMemory", [](const fs::path&) { return std::make_unique<engine::SqlitePrefsBackend>(nullptr); }},
};

class PrefsContractTest : public ::testing::TestWithParam<BackendKind> {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    // The order matters: dir must exist before store opens a file in it, and store is destroyed
    // first, letting go of the file before the folder is removed. log is in place before the store
    // is made, so messages from opening count too.
    TempDir dir;
    LogCapture log;
    PrefsStore store{GetParam().make(dir.Path())};
};

TEST_P(PrefsContractTest, AbsentKeysGiveTheCallersDefault) {
    EXPECT_EQ(store.GetInt("GlobalLevelIndex", 0), 0);
    EXPECT_EQ(store.GetInt("HapticsEnabled", 1), 1);
    EXPECT_FLOAT_EQ(store.GetFloat("BackgroundMusicVolume", 0.33f), 0.33f);
    EXPECT_FLOAT_EQ(store.GetFloat("SoundEffectVolume", 0.5f), 0.5f);
    EXPECT_FALSE(store.HasKey("GlobalLevelIndex"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_P(PrefsContractTest, IntsComeBackExactly) {
    const int values[] = {0, 1, -1, 12, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (int v : values) {
        // Each round writes over the one before under the same key. The default of 77 is not among
        // the values, so a lost value cannot pass for a stored one.
        store.SetInt("PlayerMoneyAmount", v);
        EXPECT_EQ(store.GetInt("PlayerMoneyAmount", 77), v);
        EXPECT_TRUE(store.HasKey("PlayerMoneyAmount"));
    }
}

TEST_P(PrefsContractTest, FloatsComeBackBitForBit) {
    // The edge cases are those a detour through text or rounding could spoil: negative zero, the
    // smallest denormal, both ends of the range and the infinities. NaN is missing because the
    // store refuses it, which has its own test.
    const float values[] = {0.33f,
                            0.5f,
                            0.0f,
                            -0.0f,
                            0.1f,
                            1e-30f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float v : values) {
        store.SetFloat("BackgroundMusicVolume", v);
        float back = store.GetFloat("BackgroundMusicVolume", 0.25f);
        EXPECT_TRUE(SameBits(back, v)) << "stored " << v << " read " << back;
    }
}

TEST_P(PrefsContractTest, KeysAreSeparateAndCaseSensitive) {
    store.SetInt("GlobalLevelIndex", 4);
    store.SetInt("globallevelindex", 9);
    store.SetFloat("SoundEffectVolume", 0.25f);
    EXPECT_EQ(store.GetInt("GlobalLevelIndex", 0), 4);
    EXPECT_EQ(store.GetInt("globallevelindex", 0), 9);
    EXPECT_FLOAT_EQ(store.GetFloat("SoundEffectVolume", 0.5f), 0.25f);
    // The trailing space makes this another key, so keys must not be trimmed.
    EXPECT_FALSE(store.HasKey("GlobalLevelIndex "));
}

TEST_P(PrefsContractTest, KindsAreKeptApart) {
    store.SetInt("HapticsEnabled", 2);
    EXPECT_TRUE(store.HasKey("HapticsEnabled"));
    EXPECT_EQ(store.GetInt("HapticsEnabled", 1), 2);
    // A key of the wrong kind acts like an absent one for this read: the caller gets the default
    // of 0.75, not 2 converted to 2.0, although HasKey says true.
    EXPECT_FLOAT_EQ(store.GetFloat("HapticsEnabled", 0.75f), 0.75f) << "an int is not read as a float";

    store.SetFloat("HapticsEnabled", 1.5f);  // the other kind replaces the value and its kind
    EXPECT_EQ(store.GetInt("HapticsEnabled", 1), 1) << "a float is not read as an int";
    EXPECT_FLOAT_EQ(store.GetFloat("HapticsEnabled", 0.0f), 1.5f);
}

TEST_P(PrefsContractTest, DeleteKeyRemovesOnlyThatKey) {
    store.SetInt("GlobalLevelIndex", 3);
    store.SetFloat("SoundEffectVolume", 0.1f);
    store.DeleteKey("GlobalLevelIndex");
    // Deleting a key that does not exist must be quiet and leave the others alone.
    store.DeleteKey("NeverWritten");
    EXPECT_FALSE(store.HasKey("GlobalLevelIndex"));
    EXPECT_EQ(store.GetInt("GlobalLevelIndex", -5), -5);
    EXPECT_FLOAT_EQ(store.GetFloat("SoundEffectVolume", 0.5f), 0.1f);

    store.SetInt("GlobalLevelIndex", 8);  // and the key can be written again
    EXPECT_EQ(store.GetInt("GlobalLevelIndex", 0), 8);
}

TEST_P(PrefsContractTest, DeleteAllEmptiesTheStore) {
    store.SetInt("GlobalLevelIndex", 3);
    store.SetFloat("SoundEffectVolume", 0.1f);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("GlobalLevelIndex"));
    EXPECT_FALSE(store.HasKey("SoundEffectVolume"));
    store.SetInt("PlayerMoneyAmount", 30);
    EXPECT_EQ(store.GetInt("PlayerMoneyAmount", 0), 30);
}

TEST_P(PrefsContractTest, NotANumberIsRefusedAndTheOldValueKept) {
    store.SetFloat("BackgroundMusicVolume", 0.4f);
    // SQLite turns a bound NaN into NULL, so it could not come back as a number. The write is
    // refused with one warning, and 0.4 stays readable.
    store.SetFloat("BackgroundMusicVolume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(store.GetFloat("BackgroundMusicVolume", 0.33f), 0.4f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_P(PrefsContractTest, KeysThatLookLikeSqlAreJustKeys) {
    // Covers a quote that would end an SQL string, double quotes, multi-byte text, the empty key
    // and the LIKE wildcards. Each key gets its own number from 1 to 5, so two keys falling
    // together would show as a wrong value.
    const char* keys[] = {"x'); DROP TABLE prefs; --", "\"quoted\"", "Lautstärke 音量", "", "a%b_c"};
    int n = 0;
    for (const char* key : keys) store.SetInt(key, ++n);
    // Counting starts again so that the second pass, in the same order, expects the numbers the
    // first pass stored.
    n = 0;
    for (const char* key : keys) EXPECT_EQ(store.GetInt(key, -1), ++n) << key;
    // As a LIKE pattern, a_b%c would match the stored key a%b_c: the underscore takes the percent
    // sign and the percent sign takes the underscore. Only an exact comparison gives -1 here.
    EXPECT_EQ(store.GetInt("a_b%c", -1), -1) << "no pattern matching on keys";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Runs each contract test once for each entry of kBackends, with the entry's name as the suffix.
INSTANTIATE_TEST_SUITE_P(Backends, PrefsContractTest, ::testing::ValuesIn(kBackends),
                         [](const ::testing::TestParamInfo<BackendKind>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// The game's store: in memory until the app opens its file, fresh after every reset.

class PrefsInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    TempDir dir;
    LogCapture log;
};

TEST_F(PrefsInstanceTest, StartsInMemoryAndResetForgetsEverything) {
    PrefsStore& store = PrefsStore::Instance();
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("GlobalLevelIndex", 6);
    // The reset must empty the store in place: store is a reference taken before it, and code that
    // holds such a reference goes on using it afterwards.
    engine::ResetProcessState();
    EXPECT_EQ(&PrefsStore::Instance(), &store) << "a reference taken earlier stays valid";
    EXPECT_FALSE(store.HasKey("GlobalLevelIndex"));
}

TEST_F(PrefsInstanceTest, UseSwapsTheBackendBehindTheSameStore) {
    PrefsStore& store = PrefsStore::Instance();
    auto memory = std::make_unique<engine::MemoryPrefsBackend>();
    // Taken before the move, because the unique_ptr is empty afterwards. The pointer stays good as
    // long as the store keeps this backend, which here is until TearDown.
    engine::MemoryPrefsBackend* raw = memory.get();
    PrefsStore::Use(std::move(memory));
    store.SetInt("PlayerMoneyAmount", 10);
    EXPECT_EQ(raw->Size(), 1u);
    EXPECT_EQ(&store.Backend(), raw);
}

TEST_F(PrefsInstanceTest, OpenFileDefaultsToPrefsDbInTheDataFolderAndCreatesIt) {
    // Neither nested nor data exists yet, so OpenFile has to create both levels before it can
    // create the file.
    fs::path folder = dir.Path() / "nested" / "data";
    engine::Paths::SetDataFolderOverride(folder);
    auto db = PrefsStore::OpenFile();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->File(), folder / "prefs.db");
    EXPECT_TRUE(PrefsStore::Instance().IsPersistent());
    EXPECT_EQ(db->JournalMode(), "wal");
    PrefsStore::Instance().SetInt("GlobalLevelIndex", 2);
    EXPECT_TRUE(fs::is_regular_file(folder / "prefs.db"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PrefsInstanceTest, ValuesSurviveARestart) {
    fs::path file = dir.Path() / "prefs.db";
    {
        // The returned handle is not kept, so the store alone holds the file open and the reset
        // below is enough to release it.
        ASSERT_NE(PrefsStore::OpenFile(file), nullptr);
        PrefsStore& store = PrefsStore::Instance();
        store.SetInt("GlobalLevelIndex", 21);
        store.SetFloat("BackgroundMusicVolume", 0.005f);
        store.SetFloat("SoundEffectVolume", 0.0f);
        store.SetInt("HapticsEnabled", 0);
        store.SetInt("PlayerMoneyAmount", 30);
        store.SetInt("PlayerMoneyAmount", 40);  // the last write wins
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
    }
    engine::ResetProcessState();  // the store lets go of the file, as at quitting
    // The check in between proves that memory is empty, so the values found after reopening can
    // only have come from the file.
    EXPECT_FALSE(PrefsStore::Instance().HasKey("GlobalLevelIndex"));

    ASSERT_NE(PrefsStore::OpenFile(file), nullptr);
    PrefsStore& store = PrefsStore::Instance();
    EXPECT_EQ(store.GetInt("GlobalLevelIndex", 0), 21);
    EXPECT_FLOAT_EQ(store.GetFloat("BackgroundMusicVolume", 0.33f), 0.005f);
    EXPECT_FLOAT_EQ(store.GetFloat("SoundEffectVolume", 0.5f), 0.0f);
    EXPECT_EQ(store.GetInt("HapticsEnabled", 1), 0);
    EXPECT_EQ(store.GetInt("PlayerMoneyAmount", 0), 40);
    EXPECT_FALSE(store.HasKey("Gone"));
    // The level was saved as the int 21. Had the file lost its kind, this read could give 21.0
    // instead of the default.
    EXPECT_FLOAT_EQ(store.GetFloat("GlobalLevelIndex", -1.0f), -1.0f) << "kinds survive the restart too";

    store.DeleteAll();
    engine::ResetProcessState();
    ASSERT_NE(PrefsStore::OpenFile(file), nullptr);
    EXPECT_FALSE(PrefsStore::Instance().HasKey("PlayerMoneyAmount")) << "DeleteAll is saved as well";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PrefsInstanceTest, AFolderThatCannotHoldTheFileLeavesTheStoreInMemory) {
    // A plain file stands where a folder is needed. Unlike missing permissions, this stops root as
    // well, so the test gives the same result whoever runs it.
    fs::path blocker = dir.Path() / "not-a-folder";
    WriteBytes(blocker, "a plain file");
    // Set before the failed open, to show below that even a failure replaces the old contents
    // instead of carrying them over.
    PrefsStore::Instance().SetInt("GlobalLevelIndex", 5);

    EXPECT_EQ(PrefsStore::OpenFile(blocker / "prefs.db"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    PrefsStore& store = PrefsStore::Instance();
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(store.HasKey("GlobalLevelIndex")) << "a fresh store, not the earlier memory";
    store.SetInt("GlobalLevelIndex", 7);
    EXPECT_EQ(store.GetInt("GlobalLevelIndex", 0), 7);
    EXPECT_EQ(ReadBytes(blocker), "a plain file");
}

// A row written by something else that does not hold a valid value is skipped, not fatal.
TEST_F(PrefsInstanceTest, AnInvalidRowIsSkippedWithAWarning) {
    fs::path file = dir.Path() / "prefs.db";
    {
        // The handle lives only in this block, so the file is closed before the store opens it.
        // Writing the rows in SQL gets past the backend, which takes typed values only.
        auto db = engine::SqliteDatabase::Open(file, &engine::SqlitePrefsBackend::SetUpSchema);
        ASSERT_NE(db, nullptr);
        // The text 'seven' is no int, and 9999999999 is above the largest int, 2147483647. Each of
        // these rows costs one warning, two in all, and the good row after them must still load.
        ASSERT_TRUE(
            db->Exec("INSERT INTO prefs(key, kind, value) VALUES('Broken', 'int', 'seven'), "
                     "('TooBig', 'int', 9999999999), ('GlobalLevelIndex', 'int', 3)",
                     "writing test rows"));
    }
    ASSERT_NE(PrefsStore::OpenFile(file), nullptr);
    PrefsStore& store = PrefsStore::Instance();
    EXPECT_EQ(store.GetInt("GlobalLevelIndex", 0), 3);
    EXPECT_FALSE(store.HasKey("Broken"));
    EXPECT_FALSE(store.HasKey("TooBig"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    store.SetInt("Broken", 1);  // and the key can be written over
    EXPECT_EQ(store.GetInt("Broken", 0), 1);
}

// ---------------------------------------------------------------------------------------------
// A process killed while it writes: everything it had committed is there on the next start.

void ReadAll(int fd, void* buffer, size_t size, bool& eof) {
    auto* out = static_cast<char*>(buffer);
    size_t got = 0;
    while (got < size) {
        ssize_t n = read(fd, out + got, size - got);
        if (n <= 0) {
            eof = true;
            return;
        }
        got += static_cast<size_t>(n);
    }
}

// A child writes numbered values and sends each number through a pipe after its writes have
// returned. The parent kills it in mid-work and then expects each reported number, with its
// values, in the file.
TEST_F(PrefsInstanceTest, EveryCommittedValueSurvivesAKillInTheMiddleOfWriting) {
    constexpr int kReportsBeforeKill = 150;
    const fs::path file = dir.Path() / "prefs.db";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child writes for ever and reports each value once its write has returned.
        close(fds[0]);
        // Opened after the fork, in the child itself, because an SQLite connection must not be
        // carried across a fork.
        auto db = engine::SqliteDatabase::Open(file, &engine::SqlitePrefsBackend::SetUpSchema);
        // _exit leaves at once without unwinding into the test, whose teardown would otherwise run
        // in the child too and remove the folder the parent still needs.
        if (!db) _exit(2);
        engine::SqlitePrefsBackend prefs(db);
        for (int i = 0;; ++i) {
            // The && fixes the order Level, Volume, money, and the number is sent only after the
            // three writes succeeded. A kill can thus leave a round partly written, but not one
            // that was reported.
            bool ok = prefs.Write(fmt::format("Level{}", i), i) && prefs.Write(fmt::format("Volume{}", i), i * 0.25f) &&
                      prefs.Write("PlayerMoneyAmount", i);
            if (!ok || write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
        }
    }
    // The parent must close its own copy of the write end. Otherwise the pipe would stay open
    // after the child's death and the draining loop below would wait for ever.
    close(fds[1]);
    int last = -1;
    bool eof = false;
    // Numbers start at 0, so the loop ends after 151 reports, or earlier if the child stops by
    // itself, which the checks below then turn into a failure.
    while (!eof && last < kReportsBeforeKill) {
        int n = -1;
        ReadAll(fds[0], &n, sizeof n, eof);
        if (!eof) last = n;
    }
    // SIGKILL cannot be caught, so the child gets no chance to close the database or finish its
    // write.
    kill(child, SIGKILL);
    while (!eof) {  // reports already in the pipe count as committed too
        int n = -1;
        ReadAll(fds[0], &n, sizeof n, eof);
        if (!eof) last = n;
    }
    close(fds[0]);
    int status = 0;
    // Waiting makes sure the child is gone before the file is opened again. Exit codes 2 and 3
    // from the child mean a failed open and a failed write or report, and end up in the message.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself: " << status;
    ASSERT_GE(last, kReportsBeforeKill);

    ASSERT_NE(PrefsStore::OpenFile(file), nullptr);
    PrefsStore& store = PrefsStore::Instance();
    for (int i = 0; i <= last; ++i) {
        ASSERT_EQ(store.GetInt(fmt::format("Level{}", i), -1), i);
        // An exact comparison is right here, because multiples of a quarter of this size have an
        // exact float form.
        ASSERT_EQ(store.GetFloat(fmt::format("Volume{}", i), -1.0f), i * 0.25f);
    }
    // If the last report was 180, the child may have been killed after committing 181 but before
    // reporting it, so 180 and 181 are both right.
    int money = store.GetInt("PlayerMoneyAmount", -1);
    EXPECT_GE(money, last);
    EXPECT_LE(money, last + 1) << "at most the write in flight went further than the last report";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// ---------------------------------------------------------------------------------------------
// Damaged or unreadable files.

struct Damage {
    const char* name;
    // Puts a damaged file at the path (the folder exists).
    std::function<void(const fs::path& file)> make;
    // A folder has no bytes of its own to compare, so for it the test looks at the file inside
    // instead.
    bool isDirectory;
};
void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

// Writes Key0, Key1 and so on. The connection is let go on return, and SQLite then folds its
// write-ahead log into the main file, so the callers damage a file that really holds the rows.
void ValidFileWithRows(const fs::path& file, int rows) {
    auto db = engine::SqliteDatabase::Open(file, &engine::SqlitePrefsBackend::SetUpSchema);
    engine::SqlitePrefsBackend prefs(db);
    for (int i = 0; i < rows; ++i) prefs.Write(fmt::format("Key{}", i), i);
}

// Each entry spoils the file in another way, from plain text to a healthy database with the wrong
// table. The header string is built with an explicit length of 16 because its last byte is a zero,
// where the usual constructor would stop.
const Damage kDamages[] = {
    {"NotADatabase", [](const fs::path& file) { WriteBytes(file, "GlobalLevelIndex=12\nthis is not a database\n"); },
     false},
    {"RandomBytesAfterAHeader",
     [](const fs::path& file) { WriteBytes(file, std::string("SQLite format 3\0", 16) + std::string(5000, '\xAB')); },
     false},
    {"DamagedPage",
     [](const fs::path& file) {
         // Enough rows to spread over several pages; the size check makes sure a whole second page
         // exists before it is overwritten.
         ValidFileWithRows(file, 300);
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 8192u);
         // The first page is left alone, so the file still starts like a good database and the
         // damage lies further in.
         std::memset(bytes.data() + 4096, 0xAB, 64);  // the second page's header
         WriteBytes(file, bytes);
     },
     false},
    {"Truncated",
     [](const fs::path& file) {
         ValidFileWithRows(file, 300);
         // Cuts in the middle of the second 4096-byte page, so the first page survives whole and
         // describes more data than is left.
         fs::resize_file(file, 6000);
     },
     false},
    {"SomeoneElsesPrefsTable",
     [](const fs::path& file) {
         // Opened without the schema step, so that the table can be made with other columns. The
         // file is sound to SQLite, but lacks the key, kind and value columns the store works
         // with.
         auto db = engine::SqliteDatabase::Open(file);
         ASSERT_NE(db, nullptr);
         ASSERT_TRUE(db->Exec("CREATE TABLE prefs(name TEXT, data BLOB)", "making a foreign table"));
     },
     false},
    {"FolderInTheWay",
     [](const fs::path& file) {
         fs::create_directory(file);
         WriteBytes(file / "inside.txt", "keep me");
     },
     true},
};

class PrefsDamageTest : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    TempDir dir;
    LogCapture log;
};

TEST_P(PrefsDamageTest, TheFileIsSetAsideReportedAndTheGameStartsFromDefaults) {
    const fs::path file = dir.Path() / "prefs.db";
    GetParam().make(file);
    // Read before OpenFile, which moves the file away and puts a new one in its place.
    const std::string before = GetParam().isDirectory ? std::string() : ReadBytes(file);

    ASSERT_NE(PrefsStore::OpenFile(file), nullptr);

    std::vector<fs::path> aside = AsideCopies(dir.Path(), "prefs.db");
    ASSERT_EQ(aside.size(), 1u);
    if (GetParam().isDirectory) EXPECT_EQ(ReadBytes(aside[0] / "inside.txt"), "keep me");
    else EXPECT_EQ(ReadBytes(aside[0]), before) << "the damaged file is kept exactly as it was";

    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // The one error must name both the original path and the copy, in quotes, so that a player can
    // find the old file.
    const std::string& line = log.Lines().back().text;
    EXPECT_NE(line.find('"' + file.string() + '"'), std::string::npos) << line;
    EXPECT_NE(line.find('"' + aside[0].string() + '"'), std::string::npos) << line;

    PrefsStore& store = PrefsStore::Instance();
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("GlobalLevelIndex", 0), 0);
    EXPECT_FLOAT_EQ(store.GetFloat("BackgroundMusicVolume", 0.33f), 0.33f);
    store.SetInt("GlobalLevelIndex", 4);

    // Second start on the replacement file. The counts below cover both starts, so a single copy
    // and a single error mean that this one found nothing to complain about.
    engine::ResetProcessState();
    ASSERT_NE(PrefsStore::OpenFile(file), nullptr);
    EXPECT_EQ(PrefsStore::Instance().GetInt("GlobalLevelIndex", 0), 4) << "the fresh file saves";
    EXPECT_EQ(AsideCopies(dir.Path(), "prefs.db").size(), 1u) << "a sound file is never set aside";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(Damages, PrefsDamageTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

// AsideName only picks a free name and creates nothing. The test therefore writes a file under
// each name it gets, which forces the next call with the same time on to -2 and then -3.
TEST(PrefsAsideName, CarriesTheUtcTimeAndNeverReplacesAnEarlierCopy) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.db";
    const double t = 1714564800.0;  // 2024-05-01 12:00:00 UTC
    fs::path first = engine::SqliteDatabase::AsideName(file, t);
    EXPECT_EQ(first.filename().string(), "prefs.db.corrupt-20240501T120000Z");
    WriteBytes(first, "older damage");
    fs::path second = engine::SqliteDatabase::AsideName(file, t);
    EXPECT_EQ(second.filename().string(), "prefs.db.corrupt-20240501T120000Z-2");
    WriteBytes(second, "more damage");
    EXPECT_EQ(engine::SqliteDatabase::AsideName(file, t).filename().string(), "prefs.db.corrupt-20240501T120000Z-3");
}

// A backend whose writes can be made to fail, to see that a failed write tells nobody.
class FailingBackend : public engine::MemoryPrefsBackend {
public:
    // While this is set, the && in each override stops before the base class is called, so the
    // change is reported as failed and the stored values stay as they were.
    bool fail = false;
    bool Write(std::string_view key, engine::PrefsValue value) override {
        return !fail && MemoryPrefsBackend::Write(key, value);
    }
    bool Erase(std::string_view key) override { return !fail && MemoryPrefsBackend::Erase(key); }
    bool EraseAll() override { return !fail && MemoryPrefsBackend::EraseAll(); }
};

TEST(NotifyingPrefsBackend, TellsAfterEveryCommittedChangeAndPassesReadsThrough) {
    auto inner = std::make_unique<FailingBackend>();
    // Kept so that failures can be switched on after ownership has moved into the wrapper; it is
    // valid for as long as store lives.
    FailingBackend* failing = inner.get();
    int told = 0;
    PrefsStore store(std::make_unique<engine::NotifyingPrefsBackend>(std::move(inner), [&] { ++told; }));
    store.SetInt("GlobalLevelIndex", 4);
    store.SetFloat("SoundEffectVolume", 0.25f);
    store.DeleteKey("SoundEffectVolume");
    EXPECT_EQ(told, 3);
    EXPECT_EQ(store.GetInt("GlobalLevelIndex"), 4);
    EXPECT_FALSE(store.HasKey("SoundEffectVolume"));
    EXPECT_EQ(told, 3) << "reads tell nobody";

    failing->fail = true;
    // Both changes fail, so the count stays at 3 and the level is still 4. The same DeleteAll
    // succeeds once fail is cleared and brings the count to 4.
    store.SetInt("GlobalLevelIndex", 5);
    store.DeleteAll();
    EXPECT_EQ(told, 3) << "a change that was not committed tells nobody";
    EXPECT_EQ(store.GetInt("GlobalLevelIndex"), 4);
    failing->fail = false;
    store.DeleteAll();
    EXPECT_EQ(told, 4);
    EXPECT_FALSE(store.IsPersistent());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// A sound save file that cannot be written: read, never set aside, and the player is told.

namespace {

// Runs body as a user who cannot write what root made read-only (root writes anything), in a
// child process; returns what body reported ("" when every check held).
std::string AsPlainUser(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string result;
        // The group goes first, because a process that has given up root may no longer change it.
        // A run that did not start as root keeps its own user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) result = "cannot leave root";
        if (result.empty()) result = body();
        if (write(fds[1], result.data(), result.size()) < 0) _exit(3);
        // Ends the child here, before it can return into the test and remove the temporary folder
        // under the parent.
        _exit(0);
    }
    // Without this the parent would itself hold the pipe open, and the read loop below would not
    // see its end.
    close(fds[1]);
    std::string out;
    char buffer[512];
    // The pipe is emptied before waitpid, so a child with a long report cannot hang on a full pipe
    // while the parent waits for it.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Makes the result non-empty even when the child died before reporting, so a crash cannot pass
    // for the empty string that means success.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " (the child did not end cleanly)";
    return out;
}

struct ReadOnlyCase {
    const char* name;
    const char* journalMode;  // the file's own mode
    bool folderReadOnly;      // else the file itself is read-only
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class PrefsReadOnlyTest : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(PrefsReadOnlyTest, IsReadAndKeptAndThePlayerIsTold) {
    const ReadOnlyCase& c = GetParam();
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.db";
    {
        engine::ResetProcessState();
        auto db = engine::SqliteDatabase::Open(file, &engine::SqlitePrefsBackend::SetUpSchema);
        ASSERT_NE(db, nullptr);
        // The mode is set before the rows are written. SQLite records WAL in the file itself, so a
        // later open meets it again and has to cope with it without being able to write.
        ASSERT_TRUE(db->Exec(fmt::format("PRAGMA journal_mode={}", c.journalMode).c_str(), "setting the journal"));
        engine::SqlitePrefsBackend prefs(db);
        prefs.Write("GlobalLevelIndex", 3);
        prefs.Write("PlayerMoneyAmount", 999);
    }
    // The block above has closed its connection, so the rows are in the main file before the
    // permissions change and its bytes are recorded.
    engine::ResetProcessState();
    // The plain user owns the file; what it may not write is the file or its folder.
    if (geteuid() == 0) {
        // Only root may give a file away, and only a run as root needs to, since otherwise the
        // child is the same user who created the file.
        ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    }
    fs::permissions(file, c.folderReadOnly ? fs::perms(0644) : fs::perms(0444));
    // A folder without write permission stops SQLite from creating its journal files beside the
    // database, even though the database file itself is writable in that case.
    fs::permissions(dir.Path(), c.folderReadOnly ? fs::perms(0555) : fs::perms(0755));
    const std::string before = ReadBytes(file);

    const std::string problems = AsPlainUser([&] {
        std::string p;
        // Problems are collected as text because a failed EXPECT in the child would not reach the
        // parent's test result; the pipe carries the text back.
        auto check = [&](bool ok, const char* what) {
            if (!ok) p += std::string(what) + "; ";
        };
        // Created in the child, where the messages are logged, and before OpenFile so that its
        // error is counted.
        LogCapture log;
        auto db = PrefsStore::OpenFile(file);
        check(db != nullptr, "not opened");
        if (db == nullptr) return p;
        check(db->ReadOnly(), "not read-only");
        PrefsStore& store = PrefsStore::Instance();
        check(store.GetInt("GlobalLevelIndex", 0) == 3, "level lost");
        check(store.GetInt("PlayerMoneyAmount", 0) == 999, "money lost");
        // A handle was returned and the values are readable, yet the store must not claim to be
        // persistent, since new values will not reach the file.
        check(!store.IsPersistent(), "claims to keep progress");
        check(log.Count(LogLevel::Error) == 1 &&
                  log.Contains(
                      LogLevel::Error,
                      fmt::format(
                          "The save file \"{}\" is read-only: the game goes on from it, but progress will not be kept.",
                          file.string())),
              "the player is not told exactly once");
        // The new value has to be readable for this session without a second error; the comparison
        // of bytes after the child has ended shows that the file did not take it.
        store.SetInt("GlobalLevelIndex", 4);
        check(store.GetInt("GlobalLevelIndex", 0) == 4, "this session's value is not kept");
        check(log.Count(LogLevel::Error) == 1, "every write complains again");
        return p;
    });
    // Removing files needs write permission on their folder, so it is given back before TempDir
    // cleans up.
    fs::permissions(dir.Path(), fs::perms(0755));
    EXPECT_EQ(problems, "");
    EXPECT_EQ(ReadBytes(file), before) << "the file is left exactly as it was";
    EXPECT_TRUE(AsideCopies(dir.Path(), "prefs.db").empty()) << "a sound file is never set aside";
}

// Pairs each obstacle, a read-only file or a read-only folder, with both journal modes, because
// SQLite needs different companion files in each.
INSTANTIATE_TEST_SUITE_P(Cases, PrefsReadOnlyTest,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFile", "WAL", false},
                                           ReadOnlyCase{"ReadOnlyFileRollbackJournal", "DELETE", false},
                                           ReadOnlyCase{"ReadOnlyFolder", "WAL", true},
                                           ReadOnlyCase{"ReadOnlyFolderRollbackJournal", "DELETE", true}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& info) {
                             // The generator has to return a std::string, and name is a plain C
                             // string.
                             return std::string(info.param.name);
                         });

}  // namespace
