/*
 * Computes the sound effects as short mono clips made of sine waves. Each effect function sizes a
 * Buffer in seconds, mixes one or more calls of Voice into it and hands it to ToClip, which scales
 * the loudest sample to a chosen peak and converts to 16 bits. Gains within one effect therefore
 * only balance its voices against each other; how loud it is beside the other effects depends on
 * the peak.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace soundgen {

namespace {
constexpr double kTau = 6.283185307179586;

// MIDI note 69 is the A at 440 Hz and twelve semitones double the frequency, so note 81 gives 880
// Hz.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Buffer {
    std::vector<double> s;
    bool wrap = false;  // a loop: what runs past the end continues at the start
    explicit Buffer(double seconds, bool loop = false)
        : s(static_cast<size_t>(seconds * kSampleRate), 0.0), wrap(loop) {}
    void Add(size_t i, double v) {
        // Without wrap, samples past the end are dropped, so a voice that outlasts its buffer is
        // cut off.
        if (i < s.size()) s[i] += v;
        else if (wrap) s[i % s.size()] += v;
    }
};

// A plucked or bell-like voice: a few harmonics under an attack/decay envelope.
void Voice(Buffer& b, double start, double freq, double length, double gain, double attack, double decay,
           double brightness = 0.3, double sweepTo = 0.0) {
    size_t first = static_cast<size_t>(start * kSampleRate);
    size_t n = static_cast<size_t>(length * kSampleRate);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double f = sweepTo > 0.0 ? freq + (sweepTo - freq) * (t / length) : freq;
        // Adding up the phase step by step keeps a sweep true: the sine of kTau * f * t with a
        // moving f would bend the pitch twice as far.
        phase += kTau * f / kSampleRate;
        // Rises in a straight line to 1 over the attack, then falls to about 37% after each
        // further decay seconds.
        double env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        double tail = std::min(1.0, (length - t) / 0.01);  // no click at the end
        double v = std::sin(phase) + brightness * std::sin(2.0 * phase) + brightness * 0.4 * std::sin(3.0 * phase);
        b.Add(first + i, v * env * tail * gain);
    }
}

engine::AudioClipPtr ToClip(const std::string& name, Buffer& b, double peak = 0.8) {
    // Starting just above zero keeps a silent buffer from dividing by zero.
    double max = 1e-9;
    for (double v : b.s) max = std::max(max, std::fabs(v));
    std::vector<int16_t> pcm(b.s.size());
    // The peak must not exceed 1.0 or the value no longer fits 16 bits; 0.8 puts the loudest
    // sample at 26214.
    for (size_t i = 0; i < b.s.size(); ++i) pcm[i] = static_cast<int16_t>(std::lround(b.s[i] / max * peak * 32767.0));
    return engine::AudioClip::FromSamples(name, kSampleRate, 1, std::move(pcm));
}

engine::AudioClipPtr Touch() {
    Buffer b(0.12);
    Voice(b, 0.0, 900.0, 0.11, 1.0, 0.003, 0.035, 0.2, 560.0);
    return ToClip("touch", b);
}

engine::AudioClipPtr Arrive() {
    Buffer b(0.16);
    Voice(b, 0.0, 520.0, 0.15, 1.0, 0.002, 0.05, 0.5, 430.0);
    return ToClip("arrive", b, 0.7);
}

engine::AudioClipPtr Match() {
    Buffer b(0.6);
    const int notes[3] = {88, 91, 96};  // E6, G6, C7
    for (int i = 0; i < 3; ++i) Voice(b, i * 0.06, NoteHz(notes[i]), 0.45, 0.6, 0.003, 0.14, 0.15);
    return ToClip("match", b);
}

engine::AudioClipPtr Win() {
    Buffer b(1.6);
    const int run[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) Voice(b, i * 0.12, NoteHz(run[i]), 0.35, 0.5, 0.005, 0.15, 0.3);
    // The chord enters at 0.5 s over the fading run and ends at 1.55 s, inside the 1.6 s buffer.
    for (int note : {72, 76, 79, 84}) Voice(b, 0.5, NoteHz(note), 1.05, 0.3, 0.01, 0.45, 0.25);
    return ToClip("win", b);
}

engine::AudioClipPtr Lose() {
    Buffer b(1.3);
    const int run[3] = {67, 63, 60};
    for (int i = 0; i < 3; ++i)
        Voice(b, i * 0.28, NoteHz(run[i]), i == 2 ? 0.7 : 0.3, 0.5, 0.01, i == 2 ? 0.3 : 0.12, 0.35);
    return ToClip("lose", b);
}

// A tap on a blocked stack: a soft, low double bump that falls a little, quieter than the rest.
engine::AudioClipPtr Refused() {
    Buffer b(0.22);
    Voice(b, 0.0, 233.0, 0.09, 1.0, 0.004, 0.03, 0.15, 196.0);
    Voice(b, 0.09, 208.0, 0.12, 0.8, 0.004, 0.04, 0.15, 165.0);
    return ToClip("refused", b, 0.4);
}

// The row down to its last free slot: two short, dry ticks.
engine::AudioClipPtr Tick() {
    Buffer b(0.2);
    for (int i = 0; i < 2; ++i) Voice(b, i * 0.11, 1760.0, 0.05, 1.0, 0.001, 0.012, 0.05);
    return ToClip("tick", b, 0.45);
}
}  // namespace

std::vector<NamedSound> MakeAllSounds() {
    return {{"touch.wav", Touch()}, {"arrive.wav", Arrive()},   {"match.wav", Match()}, {"win.wav", Win()},
            {"lose.wav", Lose()},   {"refused.wav", Refused()}, {"tick.wav", Tick()}};
}

}  // namespace soundgen
