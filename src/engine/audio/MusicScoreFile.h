#pragma once
// Music written as a JSON file (assets/sounds/music.json): instruments, voices, sections of bars
// with chord names and a melody in note names, and the form. The reader checks everything and
// names the file, the field and the reason of the first fault.
//
//   "instruments": { "lead": { "harmonics": [1, 0.4], "attack": 0.01, "decay": 0.3, "sustain": 0.5,
//                              "release": 0.1, "vibrato": 0.004, "detune": 0 },
//                    "kick": { "drum": "kick" } },              // drums: kick, snare, hat
//   "voices": { "lead": { "instrument": "lead", "gain": 0.2, "play": "melody", "transpose": 0 },
//               "bass": { "instrument": "bass", "gain": 0.3, "octave": 2, "play": "R:1.5 R:0.5 5 R" },
//               "pad":  { "instrument": "pad", "gain": 0.1, "octave": 4, "play": "C:4" },
//               "hat":  { "instrument": "hat", "gain": 0.1, "play": "x:0.5 o:0.5 x:0.5 o:0.5 ..." } },
//   "sections": { "A": { "chords": "C | G | Am | F G", "melody": "E5 G5:2 - | ..." } },
//   "form": [ { "section": "A", "voices": ["lead", "bass", "pad", "hat"] } ]
//
// A voice's "play" is "melody" (the section's melody), or a pattern for one bar, played every bar:
// chord steps R, 3, 5, 7 (root, third, fifth, seventh of the chord sounding then), 8, 10, 12 (the
// same an octave up), C (the whole chord at once), or drum hits x (full) and o (soft); "-" rests.
// Each step lasts one beat unless written STEP:BEATS. Chords: a root A..G with # or b, then
// nothing (major), m, 7, m7, maj7 or sus4; the chords of a bar share it evenly.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicScore.h"

namespace engine {

bool ReadMusicScore(const nlohmann::json& document, const std::string& source, MusicScore& out, std::string& error);
bool LoadMusicScore(const std::string& path, const std::string& source, MusicScore& out, std::string& error);
// The music of a score file as a clip whose samples are synthesised the first time a backend asks
// for them; null with the reason in `error`.
AudioClipPtr LoadMusicClip(const std::string& path, const std::string& clipName, std::string& error);

}  // namespace engine
