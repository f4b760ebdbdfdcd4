#pragma once
// 16-bit PCM WAV files: the game's sounds on disk.
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// The clip, or null with the reason in `error` (file, what is wrong).
AudioClipPtr LoadWav(const std::string& path, const std::string& clipName, std::string& error);
// False with the reason in `error`.
bool WriteWav(const std::string& path, const AudioClip& clip, std::string& error);

}  // namespace engine
