#pragma once
// A piece of music as a short description: instruments (a waveform of a few harmonics under an
// envelope, or a drum), voices that play them (a written melody, a pattern over each bar's chord,
// or a drum pattern), sections of bars with their chords and melody, and the form that strings
// sections together with the voices each one uses. RenderMusic turns it into samples, the same
// every time; the piece is a loop, so what rings past the end sounds again at its start.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class DrumKind : uint8_t { None, Kick, Snare, Hat };

struct MusicInstrument {
    std::string name;
    std::vector<float> harmonics{1.0f};  // strengths of the 1st, 2nd, ... harmonic
    float attack = 0.01f;                // seconds to full strength
    float decay = 0.3f;                  // seconds for the fall towards the sustain level (time constant)
    float sustain = 0.5f;                // 0..1 of full strength, held while the note lasts
    float release = 0.1f;                // seconds to fade after the note ends
    float vibrato = 0.0f;                // depth as a fraction of the pitch
    float detune = 0.0f;                 // a second oscillator this fraction above the pitch (a chorus)
    DrumKind drum = DrumKind::None;      // drums ignore pitch and the waveform
};

// One note or hit: when (beats from the loop's start), how long (beats), the MIDI pitch (60 = C4).
struct MusicNote {
    double beat = 0.0;
    double beats = 1.0;
    int pitch = 60;
    float velocity = 1.0f;
};

struct MusicTrack {
    int instrument = 0;  // index into MusicScore::instruments
    float gain = 0.1f;
    std::vector<MusicNote> notes;
};

struct MusicScore {
    double tempo = 110.0;  // beats a minute
    int sampleRate = 22050;
    float peak = 0.7f;  // loudest sample, 0..1 of full scale
    double lengthBeats = 0.0;
    std::vector<MusicInstrument> instruments;
    std::vector<MusicTrack> tracks;

    double LengthSeconds() const { return lengthBeats * 60.0 / tempo; }
    int FrameCount() const { return static_cast<int>(LengthSeconds() * sampleRate); }
};

// Mono 16-bit samples, FrameCount() of them, peaking at `peak`.
std::vector<int16_t> RenderMusic(const MusicScore& score);

}  // namespace engine
