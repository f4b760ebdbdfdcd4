/*
 * Builds a headless game scene on process-wide state, drives it frame by frame and reads back what
 * happened. Frames are advanced through Step, which runs the game loop and then lets the play
 * driver look at the result, so the waits, taps and scripts here share that order. Scene and
 * driver exist only after a successful build, so Built() has to be checked before anything that
 * touches them.
 */
#include "scenario/support/ScenarioWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/GameManager.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/assets/AssetDatabase.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackGridLevelController.h"
#include "game/StackGridManager.h"

using engine::Int2;

namespace scenario {

namespace {
// Frames of rest in a row before the game counts as settled (the driver's own pause between taps).
constexpr int kRestFrames = 3;
}  // namespace

std::string DataFile(const std::string& name) { return std::string(SP_TEST_DATA_DIR) + "/" + name; }

std::vector<Int2> Cells(const std::string& taps) {
    std::vector<Int2> cells;
    std::string error;
    // A failure here is non-fatal: the test runs on with an empty list, and cells read before the
    // bad entry are dropped too.
    if (!app::ParseTaps(taps, cells, error)) {
        ADD_FAILURE() << "unreadable tap list '" << taps << "': " << error;
        return {};
    }
    return cells;
}

// The reset comes first because the recorders and screen sizes set after it are process-wide, and
// the scene is created last so that it starts with them in place. When creation fails, no driver
// is made.
ScenarioWorld::ScenarioWorld(const ScenarioOptions& options) : _options(options) {
    engine::ResetProcessState();
    engine::Audio::SetBackend(std::make_shared<engine::RecordingAudioBackend>());
    engine::Services::RecordNotifications();
    engine::Services::RecordHaptics();
    engine::Services::RecordAnalytics();
    engine::Camera::SetScreenSize(options.screen.x, options.screen.y);
    engine::Canvas::SetScreenSize({static_cast<float>(options.screen.x), static_cast<float>(options.screen.y)});

    app::GameSceneOptions sceneOptions;
    sceneOptions.assetsDir = options.assetsDir.empty() ? std::string(SP_ASSETS_DIR) : options.assetsDir;
    sceneOptions.withInterface = options.withInterface;
    // A relative name such as "FullRow.json" is looked up in the test data folder, while an
    // absolute path is used as it stands.
    if (!options.levelFile.empty())
        sceneOptions.extraLevelFile =
            std::filesystem::path(options.levelFile).is_absolute() ? options.levelFile : DataFile(options.levelFile);
    _game = app::GameScene::Create(sceneOptions, _clock, _error);
    if (_game) _driver = std::make_unique<app::PlayDriver>(*_game);
}

// The driver works on the game, so it goes first. Both are released by hand because members would
// otherwise outlive this body and be destroyed after the process state was reset.
ScenarioWorld::~ScenarioWorld() {
    _driver.reset();
    _game.reset();
    engine::ResetProcessState();
}

// Indices run on from one list to the next: with 10 main levels, the second procedural one is 10 +
// 1 = 11. A list that is not found adds nothing, and the first match wins.
int ScenarioWorld::GlobalIndexOf(const std::string& levelName) const {
    int base = 0;
    for (const char* containerName : {"main", "procedural"}) {
        const _LMR::LevelDataContainer* container = _game->Assets().FindContainer(containerName);
        if (!container) continue;
        for (int i = 0; i < container->Count(); ++i)
            if (container->GetLevelData(i) && container->GetLevelData(i)->Name() == levelName) return base + i;
        base += container->Count();
    }
    return -1;
}

bool ScenarioWorld::Start(std::optional<int> globalIndex, int maxFrames) {
    // Written before the first frame, so that the position is already stored when the game starts
    // running.
    if (globalIndex) engine::PrefsStore::Instance().SetInt(_LMR::LevelLoader::kGlobalLevelIndexKey, *globalIndex);
    Step();
    if (_game->ExtraLevel()) _game->Loader()->LoadLevel(_game->ExtraLevel());
    return WaitUntilIdle(maxFrames);
}

void ScenarioWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        _game->Loop().Step();
        _driver->AfterFrame();
    }
}

// The condition is tested only after a frame, so one that already holds still costs a frame, and a
// budget of 0 returns false without asking.
bool ScenarioWorld::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (done()) return true;
    }
    return false;
}

bool ScenarioWorld::WaitUntilIdle(int maxFrames) {
    // The present state counts as the first restful look, so an idle game needs two more frames to
    // reach three. A single busy frame sets the count back to 0.
    int rest = _driver->IsIdle() ? 1 : 0;
    if (rest >= kRestFrames) return true;
    return StepUntil(
        [&] {
            rest = _driver->IsIdle() ? rest + 1 : 0;
            return rest >= kRestFrames;
        },
        maxFrames);
}

bool ScenarioWorld::Tap(Int2 cell, bool evenUnderInterface) {
    if (!_driver->TapCell(cell, evenUnderInterface)) return false;
    Step(2);  // the finger goes down, then up
    return true;
}

// Each wait gets the whole budget, so with 1200 frames a call may run up to 1200 + 2 + 1200.
bool ScenarioWorld::TapAndSettle(Int2 cell, int maxFrames) {
    if (!WaitUntilIdle(maxFrames)) return false;
    if (!Tap(cell)) return false;
    return WaitUntilIdle(maxFrames);
}

bool ScenarioWorld::PlayScript(const std::vector<Int2>& taps, int maxFrames) {
    _driver->SetTaps(taps);
    return StepUntil(
        [&] { return _driver->Finished() || (_driver->ScriptDone() && _driver->IsIdle() && !_driver->InPartPause()); },
        maxFrames);
}

void ScenarioWorld::PressButton(const engine::Component& element) {
    const auto* rect = element.GetComponent<engine::RectTransform>();
    if (!rect) {
        ADD_FAILURE() << "'" << element.gameObject().Name() << "' has no rect on screen";
        return;
    }
    const engine::Rect r = rect->ScreenRect();
    // A rect at x 100 with width 60 is pressed at 130. The point is kept for the release, even if
    // the element moves in between.
    const engine::Vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    engine::Input::QueuePointerDown(centre);
    Step();
    engine::Input::QueuePointerUp(centre);
    Step();
}

_LMR::GameState ScenarioWorld::State() const { return _LMR::GameManager::CurrentState(); }

// Null without a grid, outside the board, or for a cell of another class.
StackGridCell* ScenarioWorld::CellAt(Int2 cell) const {
    _LMR::GridCell* gridCell = nullptr;
    if (!_game->Grid() || !_game->Grid()->TryGetCell(cell, gridCell)) return nullptr;
    return dynamic_cast<StackGridCell*>(gridCell);
}

StackCharacter* ScenarioWorld::Top(Int2 cell) const { return _driver->TopCharacterAt(cell); }

std::vector<std::string> ScenarioWorld::StackTypes(Int2 cell) const {
    std::vector<std::string> types;
    if (StackGridCell* c = CellAt(cell))
        for (_LMR::GridEntity* e : c->Entities())
            types.push_back(e && e->Type() ? e->Type()->Type() : std::string("?"));
    return types;
}

std::vector<StackCharacter*> ScenarioWorld::ActiveCharacters() const {
    std::vector<StackCharacter*> all, active;
    _game->GetScene().FindComponents(all);
    for (StackCharacter* c : all)
        if (c->gameObject().ActiveInHierarchy()) active.push_back(c);
    return active;
}

bool ScenarioWorld::AnyCharacterOnItsWay() const {
    // A character standing still with no jump queued still counts while it can neither be clicked
    // nor has arrived.
    for (StackCharacter* c : ActiveCharacters())
        if (c->IsMoving() || c->QueuedJumpCount() > 0 || (!c->CanBeClicked() && !c->IsArrivedInBox())) return true;
    return false;
}

std::vector<app::PlayEvent> ScenarioWorld::EventsOfType(const std::string& type) const {
    std::vector<app::PlayEvent> out;
    for (const app::PlayEvent& e : _driver->Events())
        if (e.type == type) out.push_back(e);
    return out;
}

std::vector<_LMR::GridEntity*> ScenarioWorld::LiveEntities() const {
    std::vector<_LMR::GridEntity*> out;
    if (StackGridLevelController* level = _game->LevelController())
        for (const auto& ref : level->Entities())
            if (ref.Get()) out.push_back(ref.Get());
    return out;
}

}  // namespace scenario
