// The platform services: where the data folder is, reminders, vibrations and analytics reports,
// through both the desktop backends and the recording ones the game's tests rely on.
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/services/DesktopAnalytics.h"
#include "engine/services/DesktopNotifications.h"
#include "engine/services/Paths.h"
#include "engine/services/UnavailableNotifications.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::HapticPreset;
using engine::LogCapture;
using engine::LogLevel;
using engine::Paths;

namespace {

// A fresh folder under /tmp, removed with everything in it.
struct TempDir : test_support::TempDir {
    // The name goes into the pattern "/tmp/sp-services-XXXXXX", and mkdtemp replaces the X's, so
    // two tests running at the same time get folders of their own.
    TempDir() : test_support::TempDir("sp-services") {}
};

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied before setenv runs, because the
    // text getenv points to may change or vanish with the next change of the environment. The name
    // is kept as a bare pointer and must outlive the object.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value != nullptr) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }

private:
    const char* _name;
    // Empty when the variable did not exist before. That differs from a variable set to "", which
    // the destructor sets to "" again instead of unsetting it.
    std::optional<std::string> _old;
};

// Path overrides, the product name, the settings store and the service slots belong to the whole
// process, so the fixture resets them on both sides of a test. The members are built before SetUp
// and destroyed after TearDown: the closing reset still finds the temp folder in place, and the
// log capture covers both resets.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    TempDir dir;
    LogCapture log;
};

// Reads a file as lines without their newlines. A file that cannot be opened gives an empty list,
// and a newline at the very end adds no empty entry, so the size equals the number of reports
// written.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// ---------------------------------------------------------------------------------------------
// The data folder and the product name.

struct FolderCase {
    const char* name;
    const char* overrideFolder;  // relative to the temp folder, or null
    const char* dataDir;         // STACK_PARADE_DATA_DIR relative to the temp folder ("" = unset)
    const char* xdg;             // XDG_DATA_HOME ("" = unset; "rel:x" = the relative path x)
    const char* expected;        // relative to the temp folder (HOME is the temp folder's "home")
};
// GoogleTest finds this overload through the argument's type and prints the case name in failure
// messages. Without it the struct would be shown as raw bytes.
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

// The rows go down the order of precedence: each takes away or spoils the source that won in the
// row before. The override and the variable name the data folder itself, while XDG_DATA_HOME and
// HOME name a parent under which "stack-parade" is added.
const FolderCase kFolderCases[] = {
    {"OverrideWinsOverEverything", "tests", "env", "xdg", "tests"},
    {"VariableWinsOverXdg", nullptr, "env", "xdg", "env"},
    {"XdgGetsItsOwnSubfolder", nullptr, "", "xdg", "xdg/stack-parade"},
    {"RelativeXdgIsIgnored", nullptr, "", "rel:xdg", "home/.local/share/stack-parade"},
    {"HomeWhenNothingElseIsSet", nullptr, "", "", "home/.local/share/stack-parade"},
};

class DataFolderTest : public ServicesTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(DataFolderTest, ResolvesInOrder) {
    const FolderCase& c = GetParam();
    const fs::path root = dir.Path();
    const std::string home = (root / "home").string();
    // With an empty dataDir this is just the temp folder again. That value is never used, because
    // the choice below looks at c.dataDir and not at this string.
    const std::string env = (root / c.dataDir).string();
    std::string xdg = c.xdg;
    // "rel:xdg" becomes the relative path "xdg", which the lookup has to skip in favour of HOME. A
    // plain "xdg" becomes an absolute path in the temp folder, and an empty one stays empty so
    // that the variable gets unset.
    if (xdg.rfind("rel:", 0) == 0) xdg = xdg.substr(4);
    else if (!xdg.empty()) xdg = (root / xdg).string();
    // HOME points into the temp folder in every row, so that even the last fallback never touches
    // the real home folder. The three guards put the old values back in reverse order when the
    // test ends.
    ScopedEnv homeVar("HOME", home.c_str());
    ScopedEnv dataVar(Paths::kDataDirVariable, *c.dataDir != '\0' ? env.c_str() : nullptr);
    ScopedEnv xdgVar("XDG_DATA_HOME", xdg.empty() ? nullptr : xdg.c_str());
    if (c.overrideFolder != nullptr) Paths::SetDataFolderOverride(root / c.overrideFolder);

    EXPECT_EQ(Paths::DataFolder(), root / c.expected);
    EXPECT_FALSE(fs::exists(root / c.expected)) << "working out the path creates nothing";
    // None of the folders on the way exist yet. For the HOME rows this call has to create "home",
    // ".local", "share" and "stack-parade" in one go.
    EXPECT_TRUE(Paths::EnsureDataFolder());
    EXPECT_TRUE(fs::is_directory(root / c.expected));
}

// The generator turns the case name into the last part of the test name, as in
// "Order/DataFolderTest.ResolvesInOrder/XdgGetsItsOwnSubfolder". Names must therefore be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Order, DataFolderTest, ::testing::ValuesIn(kFolderCases),
                         [](const ::testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

TEST_F(ServicesTest, ARelativeDataDirVariableIsTakenFromTheWorkingFolder) {
    ScopedEnv dataVar(Paths::kDataDirVariable, "relative/data");
    // Only the path is compared. Asking for the folder does not create it, so the test leaves
    // nothing behind in the working folder.
    EXPECT_EQ(Paths::DataFolder(), fs::current_path() / "relative/data");
}

TEST_F(ServicesTest, DataFileCreatesTheFolderAndResetDropsTheOverride) {
    Paths::SetDataFolderOverride(dir.Path() / "a" / "b");
    // Unlike DataFolder, asking for a file in the folder creates the folder, here both missing
    // levels "a" and "b", so a caller can open the file straight away.
    EXPECT_EQ(Paths::DataFile("prefs.db"), dir.Path() / "a" / "b" / "prefs.db");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "a" / "b"));
    engine::ResetProcessState();
    // After the reset the path comes from the environment of the machine running the test, so all
    // that can be checked is that the override is gone.
    EXPECT_NE(Paths::DataFolder(), dir.Path() / "a" / "b");
}

TEST_F(ServicesTest, AFolderThatCannotBeCreatedIsReported) {
    // An ordinary file stands where a parent folder would have to be. Creating "file/data" then
    // fails for any user, root included, which taking away permissions would not achieve.
    std::ofstream(dir.Path() / "file") << "in the way";
    Paths::SetDataFolderOverride(dir.Path() / "file" / "data");
    EXPECT_FALSE(Paths::EnsureDataFolder());
    // The count is asserted first because the next line indexes the first log entry. The error
    // must name the folder that could not be made.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Lines()[0].text.find((dir.Path() / "file" / "data").string()), std::string::npos);
}

TEST_F(ServicesTest, ProductNameIsSettableAndResets) {
    EXPECT_EQ(Paths::ProductName(), "Stack Parade");
    Paths::SetProductName("Stack Parade Deluxe");
    EXPECT_EQ(Paths::ProductName(), "Stack Parade Deluxe");
    engine::ResetProcessState();
    EXPECT_EQ(Paths::ProductName(), "Stack Parade");
}

// ---------------------------------------------------------------------------------------------
// Reminders: the same promises from the recording and the desktop backend.

struct NotificationsKind {
    const char* name;
    // Builds a new backend around the given clock, so that a test decides what time it is and no
    // state passes from one test to the next.
    std::function<std::unique_ptr<engine::NotificationsService>(engine::WallClock)> make;
};
void PrintTo(const NotificationsKind& kind, std::ostream* os) { *os << kind.name; }

// Both rows go through the same contract tests, and a further backend joins them with a row of its
// own. A null database makes the desktop backend keep its reminders in memory; storage in a file
// has separate tests below.
const NotificationsKind kNotificationBackends[] = {
    {"Recording",
     [](engine::WallClock clock) { return std::make_unique<engine::RecordingNotifications>(std::move(clock)); }},
    {"DesktopInMemory",
     [](engine::WallClock clock) { return std::make_unique<engine::DesktopNotifications>(nullptr, std::move(clock)); }},
};

// The service is built together with the fixture, before SetUp runs. Its clock reads the member
// through this at every call, so changing now in a test moves the time the service sees. For that
// reason now has to be declared before service.
class NotificationsContractTest : public ServicesTest, public ::testing::WithParamInterface<NotificationsKind> {
protected:
    double now = 1'000'000.0;
    std::unique_ptr<engine::NotificationsService> service = GetParam().make([this] { return now; });

    // Keeps the order Pending gives, so comparing with a list checks both which reminders are left
    // and how they are sorted.
    std::vector<std::string> PendingTexts() const {
        std::vector<std::string> out;
        for (const auto& n : service->Pending()) out.push_back(n.text);
        return out;
    }
};

// The delays are scheduled out of order, 47, 23.5 and 70.5 hours, so the expected list is b, a, c.
// Ids follow the order of the calls instead, and start above 0 because 0 stands for a refusal.
TEST_P(NotificationsContractTest, ScheduledRemindersArePendingSoonestFirst) {
    const double hour = 3600.0;
    std::int64_t a = service->Schedule("Stack Parade", "Come back!", 47.0 * hour);
    std::int64_t b = service->Schedule("Stack Parade", "Your stacks miss you", 23.5 * hour);
    std::int64_t c = service->Schedule("Stack Parade", "New levels", 70.5 * hour);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
    EXPECT_GT(c, b);
    std::vector<engine::ScheduledNotification> pending = service->Pending();
    ASSERT_EQ(pending.size(), 3u);
    // The due time is the clock plus the delay in seconds: 1,000,000 + 84,600 = 1,084,600. These
    // are whole numbers that a double holds exactly, so comparing with == works.
    EXPECT_EQ(pending[0],
              (engine::ScheduledNotification{b, "Stack Parade", "Your stacks miss you", now + 23.5 * hour}));
    EXPECT_EQ(pending[1], (engine::ScheduledNotification{a, "Stack Parade", "Come back!", now + 47.0 * hour}));
    EXPECT_EQ(pending[2], (engine::ScheduledNotification{c, "Stack Parade", "New levels", now + 70.5 * hour}));
}

// Both are due at 1,000,060, so the due time alone does not settle the order. The earlier call has
// to come first.
TEST_P(NotificationsContractTest, EqualDueTimesKeepTheOrderOfScheduling) {
    service->Schedule("T", "first", 60.0);
    service->Schedule("T", "second", 60.0);
    EXPECT_EQ(PendingTexts(), (std::vector<std::string>{"first", "second"}));
}

// A NaN due time cannot be sorted, since every ordering comparison with it is false, and an
// infinite one has no place on the clock. Each is answered with 0, stores nothing and logs one
// error.
TEST_P(NotificationsContractTest, DelaysThatAreNotNumbersAreRefused) {
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double delay : bad) EXPECT_EQ(service->Schedule("T", "never", delay), 0);
    EXPECT_TRUE(service->Pending().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

// The delay of -30 is raised to 0, so the reminder is due at 1,000,000 and not at 999,970. It is
// accepted like any other and waits in the pending list, with no error logged.
TEST_P(NotificationsContractTest, ANegativeDelayMeansNow) {
    service->Schedule("T", "late", -30.0);
    ASSERT_EQ(service->Pending().size(), 1u);
    EXPECT_EQ(service->Pending()[0].dueAt, now);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_P(NotificationsContractTest, CancelRemovesOneReminderOnce) {
    service->Schedule("T", "one", 10.0);
    std::int64_t two = service->Schedule("T", "two", 20.0);
    service->Schedule("T", "three", 30.0);
    EXPECT_TRUE(service->Cancel(two));
    // Cancel returns true only if it removed something. An id already cancelled and an id never
    // handed out both give false, and neither disturbs the remaining reminders.
    EXPECT_FALSE(service->Cancel(two));
    EXPECT_FALSE(service->Cancel(9999));
    EXPECT_EQ(PendingTexts(), (std::vector<std::string>{"one", "three"}));
    service->CancelAll();
    EXPECT_TRUE(service->Pending().empty());
}

TEST_P(NotificationsContractTest, InitializeClearsEveryPendingReminder) {
    service->Schedule("T", "soon", 60.0);
    service->Schedule("T", "later", 3600.0);
    // "soon" was due at 1,000,060 and has passed, while "later" is due at 1,003,600 and still lies
    // ahead. Initialize has to drop both, not just the overdue one.
    now += 120.0;  // the player was away two minutes
    service->Initialize();
    EXPECT_TRUE(service->Pending().empty());
    service->Schedule("T", "next", 60.0);  // the next absence schedules a set of its own
    EXPECT_EQ(PendingTexts(), (std::vector<std::string>{"next"}));
}

// Quotes of both kinds, a piece of SQL and a character outside ASCII must come back byte for byte.
// A store that built its statements by joining strings would trip over this text.
TEST_P(NotificationsContractTest, TextsAreKeptAsWritten) {
    const std::string title = "Stack 'Parade' \"2\"";
    const std::string text = "'); DELETE FROM reminders; -- ✨";
    service->Schedule(title, text, 5.0);
    ASSERT_EQ(service->Pending().size(), 1u);
    EXPECT_EQ(service->Pending()[0].title, title);
    EXPECT_EQ(service->Pending()[0].text, text);
}

INSTANTIATE_TEST_SUITE_P(Backends, NotificationsContractTest, ::testing::ValuesIn(kNotificationBackends),
                         [](const ::testing::TestParamInfo<NotificationsKind>& info) { return info.param.name; });

TEST_F(ServicesTest, RecordingNotificationsRemembersEveryCall) {
    double now = 50.0;
    engine::RecordingNotifications rec([&] { return now; });
    rec.Initialize();
    std::int64_t id = rec.Schedule("Title", "Text", 84600.0);
    rec.Schedule("Title", "Bad", std::numeric_limits<double>::quiet_NaN());  // refused before the backend
    rec.Cancel(id);
    rec.CancelAll();
    using Kind = engine::RecordingNotifications::Call::Kind;
    // Five calls were made but four are recorded: the refused NaN delay leaves no entry. Cancel
    // carries the id it was given, which ties it to the Schedule call before it.
    ASSERT_EQ(rec.Calls().size(), 4u);
    EXPECT_EQ(rec.Calls()[0].kind, Kind::Initialize);
    EXPECT_EQ(rec.Calls()[1].kind, Kind::Schedule);
    EXPECT_EQ(rec.Calls()[2].kind, Kind::Cancel);
    EXPECT_EQ(rec.Calls()[2].id, id);
    EXPECT_EQ(rec.Calls()[3].kind, Kind::CancelAll);
    // Scheduled is a history of requests, not a list of what is pending, so the entry is still
    // there after Cancel and CancelAll. It keeps the delay as passed, 84600 seconds, rather than a
    // due time.
    ASSERT_EQ(rec.Scheduled().size(), 1u);
    EXPECT_EQ(rec.Scheduled()[0].title, "Title");
    EXPECT_EQ(rec.Scheduled()[0].text, "Text");
    EXPECT_EQ(rec.Scheduled()[0].delaySeconds, 84600.0);
    EXPECT_EQ(rec.Scheduled()[0].id, id);
    EXPECT_EQ(rec.InitializeCount(), 1);
}

TEST_F(ServicesTest, RecordingNotificationsDeliversOnlyWhatCameDue) {
    double now = 0.0;
    engine::RecordingNotifications rec([&] { return now; });
    rec.Schedule("T", "later", 300.0);
    rec.Schedule("T", "soon", 100.0);
    rec.Schedule("T", "exactly now", 200.0);
    // At time 200 the reminders due at 100 and at 200 have come due, since the limit counts as
    // reached, and the one due at 300 has not. Delivery goes by due time, although "later" was
    // scheduled first.
    now = 200.0;
    rec.Initialize();
    ASSERT_EQ(rec.Delivered().size(), 2u);
    EXPECT_EQ(rec.Delivered()[0].text, "soon");
    EXPECT_EQ(rec.Delivered()[1].text, "exactly now");
}

// The desktop reminders live in the save file next to the settings.
TEST_F(ServicesTest, DesktopRemindersOutliveTheGameAndAreDeliveredOnReturn) {
    const fs::path file = dir.Path() / "prefs.db";
    double now = 1'714'564'800.0;
    std::int64_t firstId = 0;
    {
        // The inner block is the first run of the game. Its database handle and reminders go out
        // of scope before the reset, so the second run can learn about them only from the file.
        auto db = engine::PrefsStore::OpenFile(file);
        ASSERT_NE(db, nullptr);
        // A setting is written to the same file, so that the second run can show that reminders
        // and settings share it without disturbing each other.
        engine::PrefsStore::Instance().SetInt("GlobalLevelIndex", 3);
        engine::DesktopNotifications reminders(db, [&] { return now; });
        EXPECT_TRUE(reminders.IsPersistent());
        firstId = reminders.Schedule("Stack Parade", "Day one", 23.5 * 3600.0);
        reminders.Schedule("Stack Parade", "Day two", 47.0 * 3600.0);
    }
    engine::ResetProcessState();  // the game quits

    // "Day one" was due after 23.5 hours and is half an hour late by now. "Day two" was due after
    // 47 hours and is still 23 hours away.
    now += 24.0 * 3600.0;  // and comes back a day later
    auto db = engine::PrefsStore::OpenFile(file);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(engine::PrefsStore::Instance().GetInt("GlobalLevelIndex", 0), 3) << "the reminders leave the settings be";
    engine::DesktopNotifications reminders(db, [&] { return now; });
    // Reading the list delivers nothing: until Initialize is called, an overdue reminder is still
    // pending. The due time was stored as a moment, 1,714,649,400, and is not counted again from
    // the second start.
    std::vector<engine::ScheduledNotification> pending = reminders.Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].text, "Day one");
    EXPECT_EQ(pending[0].dueAt, 1'714'564'800.0 + 23.5 * 3600.0);

    // Delivery on the desktop is a line in the log. Initialize writes one for what has come due
    // and then clears the rest as well, so "Day two" disappears without a message.
    reminders.Initialize();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Reminder delivered: \"Stack Parade\" - \"Day one\""));
    EXPECT_EQ(log.CountText("Reminder delivered: \"Stack Parade\" - \"Day two\""), 0) << "not due yet";
    EXPECT_TRUE(reminders.Pending().empty());
    // The list is empty at this point, yet the new id must be larger than one given out in the
    // first run. Numbering that began again with an empty table would fail here.
    EXPECT_GT(reminders.Schedule("Stack Parade", "Again", 60.0), firstId) << "ids are never handed out twice";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ServicesTest, DesktopRemindersFallBackToMemoryWhenTheirTableIsForeign) {
    auto db = engine::SqliteDatabase::Open(dir.Path() / "other.db");
    ASSERT_NE(db, nullptr);
    // The table has the right name but none of the columns a reminder needs. The backend has to
    // notice, log it and go on in memory, leaving IsPersistent false.
    ASSERT_TRUE(db->Exec("CREATE TABLE reminders(something TEXT)", "making a foreign table"));
    engine::DesktopNotifications reminders(db);
    EXPECT_FALSE(reminders.IsPersistent());
    // A lower bound, because how many statements fail before the backend gives up is not part of
    // the promise.
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    EXPECT_GT(reminders.Schedule("T", "still works", 5.0), 0);
    EXPECT_EQ(reminders.Pending().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Vibrations.

TEST(HapticPresetNames, RoundTripEveryPreset) {
    // The names stand in the order of kAllHapticPresets, because the loop pairs the two lists by
    // index. A new preset needs its name at the same place here.
    const char* names[] = {"Selection",    "Success",     "Warning",     "Failure",   "LightImpact",
                           "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact"};
    // Asserted rather than expected: with lists of different lengths the loop below could read
    // past the end of the shorter one.
    ASSERT_EQ(std::size(names), std::size(engine::kAllHapticPresets));
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(engine::ToString(engine::kAllHapticPresets[i]), names[i]);
        EXPECT_EQ(engine::HapticPresetFromString(names[i]), engine::kAllHapticPresets[i]);
    }
}

TEST(HapticPresetNames, UnknownValuesThrowNamingTheParameter) {
    try {
        // The cast makes a value that no preset has. If nothing is thrown, FAIL ends the test at
        // once, so the wording is checked only on a real exception.
        engine::ToString(static_cast<HapticPreset>(42));
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Argument out of range. (Parameter 'preset') Actual value was 42.");
    }
    try {
        // The right letters in the wrong case: the lookup tells upper and lower case apart and
        // does not fall back to "LightImpact".
        engine::HapticPresetFromString("lightimpact");
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Argument out of range. (Parameter 'name') Actual value was lightimpact.");
    }
}

TEST_F(ServicesTest, RecordingHapticsRemembersPresetsInOrder) {
    engine::RecordingHaptics haptics;
    haptics.PlayPreset(HapticPreset::LightImpact);
    haptics.PlayPreset(HapticPreset::MediumImpact);
    haptics.PlayEmphasis(0.5f, 0.25f);
    haptics.PlayPreset(HapticPreset::LightImpact);
    // Presets leaves out the emphasis call, so four calls give three presets, with the repeated
    // one kept. Calls holds all four, and the emphasis stays at its place, index 2.
    EXPECT_EQ(haptics.Presets(), (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::MediumImpact,
                                                            HapticPreset::LightImpact}));
    ASSERT_EQ(haptics.Calls().size(), 4u);
    EXPECT_EQ(haptics.Calls()[2].kind, engine::RecordingHaptics::Call::Kind::Emphasis);
    EXPECT_EQ(haptics.Calls()[2].amplitude, 0.5f);
    EXPECT_EQ(haptics.Calls()[2].frequency, 0.25f);
}

struct EmphasisCase {
    float amplitude, frequency;
    float expectedAmplitude, expectedFrequency;
};

TEST_F(ServicesTest, EmphasisIsClampedIntoZeroToOne) {
    // Amplitude and frequency are clamped separately: (1.5, -0.2) becomes (1, 0). Values already
    // in range come through unchanged, which is why exact comparison works. Infinity has a nearest
    // limit and becomes 1 without a warning, unlike NaN.
    const EmphasisCase cases[] = {
        {0.3f, 0.7f, 0.3f, 0.7f},
        {1.5f, -0.2f, 1.0f, 0.0f},
        {-3.0f, 9.0f, 0.0f, 1.0f},
        {0.0f, 1.0f, 0.0f, 1.0f},
        {std::numeric_limits<float>::infinity(), 0.5f, 1.0f, 0.5f},
    };
    engine::RecordingHaptics haptics;
    for (const EmphasisCase& c : cases) haptics.PlayEmphasis(c.amplitude, c.frequency);
    ASSERT_EQ(haptics.Calls().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(haptics.Calls()[i].amplitude, cases[i].expectedAmplitude) << i;
        EXPECT_EQ(haptics.Calls()[i].frequency, cases[i].expectedFrequency) << i;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ServicesTest, NonsenseHapticRequestsNeverReachTheDevice) {
    engine::RecordingHaptics haptics;
    // NaN has no nearest limit, so clamping cannot mend it. One bad argument is enough to drop the
    // whole call, with a warning, while a preset value that does not exist logs an error.
    haptics.PlayEmphasis(std::numeric_limits<float>::quiet_NaN(), 0.5f);
    haptics.PlayEmphasis(0.5f, std::numeric_limits<float>::quiet_NaN());
    haptics.PlayPreset(static_cast<HapticPreset>(-1));
    EXPECT_TRUE(haptics.Calls().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    engine::NullHaptics none;  // takes everything quietly
    for (HapticPreset p : engine::kAllHapticPresets) none.PlayPreset(p);
    none.PlayEmphasis(1.0f, 1.0f);
    // Still the three entries from above, two warnings and one error, so the null backend has
    // logged nothing for any preset or for the emphasis.
    EXPECT_EQ(log.Lines().size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Analytics.

TEST_F(ServicesTest, RecordingAnalyticsRemembersEveryReport) {
    engine::RecordingAnalytics analytics;
    analytics.GameStarted("12_0_Level13");
    analytics.GameFinished(true, 0.0f, "12_0_Level13");
    analytics.GameStarted("12_1_Level13");
    analytics.GameFinished(false, 2.5f, "12_1_Level13");
    // Picks the two starts out of four events and keeps their order; the finishes show up only in
    // Events.
    EXPECT_EQ(analytics.StartedLevels(), (std::vector<std::string>{"12_0_Level13", "12_1_Level13"}));
    ASSERT_EQ(analytics.Events().size(), 4u);
    EXPECT_EQ(analytics.Events()[1].kind, engine::RecordingAnalytics::Event::Kind::Finished);
    EXPECT_TRUE(analytics.Events()[1].completed);
    EXPECT_FALSE(analytics.Events()[3].completed);
    EXPECT_EQ(analytics.Events()[3].score, 2.5f);
}

TEST_F(ServicesTest, DesktopAnalyticsAppendsOneJsonLinePerReport) {
    Paths::SetDataFolderOverride(dir.Path() / "data");
    const double t = 1714564800.0;  // 2024-05-01T12:00:00Z
    {
        // An empty path stands for "analytics.jsonl" in the data folder, so the override has to be
        // set before this object is made. The fixed clock makes the time stamps predictable.
        engine::DesktopAnalytics analytics({}, [&] { return t; });
        EXPECT_EQ(analytics.File(), dir.Path() / "data" / "analytics.jsonl");
        analytics.GameStarted("12_0_Level13");
        analytics.GameFinished(true, 0.0f, "12_0_Level13");
    }
    engine::DesktopAnalytics again({}, [&] { return t + 61.0; });  // the next run adds to the same file
    again.GameFinished(false, 3.5f, "12_1_Level13");

    std::vector<std::string> lines = Lines(dir.Path() / "data" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    // The line is compared as text, so the order of the keys, the missing spaces and the score
    // written as 0.0 are all part of the format. The third line is parsed instead, and there only
    // the values count.
    EXPECT_EQ(lines[0], R"({"event":"GameStarted","levelName":"12_0_Level13","time":"2024-05-01T12:00:00Z"})");
    EXPECT_EQ(
        lines[1],
        R"({"event":"GameFinished","levelName":"12_0_Level13","completed":true,"score":0.0,"time":"2024-05-01T12:00:00Z"})");
    nlohmann::json third = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(third["completed"], false);
    EXPECT_EQ(third["score"], 3.5);
    EXPECT_EQ(third["levelName"], "12_1_Level13");
    // The clock of the second run is 61 seconds ahead, and 12:00:00 plus 61 seconds is 12:01:01.
    EXPECT_EQ(third["time"], "2024-05-01T12:01:01Z");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ServicesTest, DesktopAnalyticsNeverThrowsOnOddInput) {
    const fs::path file = dir.Path() / "analytics.jsonl";
    engine::DesktopAnalytics analytics(file, [] { return 0.0; });
    // The length is passed explicitly: five letters and two bytes that never occur in UTF-8 make
    // 7. A strict JSON writer would throw on them, and a report must not be able to stop the game.
    analytics.GameStarted(std::string("Level\xff\xfe", 7));  // not UTF-8
    analytics.GameFinished(true, std::numeric_limits<float>::quiet_NaN(), "Level \"1\"\n");
    std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u) << "a newline in a name stays inside its line";
    nlohmann::json first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["levelName"], "Level\xEF\xBF\xBD\xEF\xBF\xBD");  // each bad byte became U+FFFD
    nlohmann::json second = nlohmann::json::parse(lines[1]);
    // JSON has no way to write NaN, so the score becomes null and the line can still be parsed.
    EXPECT_TRUE(second["score"].is_null());
    EXPECT_EQ(second["levelName"], "Level \"1\"\n");
}

TEST_F(ServicesTest, DesktopAnalyticsReportsAFileItCannotWrite) {
    // The parent of the report file is an ordinary file, so the path can never be opened. The
    // report is given up with one error that names the file, and nothing is thrown.
    std::ofstream(dir.Path() / "file") << "in the way";
    engine::DesktopAnalytics analytics(dir.Path() / "file" / "analytics.jsonl");
    analytics.GameStarted("0_0_Level1");
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Lines()[0].text.find("analytics.jsonl"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// The slots the game calls through.

TEST_F(ServicesTest, SlotsHoldRecordingBackendsUntilTheAppInstallsOthers) {
    // These references point at backends held by the slots, so they are read only before the slots
    // are given other backends further down.
    engine::RecordingAnalytics& analytics = engine::Services::RecordAnalytics();
    engine::RecordingHaptics& haptics = engine::Services::RecordHaptics();
    engine::RecordingNotifications& notifications = engine::Services::RecordNotifications();
    engine::Services::Analytics().GameStarted("0_0_Level1");
    engine::Services::Haptics().PlayPreset(HapticPreset::MediumImpact);
    engine::Services::Notifications().Schedule("T", "Text", 10.0);
    EXPECT_EQ(analytics.StartedLevels(), std::vector<std::string>{"0_0_Level1"});
    EXPECT_EQ(haptics.Presets(), std::vector<HapticPreset>{HapticPreset::MediumImpact});
    EXPECT_EQ(notifications.Scheduled().size(), 1u);

    engine::Services::UseHaptics(std::make_unique<engine::NullHaptics>());
    EXPECT_EQ(dynamic_cast<engine::RecordingHaptics*>(&engine::Services::Haptics()), nullptr);
    // Null does not leave the slot empty: a recording backend takes its place, so Haptics() always
    // has something to refer to.
    engine::Services::UseHaptics(nullptr);
    EXPECT_NE(dynamic_cast<engine::RecordingHaptics*>(&engine::Services::Haptics()), nullptr);

    const fs::path file = dir.Path() / "a.jsonl";
    engine::Services::UseAnalytics(std::make_unique<engine::DesktopAnalytics>(file));
    engine::Services::Analytics().GameStarted("1_0_Level2");
    // The backend is still installed while its file is read, so a report has to be on disk when
    // GameStarted returns and not just when the object is destroyed.
    EXPECT_EQ(Lines(file).size(), 1u);

    engine::ResetProcessState();
    auto* fresh = dynamic_cast<engine::RecordingAnalytics*>(&engine::Services::Analytics());
    ASSERT_NE(fresh, nullptr) << "a reset puts recording backends back";
    // The reset has to bring a new recorder and not the earlier one, which had already seen
    // "0_0_Level1".
    EXPECT_TRUE(fresh->Events().empty());
    EXPECT_NE(dynamic_cast<engine::RecordingNotifications*>(&engine::Services::Notifications()), nullptr);
}

TEST(UnavailableNotifications, SayOnceThatThereAreNoRemindersAndKeepNone) {
    LogCapture log;
    // The phrase given here becomes part of the log message, which is how the text checked below
    // comes to say "in the browser".
    engine::UnavailableNotifications reminders("in the browser");
    reminders.Initialize();
    // 0 is the same answer the other backends give for a refused reminder, so a caller needs no
    // special case.
    EXPECT_EQ(reminders.Schedule("Stack Parade", "Come back!", 3600.0), 0);
    EXPECT_EQ(reminders.Schedule("Stack Parade", "Your stacks miss you", 7200.0), 0);
    EXPECT_TRUE(reminders.Pending().empty());
    EXPECT_FALSE(reminders.Cancel(1));
    reminders.CancelAll();
    // Several calls, one message. It is neither a warning nor an error, because having no
    // reminders is normal on such a platform.
    EXPECT_EQ(log.CountText("Reminders are not available in the browser: none is scheduled."), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

}  // namespace
