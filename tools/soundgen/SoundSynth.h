#pragma once
// The game's sound effects, synthesised from a few sine voices. Deterministic: the same code makes
// the same samples, so the WAV files in assets/sounds/ can always be remade. The music is a score
// (assets/sounds/music.json) the game synthesises itself; soundgen --music writes it as a WAV to
// listen to.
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
