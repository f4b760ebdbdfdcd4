#pragma once
// The class-wide announcements of the pages' buttons, the level list and the reward picture, kept
// apart from the classes that own them so the level flow and the managers can listen without
// knowing the interface. Each owning class derives from its holder, so GoHomeButton::Clicked and
// GoHomeButtonEvents::Clicked are the same event; a ClassEvent is still raised only by its owner.
#include "engine/core/Event.h"
#include "framework/core/ClassEvent.h"

namespace _LMR {

class EndGameContinueButton;
class EndGameRestartButton;
class GoHomeButton;
class HomeLevelSelector;
class InGameRestartButton;
class LevelData;
class ParametersButton;

struct GoHomeButtonEvents {
    static inline ClassEvent<GoHomeButton> Clicked;
};
struct InGameRestartButtonEvents {
    static inline ClassEvent<InGameRestartButton> Clicked;
};
struct EndGameRestartButtonEvents {
    static inline ClassEvent<EndGameRestartButton> Clicked;
};
struct EndGameContinueButtonEvents {
    static inline ClassEvent<EndGameContinueButton> Clicked;
};
struct ParametersButtonEvents {
    static inline ClassEvent<ParametersButton> Clicked;
};

struct HomeLevelSelectorEvents {
    // Raised with the level of a tapped cell.
    static inline ClassEvent<HomeLevelSelector, const LevelData*> SelectedLevelData;
};

struct InGameFeedbackTextEvents {
    // Anyone may raise it; the level controller does when the last part of a level is won.
    static inline engine::Event<> ShowSpriteFeedback;
};

}  // namespace _LMR
