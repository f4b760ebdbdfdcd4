#pragma once
// The tutorial hand: shown on the very first level (global level index 0), hidden as soon as a
// tap sends a character. Showing and hiding it means activating and deactivating its own object,
// so only a visible hand listens for the first input.
//
// A level part that names a cell to teach (`tutorialTap`) shows the hand on any level: its
// fingertip stands over that cell's stack, at the height the template gives above a one-high
// stack, until the first tap that sends a character.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace _LMR {
class LevelData;
}

class TutoFinger : public engine::Component {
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
};
