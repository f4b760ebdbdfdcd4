#pragma once
// The home screen's Play button starts the player's saved level (the level selector list plays
// any other). Listens while enabled.
#include "engine/core/Component.h"

class StackHomePlay : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStartPlaying();
};
