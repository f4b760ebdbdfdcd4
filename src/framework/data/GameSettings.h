#pragma once
// Tuning shared by every grid entity: the rhythm of a character's jumps into and along the slot
// row, and how its walking path is smoothed.
#include "engine/tween/Ease.h"
#include "framework/data/DataAsset.h"
#include "framework/utils/PathSmoothingParameters.h"

namespace _LMR {

class GameSettings : public DataAsset {
public:
    using DataAsset::DataAsset;

    struct JumpParameters {
        float Delay = 0.0f;     // seconds
        float Duration = 0.0f;  // seconds
        float Force = 0.0f;     // jump height
        engine::Easing Curve = engine::Easing::Unset;
    };

    // "Rythm"
    float ApparitionScaleDuration = 0.25f;
    engine::Easing ApparitionScaleEase = engine::Easing::OutBack;
    // The character's jump into the slot row: Delay, Duration, Force and Curve are read.
    JumpParameters MainJump;
    // The sideways hop between slots: Duration, Force and Curve are read (Delay is not).
    JumpParameters SideJump;
    // "Loose"
    float LooseApparitionDelay = 1.0f;
    // "Path"
    PathSmoothingParameters pathSmoothingParameters;
};

}  // namespace _LMR
