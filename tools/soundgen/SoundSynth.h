#pragma once
// The game's sounds, synthesised from a few sine voices. Deterministic: the same code makes the
// same samples, so the WAV files in assets/sounds/ can always be remade.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace soundgen {

constexpr int kSampleRate = 22050;

struct NamedSound {
    std::string file;  // e.g. "match.wav"
    engine::AudioClipPtr clip;
};

std::vector<NamedSound> MakeAllSounds();

}  // namespace soundgen
