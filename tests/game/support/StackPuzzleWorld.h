#pragma once
// A small stack-puzzle scene built in code for the game's tests: the board, the level controller,
// the slot row, the player input with a top-down camera, and character prefabs per colour, all
// under the manual clock at 60 frames per second.
//
// Levels are written as text, one list of rows per layer, the top text row being the back of the
// board: "R" red, "B" blue, "G" green, "Y" yellow, "P" purple, "O" orange, "W" white, "K" black,
// "X" a box (its contents given separately), "." nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "framework/data/GameSettings.h"
#include "framework/data/GridEntityType.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/data/LevelData.h"
#include "framework/feedback/CameraController.h"
#include "framework/level/LevelLoader.h"
#include "game/CharacterVisual.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackGridLevelController.h"
#include "game/StackGridManager.h"
#include "game/StackManager.h"
#include "game/StackPlayerController.h"

namespace stack_test {

inline constexpr int kCharacterLayer = 8;

struct WorldOptions {
    int slots = 7;
    float unstackDelay = 0.1f;  // _delayBetweenCharacterUnstack
    float speed = 6.0f;
    float waitBeforeNextLevelPart = 0.5f;
    float waitBeforeWin = 0.5f;
    float waitBeforeLose = 0.5f;
    float despawnDuration = 0.2f;
    bool withInput = true;
};

class StackPuzzleWorld {
public:
    explicit StackPuzzleWorld(WorldOptions options = {});
    ~StackPuzzleWorld();

    // Builds the managers and begins the scene (one frame runs).
    void Begin();

    // A level part of width x height from text rows per layer (reading order, back row first).
    // boxContents: for each box cell "x,y" the codes of its characters, bottom first.
    const _LMR::GridLevelPartData* Part(const std::vector<std::vector<std::string>>& layers,
                                        const std::map<std::string, std::string>& boxContents = {});
    const _LMR::LevelData* Level(const std::string& name, std::vector<const _LMR::GridLevelPartData*> parts);
    void Load(const _LMR::LevelData* level);

    // The character standing at a cell and layer index of its stack (0 = bottom), or null.
    StackCharacter* At(int x, int y, int index = 0) const;
    StackGridCell* CellAt(int x, int y) const;
    // Every character of the current part still in play.
    std::vector<StackCharacter*> LiveCharacters() const;

    // Taps the top character of the stack at (x, y) through the screen, the camera ray and the
    // collider; the finger goes down in the next frame, which this runs.
    void Tap(int x, int y);
    // Taps a screen point (next frame).
    void TapScreen(engine::Vec2 screenPoint);
    engine::Vec2 ScreenPointOf(const StackCharacter& character) const;

    // Nothing walking, waiting, jumping or matching.
    bool Idle() const;
    // Steps until idle (true) or the frame budget runs out (false).
    bool StepUntilIdle(int maxFrames = 1200);
    void Step(int frames = 1) { loop.StepFrames(frames); }
    void StepSeconds(float seconds) { loop.StepSeconds(seconds); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1200) { return loop.StepUntil(done, maxFrames); }

    const _LMR::GridEntityType* Type(char code) const;
    engine::Vec3 SlotPosition(int index) const;
    engine::Vec3 ExitPosition() const;

    WorldOptions options;
    engine::Scene scene;
    engine::ManualClock clock{60.0f};
    engine::FrameLoop loop{scene, clock};
    _LMR::GameSettings settings{"GameSettings"};

    _LMR::LevelLoader* loader = nullptr;
    StackGridLevelController* levelController = nullptr;
    StackGridManager* grid = nullptr;
    StackManager* stackManager = nullptr;
    StackPlayerController* input = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<engine::GameObject*> slots;
    engine::GameObject* exit = nullptr;

    engine::Prefab cellPrefab;
    engine::Prefab boxPrefab;

private:
    void AddType(char code, const std::string& name);
    engine::GameObject* BuildCharacter(engine::Scene& scene, const std::string& name);

    std::map<char, std::unique_ptr<_LMR::GridEntityType>> _types;
    std::map<char, std::unique_ptr<engine::Prefab>> _prefabs;
    std::vector<std::unique_ptr<_LMR::GridLevelPartData>> _parts;
    std::vector<std::unique_ptr<_LMR::LevelData>> _levels;
    int _width = 0;
    int _height = 0;
};

}  // namespace stack_test
