// The window game when what it reads or runs on goes bad: a damaged font in the game's assets is
// passed over for the next one, and losing the display ends the game in one line of its own with
// the progress kept.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/WindowGame.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "framework/level/LevelLoader.h"
#include "window/support/GameWindowTest.h"

using namespace gamewindow;
namespace fs = std::filesystem;

namespace {

// The process id in the name keeps two runs at once out of each other's folder. A leftover of the
// same name is removed first, because fs::copy without an overwrite option fails on files that
// exist. The caller deletes the copy.
fs::path CopyOfTheAssets(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("stack-parade-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::copy(SP_ASSETS_DIR, folder, fs::copy_options::recursive);
    return folder;
}

// A file that cannot be opened gives an empty string, not an error; the test below relies on that
// to skip itself.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DamagedFontTest : public GameWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedFontTest, IsPassedOverForTheNextFontWithAWarning) {
    const std::string kind = GetParam();
    const fs::path folder = CopyOfTheAssets("font-" + kind);
    fs::create_directories(folder / "fonts");
    const std::string fontFile = (folder / "fonts" / "game.ttf").string();
    std::string bytes = ReadAll(app::WindowGame::FontCandidates(SP_ASSETS_DIR)[1]);
    if (bytes.empty()) GTEST_SKIP() << "DejaVu Sans Bold is not installed (fonts-dejavu-core)";
    if (kind == "RandomBytes") {
        // The seed is fixed, so each run damages the font with the same bytes. The length stays
        // that of the real font.
        std::mt19937 rng(3);
        for (char& c : bytes) c = static_cast<char>(rng());
    } else if (kind == "CutTo3000Bytes") {
        // The start of the file is still genuine, so the damage here is the missing rest.
        bytes.resize(3000);
    } else {
        // Any other kind ends here, so a misspelt parameter would silently test the empty file.
        bytes.clear();
    }
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the game opens it.
    std::ofstream(fontFile, std::ios::binary) << bytes;
    app::Options options = DefaultOptions();
    options.assetsDir = folder.string();
    OPEN_GAME_OR_RETURN(options, TestSetup());
    ASSERT_TRUE(window->Frames(3)) << "the interface's texts are drawn with the next font";

    // rfind from position 0 means "starts with". Each comparison adds 0 or 1, and the full path in
    // the prefix keeps warnings about other files out of the count.
    int warnings = 0;
    for (const engine::LogLine& line : log.Lines())
        warnings += line.level == engine::LogLevel::Warning &&
                    line.text.rfind("Damaged font " + fontFile + ": ", 0) == 0 &&
                    line.text.find("; trying the next font") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(Errors(), "") << "the next font is used without a complaint";
    // The game goes before the assets it runs on are deleted.
    window.reset();
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Fonts, DamagedFontTest, ::testing::Values("RandomBytes", "CutTo3000Bytes", "Empty"));

// Reads everything a child writes until it closes its end.
std::string Drain(int fd) {
    std::string out;
    char buffer[4096];
    // read gives 0 only when no process holds the write end any more, so the caller must have
    // closed its own copy first or this never returns.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
    close(fd);
    return out;
}

TEST(DisplayLostTest, TheGameEndsWithOneLineOfItsOwnAndTheProgressIsKept) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path folder = fs::temp_directory_path() / ("stack-parade-display-lost-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path prefs = folder / "prefs.db";

    // A display of our own, which tells its number once it is ready.
    int displayPipe[2];
    // Xvfb picks a free display number itself and writes it to this pipe with a newline: "99\n"
    // becomes "99" here and DISPLAY ":99" in the game.
    ASSERT_EQ(pipe(displayPipe), 0);
    const pid_t server = fork();
    if (server == 0) {
        close(displayPipe[0]);
        const std::string fd = std::to_string(displayPipe[1]);
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 2);
        execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        // Reached only if execl failed. _exit leaves at once, so the child does not go on with the
        // parent's tests.
        _exit(127);
    }
    // With this copy open, the loop below would wait forever for a server that died before writing
    // its number.
    close(displayPipe[1]);
    std::string display;
    for (char c; read(displayPipe[0], &c, 1) == 1 && c != '\n';) display += c;
    close(displayPipe[0]);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";

    // The game on that display, playing level 3, saying when its window is up.
    int readyPipe[2], errPipe[2];
    ASSERT_EQ(pipe(readyPipe), 0);
    ASSERT_EQ(pipe(errPipe), 0);
    // The game needs a process of its own, since Xlib ends the process that loses its display.
    const pid_t game = fork();
    if (game == 0) {
        close(readyPipe[0]);
        close(errPipe[0]);
        dup2(errPipe[1], 2);
        alarm(120);  // a game that does not notice ends here instead of hanging the suite
        setenv("DISPLAY", (":" + display).c_str(), 1);
        // Either variable could steer SDL away from the X display started above.
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        app::Options options = DefaultOptions();
        options.level = 2;
        options.prefsFile = prefs.string();
        app::WindowGameSetup setup = app::WindowGameSetup::For(options);
        setup.vsync = false;
        std::string error;
        auto running = app::WindowGame::Open(options, setup, error);
        if (!running) {
            std::fprintf(stderr, "could not open: %s\n", error.c_str());
            _exit(90);
        }
        for (int i = 0; i < 3; ++i) running->Step();
        if (write(readyPipe[1], "r", 1) != 1) _exit(91);
        close(readyPipe[1]);
        // The added 100 keeps an ordinary return, such as 0 giving 100, apart from the status 1
        // expected for a lost display; 90 and 91 mark failures before play.
        _exit(running->Run() + 100);  // Run returns only when the window is closed
    }
    close(readyPipe[1]);
    close(errPipe[1]);
    char ready = 0;
    // If the game exits early the pipe closes and read gives 0. The check of this waits until both
    // children are reaped and the error text is there to print.
    const bool started = read(readyPipe[0], &ready, 1) == 1;
    close(readyPipe[0]);
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    // Drained before waiting for the game: a child blocked on a full pipe would never exit, and
    // both sides would hang.
    const std::string errors = Drain(errPipe[0]);
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(started) << errors;

    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                   << errors;
    EXPECT_EQ(WEXITSTATUS(status), 1) << errors;
    int gameLines = 0;
    for (size_t at = 0; (at = errors.find("stack-parade: ", at)) != std::string::npos; ++at) ++gameLines;
    EXPECT_EQ(gameLines, 1) << errors;
    EXPECT_NE(errors.find("stack-parade: the connection to the display was lost; the game has ended and your "
                          "progress is saved\n"),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("X connection"), std::string::npos) << "Xlib's own words are not shown:\n" << errors;
    EXPECT_EQ(errors.find("XIO"), std::string::npos) << errors;

    // The save file is whole and holds the level being played.
    engine::ResetProcessState();
    // Opened after the game's process has ended, so the value comes from the file and not from
    // memory shared with the game. The 2 expected below is the zero-based index given to the game
    // as its level.
    auto db = engine::SqliteDatabase::Open(prefs, &engine::SqlitePrefsBackend::SetUpSchema);
    ASSERT_NE(db, nullptr);
    engine::SqlitePrefsBackend saved(db);
    ASSERT_TRUE(saved.Read(_LMR::LevelLoader::kGlobalLevelIndexKey).has_value());
    EXPECT_EQ(std::get<int>(*saved.Read(_LMR::LevelLoader::kGlobalLevelIndexKey)), 2);
    fs::remove_all(folder);
}

}  // namespace
