#pragma once
// Plays the level the loader announced, one level part after the other.
//
// A part starts with OnLoadLevelPart. When the game's rules report the part won
// (WinSequenceStart), an effect plays, a pause follows, then the next part starts or, after the
// last part, LevelClearedPostDelay announces the cleared level. When the rules report a loss
// (LoseSequenceStart), input is blocked, a pause follows and LevelFailedPostDelay announces the
// failure. The game manager turns the announcements into game states.
//
// Each part played reports its outcome once: OnClearLevelPart when the rules report it won,
// OnFailLevelPart when they report it lost, both at that moment, before the pause.
//
// A new level load cancels the win and lose pauses still running for the previous level, so a
// restart pressed during a pause never lets the old sequence act on the new level.
//
// Developer keys, only while the game is InGame, tested in this order: Return announces the level
// cleared at once, F shows the sprite feedback, P skips to the next part (or the cleared level).
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/core/SingletonBehaviour.h"

namespace engine {
class ParticleSystem;
}

namespace _LMR {

class LevelData;
class LevelPartData;
class LevelController;

using LevelInfoDelegate = std::function<void(const LevelData*, LevelController*)>;
using LevelInfoEvent = engine::Event<const LevelData*, LevelController*>;
using LevelPartEvent = engine::Event<const LevelData*, const LevelPartData*, int>;

class LevelController : public SingletonBehaviour<LevelController> {
public:
    // Authored per scene.
    float waitBeforeNextLevelPart = 2.0f;            // seconds between a won part and the next part
    float waitBeforeWin = 2.0f;                      // seconds between the last part won and the cleared announcement
    float waitBeforeLose = 1.5f;                     // seconds between a loss and the failed announcement
    engine::Ref<engine::ParticleSystem> partWinFX;   // may be empty
    engine::Ref<engine::ParticleSystem> levelWinFX;  // may be empty

    // (level, part, part index)
    static inline LevelPartEvent OnLoadLevelPart;   // a part starts, before it is built
    static inline LevelPartEvent OnClearLevelPart;  // the rules reported the part won
    static inline LevelPartEvent OnFailLevelPart;   // the rules reported the part lost
    // (level, controller)
    static inline LevelInfoEvent LevelClearedPostDelay;
    static inline LevelInfoEvent LevelFailedPostDelay;
    // Declared for level logic; nothing in the game raises them.
    static inline LevelInfoEvent LevelClearedPreDelay;
    static inline LevelInfoEvent LevelFailedPreDelay;

    // Called by the rules when the match in progress clears the part.
    virtual void WinSequenceStart();
    // Called by the rules when the game is lost.
    virtual void LoseSequenceStart();

    const LevelData* CurrentLevelData() const { return _levelData; }
    const LevelPartData* CurrentLevelPartData() const { return _levelPartData; }
    int CurrentLevelPartIndex() const { return _currentLevelPartIndex; }
    int LevelPartCount() const { return static_cast<int>(_levelParts.size()); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnLoadLevelData(const LevelData* levelData);
    // Takes the current part and announces it. Subclasses run this first, then build the part.
    virtual void LoadLevelPart();
    virtual void Win();
    virtual void Lose();
    void Update() override;
    virtual void LaunchNextLevelPart();

    // The two pieces of the game the sequences reach into.
    // Silences taps until the next level load (PlayerController::BlockInput).
    virtual void BlockPlayerInput();
    // Pops up the reward picture (InGameFeedbackText::ShowSpriteFeedback).
    virtual void ShowSpriteFeedback();

    bool IsLastLevelPart() const { return _currentLevelPartIndex + 1 >= LevelPartCount(); }

    const LevelData* _levelData = nullptr;
    std::vector<const LevelPartData*> _levelParts;
    int _currentLevelPartIndex = 0;
    const LevelPartData* _levelPartData = nullptr;

private:
    engine::Connection _onLoadLevelData;
    engine::Routine WinRoutine();
    engine::Routine LoseRoutine();
    void HandleDeveloperKeys();
    void KeepSequence(engine::RoutineHandle handle);
    void CancelPendingSequences();
    // Raises the part's outcome once per part played.
    void ReportPartOutcome(LevelPartEvent& outcome);

    std::vector<engine::RoutineHandle> _pendingSequences;
    bool _partOutcomeReported = false;
};

}  // namespace _LMR
