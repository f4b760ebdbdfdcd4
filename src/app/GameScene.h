#pragma once
// The whole game scene, assembled from assets/: every manager, the board, the slot row with its
// exit, the camera, sounds, effects and the interface. The same assembly serves the window, the
// headless runs and the tests; only the clock and the backends differ.
#include <memory>
#include <string>
#include <vector>

#include "app/BoardBand.h"
#include "app/SceneValues.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {
class RectTransform;
class Camera;
class GameObject;
struct Prefab;
}  // namespace engine
namespace _LMR {
class AssetDatabase;
class LevelData;
class LevelLoader;
struct GameUi;
struct UiLayout;
class UiPageLayout;
class FlyingObjSpawnTweenSettings;
}  // namespace _LMR
class StackGridLevelController;
class StackGridManager;
class StackManager;
class StackBoardFraming;
class ProceduralLevels;
class WallSettings;

namespace app {

class PrefabLibrary;

struct GameSceneOptions {
    std::string assetsDir;
    bool withInterface = true;  // the pages, buttons and pop-ups
    // A level file of our format to add to the game (played with LoadLevel on the returned level).
    std::string extraLevelFile;
    // Each level is read from its file when first asked for, not all at start (a headless run
    // plays one or a few). A level with errors is then reported as it is read and plays nothing;
    // read at start, it is reported at once and left out of the level lists.
    bool readLevelsWhenAsked = false;
    // Each sound file is read when the sound is first needed (a run without a sound device plays
    // only the music, and knows nothing of its length until it stops looping): a missing or broken
    // sound is then reported when it first plays, not at start.
    bool readSoundsWhenPlayed = false;
};

class GameScene {
public:
    // Null with a one-line reason in `error` when the assets cannot make a playable game.
    static std::unique_ptr<GameScene> Create(const GameSceneOptions& options, engine::Clock& clock, std::string& error);
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    engine::Scene& GetScene() { return *_scene; }
    engine::FrameLoop& Loop() { return *_loop; }
    const _LMR::AssetDatabase& Assets() const { return *_assets; }
    const SceneValues& Values() const { return _values; }

    _LMR::LevelLoader* Loader() const;
    StackGridLevelController* LevelController() const;
    StackGridManager* Grid() const;
    StackManager* Stack() const;
    engine::Camera* GetCamera() const { return _camera; }
    const _LMR::GameUi* Interface() const { return _ui.get(); }
    // The level of GameSceneOptions::extraLevelFile, or null.
    const _LMR::LevelData* ExtraLevel() const { return _extraLevel; }
    // Number of levels the loader can reach by global index before the procedural ones loop.
    int MainLevelCount() const;
    int ProceduralLevelCount() const;

private:
    GameScene() = default;
    bool Build(const GameSceneOptions& options, engine::Clock& clock, std::string& error);
    void BuildManagers();
    void BuildBoardAndRow();
    void BuildCameraAndLook();
    void BuildSound();
    void BuildHints();
    void ConnectHintButton();
    void BuildRewardPicture();
    void BuildRewards();
    // The interface's values, with the pages' geometry from assets/ui/.
    _LMR::UiLayout InterfaceLayout() const;
    // The board is framed in the band the interface's bars leave free.
    void FrameBoardBetweenTheBars(const std::vector<engine::RectTransform*>& homeTop,
                                  const std::vector<engine::RectTransform*>& homeBottom);

    std::unique_ptr<_LMR::AssetDatabase> _assets;
    std::unique_ptr<PrefabLibrary> _prefabs;
    std::unique_ptr<engine::Scene> _scene;
    std::unique_ptr<engine::FrameLoop> _loop;
    std::unique_ptr<_LMR::GameUi> _ui;
    BoardBand _band;
    std::unique_ptr<engine::Prefab> _coinPrefab;
    std::unique_ptr<ProceduralLevels> _procedural;
    SceneValues _values;
    std::string _assetsDir;
    bool _readSoundsWhenPlayed = false;
    const _LMR::LevelData* _extraLevel = nullptr;
    engine::Camera* _camera = nullptr;
    engine::GameObject* _managers = nullptr;
};

}  // namespace app
