/*
 * Runs the game in an SDL window for the tests and plays it through input events. Clicks, drags
 * and key presses are pushed onto SDL's own event queue, then the game is stepped frame by frame,
 * so input takes the same road as a player's. A play driver built on the same game watches it and
 * tells when the board is at rest, which cell can be tapped and whether the level is lost. Screen
 * positions here count pixels from the bottom-left corner and are turned over for SDL events and
 * for pictures.
 */
#include "window/support/GameWindow.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <SDL2/SDL.h>
#include <nlohmann/json.hpp>

#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/Window.h"
#include "engine/ui/RectTransform.h"
#include "framework/data/EntityType.h"
#include "game/StackCharacter.h"
#include "game/StackGridManager.h"

using namespace engine;

namespace gamewindow {

app::Options DefaultOptions() {
    app::Options options;
    options.assetsDir = SP_ASSETS_DIR;
    options.size = {540, 960};
    return options;
}

app::WindowGameSetup TestSetup() {
    app::WindowGameSetup setup;
    setup.hidden = true;
    setup.allowOffscreen = true;
    setup.vsync = false;
    setup.manualClock = true;
    setup.playerData = false;
    return setup;
}

bool GameWindow::CanOpenWindow(bool allowOffscreen, std::string& why) {
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    options.allowOffscreen = allowOffscreen;
    return engine::Window::Open(options, why) != nullptr;
}

std::unique_ptr<GameWindow> GameWindow::Open(const app::Options& options, const app::WindowGameSetup& setup,
                                             std::string& error, bool& noWindow) {
    std::unique_ptr<GameWindow> window(new GameWindow());
    window->_game = app::WindowGame::Open(options, setup, error);
    // Searching back from position 0 makes this a prefix test, so noWindow is set only when the
    // error begins with these words, and other failures leave it false.
    noWindow = !window->_game && error.rfind("Cannot open a window", 0) == 0;
    if (!window->_game) return nullptr;
    window->_watch = std::make_unique<app::PlayDriver>(window->_game->Game());
    return window;
}

GameWindow::~GameWindow() {
    // The watcher was built on the game, so it must go first.
    _watch.reset();
    _game.reset();
}

bool GameWindow::Frames(int count) {
    for (int i = 0; i < count; ++i)
        if (!_game->Step()) return false;
    return true;
}

// Each round steps before it asks, so a condition that already holds still costs one frame. False
// means either that the game stopped or that maxFrames ran out.
bool GameWindow::FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (!_game->Step()) return false;
        if (done()) return true;
    }
    return false;
}

bool GameWindow::UntilIdle(int maxFrames) {
    // A few frames of rest in a row, as a player's eye would wait for a box to burst.
    int rest = 0;
    // One busy frame sets the count back to zero: idle, idle, busy, idle, idle, idle ends on the
    // sixth frame.
    return FramesUntil([&] { return (rest = _watch->IsIdle() ? rest + 1 : 0) >= 3; }, maxFrames);
}

namespace {
void Push(SDL_Event event) { SDL_PushEvent(&event); }

SDL_Event MouseButton(Uint32 type, Vec2 points) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(points.x);
    e.button.y = static_cast<int>(points.y);
    return e;
}

// At 2 pixels per point in a window 1920 pixels high, screen (540, 1440) becomes point (270, 240).
Vec2 ToWindowPoints(engine::Window& window, Vec2 screen) {
    // SDL speaks window points from the top-left corner.
    const Vec2 scale = window.PixelsPerPoint();
    const float height = static_cast<float>(window.PixelSize().y);
    return {screen.x / scale.x, (height - screen.y) / scale.y};
}

SDL_Event MouseMotion(Vec2 points, bool held) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    e.motion.x = static_cast<int>(points.x);
    e.motion.y = static_cast<int>(points.y);
    return e;
}
}  // namespace

// The pointer arrives unheld and is pressed in a frame of its own before it moves. With 4 steps it
// then goes to 0.25, 0.5, 0.75 and 1 of the way, so it is already at the end when the button is
// released.
void GameWindow::Drag(Vec2 from, Vec2 to, int steps) {
    Push(MouseMotion(ToWindowPoints(_game->GetWindow(), from), false));
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, ToWindowPoints(_game->GetWindow(), from)));
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Push(MouseMotion(ToWindowPoints(_game->GetWindow(), from + (to - from) * t), true));
        Frames(1);
    }
    Push(MouseButton(SDL_MOUSEBUTTONUP, ToWindowPoints(_game->GetWindow(), to)));
    Frames(1);
}

void GameWindow::Click(Vec2 screen) {
    const Vec2 points = ToWindowPoints(_game->GetWindow(), screen);
    Push(MouseMotion(points, false));
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, points));
    // The frame between press and release lets the game see the button down before it goes up.
    Frames(1);
    Push(MouseButton(SDL_MOUSEBUTTONUP, points));
    Frames(1);
}

void GameWindow::Click(const RectTransform& rect) {
    const Rect r = rect.ScreenRect();
    Click(Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f});
}

void GameWindow::Press(int sdlKeycode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sdlKeycode;
    Push(e);
    Frames(1);
    e.type = SDL_KEYUP;
    Push(e);
    Frames(1);
}

// Only queues the event; no frame runs here, so the caller must step the game for it to take
// effect.
void GameWindow::SendFocus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
}

void GameWindow::RequestClose() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(e);
}

StackCharacter* GameWindow::TopCharacterAt(Int2 cell) const { return _watch->TopCharacterAt(cell); }

Vec2 GameWindow::ScreenPointOf(Vec3 world) const {
    const Vec3 screen = _game->Game().GetCamera()->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

// Aims at the centre of the box collider where there is one, otherwise at the character's own
// position.
Vec2 GameWindow::ScreenPointOf(const StackCharacter& character) const {
    Vec3 aim = character.transform().Position();
    if (auto* collider = character.GetComponent<BoxCollider>()) aim = collider->WorldCenter();
    return ScreenPointOf(aim);
}

bool GameWindow::TapCell(Int2 cell) {
    // The result is not checked: if the wait runs out, the reachability test below still decides
    // whether to tap.
    UntilIdle();
    const app::TapTarget target = _watch->TargetOf(cell);
    if (!target.Reachable()) return false;
    Click(target.point);
    return true;
}

// Stops at the first cell that cannot be tapped, with the earlier taps already played. Nothing
// waits after the last tap.
bool GameWindow::TapCells(const std::vector<Int2>& cells) {
    for (Int2 cell : cells)
        if (!TapCell(cell)) return false;
    return true;
}

// Taps the type that the row holds least of, which keeps equal ones from gathering. With A, A, B
// in the row and A, B, C on top of the cells, the counts are 2, 1 and 0, so C is tapped.
bool GameWindow::PlayToLose(int maxTaps) {
    for (int tap = 0; tap < maxTaps; ++tap) {
        int rest = 0;
        // A loss ends the wait at once, without asking for three idle frames.
        FramesUntil([&] { return _watch->Lost() || (rest = _watch->IsIdle() ? rest + 1 : 0) >= 3; }, 1200);
        if (_watch->Lost()) return true;
        const std::vector<std::string> row = _watch->RowTypes();
        StackGridManager* grid = _game->Game().Grid();
        std::optional<Int2> pick;
        long fewest = 1000;
        for (int y = 0; y < grid->Height(); ++y)
            for (int x = 0; x < grid->Width(); ++x) {
                StackCharacter* top = TopCharacterAt({x, y});
                if (!top || !top->IsReady() || !top->CanBeClicked() || !top->Type()) continue;
                const long inRow = std::count(row.begin(), row.end(), top->Type()->Type());
                // The strict comparison keeps the first cell found on a tie, in order of y and
                // then x, so the choice is repeatable.
                if (inRow < fewest) fewest = inRow, pick = Int2{x, y};
            }
        if (!pick) return false;
        const app::TapTarget target = _watch->TargetOf(*pick);
        if (!target.Reachable()) return false;
        Click(target.point);
    }
    // The last tap may still be playing out, so the loss gets up to 600 more frames to show.
    return FramesUntil([&] { return _watch->Lost(); }, 600);
}

RgbaImage GameWindow::Picture(const std::string& name) {
    RgbaImage image;
    _game->Capture(image);
    if (const char* folder = std::getenv("SP_WINDOW_SHOTS"); folder && *folder) {
        std::filesystem::create_directories(folder);
        std::string error;
        WritePng(image, (std::filesystem::path(folder) / (name + ".png")).string(), error);
    }
    return image;
}

Color GameWindow::PixelAt(const RgbaImage& image, Vec2 screen) {
    const int x = static_cast<int>(screen.x);
    // Picture rows count from the top: in a picture 960 high, screen y 0 is row 959.
    const int y = image.height - 1 - static_cast<int>(screen.y);
    return image.PixelAt(x, y);
}

std::vector<Int2> Cells(const std::string& text) {
    std::vector<Int2> cells;
    std::string error;
    app::ParseTaps(text, cells, error);
    return cells;
}

std::vector<Int2> SolutionOf(const std::string& levelName, int part) {
    std::ifstream in(std::string(SP_ASSETS_DIR) + "/../tests/scenario/data/solutions.json");
    // The last two arguments turn exceptions off and allow comments, so an absent or malformed
    // file gives a discarded value and then an empty list.
    nlohmann::json all = nlohmann::json::parse(in, nullptr, false, true);
    if (all.is_discarded() || !all.contains(levelName)) return {};
    const nlohmann::json& entry = all[levelName];
    // A plain string holds the taps of a one-part level, so other parts get an empty list; an
    // array holds one string for each part.
    if (entry.is_string()) return part == 0 ? Cells(entry.get<std::string>()) : std::vector<Int2>{};
    if (entry.is_array() && part < static_cast<int>(entry.size()))
        return Cells(entry[static_cast<size_t>(part)].get<std::string>());
    return {};
}

float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Alpha is left out; black to white is about 1.73 with channels from 0 to 1.
float Distance(const Color& a, const Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// The spread is not divided by the brightest channel, so dark colours score low: (0.2, 0, 0) gives
// 0.2, and any grey gives 0.
float Saturation(const Color& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

}  // namespace gamewindow
