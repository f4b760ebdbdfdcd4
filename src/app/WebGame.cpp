/*
 * Connects the game to the browser page that hosts it. The save is opened first, while the window
 * game is being set up, and the player is told when progress will not last. RunWebGame then wraps
 * the finished game in a session that registers callbacks with the page and hands it the frame
 * loop. From there control comes from the browser: a frame call advances the game and reports
 * changes to the page, while state and cell queries read the same game and answer in JSON text.
 */
#ifdef __EMSCRIPTEN__
#include "app/WebGame.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/GameScene.h"
#include "app/GameUiBuilder.h"
#include "app/PlayDriver.h"
#include "app/WindowGame.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/WebPage.h"
#include "engine/platform/Window.h"
#include "engine/prefs/NotifyingPrefsBackend.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/services/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "framework/data/EntityType.h"
#include "framework/data/LevelData.h"
#include "framework/feedback/UIFlyingObjController.h"
#include "framework/level/GameManager.h"
#include "framework/level/LevelLoader.h"
#include "framework/ui/CallbackButtons.h"
#include "framework/ui/ParametersPopUp.h"
#include "game/StackCharacter.h"

using namespace engine;

namespace app {

namespace {

// The copies of damaged save files set aside in the save folder (prefs.db.corrupt-...).
int SetAsideCopies() {
    // With the error code, a folder that cannot be opened gives an empty range and a count of 0
    // instead of an exception.
    std::error_code ec;
    int count = 0;
    const std::string prefix = std::string(PrefsStore::kFileName) + ".corrupt-";
    for (const auto& entry : std::filesystem::directory_iterator(web::kSaveFolder, ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) ++count;
    return count;
}

}  // namespace

std::shared_ptr<SqliteDatabase> OpenWebSave() {
    // Set before OpenFile, so that the data folder is already the page's save folder when the file
    // is looked for; the 1 replaces any earlier value.
    setenv(Paths::kDataDirVariable, web::kSaveFolder, 1);
    // Copies from earlier visits stay in the folder, so only a rise in the count tells of damage
    // found now: 2 before and 3 after shows the notice, 2 and 2 does not.
    const int setAsideBefore = SetAsideCopies();
    std::shared_ptr<SqliteDatabase> db = PrefsStore::OpenFile();
    const web::SaveMode mode = web::PageSaveMode();
    if (db && SetAsideCopies() > setAsideBefore)
        web::ShowNotice(
            "Your saved progress was damaged and could not be read. It was set aside, and the game starts afresh.");
    // A failed opening outranks the save mode. In the last two branches the database is still
    // returned, but no copying to IndexedDB is set up here.
    if (!db) {
        web::ShowNotice("Your progress cannot be saved this time: the save could not be opened. The game plays on.");
    } else if (mode == web::SaveMode::Own) {
        // The backend and the returned pointer share one database; the wrapper's callback asks for
        // a copy to IndexedDB.
        PrefsStore::Use(
            std::make_unique<NotifyingPrefsBackend>(std::make_unique<SqlitePrefsBackend>(db), [] { web::SaveSoon(); }));
        web::SaveSoon();  // a save just made, or one set aside as damaged
    } else if (mode == web::SaveMode::OtherTab) {
        Log::Warning("The game is already open in another tab: this one saves nothing");
        web::ShowNotice("Stack Parade is already open in another tab. Progress made here is not saved.");
    } else {
        Log::Warning("The browser keeps no storage for this page: progress lasts until it is closed");
        web::ShowNotice(
            "This browser keeps no saved progress here (private mode or blocked storage). "
            "The game plays on; progress lasts until the page is closed.");
    }
    return db;
}

namespace {

// Everything the page needs from the running game.
class WebSession {
public:
    explicit WebSession(std::unique_ptr<WindowGame> game) : _game(std::move(game)) {
        // WindowGame has a driver only for scripted taps or autoplay. Otherwise the session makes
        // one, because State and Cell get their answers from a driver.
        if (!_game->Driver()) _ownDriver = std::make_unique<PlayDriver>(_game->Game());
    }

    // The callbacks capture this, so the session must outlive them. They are registered before
    // RunFrames, so the page's hooks are in place when the loop is handed over.
    void Start() {
        web::OnVisibility([this](bool visible) {
            _game->Events().SetFocus(visible);
            if (!visible) web::SaveNow();  // what leaving saved goes to IndexedDB before the page sleeps
        });
        // Back only hides the pop-up; the next Frame sees that it closed and tells the page.
        web::OnBack([this] {
            if (SettingsOpen()) Popup()->gameObject().SetActive(false);
        });
        web::SetStateSource([this] { return State(); });
        web::SetCellSource([this](int x, int y) { return Cell({x, y}); });
        web::RunFrames([this] { return Frame(); });
    }

private:
    PlayDriver& Driver() { return _game->Driver() ? *_game->Driver() : *_ownDriver; }

    // Null while the game has no interface, which SettingsOpen reads as closed.
    _LMR::ParametersPopUp* Popup() const {
        const _LMR::GameUi* ui = _game->Game().Interface();
        return ui ? ui->settingsPopUp : nullptr;
    }
    bool SettingsOpen() const { return Popup() && Popup()->IsOpen(); }

    bool Frame() {
        int exitCode = 0;
        const bool goOn = _game->RunFrame(exitCode);
        // WindowGame::Step already calls AfterFrame on the game's driver. Going through Driver()
        // here would run that one twice a frame.
        if (_ownDriver) _ownDriver->AfterFrame();
        if (!_firstShown) {
            _firstShown = true;
            web::FirstFrameShown();
        }
        // Comparing with the last reported value catches every way the pop-up opens or closes, and
        // the page hears of changes only, not of each frame.
        const bool open = SettingsOpen();
        if (open != _backStep) {
            _backStep = open;
            web::SetBackStep(open);
        }
        return goOn;
    }

    std::string State() {
        PlayDriver& driver = Driver();
        const auto* loader = _game->Game().Loader();
        const auto* level = loader ? loader->CurrentLevelData() : nullptr;
        nlohmann::json state;
        state["level"] = _LMR::LevelLoader::GlobalLevelIndex();
        state["levelName"] = level ? level->Name() : std::string();
        state["state"] = std::string(_LMR::GameStateName(_LMR::GameManager::CurrentState()));
        state["result"] = driver.Won() ? "won" : driver.Lost() ? "lost" : "playing";
        state["row"] = driver.RowTypes();
        // Between two parts of a level the driver may be idle, yet this stays false until the
        // pause is over.
        state["idle"] = driver.IsIdle() && !driver.InPartPause();
        state["money"] = PrefsStore::Instance().GetInt(_LMR::UIFlyingObjController::kMoneyAmountKey, 0);
        state["settingsOpen"] = SettingsOpen();
        state["frames"] = _game->FramesRun();
        state["saved"] = PrefsStore::Instance().IsPersistent();
        state["focus"] = _game->Events().HasFocus();
        const Int2 pixels = _game->GetWindow().PixelSize();
        state["pixels"] = {pixels.x, pixels.y};
        nlohmann::json buttons = nlohmann::json::object();
        if (const _LMR::GameUi* ui = _game->Game().Interface()) {
            AddButton(buttons, "settings", ui->settingsButton);
            AddButton(buttons, "settingsClose", ui->settingsCloseButton);
            AddButton(buttons, "continue", ui->continueButton);
        }
        state["buttons"] = buttons;
        return state.dump();
    }

    // The CSS point, from the canvas' top-left, of a point in engine pixels from the bottom-left.
    std::pair<float, float> CssPoint(Vec2 pixels) const {
        // Flips the vertical axis in pixels before scaling. In a window 800 pixels high with 2
        // pixels per point, (100, 600) becomes (50, 100).
        const Window& window = _game->GetWindow();
        const Vec2 perPoint = window.PixelsPerPoint();
        return {pixels.x / perPoint.x, (static_cast<float>(window.PixelSize().y) - pixels.y) / perPoint.y};
    }

    // The middle of a button the player can see now.
    void AddButton(nlohmann::json& buttons, const char* name, const Component* button) const {
        // A missing or inactive button gets no entry at all, so a reader must expect absent keys.
        if (!button || !button->gameObject().ActiveInHierarchy()) return;
        const auto* rect = button->GetComponent<RectTransform>();
        if (!rect) return;
        const auto [x, y] = CssPoint(rect->ScreenRect().Center());
        buttons[name] = {{"x", x}, {"y", y}};
    }

    // Answers the JSON text null when the cell has no screen point or no character on it. A
    // character without a type gives an empty type string.
    std::string Cell(Int2 cell) {
        const std::optional<Vec2> point = Driver().CellScreenPoint(cell);
        const StackCharacter* top = Driver().TopCharacterAt(cell);
        if (!point || !top) return "null";
        const auto [x, y] = CssPoint(*point);
        nlohmann::json out;
        out["x"] = x;
        out["y"] = y;
        out["type"] = top->Type() ? top->Type()->Type() : std::string();
        return out.dump();
    }

    // Declared before _ownDriver, so it is destroyed after it: that driver was built on this game.
    std::unique_ptr<WindowGame> _game;
    std::unique_ptr<PlayDriver> _ownDriver;
    bool _firstShown = false;
    bool _backStep = false;
};

}  // namespace

// The static pointer keeps the session alive after the return, as the registered callbacks need. A
// second call would destroy the first session while the page may still hold its callbacks.
int RunWebGame(std::unique_ptr<WindowGame> game) {
    static std::unique_ptr<WebSession> session;  // lives as long as the page
    session = std::make_unique<WebSession>(std::move(game));
    session->Start();
    return 0;
}

}  // namespace app
#endif
