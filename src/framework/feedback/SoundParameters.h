#pragma once
// A sound of the scene with an optional random pitch, drawn between minPitch and maxPitch (both
// included) each time it plays.
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace _LMR {

struct SoundParameters {
    engine::Ref<engine::AudioSource> AudioSource;
    bool randomizePitch = false;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
};

}  // namespace _LMR
