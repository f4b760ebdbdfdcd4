/*
 * Builds the playable scene from the assets folder and takes it down again. Create runs Build,
 * which loads the data into one database, turns it into object templates, and only then makes the
 * scene, its frame loop and the objects in it; the errors it reports all come before the scene
 * exists. The helpers run in a fixed order, since later ones fetch what earlier ones made, from
 * members such as _managers and _ui or by searching the scene. Components point into the database,
 * the prefab library and this object, so these must outlive the scene.
 */
#include "app/GameScene.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/GameAssets.h"
#include "app/GameUiBuilder.h"
#include "app/HomeUiBuilder.h"
#include "app/MoneyCounterBuilder.h"
#include "app/PrefabConfig.h"
#include "app/Prefabs.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicScoreFile.h"
#include "engine/audio/WavFile.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/Paths.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "framework/core/GameState.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/data/LevelDataRandomizer.h"
#include "framework/data/UiPageLayout.h"
#include "framework/feedback/CameraTargetPoints.h"
#include "framework/feedback/FeedbackPicturePop.h"
#include "framework/feedback/FlyingObjSpawnTweenSettings.h"
#include "framework/feedback/FlyingObjSpawner.h"
#include "framework/feedback/FxManager.h"
#include "framework/feedback/HapticsManager.h"
#include "framework/feedback/InGameFeedbackText.h"
#include "framework/feedback/MarrowCaller.h"
#include "framework/feedback/NotificationsManager.h"
#include "framework/feedback/RewardCoinPrefab.h"
#include "framework/feedback/UIFlyingObjController.h"
#include "framework/level/GameManager.h"
#include "framework/level/LevelCompletion.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/RandomManager.h"
#include "framework/level/assets/AssetDatabase.h"
#include "framework/level/assets/AssetLoader.h"
#include "framework/level/assets/AssetSource.h"
#include "framework/ui/CallbackButtons.h"
#include "framework/ui/LevelNumberUI.h"
#include "framework/ui/StartPlayingButton.h"
#include "framework/ui/UILevelParts.h"
#include "game/DockContainer.h"
#include "game/ProceduralLevels.h"
#include "game/StackBoardFraming.h"
#include "game/StackBoardStage.h"
#include "game/StackCameraController.h"
#include "game/StackGameManager.h"
#include "game/StackGridLevelController.h"
#include "game/StackGridManager.h"
#include "game/StackHintButton.h"
#include "game/StackHints.h"
#include "game/StackHomePlay.h"
#include "game/StackManager.h"
#include "game/StackPlayerController.h"
#include "game/StackRewards.h"
#include "game/StackRowWarning.h"
#include "game/StackSoundManager.h"
#include "game/TutoFinger.h"
#include "game/WallSettings.h"
#include "game/WallSettingsLoader.h"

using namespace engine;

namespace app {

namespace {

// The ground plane, below the raised stage (StackBoardStage), and the tops of the stage's parts
// (as StackBoardStage lays them out): the surfaces shadows fall on.
constexpr float kGroundHeight = -0.66f;
constexpr float kPlatformTop = -0.03f;
constexpr float kWalkwayTop = -0.04f;

// The assets folder, plus one level file from elsewhere shown as levels/<its stem>.json.
class OverlayAssetSource final : public _LMR::AssetSource {
public:
    // The body reads the member _extra, as the parameter has been moved from by then. For a file
    // "tests/foo.json" the two names become "foo.json" and "levels/foo.json"; ListJsonFiles
    // answers with the first and ReadText is asked for the second.
    OverlayAssetSource(std::filesystem::path root, std::filesystem::path extra)
        : _files(std::move(root)), _extra(std::move(extra)) {
        _extraFile = _extra.filename().string();
        _extraName = "levels/" + _extraFile;
    }
    std::string Describe() const override { return _files.Describe() + " + " + _extra.string(); }
    bool RootExists() const override { return _files.RootExists(); }
    // A folder lists bare file names; the loader puts the folder in front when it reads them.
    std::vector<std::string> ListJsonFiles(std::string_view folder) const override {
        auto list = _files.ListJsonFiles(folder);
        if (folder == "levels") {
            // Erasing first keeps the name from appearing twice when the folder already holds a
            // file called the same; the outside file then takes its place. The sort puts the
            // appended name back in alphabetical order among the others.
            std::erase(list, _extraFile);
            list.push_back(_extraFile);
            std::sort(list.begin(), list.end());
        }
        return list;
    }
    std::optional<std::string> ReadText(std::string_view relativePath, std::string& whyNot) const override {
        // Only the one overlaid path leaves the assets folder. It is read through a second file
        // source rooted in the extra file's own folder, so a failure fills whyNot in the same way
        // as for an ordinary asset.
        if (relativePath != _extraName) return _files.ReadText(relativePath, whyNot);
        _LMR::FileAssetSource outside(_extra.parent_path());
        return outside.ReadText(_extra.filename().string(), whyNot);
    }
    // Messages about the overlaid level show the path the player typed, not the invented one under
    // levels/.
    std::string DisplayName(std::string_view relativePath) const override {
        return relativePath == _extraName ? _extra.string() : std::string(relativePath);
    }

private:
    _LMR::FileAssetSource _files;
    std::filesystem::path _extra;
    std::string _extraFile;  // as the levels folder lists it
    std::string _extraName;  // as the loader asks for it
};

// The scale is relative to the parent. The renderer is returned so that the caller can set the
// part's shadow and, through transform(), its place.
MeshRenderer* AddPart(GameObject& parent, const char* name, MeshKind mesh, Color color, Vec3 scale) {
    GameObject* part = parent.GetScene().CreateObject(name, &parent.transform());
    part->transform().SetLocalScale(scale);
    return part->AddComponent<MeshRenderer>(mesh, color);
}

// Returns null after logging when the file cannot be loaded, so callers must accept a missing
// clip. The length test comes before the suffix comparison because file.size() - 5 would wrap
// round for a shorter name. "theme.json" takes the score path and "theme.wav" the other.
AudioClipPtr LoadSound(const std::string& folder, const std::string& file) {
    std::string error;
    // A .json sound is a score: its music is synthesised when it first plays on a device.
    const bool score = file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0;
    AudioClipPtr clip =
        score ? LoadMusicClip(folder + "/" + file, file, error) : LoadWav(folder + "/" + file, file, error);
    // A missing sound is reported and the game plays on without it.
    if (!clip) Log::Error(error);
    return clip;
}

// whenPlayed: the file is read when the sound is first needed (AudioClip::WhenNeeded), its problems
// reported then; else now.
AudioSource* AddSound(GameObject& owner, const std::string& folder, const std::string& file, bool whenPlayed,
                      bool loop = false) {
    // The lambda holds copies of folder and file because it may run long after this call has
    // returned, when the references would no longer be valid.
    AudioClipPtr clip = whenPlayed ? AudioClip::WhenNeeded(file, [folder, file] { return LoadSound(folder, file); })
                                   : LoadSound(folder, file);
    // Every sound gets a child object of its own, which keeps several sources under one owner
    // apart and shows the file name in the object's name.
    GameObject* child = owner.GetScene().CreateObject("Sound " + file, &owner.transform());
    return child->AddComponent<AudioSource>(clip, 1.0f, loop);
}

// Makes a one-shot effect that waits to be started: it does not play on enable, does not loop, and
// has an emission rate of zero, so its particles all come from the single burst at time 0. A speed
// of 4 gives start speeds from 2.4 to 4.
ParticleSystem* AddCelebration(GameObject& parent, const char* name, int burst, float speed) {
    ParticleSettings s;
    s.duration = 0.6f;
    s.looping = false;
    s.playOnEnable = false;
    s.startLifetimeMin = 0.8f;
    s.startLifetimeMax = 1.4f;
    s.startSpeedMin = speed * 0.6f;
    s.startSpeedMax = speed;
    s.startSizeMin = 0.08f;
    s.startSizeMax = 0.16f;
    s.startColor = Color(1.0f, 0.85f, 0.3f, 1.0f);
    s.gravity = 0.6f;
    s.emissionRate = 0.0f;
    s.bursts.push_back({0.0f, burst});
    s.shape = ParticleShape::Sphere;
    s.radius = 0.6f;
    GameObject* o = parent.GetScene().CreateObject(name, &parent.transform());
    o->transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    return o->AddComponent<ParticleSystem>(s);
}

// Loads the saved level on the first frame, after every other component of the scene has had
// its first frame: made last, it starts last. Whatever subscribes or sets itself up there (the
// camera's palettes, the hard-level announcement) then sees the first level as it sees a restart.
class LoadSavedLevelOnStart : public Component {
public:
    Ref<_LMR::LevelLoader> loader;

protected:
    void Start() override {
        // The loader is held through a Ref and looked up at the moment of use; if there is none,
        // no level is loaded.
        if (_LMR::LevelLoader* l = loader.Get()) l->LoadSavedLevel();
    }
};

}  // namespace

// On failure error holds the reason and null is returned. The half-built object is then destroyed
// as usual, so the destructor has to cope with members that Build never reached.
std::unique_ptr<GameScene> GameScene::Create(const GameSceneOptions& options, Clock& clock, std::string& error) {
    std::unique_ptr<GameScene> game(new GameScene());
    if (!game->Build(options, clock, error)) return nullptr;
    return game;
}

// The level maker is a static hook whose function captures this object, so it is cleared before
// anything it uses goes away. The loop goes before the scene because it was built on a reference
// to it. The database, the prefabs and the other members follow after the body, once no component
// is left to use them.
GameScene::~GameScene() {
    _LMR::LevelDataRandomizer::SetLevelMaker(nullptr);
    // Components unsubscribe while the assets they point at still exist.
    _loop.reset();
    _scene.reset();
}

// Every return of false comes before the scene is created, so a failed build leaves no objects,
// installed services or level maker behind. New checks that can fail belong in that first part.
bool GameScene::Build(const GameSceneOptions& options, Clock& clock, std::string& error) {
    _assetsDir = options.assetsDir;
    _readSoundsWhenPlayed = options.readSoundsWhenPlayed;
    _assets = std::make_unique<_LMR::AssetDatabase>();
    // Every file the scene reads, in one database.
    const GameAssetsOptions assetOptions{_assetsDir, options.withInterface, options.readLevelsWhenAsked};
    if (options.extraLevelFile.empty()) {
        LoadGameAssets(std::make_shared<_LMR::FileAssetSource>(_assetsDir), assetOptions, *_assets);
    } else {
        std::filesystem::path extra(options.extraLevelFile);
        // Tested before loading so that a wrong path gets its own message, apart from a file that
        // exists but does not parse as a level.
        if (!std::filesystem::is_regular_file(extra)) {
            error = "--level-file: cannot read '" + options.extraLevelFile + "'";
            return false;
        }
        LoadGameAssets(std::make_shared<OverlayAssetSource>(_assetsDir, extra), assetOptions, *_assets);
        // The overlay listed the file under levels/, so it was loaded like any other level and is
        // found by its name without the extension: "foo.json" is looked up as "foo".
        _extraLevel = _assets->FindLevel(extra.stem().string());
        if (!_extraLevel) {
            error = "--level-file: '" + options.extraLevelFile + "' does not load as a level (the log says why)";
            return false;
        }
        // A level without parts can load, yet there would be nothing to play, so it is refused
        // here with a message instead of starting an empty game.
        if (_extraLevel->LevelParts().empty()) {
            error = "--level-file: '" + options.extraLevelFile + "' has no level parts to play";
            return false;
        }
    }
    if (!_assets->FindContainer("main")) {
        error = "assets '" + _assetsDir + "': no main level list (containers/main.json) could be loaded";
        return false;
    }
    // LoadGameAssets adds the scene entry whether or not scene.json could be read, which is why
    // the result is dereferenced without a test. The same holds for the prefab values used further
    // down.
    _values = *_assets->Get<SceneValues>(kSceneAsset);

    // Object templates: every prefab the levels, the board and the effects ask for by name.
    WallSettings* walls = _assets->GetMutable<WallSettings>(WallSettingsLoader::kDefaultName);
    std::vector<const _LMR::GridEntityType*> types = _assets->EntityTypes();
    _prefabs = std::make_unique<PrefabLibrary>();
    // The library is built before anything takes its resolver: the wall pieces, the database and
    // the tutorial check below rely on the templates already being there. The wall settings may be
    // null, in which case there are no pieces to bind.
    _prefabs->Build(*_assets->Get<PrefabConfig>(kPrefabsAsset), types, _assets->FindGameSettings(), walls);
    if (walls) _prefabs->BindWallPieces(*walls);
    _assets->BindPrefabs(_prefabs->GetResolver());
    // A level whose tutorial names no prefab is reported and left out of the level lists.
    for (const _LMR::LevelData* broken : _assets->CheckTutorialPrefabs(_prefabs->GetResolver())) {
        // A fault in the level the player asked for ends the start with an error, as there would
        // be nothing to play. Other levels with the same fault are dropped from the lists and the
        // game goes on.
        if (broken == _extraLevel) {
            error = "--level-file: '" + options.extraLevelFile + "' names a tutorial prefab that does not exist";
            return false;
        }
        // The removal comes before BuildManagers counts the main levels, so the count given to
        // ProceduralLevels no longer includes the dropped ones. A list that was not loaded is
        // skipped.
        for (const char* name : {"main", "procedural"})
            if (_LMR::LevelDataContainer* list = _assets->containers.FindMutable(name))
                std::erase(list->levels, broken);
    }

    _scene = std::make_unique<Scene>();
    _scene->MakeCurrent();
    _loop = std::make_unique<FrameLoop>(*_scene, clock);
    Input::Install(*_loop);
    Tweens::Install(*_loop);
    ParticleSystem::Install(*_loop);

    // BuildManagers comes first because the other helpers add components to _managers.
    // BuildBoardAndRow must precede BuildCameraAndLook, which looks up the board framing to give
    // it the camera. BuildHints makes the StackHints that ConnectHintButton and BuildRewards fetch
    // later.
    BuildManagers();
    BuildBoardAndRow();
    BuildCameraAndLook();
    BuildSound();
    BuildHints();
    if (options.withInterface) {
        const _LMR::UiLayout layout = InterfaceLayout();
        // _ui has to be set before the four helpers below, which use it without testing it. The
        // board is framed last because that step also searches the scene for the money counter by
        // name.
        _ui = std::make_unique<_LMR::GameUi>(_LMR::BuildGameUi(*_scene, layout));
        const _LMR::HomeUi home = _LMR::BuildHomeUi(*_scene, *_ui, _assets->FindContainer("main"), layout);
        BuildRewardPicture();
        BuildRewards();
        ConnectHintButton();
        // Stays null when the home page has no play button. The null travels on into the band's
        // list, where Insets skips references that lead nowhere.
        auto* playButton = home.playButton ? home.playButton->GetComponent<RectTransform>() : nullptr;
        FrameBoardBetweenTheBars(home.playPageTop, {playButton});
    }
    // With a level file no such object is made, so the saved level cannot load over the one the
    // player asked for. It is the last object created, which LoadSavedLevelOnStart counts on.
    if (_extraLevel == nullptr)
        _scene->CreateObject("SavedLevelLoad")->AddComponent<LoadSavedLevelOnStart>()->loader =
            _scene->FindComponent<_LMR::LevelLoader>();
    return true;
}

// Creates the object that carries the scene-wide components. The level loader is set up fully
// here, before the first frame, since it starts together with the rest of the scene.
void GameScene::BuildManagers() {
    _managers = _scene->CreateObject("Managers");
    _managers->AddComponent<StackGameManager>();
    _managers->AddComponent<_LMR::RandomManager>();

    auto* loader = _managers->AddComponent<_LMR::LevelLoader>();
    loader->mainLevelsContainer = _assets->FindContainer("main");
    loader->proceduralLevelsContainer = _assets->FindContainer("procedural");
    // The endless levels: made at load from their global index, the pool's proven levels to fall back on.
    std::vector<const _LMR::LevelData*> pool;
    // The pool list is optional; without it ProceduralLevels simply receives an empty vector.
    if (const _LMR::LevelDataContainer* list = _assets->FindContainer("pool"))
        for (const _LMR::LevelData* level : list->LevelDatas()) pool.push_back(level);
    // Global indices run through the main levels first, so this count is where the endless ones
    // begin: with 40 main levels these take 0 to 39 and the first endless level is 40.
    const int mainCount = loader->mainLevelsContainer ? loader->mainLevelsContainer->Count() : 0;
    _procedural = std::make_unique<ProceduralLevels>(*_assets, mainCount, std::move(pool));
    // The function calls back into this object each time a level is wanted, so _procedural has to
    // be in place before the hook is set and must stay until the destructor clears it.
    _LMR::LevelDataRandomizer::SetLevelMaker(
        [this](const _LMR::LevelData& shell, int globalIndex) { return _procedural->LevelFor(shell, globalIndex); });
    // The saved level is loaded once the whole scene has started (LoadSavedLevelOnStart); a level
    // file is loaded by the app after the first frame.
    loader->loadSavedLevelOnStart = false;
    // The scene's designer values choose between the two orders of procedural levels: random when
    // the flag is set, otherwise a loop.
    loader->procFlowType =
        _values.proceduralRandom ? _LMR::LevelLoader::ProcFlowType::Random : _LMR::LevelLoader::ProcFlowType::Loop;

    auto* fx = _managers->AddComponent<_LMR::FxManager>();
    _prefabs->FillFxTable(fx->StringToFxPrefab());
    _managers->AddComponent<_LMR::HapticsManager>();
    auto* reminders = _managers->AddComponent<_LMR::NotificationsManager>();
    reminders->notificationSettings = _assets->FindNotificationSettings();
    _managers->AddComponent<_LMR::MarrowCaller>();
}

// Makes the grid, the level controller, the slot row, the player's input, the board framing and
// the stage, and wires them to each other. The exit, the dock and the slots get no position here;
// they are handed to the board framing together with the spacing and gap it needs.
void GameScene::BuildBoardAndRow() {
    GameObject* gridObject = _scene->CreateObject("Grid");
    auto* grid = gridObject->AddComponent<StackGridManager>();
    grid->gridCellPrefab = _prefabs->Cell();
    grid->gridCellSize = _values.gridCellSize;
    grid->gridCellActiveEntityGapSize = _values.activeEntityGapSize;
    grid->gridCellInactiveEntityGapSize = _values.inactiveEntityGapSize;

    GameObject* levelObject = _scene->CreateObject("Level");
    auto* level = levelObject->AddComponent<StackGridLevelController>();
    level->gridManager = grid;
    level->prefabResolver = _prefabs->GetResolver();
    level->waitBeforeNextLevelPart = _values.waitBeforeNextLevelPart;
    level->waitBeforeWin = _values.waitBeforeWin;
    level->waitBeforeLose = _values.waitBeforeLose;
    level->SetDespawnDuration(_values.despawnDuration);
    // Both effects are children of the level object and stay silent until started. The level's win
    // is the bigger one, with 120 particles at up to speed 6 against 40 at up to speed 4.
    level->partWinFX = AddCelebration(*levelObject, "Part Win FX", 40, 4.0f);
    level->levelWinFX = AddCelebration(*levelObject, "Level Win FX", 120, 6.0f);

    // The slot row: a dock with its seven slots, and the exit point over the front border row.
    GameObject* exit = _scene->CreateObject("Exit");
    GameObject* dockObject = _scene->CreateObject("Dock");
    auto* dock = dockObject->AddComponent<DockContainer>();
    // A wooden dock with a light berth for each slot.
    const float dockWidth = _values.slotSpacing * static_cast<float>(_values.slotCount) + 0.3f;
    auto* dockLook = dockObject->AddComponent<MeshRenderer>(MeshKind::Box, Color(0.62f, 0.45f, 0.29f, 1.0f));
    dockLook->SetCastShadows(true);
    dockLook->SetShadowShape(ShadowShape::Box);
    // The dock stands on the walkway, so its shadow must fall at that height and not on the
    // board's tiles, which BuildCameraAndLook sets as the general shadow height.
    dockLook->SetShadowGround(kWalkwayTop);
    // The width is one spacing per slot plus 0.3 to spare: seven slots 1.0 apart give 7.3. The
    // stage below gets the same number, so the walkway can match the dock.
    dockObject->transform().SetLocalScale({dockWidth, 0.12f, 1.1f});
    // The position in this list is the slot's number. The stack manager and the board framing both
    // receive it, and the row warning's looks are added in the same order, so the three agree on
    // which slot is which.
    std::vector<Ref<GameObject>> slots;
    auto* rowWarning = dockObject->AddComponent<StackRowWarning>();
    for (int i = 0; i < _values.slotCount; ++i) {
        // The slots are objects at the top of the scene, not children of the dock, whose uneven
        // scale would otherwise stretch them and whatever is placed under them.
        GameObject* slot = _scene->CreateObject("Slot " + std::to_string(i));
        GameObject* pad = _scene->CreateObject("Pad", &slot->transform());
        rowWarning->slotLooks.emplace_back(
            pad->AddComponent<MeshRenderer>(MeshKind::Cylinder, Color(0.93f, 0.87f, 0.76f, 1.0f)));
        // The flattening is applied to the pad and not to the slot, so the slot itself keeps an
        // even scale.
        pad->transform().SetLocalScale({0.78f, 0.04f, 0.78f});
        pad->transform().SetLocalPosition({0.0f, 0.07f, 0.0f});
        slots.emplace_back(slot);
    }
    auto* stack = _managers->AddComponent<StackManager>();
    // The stack manager gets the same dock, exit and slots as the framing below. Replacing one of
    // them means changing both places, or characters would head for a row that is not the one
    // framed.
    stack->SetDock(dock);
    stack->SetMainWayPoint(exit);
    stack->SetWayPoints(slots);
    stack->SetDelayBetweenCharacterUnstack(_values.delayBetweenCharacterUnstack);
    stack->SetDelayBetweenAnimAndDespawn(_values.delayBetweenAnimAndDespawn);
    stack->SetDelayBetweenAnimAndRefresh(_values.delayBetweenAnimAndRefresh);

    auto* input = _managers->AddComponent<StackPlayerController>();
    // Taps are limited to the layer of the characters, so the ground, the stage and the dock
    // cannot be picked.
    input->SetInteractableLayer(kCharactersLayerMask);

    GameObject* framingObject = _scene->CreateObject("Board Framing");
    auto* framing = framingObject->AddComponent<StackBoardFraming>();
    // These values are copied once, at build time. Changing _values later has no effect on the
    // framing, and the camera and its target points are still missing here until
    // BuildCameraAndLook fills them in.
    framing->settings.slotSpacing = _values.slotSpacing;
    framing->settings.slotRowGap = _values.slotGapFromExit;
    framing->settings.cameraPitch = _values.cameraPitch;
    framing->settings.marginFraction = _values.marginFraction;
    framing->settings.topInsetFraction = _values.topInsetFraction;
    framing->settings.bottomInsetFraction = _values.bottomInsetFraction;
    framing->mainWayPoint = exit;
    framing->slotRow = dockObject;
    framing->slots = slots;

    // The raised stage under the board, the walkway out to the dock and the exit gate.
    GameObject* stageObject = _scene->CreateObject("Board Stage");
    auto* stage = stageObject->AddComponent<StackBoardStage>();
    // The stage uses the same gap as the framing settings above, so the walkway spans the distance
    // at which the slot row is placed. The two must be changed together.
    stage->settings.slotRowGap = _values.slotGapFromExit;
    stage->settings.dockWidth = dockWidth;
    // The scale of one is a starting value; StackBoardStage lays the parts out to fit the board.
    stage->platform = AddPart(*stageObject, "Platform", MeshKind::Box, Color(0.36f, 0.42f, 0.55f, 1.0f), Vec3(1.0f));
    stage->walkway = AddPart(*stageObject, "Walkway", MeshKind::Box, Color(0.47f, 0.53f, 0.64f, 1.0f), Vec3(1.0f));
    // The stage stands on the ground, its soft shadow all round it.
    for (MeshRenderer* part : {stage->platform.Get(), stage->walkway.Get()}) {
        part->SetCastShadows(true);
        part->SetShadowShape(ShadowShape::Box);
        part->SetShadowGround(kGroundHeight);
    }
    stage->threshold = AddPart(*stageObject, "Threshold", MeshKind::Box, Color(1.0f, 0.78f, 0.25f, 1.0f), Vec3(1.0f));
    // Builds the two gate posts alike and stores each in its own field. The post itself stays
    // unscaled, so the pillar and the lamp can each have their own proportions under it.
    for (bool left : {true, false}) {
        GameObject* post = _scene->CreateObject(left ? "Gate Post Left" : "Gate Post Right", &stageObject->transform());
        const float height = stage->settings.gateHeight;
        MeshRenderer* pillar =
            AddPart(*post, "Pillar", MeshKind::Cylinder, Color(0.96f, 0.95f, 0.92f, 1.0f), {0.16f, height, 0.16f});
        // Raising the pillar by half its height puts its foot at the post's origin. With a
        // gateHeight of 1.2 its centre is at 0.6 and the lamp's at 1.28, just over the top.
        pillar->transform().SetLocalPosition({0.0f, height * 0.5f, 0.0f});
        pillar->SetCastShadows(true);
        // The gate stands on the platform, so its shadow is set to that surface; the platform and
        // walkway themselves cast theirs on the ground lower down.
        pillar->SetShadowGround(kPlatformTop);
        MeshRenderer* knob = AddPart(*post, "Lamp", MeshKind::Sphere, Color(1.0f, 0.78f, 0.25f, 1.0f), Vec3(0.24f));
        knob->transform().SetLocalPosition({0.0f, height + 0.08f, 0.0f});
        (left ? stage->gateLeft : stage->gateRight) = post;
    }
}

// Makes the camera, its four target points and the ground, then hands them to the camera
// controller and to the board framing. It needs the framing from BuildBoardAndRow to exist
// already.
void GameScene::BuildCameraAndLook() {
    GameObject* cameraObject = _scene->CreateObject("Main Camera");
    _camera = cameraObject->AddComponent<Camera>();
    _camera->SetFieldOfView(_values.fieldOfView);
    _camera->SetClipPlanes(0.3f, 300.0f);

    GameObject* markers = _scene->CreateObject("Camera Target Points");
    auto* points = markers->AddComponent<_LMR::CameraTargetPoints>();
    // The corner markers are plain empty objects with no position given here. The camera
    // controller and the board framing share this one set, so both work with the same four
    // corners.
    points->bottomLeft = _scene->CreateObject("BottomLeft", &markers->transform());
    points->topLeft = _scene->CreateObject("TopLeft", &markers->transform());
    points->bottomRight = _scene->CreateObject("BottomRight", &markers->transform());
    points->topRight = _scene->CreateObject("TopRight", &markers->transform());

    GameObject* ground = _scene->CreateObject("Ground");
    auto* groundLook = ground->AddComponent<MeshRenderer>(MeshKind::Plane, Color(0.72f, 0.88f, 0.65f, 1.0f));
    ground->transform().SetLocalScale({60.0f, 1.0f, 60.0f});
    // The same height is used as the shadow ground of the platform and the walkway. If the ground
    // moved alone, their shadows would float above it or sink into it.
    ground->transform().SetPosition({0.0f, kGroundHeight, 0.0f});

    auto* cameraController = cameraObject->AddComponent<StackCameraController>();
    cameraController->camera = _camera;
    cameraController->cameraTargetPoints = points;
    cameraController->_groundRenderer = groundLook;
    cameraController->_periodBeforeChange = _values.periodBeforeChange;
    // Converts each palette of the scene values into the controller's own form, keeping the order.
    // With no palettes the controller's list gets nothing from here.
    for (const PaletteValues& p : _values.palettes) {
        StackCameraController::Palette palette;
        palette.skybox.topColor = p.skyTop;
        palette.skybox.horizonColor = p.skyHorizon;
        palette.ground.color = p.ground;
        palette.shadowColor = p.shadow;
        cameraController->_newPalette.push_back(palette);
    }
    // Shadows of what stands on the board fall on its tiles.
    RenderSettings::Current().shadowGroundHeight = kTileTop;
    // The test also protects front(), which must not be called on an empty list. Without palettes
    // the render settings and the ground keep the colours they already have.
    if (!_values.palettes.empty()) {
        // The scene's own look is the first palette, so a load before the first frame looks right.
        const PaletteValues& p = _values.palettes.front();
        RenderSettings& look = RenderSettings::Current();
        look.skyTopColor = p.skyTop;
        look.skyHorizonColor = p.skyHorizon;
        look.shadowColor = p.shadow;
        groundLook->SetColor(p.ground);
    }

    // The list holds the one framing component found, or null, which the loop skips. The camera
    // did not exist yet when BuildBoardAndRow made the framing, so the link is completed here.
    for (auto* framing : {_scene->FindComponent<StackBoardFraming>()}) {
        if (!framing) continue;
        framing->camera = _camera;
        framing->targetPoints = points;
    }
}

// Gives every game event its own audio source under one object. A sound that cannot be read still
// gets a source, only without a usable clip, so the fields set here are never null because of a
// missing file.
void GameScene::BuildSound() {
    GameObject* soundObject = _scene->CreateObject("Sound");
    auto* sound = soundObject->AddComponent<StackSoundManager>();
    const std::string folder = _assetsDir + "/sounds";
    const bool later = _readSoundsWhenPlayed;
    // The music is the only sound that loops; the calls below leave that argument at its default.
    sound->backgroundMusic = AddSound(*soundObject, folder, _values.musicSound, later, true);
    sound->win = AddSound(*soundObject, folder, _values.winSound, later);
    sound->lose = AddSound(*soundObject, folder, _values.loseSound, later);
    sound->dockMatch = AddSound(*soundObject, folder, _values.matchSound, later);
    sound->touch = AddSound(*soundObject, folder, _values.touchSound, later);
    sound->arriveOnDock.AudioSource = AddSound(*soundObject, folder, _values.arriveSound, later);
    // Characters can arrive shortly after one another, and a pitch drawn between 0.92 and 1.12
    // keeps the repeated sound from being identical each time.
    sound->arriveOnDock.randomizePitch = true;
    sound->arriveOnDock.minPitch = 0.92f;
    sound->arriveOnDock.maxPitch = 1.12f;
    sound->refused = AddSound(*soundObject, folder, _values.refusedSound, later);
    sound->rowWarning = AddSound(*soundObject, folder, _values.rowWarningSound, later);
}

// Prepares the hint logic even when the run has no interface; the button and the money counter are
// connected later, and only with one.
void GameScene::BuildHints() {
    // The hint hand is the tutorial hand's template, shown only when a hint points it at a stack.
    auto* hints = _managers->AddComponent<StackHints>();
    hints->hintPrice = _values.hintPrice;
    const Prefab* handPrefab = _prefabs->Find(PrefabLibrary::kTutorialHand);
    // The template, its build function and the finger component are each tested in turn. If one is
    // missing the hints simply have no hand to show.
    GameObject* hand = handPrefab && handPrefab->build ? handPrefab->build(*_scene) : nullptr;
    if (TutoFinger* finger = hand ? hand->GetComponent<TutoFinger>() : nullptr) {
        hand->SetName("Hint Hand");
        // Marks this copy as the one for hints, which sets it apart from hands built from the same
        // template for a tutorial.
        finger->showsHints = true;
        hints->hand = finger;
    }
}

// Joins the button from the interface to the StackHints made by BuildHints, and does nothing when
// either is absent. It has to run after both exist.
void GameScene::ConnectHintButton() {
    auto* hints = _managers->GetComponent<StackHints>();
    if (hints == nullptr || _ui->hintButton == nullptr) return;
    auto* button = _ui->hintButton->gameObject().AddComponent<StackHintButton>();
    button->hints = hints;
    button->button = _ui->hintButton;
    button->badge = _ui->hintBadgeText;
    button->badgeCoin = _ui->hintBadgeCoin;
    button->message = _ui->hintMessage;
    button->messageText = _ui->hintMessageText;
    // The test is needed because the field takes the address of the button's object, which cannot
    // be formed from a null button.
    if (_ui->hintRestartButton) button->restart = &_ui->hintRestartButton->gameObject();
}

void GameScene::BuildRewardPicture() {
    // The picture that pops up over the board when a level is cleared.
    RectTransform* rect = CreateUiObject(*_scene, "Reward Picture", &_ui->canvas->transform(), {0.5f, 0.6f},
                                         {0.5f, 0.6f}, Vec2(0.5f), Vec2(0.0f), {520.0f, 520.0f});
    GameObject& o = rect->gameObject();
    auto* group = o.AddComponent<CanvasGroup>();
    // The picture lies over the board from the start, so it begins fully transparent and lets
    // touches through. Otherwise an unseen square 520 units wide would swallow taps meant for the
    // stacks beneath it.
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    auto* image = o.AddComponent<Image>();
    image->SetRaycastTarget(false);
    auto* animator = o.AddComponent<Animator>();
    // The feedback text and the pop below share this one animator. The trigger is registered under
    // the constant that InGameFeedbackText itself defines, so the two names cannot drift apart.
    animator->AddTrigger(_LMR::InGameFeedbackText::kPlayTrigger);
    auto* feedback = o.AddComponent<_LMR::InGameFeedbackText>();
    feedback->animator = animator;
    feedback->imageToChange = image;
    // These are sprite names and not loaded images. To offer another picture, add its name here.
    for (const char* name : {"win_picture_stars", "win_picture_crown", "win_picture_medal", "win_picture_trophy"})
        feedback->sprites.emplace_back(name);
    auto* pop = o.AddComponent<_LMR::FeedbackPicturePop>();
    pop->animator = animator;
    pop->group = group;
}

void GameScene::BuildRewards() {
    // Coins fly from the slot row to the money counter: a few for a match, more for the last of a
    // colour, a shower when the level is cleared.
    using Rewards = _LMR::FlyingObjSpawnTweenSettingsLoader;
    using Settings = _LMR::FlyingObjSpawnTweenSettings;
    // The fields are filled by position: ordinary match, last of a colour, level cleared. Swapping
    // two would compile without complaint and pay out the wrong shower of coins.
    _LMR::RewardSettings rewards{_assets->Get<Settings>(Rewards::kRegularMatch),
                                 _assets->Get<Settings>(Rewards::kSameColorMatch),
                                 _assets->Get<Settings>(Rewards::kEndWinMatch)};
    // The prefab is kept in a member because the money counter receives a plain pointer to it. As
    // a local variable it would be gone before the first coin flew.
    _coinPrefab = std::make_unique<Prefab>(_LMR::MakeRewardCoinPrefab());
    _LMR::MoneyCounterUi money = _LMR::BuildMoneyCounter(*_scene, *_ui, _coinPrefab.get(), rewards, InterfaceLayout());
    auto* payer = _managers->AddComponent<StackRewards>();
    payer->spawner = money.spawner;
    payer->counter = money.controller;
    // BuildHints ran before the counter existed, so the hints get their link to it here. A hint
    // costs money, as hintPrice sets, and this is the counter that shows it.
    if (auto* hints = _managers->GetComponent<StackHints>()) hints->moneyCounter = money.controller;
    _managers->AddComponent<StackHomePlay>();
    _managers->AddComponent<_LMR::LevelCompletion>();
}

// The returned layout looks pages up through this object on each call, so it can be used only
// while the scene lives. A page whose layout file was left out gives the builders nothing to read
// and they keep their own values.
_LMR::UiLayout GameScene::InterfaceLayout() const {
    _LMR::UiLayout layout;
    layout.pageLayout = [this](std::string_view page) { return _assets->Get<_LMR::UiPageLayout>(page); };
    return layout;
}

// Collects the elements the board must stay clear of and gives the framing a function that
// measures them. The references are gathered once, but sizes and visibility are read again on each
// call, so an element hidden now may be listed without taking any room.
void GameScene::FrameBoardBetweenTheBars(const std::vector<RectTransform*>& homeTop,
                                         const std::vector<RectTransform*>& homeBottom) {
    // Passes null through, so a button or label the interface did not build can be handed in
    // without a separate test.
    auto rectOf = [](Component* c) { return c ? c->GetComponent<RectTransform>() : nullptr; };
    for (Component* c :
         std::initializer_list<Component*>{_ui->settingsButton, _ui->inGameRestartButton, _ui->levelNumberText})
        if (RectTransform* rect = rectOf(c)) _band.playTop.emplace_back(rect);
    // The level number's label fills its pill; the pill is what shows.
    if (_ui->levelNumberText)
        if (Transform* pill = _ui->levelNumberText->transform().Parent())
            _band.playTop.emplace_back(pill->gameObject().GetComponent<RectTransform>());
    // A part's one-line lesson under the dots, while it shows.
    if (_ui->tutorialHintText) _band.playTop.emplace_back(_ui->tutorialHintText->GetComponent<RectTransform>());
    // The counter is looked up by its object name, so renaming that object would quietly drop it
    // from the band and let the board slide under it.
    if (GameObject* money = _scene->Find("MoneyCounter"))
        _band.playTop.emplace_back(money->GetComponent<RectTransform>());
    // The hint button beside the settings button, and its badge hanging under it.
    if (_ui->hintButtonRect) _band.playTop.emplace_back(_ui->hintButtonRect);
    if (_ui->hintBadgeText) _band.playTop.emplace_back(_ui->hintBadgeText->GetComponent<RectTransform>());
    // The dots are kept apart from the other elements because they stay active while faded out.
    // Insets therefore asks their group's alpha as well and counts them only above zero.
    if (_ui->levelParts) {
        _band.whenShown = rectOf(_ui->levelParts);
        _band.whenShownGroup = _ui->levelParts->canvasGroup;
    }
    // Null entries are allowed here, as when there is no play button; Insets skips them.
    for (RectTransform* rect : homeTop) _band.homeTop.emplace_back(rect);
    for (RectTransform* rect : homeBottom) _band.homeBottom.emplace_back(rect);
    // The function asks for the current state at each fit, so the same framing switches between
    // the home and the play lists by itself. It captures this object, which holds because the
    // destructor drops the scene, and the framing with it, before _band goes.
    if (auto* framing = _scene->FindComponent<StackBoardFraming>())
        framing->screenInsets = [this] {
            return _band.Insets(_LMR::GameManager::CurrentState() == _LMR::GameState::Home);
        };
}

_LMR::LevelLoader* GameScene::Loader() const { return _LMR::LevelLoader::Instance(); }
StackGridLevelController* GameScene::LevelController() const {
    return _scene->FindComponent<StackGridLevelController>();
}
StackGridManager* GameScene::Grid() const { return _scene->FindComponent<StackGridManager>(); }
StackManager* GameScene::Stack() const { return StackManager::Instance(); }

// Build refuses to start without the main list, so in a finished scene the zero is only a
// fallback. Levels dropped for a missing tutorial prefab are no longer in the list.
int GameScene::MainLevelCount() const {
    const auto* c = _assets->FindContainer("main");
    return c ? c->Count() : 0;
}

// The procedural list, unlike the main one, is not required by Build, so zero is an ordinary
// answer here.
int GameScene::ProceduralLevelCount() const {
    const auto* c = _assets->FindContainer("procedural");
    return c ? c->Count() : 0;
}

}  // namespace app
