#pragma once
// The tutorial hand: shown on the very first level (global level index 0), hidden as soon as a
// tap sends a character. Showing and hiding it means activating and deactivating its own object,
// so only a visible hand listens for the first input.
//
// A level part that names a cell to teach (`tutorialTap`) shows the hand on any level: its
// fingertip stands over that cell's stack, at the height the template gives above a one-high
// stack, until the first tap that sends a character.
//
// A hand made to show hints (`showsHints`) leaves level 0 and loads alone: it starts hidden and
// shows only when ShowHint points it at a cell; the next tap that sends a character hides it.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace _LMR {
class LevelData;
}

class TutoFinger : public engine::Component {
public:
    // Authored before the hand's first frame.
    bool showsHints = false;

    // Shows the hand over the stack of that cell; false (the hand left as it was) when the cell
    // has no character.
    bool ShowHint(engine::Int2 cell);
    // Hides the hand.
    void Hide();
    // The cell the hand points at while it shows, if it was pointed at one.
    std::optional<engine::Int2> PointedCell() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void DisableTuto();
    // At every level load: level 0 shows the hand again; any other level leaves it as it is.
    void CheckForTuto(const _LMR::LevelData* levelData);
    // Moves the hand over the stack of that cell; false when the cell has no character.
    bool PointAt(engine::Int2 cell);

    bool _listensToLoads = false;
    std::optional<engine::Int2> _pointedCell;
    // The fingertip's height above a one-high stack: the template's own height, read once.
    std::optional<float> _heightAboveStack;
};
