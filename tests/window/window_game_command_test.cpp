// The window game as the command line runs it (app::RunWindowGame, in this process): a screenshot
// after scripted taps, the frame-time measurement, no display, missing pictures, font, sounds or
// assets; and the window's life: focus changes reaching the scene, closing the window.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include <SDL2/SDL.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "framework/core/GameState.h"
#include "framework/level/GameManager.h"
#include "game/StackCharacter.h"
#include "window/support/GameWindowTest.h"

using namespace engine;
using namespace gamewindow;

namespace {

// Gives an empty folder under the system's temp directory. Whatever an earlier run left under the
// same name is deleted first, since a test that stops at a failed assertion never reaches its own
// clean-up.
std::filesystem::path TempFolder(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("stack-parade-" + name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Width and height from a PNG file's header, or nothing when the file is not a PNG.
std::optional<Int2> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk name,
    // then width at 16 and height at 20. A shorter file fails the read.
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header)) return std::nullopt;
    // PNG stores numbers with the highest byte first: 00 00 02 1C is 2 * 256 + 28 = 540.
    auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return Int2{be32(16), be32(20)};
}

// Puts environment variables aside for a test and back afterwards.
class EnvironmentWithout {
public:
    explicit EnvironmentWithout(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv, which may invalidate the pointer from getenv.
            // An unset variable is kept as nullopt, apart from one set to an empty string, so the
            // destructor does not create it.
            _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    ~EnvironmentWithout() {
        for (const auto& [name, value] : _saved)
            if (value) setenv(name.c_str(), value->c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

class WindowGameCommandTest : public GameWindowTest {};

// Runs the command from start to exit code and judges it by its output and the file it leaves. A
// window off screen is enough, hence the true passed to CanOpenWindow.
TEST_F(WindowGameCommandTest, ScreenshotAfterTapsWritesAPictureOfTheWindowAndExits) {
    std::string why;
    if (!GameWindow::CanOpenWindow(true, why)) GTEST_SKIP() << why;
    const auto folder = TempFolder("screenshot");
    app::Options options = DefaultOptions();
    options.screenshot = (folder / "shot.png").string();
    options.frames = 20;
    options.size = {540, 1170};
    options.taps = Cells("0,0 1,0");
    ::testing::internal::CaptureStdout();
    const int code = app::RunWindowGame(options);
    // Taken back before the first assertion: a failed ASSERT returns at once and would leave
    // stdout captured.
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << Errors();
    EXPECT_NE(out.find("wrote " + options.screenshot), std::string::npos) << out;
    const std::optional<Int2> size = PngSize(options.screenshot);
    ASSERT_TRUE(size) << "no PNG written";
    EXPECT_EQ(size->x, 540);
    EXPECT_EQ(size->y, 1170);
    // The screenshot waited for both taps to be played: the frame count is past the 20 asked for.
    std::smatch frames;
    // The match holds positions inside `out`, so `out` has to stay a named string while frames[1]
    // is read.
    ASSERT_TRUE(std::regex_search(out, frames, std::regex("after ([0-9]+) frames")));
    EXPECT_GT(std::stoi(frames[1]), 20);
    std::filesystem::remove_all(folder);
}

// Reads four numbers out of the printed line. The pattern also fixes the level name, the default
// window size and the frame count, so changing an option here means changing the pattern.
TEST_F(WindowGameCommandTest, BenchFramesPrintsTheFrameTimesAndDrawCallsOfTheLevel) {
    std::string why;
    if (!GameWindow::CanOpenWindow(true, why)) GTEST_SKIP() << why;
    app::Options options = DefaultOptions();
    options.benchFrames = 12;
    options.level = 31;  // Level12, the biggest board
    ::testing::internal::CaptureStdout();
    const int code = app::RunWindowGame(options);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << Errors();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        out, m,
        std::regex("Level12 at 540x960, 12 frames: median ([0-9.]+) ms, 95th percentile ([0-9.]+) ms; "
                   "last frame: ([0-9]+) draw calls, ([0-9]+) meshes")))
        << out;
    // Real times vary from machine to machine, so only their order is checked: a median cannot
    // exceed the 95th percentile of the same frames.
    EXPECT_LE(std::stod(m[1]), std::stod(m[2]));
    const int drawCalls = std::stoi(m[3]), meshes = std::stoi(m[4]);
    EXPECT_GT(meshes, 100);
    EXPECT_LT(drawCalls, 40) << "draws are batched, not one per mesh";
}

TEST_F(WindowGameCommandTest, WithoutADisplayTheGameSaysSoInOneLineAndSuggestsHeadless) {
    // SDL_VIDEODRIVER goes too, as it could name a driver that needs no display. The object puts
    // back those that were set when the test ends.
    EnvironmentWithout noDisplay({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    ::testing::internal::CaptureStderr();
    const int code = app::RunWindowGame(DefaultOptions());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

TEST_F(WindowGameCommandTest, AMissingAssetsFolderIsOneClearErrorLine) {
    app::Options options = DefaultOptions();
    options.assetsDir = "/nonexistent/stack-parade-assets";
    std::string error;
    bool noWindow = false;
    // Open is called directly because OpenGame treats a null window as a failure, and here null is
    // the expected result.
    auto game = GameWindow::Open(options, TestSetup(), error, noWindow);
    if (noWindow) GTEST_SKIP() << error;
    EXPECT_EQ(game, nullptr);
    EXPECT_NE(error.find(options.assetsDir), std::string::npos) << error;

    // The command (a window for playing, so a display is needed) says the same in one line.
    std::string why;
    // False asks for a window on a real display. Without one the command would stop for that
    // reason instead, so the rest is left out; the checks above have already run.
    if (!GameWindow::CanOpenWindow(false, why)) return;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunWindowGame(options), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("stack-parade: ", 0), 0u) << err;
    EXPECT_NE(err.find(options.assetsDir), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(WindowGameCommandTest, MissingPicturesFontAndASoundAreReportedAndThePlayGoesOn) {
    // The shipped assets without the pictures folder and without the match sound.
    const auto folder = TempFolder("assets");
    std::filesystem::copy(SP_ASSETS_DIR, folder, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(folder / "sprites");
    std::filesystem::remove(folder / "sounds" / "match.wav");
    app::Options options = DefaultOptions();
    options.assetsDir = folder.string();
    app::WindowGameSetup setup = TestSetup();
    setup.fontPath = (folder / "no-such-font.ttf").string();
    OPEN_GAME_OR_RETURN(options, setup);

    ASSERT_TRUE(window->Frames(10));
    const std::string errors = Errors();
    EXPECT_NE(errors.find("Pictures folder not found: '" + (folder / "sprites").string() + "'"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("Font not found: '" + setup.fontPath + "'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("match.wav"), std::string::npos) << errors;
    // The board is still drawn and played.
    ASSERT_TRUE(window->UntilIdle());
    StackCharacter* front = window->TopCharacterAt({0, 0});
    ASSERT_NE(front, nullptr);
    // The click goes through the event queue like a player's, and the five frames leave time for
    // button down, button up and the game's answer.
    window->Click(window->ScreenPointOf(*front));
    ASSERT_TRUE(window->Frames(5));
    EXPECT_FALSE(front->CanBeClicked()) << "the tapped stack left";
    // The game is torn down before the folder it was opened on is deleted.
    window.reset();
    std::filesystem::remove_all(folder);
}

TEST_F(WindowGameCommandTest, TheInstalledFontIsFoundWithoutAComplaint) {
    const auto candidates = app::WindowGame::FontCandidates(SP_ASSETS_DIR);
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates.back(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // With the shipped assets and the system's DejaVu, a font is found and nothing is reported.
    OPEN_GAME_OR_RETURN();
    ASSERT_TRUE(window->Frames(3));
    // These are the words the missing-font test looks for in the log; if the message is reworded,
    // both tests have to follow.
    EXPECT_EQ(log.CountText("Font not found"), 0) << Errors();
}

TEST_F(WindowGameCommandTest, DeveloperKeysSkipToTheNextPartAndClearTheLevel) {
    app::Options options = DefaultOptions();
    options.level = 44;  // Level8 has two parts
    OPEN_GAME_OR_RETURN(options);
    ASSERT_TRUE(window->UntilIdle());
    // Looks through the recorded events, not the current state, so a part counts as shown even if
    // it was reached several frames ago. Parts count from 0.
    auto partShown = [&](int index) {
        for (const app::PlayEvent& e : window->Watch().Events())
            if (e.type == "part" && e.index == index) return true;
        return false;
    };
    ASSERT_TRUE(partShown(0));
    window->Press(SDLK_p);
    EXPECT_TRUE(window->FramesUntil([&] { return partShown(1); }, 600)) << "P goes on to the next part";
    window->Press(SDLK_RETURN);
    // The limit of 60 frames, against 600 for the part change, is what "at once" means here.
    EXPECT_TRUE(window->FramesUntil([] { return _LMR::GameManager::CurrentState() == _LMR::GameState::EndWin; }, 60))
        << "Return clears the level at once";
}

// Records what the window tells the scene about focus.
class FocusProbe : public Component {
public:
    std::vector<bool> calls;
    void OnApplicationFocus(bool hasFocus) override { calls.push_back(hasFocus); }
};

TEST_F(WindowGameCommandTest, FocusChangesReachTheSceneAndLeavingSchedulesReminders) {
    OPEN_GAME_OR_RETURN();
    ASSERT_TRUE(window->Frames(2));
    // The probe sits on an object in the game's own scene, so it hears what the window really
    // passes on.
    auto* probe = window->Game().GetScene().CreateObject("Focus Probe")->AddComponent<FocusProbe>();
    RecordingNotifications& reminders = Services::RecordNotifications();

    window->SendFocus(false);
    ASSERT_TRUE(window->Frames(1));
    EXPECT_EQ(probe->calls, std::vector<bool>{false});
    EXPECT_FALSE(reminders.Scheduled().empty()) << "leaving the game schedules reminders";
    // Counted after leaving, so the + 1 below measures the return alone.
    const int initialised = reminders.InitializeCount();

    window->SendFocus(true);
    ASSERT_TRUE(window->Frames(1));
    // The extra brackets keep the macro from splitting its argument at the comma in {false, true}.
    EXPECT_EQ(probe->calls, (std::vector<bool>{false, true}));
    EXPECT_EQ(reminders.InitializeCount(), initialised + 1) << "coming back sets the reminders up again";
}

// The close request goes through the event pump, so it takes a Frames call to be noticed; that
// call returns false without running a frame. The scene gets the same lost-focus call as when a
// player switches away.
TEST_F(WindowGameCommandTest, ClosingTheWindowStopsTheGameAndCountsAsLeaving) {
    OPEN_GAME_OR_RETURN();
    ASSERT_TRUE(window->Frames(2));
    auto* probe = window->Game().GetScene().CreateObject("Focus Probe")->AddComponent<FocusProbe>();
    RecordingNotifications& reminders = Services::RecordNotifications();
    const int frames = window->Window().FramesRun();

    window->RequestClose();
    EXPECT_FALSE(window->Frames(1));
    EXPECT_FALSE(window->Frames(1)) << "a closed window stays closed";
    EXPECT_EQ(window->Window().FramesRun(), frames) << "no frame runs after the close";
    EXPECT_EQ(probe->calls, std::vector<bool>{false});
    EXPECT_FALSE(reminders.Scheduled().empty());
    const size_t scheduled = reminders.Scheduled().size();
    // Called directly this time, not through an event. Neither a second lost-focus call nor
    // further reminders may follow, so both counts must stay as they were.
    window->Window().Close();  // closing again does nothing more
    EXPECT_EQ(reminders.Scheduled().size(), scheduled);
    EXPECT_EQ(probe->calls.size(), 1u);
}

}  // namespace
