#pragma once
// Decides which level is played and announces it.
//
// The player's progress is one saved integer, the global level index ("GlobalLevelIndex"):
// 0 .. M-1 are the M main levels in order; from M on, a procedural level from the second
// container, taken in a loop (M -> 0, M+1 -> 1, ...) or drawn at random at every such load.
// The index is written only on Continue and when a level is chosen on the home screen, so a
// player who clears a level and quits before Continue plays it again next time.
//
// A load reseeds the level's random generator, lets the level prepare itself, raises
// OnLoadLevelData (while CurrentLevelData still names the previous level) and then remembers
// the level. The game manager, the level controller and the presentation react to the event.
#include <cstdint>

#include "engine/core/Event.h"
#include "framework/core/SingletonBehaviour.h"

namespace _LMR {

class LevelData;
class LevelDataContainer;

class LevelLoader : public SingletonBehaviour<LevelLoader> {
public:
    enum class ProcFlowType : int32_t { Loop = 0, Random = 1 };

    static constexpr const char* kGlobalLevelIndexKey = "GlobalLevelIndex";
    // The highest global index; the level number shown (index + 1) always fits an int. Continue on
    // it plays it again.
    static constexpr int kMaxGlobalLevelIndex = 2147483646;

    // Authored.
    const LevelDataContainer* mainLevelsContainer = nullptr;
    const LevelDataContainer* proceduralLevelsContainer = nullptr;
    ProcFlowType procFlowType = ProcFlowType::Loop;  // "Parameters"
    // Off when the app loads a level of its own choosing (a level file) after the first frame, or
    // calls LoadSavedLevel itself.
    bool loadSavedLevelOnStart = true;

    static inline engine::Event<const LevelData*> OnLoadLevelData;

    // The saved global index (0 when nothing was saved yet), kept within 0 .. kMaxGlobalLevelIndex
    // whatever the save file holds.
    static int GlobalLevelIndex();
    // Moves the saved index on past the level just cleared, as Continue does before it loads
    // (saturating at kMaxGlobalLevelIndex).
    static void AdvancePastClearedLevel();

    // The index nearest to globalIndex that names a level: 0 for a negative one, the last main
    // level past the end when there are no procedural levels.
    int NearestValidIndex(int globalIndex) const;

    // The level most recently loaded; null before the first load.
    const LevelData* CurrentLevelData() const { return _currentLevelData; }

    // Position of the level in the main container, or -1.
    int GetIndex(const LevelData* levelData) const;
    // The main level at index, else the procedural level for that global index (drawing a new one
    // in Random mode, and logging the same errors as a load when there is none).
    const LevelData* GetLevelData(int index) const;

    // Loads that very level, read first if it was only listed (LevelData::Read). Null, or a level
    // whose file has errors, loads nothing.
    void LoadLevel(const LevelData* levelData);
    // Loads the level at a global index, or logs "Couldn't get level data at index {0}".
    void LoadLevel(int globalIndex);
    // What Start does when loadSavedLevelOnStart is on: loads the saved level when the game
    // starts in play, after putting right (warning) a saved index that names no level. For a scene
    // that wants its first load later than the loader's first frame.
    void LoadSavedLevel();

    // What the home screen and the end and in-game pages ask for; the loader listens while enabled:
    //   HomeLevelSelector::SelectedLevelData -> OnSelectedLevelData
    //   InGameRestartButton::Clicked -> OnClickedInGameRestartButton
    //   EndGameRestartButton::Clicked -> OnClickedEndGameRestartButton
    //   EndGameContinueButton::Clicked -> OnClickedEndGameContinueButton
    void OnSelectedLevelData(const LevelData* levelData);
    void OnClickedInGameRestartButton();
    void OnClickedEndGameRestartButton();
    void OnClickedEndGameContinueButton();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Loads the saved level when the game starts in play; otherwise waits for the home screen.
    // A saved index that names no level is put right (warning) before it is loaded.
    void Start() override;

private:
    static void SetGlobalLevelIndex(int globalIndex);
    int MainCount() const;
    const LevelData* GetProceduralLevel(int globalIndex) const;
    void Restart();

    const LevelData* _currentLevelData = nullptr;
    engine::Connections _subscriptions;  // from OnEnable to OnDisable
};

}  // namespace _LMR
