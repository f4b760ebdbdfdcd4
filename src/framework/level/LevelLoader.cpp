/*
 * Turns the saved global index into a level and announces that level. Button and home screen
 * events, and the first load at start, all end in LoadLevel(const LevelData*), which reads the
 * level, seeds the random generator, initializes the level and raises the event. Lookups by index
 * try the main container first and then the procedural one. The saved index lives in the
 * preferences store and is shared through static methods, while _currentLevelData belongs to the
 * loader and is what a restart plays again.
 */
#include "framework/level/LevelLoader.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/core/Announcements.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/data/LevelDataRandomizer.h"
#include "framework/level/GameManager.h"
#include "framework/level/RandomManager.h"

namespace _LMR {

namespace {
// A missing container counts as an empty one, so the index arithmetic needs no null checks of its
// own.
int CountOf(const LevelDataContainer* container) { return container != nullptr ? container->Count() : 0; }

const LevelData* LevelAt(const LevelDataContainer* container, int index) {
    return container != nullptr ? container->GetLevelData(index) : nullptr;
}

int IndexIn(const LevelDataContainer* container, const LevelData* levelData) {
    return container != nullptr ? container->GetIndex(levelData) : -1;
}
}  // namespace

int LevelLoader::GlobalLevelIndex() {
    // The limits apply to the returned value only; a stored -5 reads as 0 but stays -5 in the
    // store.
    const int stored = engine::PrefsStore::Instance().GetInt(kGlobalLevelIndexKey, 0);
    return std::clamp(stored, 0, kMaxGlobalLevelIndex);
}

int LevelLoader::NearestValidIndex(int globalIndex) const {
    int index = std::clamp(globalIndex, 0, kMaxGlobalLevelIndex);
    // With 10 main levels and no procedural ones, index 12 becomes 9. With no levels at all, max
    // turns -1 into 0. When procedural levels exist, any index past the main levels is kept.
    if (CountOf(proceduralLevelsContainer) == 0 && index >= MainCount()) index = std::max(MainCount() - 1, 0);
    return index;
}

void LevelLoader::SetGlobalLevelIndex(int globalIndex) {
    // Stores the value as given; the callers in this class keep it in range.
    engine::PrefsStore::Instance().SetInt(kGlobalLevelIndexKey, globalIndex);
}

int LevelLoader::MainCount() const { return CountOf(mainLevelsContainer); }

void LevelLoader::OnEnable() {
    _subscriptions.Add(HomeLevelSelectorEvents::SelectedLevelData.Connect(this, &LevelLoader::OnSelectedLevelData));
    _subscriptions.Add(InGameRestartButtonEvents::Clicked.Connect(this, &LevelLoader::OnClickedInGameRestartButton));
    _subscriptions.Add(EndGameRestartButtonEvents::Clicked.Connect(this, &LevelLoader::OnClickedEndGameRestartButton));
    _subscriptions.Add(
        EndGameContinueButtonEvents::Clicked.Connect(this, &LevelLoader::OnClickedEndGameContinueButton));
}

void LevelLoader::OnDisable() { _subscriptions.Clear(); }

void LevelLoader::Start() {
    if (loadSavedLevelOnStart) LoadSavedLevel();
}

void LevelLoader::LoadSavedLevel() {
    const auto* gameManager = GetScene().Service<GameManager>();
    if (gameManager == nullptr || gameManager->InitialGameState() != GameState::InGame) return;
    engine::PrefsStore& prefs = engine::PrefsStore::Instance();
    // Reads the raw value instead of calling GlobalLevelIndex(), whose clamping would hide a bad
    // stored index from the comparison below and leave it uncorrected.
    const int stored = prefs.GetInt(kGlobalLevelIndexKey, 0);
    const int index = NearestValidIndex(stored);
    if (index != stored) {
        engine::Log::Warning(
            fmt::format("The saved level index {} names no level; playing level index {} instead.", stored, index));
        SetGlobalLevelIndex(index);
    }
    LoadLevel(index);
}

int LevelLoader::GetIndex(const LevelData* levelData) const { return IndexIn(mainLevelsContainer, levelData); }

const LevelData* LevelLoader::GetLevelData(int index) const {
    if (index >= 0 && index < MainCount()) return LevelAt(mainLevelsContainer, index);
    return GetProceduralLevel(index);
}

const LevelData* LevelLoader::GetProceduralLevel(int globalIndex) const {
    const int procCount = CountOf(proceduralLevelsContainer);
    int position = 0;
    if (procFlowType == ProcFlowType::Random) {
        position = engine::Random::Range(0, procCount);  // 0 when the container is empty
    } else {
        // In 64 bits: a negative index asked through GetLevelData must not overflow.
        const int64_t offset = int64_t{globalIndex} - MainCount();
        // With 10 main and 4 procedural levels, index 17 has offset 7 and takes position 3. An
        // empty container skips the modulo, which would divide by zero, and the offset is clamped
        // so that it fits an int for the lookup and the error message.
        position =
            static_cast<int>(procCount > 0 ? offset % procCount : std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX));
    }
    const LevelData* levelData = LevelAt(proceduralLevelsContainer, position);
    if (levelData == nullptr) {
        engine::Log::Error(fmt::format("Couldn't get a level in loop levels at index {}", position));
        return nullptr;
    }
    // A level marked randomizeOnLoad is made for this very index by its randomizer.
    if (levelData->RandomizeOnLoad() && levelData->levelDataRandomizer != nullptr)
        return levelData->levelDataRandomizer->Randomize(*levelData, globalIndex);
    return levelData;
}

void LevelLoader::LoadLevel(int globalIndex) {
    const LevelData* levelData =
        globalIndex < MainCount() ? LevelAt(mainLevelsContainer, globalIndex) : GetProceduralLevel(globalIndex);
    // For an index past the main levels, GetProceduralLevel has already logged its own error, so
    // two messages appear.
    if (levelData == nullptr) {
        engine::Log::Error(fmt::format("Couldn't get level data at index {}", globalIndex));
        return;
    }
    LoadLevel(levelData);
}

void LevelLoader::LoadLevel(const LevelData* levelData) {
    if (levelData == nullptr) return;
    // A level listed at start is read now; its file's problems are logged as it is read.
    if (!levelData->Read()) {
        // Returns before anything is seeded or announced, so the level loaded earlier stays the
        // current one.
        engine::Log::Error(fmt::format("The level '{}' cannot be played: its file has errors", levelData->Name()));
        return;
    }
    if (auto* randomManager = GetScene().Service<RandomManager>()) {
        // Comes before Initialize and the event, so whatever they draw from this generator already
        // follows the new level's seeding. Without a manager the load still goes on, with an error
        // logged.
        randomManager->Initialize(*levelData);
    } else {
        engine::Log::Error("No RandomManager in the scene: the level's random generator was not seeded");
    }
    levelData->Initialize();
    OnLoadLevelData.Raise(levelData);
    _currentLevelData = levelData;
}

void LevelLoader::OnSelectedLevelData(const LevelData* levelData) {
    // The main container is searched first, so a level listed in both gets its main index. With 10
    // main levels, procedural position 2 is saved as 12, which Loop mode maps back to 2. A level
    // found in neither container is loaded without changing the saved index.
    const int mainIndex = IndexIn(mainLevelsContainer, levelData);
    if (mainIndex >= 0) {
        SetGlobalLevelIndex(mainIndex);
    } else {
        const int procIndex = IndexIn(proceduralLevelsContainer, levelData);
        if (procIndex >= 0) SetGlobalLevelIndex(MainCount() + procIndex);
    }
    LoadLevel(levelData);
}

// Reloads the same level pointer rather than the index, so a restart draws no other level in
// Random mode and doesn't call the randomizer again. Before the first load the pointer is null and
// nothing happens.
void LevelLoader::Restart() { LoadLevel(_currentLevelData); }

void LevelLoader::OnClickedInGameRestartButton() { Restart(); }
void LevelLoader::OnClickedEndGameRestartButton() { Restart(); }

// Taking the minimum before adding 1 keeps the sum from overflowing: 2147483646 is lowered to
// 2147483645 and comes back as 2147483646.
void LevelLoader::AdvancePastClearedLevel() {
    // Saturates: Continue on the highest index plays that level again.
    SetGlobalLevelIndex(std::min(GlobalLevelIndex(), kMaxGlobalLevelIndex - 1) + 1);
}

void LevelLoader::OnClickedEndGameContinueButton() {
    // Must come before the load, which reads the saved index again to find the next level.
    AdvancePastClearedLevel();
    LoadLevel(GlobalLevelIndex());
}

}  // namespace _LMR
