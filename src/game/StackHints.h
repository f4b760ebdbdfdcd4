#pragma once
// Hints: the hand shows a tap after which the level can still be won.
//
// The rules model follows the game: at every part start it is built from the part's data, and
// every tap the game accepts (StackPlayerController::OnStackSent) is played on it, so it holds
// the position the board comes to once everything settles. A hint is the first tap of a winning
// line from there (stack_rules::PuzzleHints), never a tap that loses.
//
// Every level gives kFreeHintsPerLevel hints; after those a hint costs `hintPrice` money. The
// hints left are saved at once with the level they belong to, like the money: quitting and
// coming back, or restarting the level, gives none back; a different level starts with the free
// ones again. An answer that shows no tap (no winning tap left, nothing found, no money) costs
// nothing, and asking again while the hand already shows the hint costs nothing either.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/rules/PuzzleHints.h"

namespace _LMR {
class LevelData;
class LevelPartData;
class UIFlyingObjController;
}  // namespace _LMR

class TutoFinger;

class StackHints : public engine::Component {
public:
    static constexpr const char* kHintsLeftKey = "HintsLeft";
    static constexpr const char* kHintsLevelKey = "HintsLevelIndex";
    static constexpr int kFreeHintsPerLevel = 3;

    enum class Answer {
        Shown,           // the hand points at the tap
        NoWinningTap,    // no tap can win the level any more: time to restart
        NotFound,        // nothing to show here (the search could not tell in time)
        NotEnoughMoney,  // no free hint left and less money than the price
        NotPlaying,      // no part in play: home screen, end pages, the pause between parts
    };

    // Authored.
    engine::Ref<TutoFinger> hand;
    // The money counter on screen, updated when a hint is bought; may be empty.
    engine::Ref<_LMR::UIFlyingObjController> moneyCounter;
    int hintPrice = 60;
    stack_rules::HintOptions options;

    // Raised with every answer of RequestHint.
    engine::Event<Answer> OnAnswer;
    // Raised when the hints left or the money changed because of a hint.
    engine::Event<> OnHintsChanged;

    // What the hint button does.
    Answer RequestHint();

    // The free hints left on the current level (saved).
    static int HintsLeft();
    // The cell the hand shows, while it shows a hint.
    std::optional<engine::Int2> ShownCell() const;
    // The model's view of the part being played.
    const stack_rules::PuzzleHints& Model() const { return _hints; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLoadLevelData(const _LMR::LevelData* level);
    void OnLoadLevelPart(const _LMR::LevelData* level, const _LMR::LevelPartData* part, int partIndex);
    void OnStackSent(engine::Int2 cell);
    // Takes a free hint, else the price; false when neither is there.
    bool PayForHint();
    Answer Tell(Answer answer);

    stack_rules::PuzzleHints _hints;
};
