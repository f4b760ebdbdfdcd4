#pragma once
// The game scene's designer values (assets/scene.json). A missing or unreadable file, or a bad
// field, is reported (file, field, reason) and the built-in value is used instead.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace app {

struct PaletteValues {
    engine::Color skyTop, skyHorizon, ground, shadow;
};

struct SceneValues {
    int frameRate = 60;
    int gridCellSize = 1;
    float activeEntityGapSize = 0.62f;
    float inactiveEntityGapSize = 0.40f;

    float waitBeforeNextLevelPart = 1.0f;
    float waitBeforeWin = 1.2f;
    float waitBeforeLose = 1.0f;
    float despawnDuration = 0.3f;
    bool proceduralRandom = false;

    int slotCount = 7;
    float slotSpacing = 0.95f;
    float slotGapFromExit = 1.9f;
    float delayBetweenCharacterUnstack = 0.08f;
    float delayBetweenAnimAndDespawn = 0.5f;
    float delayBetweenAnimAndRefresh = 0.12f;

    float fieldOfView = 42.0f;
    float cameraPitch = 56.0f;
    float marginFraction = 0.04f;
    float topInsetFraction = 0.17f;
    float bottomInsetFraction = 0.08f;

    // Money a hint costs once the level's free hints are used.
    int hintPrice = 150;

    int periodBeforeChange = 3;
    std::vector<PaletteValues> palettes;

    std::string musicSound = "music.json", touchSound = "touch.wav", arriveSound = "arrive.wav",
                matchSound = "match.wav", winSound = "win.wav", loseSound = "lose.wav", refusedSound = "refused.wav",
                rowWarningSound = "tick.wav";
};

// Reads the file over the defaults; every problem goes to the log as an error. False when the
// file could not be read at all.
bool LoadSceneValues(const std::string& path, SceneValues& values);
// The same from the file's text; `path` names it in the messages.
bool LoadSceneValuesFromText(std::string_view text, const std::string& path, SceneValues& values);

}  // namespace app
