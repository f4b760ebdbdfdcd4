/*
 * Builds a playable stack-puzzle board in code and drives it frame by frame for tests. The
 * constructor prepares process-wide state, settings and the entity types with their prefabs; Begin
 * then creates and wires the managers, so it must run before Load, the cell queries and the taps.
 * Part turns text rows into level data and records the board height, from which Load derives where
 * the exit and the slots stand. Taps travel as queued pointer events through the camera
 * projection, and Idle combines the stack manager's state with that of each live character to tell
 * when the board has settled.
 */
#include "game/support/StackPuzzleWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "framework/level/RandomManager.h"
#include "game/BoxObstacle.h"
#include "game/DockContainer.h"

namespace stack_test {

using engine::GameObject;
using engine::Vec3;

namespace {
// Parallel to kNames by index: the constructor walks the codes up to the terminating zero, so each
// one added needs a name at the same position. 'X' must stay out because the box type takes that
// key, and '.' because it has to find no type.
const char* const kCodes = "RBGYPOWK";
const char* const kNames[] = {"Red", "Blue", "Green", "Yellow", "Purple", "Orange", "White", "Black"};
}  // namespace

// The member initialisers have already built the scene, clock and loop when this body runs. Prefab
// builders capture `this` and entities keep the address of `settings`, so the world must stay
// where it was constructed.
StackPuzzleWorld::StackPuzzleWorld(WorldOptions worldOptions) : options(worldOptions) {
    engine::ResetProcessState();
    engine::Log::SetConsoleEnabled(false);
    scene.MakeCurrent();
    engine::Tweens::Install(loop);
    engine::Input::Install(loop);
    engine::Camera::SetScreenSize(1080, 1920);

    settings.MainJump = {0.05f, 0.2f, 1.0f, engine::Ease::Linear};
    settings.SideJump = {0.0f, 0.1f, 0.5f, engine::Ease::Linear};
    settings.pathSmoothingParameters.PullStrength = 0.3f;
    settings.pathSmoothingParameters.MaxAbsolutePullStrength = 0.5f;
    settings.pathSmoothingParameters.PullStrengthIsRelative = false;
    settings.pathSmoothingParameters.Subdivisions = 4;

    for (int i = 0; kCodes[i] != '\0'; ++i) AddType(kCodes[i], kNames[i]);

    cellPrefab = engine::Prefab{"Cell", [](engine::Scene& s) {
                                    GameObject* o = s.CreateObject("Cell");
                                    o->AddComponent<StackGridCell>();
                                    return o;
                                }};
    boxPrefab = engine::Prefab{"Box", [this](engine::Scene& s) {
                                   GameObject* o = s.CreateObject("Box");
                                   o->AddComponent<BoxObstacle>()->SetGameSettings(&settings);
                                   return o;
                               }};
    // The box bypasses AddType because it needs the Box template kind and the prefab held as a
    // member. Stored in the same map, it still reaches the type list of every part.
    auto box = std::make_unique<_LMR::GridEntityType>("Box");
    box->type = "Box";
    box->code = "X";
    box->prefabName = "Box";
    box->templateKind = _LMR::TemplateKind::Box;
    box->prefab = &boxPrefab;
    _types['X'] = std::move(box);
}

// The destructor body runs before the members are destroyed, so the reset happens while the scene
// and loop still exist.
StackPuzzleWorld::~StackPuzzleWorld() { engine::ResetProcessState(); }

// The type points at its prefab by raw pointer. Both live on the heap, so moving their owners into
// the maps leaves that address valid. The name is captured by value because the builder runs long
// after this call returns.
void StackPuzzleWorld::AddType(char code, const std::string& name) {
    auto prefab = std::make_unique<engine::Prefab>();
    prefab->name = name;
    prefab->build = [this, name](engine::Scene& s) { return BuildCharacter(s, name); };
    auto type = std::make_unique<_LMR::GridEntityType>(name);
    type->type = name;
    type->code = std::string(1, code);
    type->prefabName = name;
    type->prefab = prefab.get();
    _prefabs[code] = std::move(prefab);
    _types[code] = std::move(type);
}

// Runs at each spawn, so it reads options.speed at that moment: a later change affects only
// characters built afterwards.
GameObject* StackPuzzleWorld::BuildCharacter(engine::Scene& s, const std::string& name) {
    GameObject* root = s.CreateObject(name);
    // Must be the layer that Begin puts in the input mask, or the tap ray would ignore the
    // character.
    root->SetLayer(kCharacterLayer);
    auto* collider = root->AddComponent<engine::BoxCollider>(Vec3(0.0f, 0.5f, 0.0f), Vec3(0.8f, 1.0f, 0.8f));
    auto* character = root->AddComponent<StackCharacter>();
    character->SetSpeed(options.speed);
    character->SetGameSettings(&settings);
    character->SetCollider(collider);

    GameObject* model = s.CreateObject("Model", &root->transform());
    auto* animator = model->AddComponent<engine::Animator>();
    animator->AddBool("IsReady");
    animator->AddBool("IsMoving");
    for (const char* trigger : {"FromOtherEntity", "Open", "Match", "Angry", "Lose"}) animator->AddTrigger(trigger);
    GameObject* ready = s.CreateObject("Ready", &model->transform());
    GameObject* inactive = s.CreateObject("Inactive", &model->transform());
    GameObject* bone = s.CreateObject("Spine", &model->transform());
    // CharacterVisual receives this object's name, not a pointer, so the string must match the one
    // given to SetBoneShadowName below.
    s.CreateObject("Shadow", &bone->transform());
    auto* visual = model->AddComponent<CharacterVisual>();
    visual->SetReadyVisual(ready);
    visual->SetInactiveVisual(inactive);
    visual->SetAnimator(animator);
    visual->SetBoneShadowName("Shadow");
    return root;
}

// Meant to be called once per world: a second call would append another set of slots to the list.
void StackPuzzleWorld::Begin() {
    scene.CreateObject("RandomManager")->AddComponent<_LMR::RandomManager>();
    loader = scene.CreateObject("LevelLoader")->AddComponent<_LMR::LevelLoader>();

    GameObject* gridObject = scene.CreateObject("Grid");
    grid = gridObject->AddComponent<StackGridManager>();
    grid->gridCellPrefab = &cellPrefab;
    // ExitPosition and SlotPosition assume one world unit per cell, so a different size here needs
    // their arithmetic changed too.
    grid->gridCellSize = 1;

    levelController = scene.CreateObject("LevelController")->AddComponent<StackGridLevelController>();
    levelController->gridManager = grid;
    levelController->waitBeforeNextLevelPart = options.waitBeforeNextLevelPart;
    levelController->waitBeforeWin = options.waitBeforeWin;
    levelController->waitBeforeLose = options.waitBeforeLose;
    levelController->SetDespawnDuration(options.despawnDuration);

    GameObject* row = scene.CreateObject("SlotRow");
    auto* dock = row->AddComponent<DockContainer>();
    exit = scene.CreateObject("Exit");
    std::vector<engine::Ref<GameObject>> wayPoints;
    // `slots` and `wayPoints` are filled in the same order, so index i means the same slot for the
    // stack manager, Load and SlotPosition.
    for (int i = 0; i < options.slots; ++i) {
        GameObject* slot = scene.CreateObject("Slot " + std::to_string(i), &row->transform());
        slots.push_back(slot);
        wayPoints.emplace_back(slot);
    }
    stackManager = scene.CreateObject("StackManager")->AddComponent<StackManager>();
    stackManager->SetDock(dock);
    stackManager->SetMainWayPoint(exit);
    stackManager->SetWayPoints(std::move(wayPoints));
    stackManager->SetDelayBetweenCharacterUnstack(options.unstackDelay);

    GameObject* cameraObject = scene.CreateObject("Camera");
    camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform().SetPosition(Vec3(0.0f, 18.0f, -3.0f));
    // The view is only about 9.5 degrees off vertical (3 back for 18 up). Taking +z as up, not the
    // nearly parallel y axis, keeps the orientation well defined and puts the back rows at the top
    // of the screen.
    cameraObject->transform().LookAt(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
    auto* cameraController = cameraObject->AddComponent<_LMR::CameraController>();
    cameraController->camera = camera;

    // With withInput false, `input` stays null.
    if (options.withInput) {
        input = scene.CreateObject("Input")->AddComponent<StackPlayerController>();
        input->SetInteractableLayer(engine::LayerMask::GetMask(kCharacterLayer));
        // Far beyond the roughly 18.2 units from the camera to the board centre.
        input->SetMaxDistanceRay(100.0f);
    }
    loop.Step();
}

// An unknown code gives null, which is how '.' becomes an empty entry in Part.
const _LMR::GridEntityType* StackPuzzleWorld::Type(char code) const {
    auto it = _types.find(code);
    return it == _types.end() ? nullptr : it->second.get();
}

// The first layer fixes the size; further layers need at least as many rows and columns, since
// their characters are read by plain indexing. The world owns the part, and the returned pointer
// survives later calls because the vector holds unique_ptrs.
const _LMR::GridLevelPartData* StackPuzzleWorld::Part(const std::vector<std::vector<std::string>>& layers,
                                                      const std::map<std::string, std::string>& boxContents) {
    auto part = std::make_unique<_LMR::GridLevelPartData>("Part" + std::to_string(_parts.size()));
    const int height = static_cast<int>(layers.at(0).size());
    const int width = static_cast<int>(layers.at(0).at(0).size());
    part->width = width;
    part->height = height;
    for (const auto& [code, type] : _types) part->gridEntityTypeArray.push_back(type.get());
    for (const auto& rows : layers) {
        _LMR::GridLevelPartLayer layer;
        for (int textRow = 0; textRow < height; ++textRow) {
            // Spawn data stays in text order, while board y counts from the front; y serves only
            // the box key. With height 3, text row 0 is y 2, so the box at "1,2" is entry 1 of the
            // layer.
            const int y = height - 1 - textRow;
            for (int x = 0; x < width; ++x) {
                const char code = rows[static_cast<size_t>(textRow)][static_cast<size_t>(x)];
                layer.typeSpawnData.push_back(Type(code));
                _LMR::GridLevelPartLayer::Groups groups;
                auto contents = boxContents.find(std::to_string(x) + "," + std::to_string(y));
                if (code == 'X' && contents != boxContents.end()) {
                    std::vector<const _LMR::GridEntityType*> inside;
                    for (char c : contents->second) inside.push_back(Type(c));
                    groups = _LMR::GridLevelPartLayer::Groups(_LMR::GridLevelPartLayer::Group(inside));
                }
                // Pushed for every cell, empty unless it is a box with contents, so both arrays
                // keep the same index.
                layer.pendingTypeSpawnData.push_back(groups);
            }
        }
        part->levelLayers.push_back(std::move(layer));
    }
    _width = width;
    // The latest part built decides the exit and slot positions, whichever level is loaded next.
    _height = height;
    _parts.push_back(std::move(part));
    return _parts.back().get();
}

const _LMR::LevelData* StackPuzzleWorld::Level(const std::string& name,
                                               std::vector<const _LMR::GridLevelPartData*> parts) {
    auto level = std::make_unique<_LMR::LevelData>(name);
    for (const auto* part : parts) level->levelParts.push_back(part);
    _levels.push_back(std::move(level));
    return _levels.back().get();
}

// Rows are centred on z = 0, so the front row lies at -(height - 1) / 2 and the exit one unit
// before it: height 5 gives -2 and -3.
engine::Vec3 StackPuzzleWorld::ExitPosition() const {
    // Over the node of the front border row in the middle column (boards have odd widths).
    return Vec3(0.0f, 0.0f, -1.0f - static_cast<float>(_height - 1) * 0.5f);
}

// Centres the row on the exit, 1.5 units in front of it. With 7 slots, half is 3, so x runs from
// -3 to 3; with height 5, z is -4.5.
engine::Vec3 StackPuzzleWorld::SlotPosition(int index) const {
    const float half = static_cast<float>(options.slots - 1) * 0.5f;
    return ExitPosition() + Vec3(static_cast<float>(index) - half, 0.0f, -1.5f);
}

// Places the exit and slots before loading, so the new level finds them already in position.
void StackPuzzleWorld::Load(const _LMR::LevelData* level) {
    exit->transform().SetPosition(ExitPosition());
    for (int i = 0; i < options.slots; ++i) slots[static_cast<size_t>(i)]->transform().SetPosition(SlotPosition(i));
    loader->LoadLevel(level);
}

StackGridCell* StackPuzzleWorld::CellAt(int x, int y) const {
    _LMR::GridCell* cell = nullptr;
    if (!grid->TryGetCell(engine::Int2(x, y), cell)) return nullptr;
    return dynamic_cast<StackGridCell*>(cell);
}

// Null also when the entity at that index is not a character, such as a box.
StackCharacter* StackPuzzleWorld::At(int x, int y, int index) const {
    StackGridCell* cell = CellAt(x, y);
    if (cell == nullptr || index < 0 || index >= static_cast<int>(cell->Entities().size())) return nullptr;
    return dynamic_cast<StackCharacter*>(cell->Entities()[static_cast<size_t>(index)]);
}

// The cast drops null entries as well as boxes.
std::vector<StackCharacter*> StackPuzzleWorld::LiveCharacters() const {
    std::vector<StackCharacter*> out;
    for (const auto& entity : levelController->Entities())
        if (auto* character = dynamic_cast<StackCharacter*>(entity.Get())) out.push_back(character);
    return out;
}

// Aims at the collider's centre, not the feet, so the ray passes through the body; without a
// collider the object's position has to do.
engine::Vec2 StackPuzzleWorld::ScreenPointOf(const StackCharacter& character) const {
    const engine::BoxCollider* collider = character.Collider();
    const Vec3 centre = collider ? collider->WorldCenter() : character.transform().Position();
    const Vec3 screen = camera->WorldToScreenPoint(centre);
    return engine::Vec2(screen.x, screen.y);
}

// Press and release are queued together, leaving the caller no held pointer to release.
void StackPuzzleWorld::TapScreen(engine::Vec2 screenPoint) {
    engine::Input::QueuePointerDown(screenPoint);
    engine::Input::QueuePointerUp(screenPoint);
    loop.Step();
}

void StackPuzzleWorld::Tap(int x, int y) {
    StackGridCell* cell = CellAt(x, y);
    if (cell == nullptr || cell->Entities().empty()) {
        // Nothing there: aim at the cell's ground.
        const Vec3 ground = cell ? cell->transform().Position() : Vec3(0.0f);
        const Vec3 screen = camera->WorldToScreenPoint(ground);
        TapScreen(engine::Vec2(screen.x, screen.y));
        return;
    }
    // Index 0 is the bottom, so back() is the top. The cell must have a character there, not a
    // box.
    auto* top = dynamic_cast<StackCharacter*>(cell->Entities().back());
    TapScreen(ScreenPointOf(*top));
}

// A character at rest still counts as busy unless it can be clicked, has been unstacked or is
// despawning. With no characters at all, only the stack manager's state decides.
bool StackPuzzleWorld::Idle() const {
    if (!stackManager->PendingCharacters().empty() || !stackManager->MatchList().empty() ||
        stackManager->IsMatchRoutineRunning())
        return false;
    for (const StackCharacter* character : LiveCharacters()) {
        if (character->IsMoving() || character->QueuedJumpCount() > 0) return false;
        if (!character->CanBeClicked() && !character->IsUnstacked() && !character->IsDespawning()) return false;
    }
    return true;
}

// Idle is the stop condition; the default budget of 1200 frames is 20 seconds at 60 frames per
// second.
bool StackPuzzleWorld::StepUntilIdle(int maxFrames) {
    return loop.StepUntil([this] { return Idle(); }, maxFrames);
}

}  // namespace stack_test
