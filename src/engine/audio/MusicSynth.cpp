// Renders a MusicScore: each note is one voice read from its instrument's one-period wavetable
// under an attack-decay-sustain-release envelope, drums are shaped noise and falling sines; the
// voices add into a loop-long buffer that wraps, so the loop has no seam.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/MusicScore.h"

namespace engine {

namespace {

constexpr double kTau = 6.283185307179586;
constexpr int kTableSize = 2048;

using Table = std::array<float, kTableSize + 1>;  // one period, the first sample repeated at the end

Table MakeTable(const std::vector<float>& harmonics) {
    Table table{};
    for (int i = 0; i <= kTableSize; ++i) {
        double v = 0.0;
        for (size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(kTau * (h + 1) * i / kTableSize);
        table[i] = static_cast<float>(v);
    }
    float peak = 1e-6f;
    for (float v : table) peak = std::max(peak, std::fabs(v));
    for (float& v : table) v /= peak;
    return table;
}

double PitchHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A small fixed-seed generator: the drums' noise is the same on every run.
struct Noise {
    uint32_t state = 0x9E3779B9u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

class Mixer {
public:
    explicit Mixer(size_t frames) : _buffer(frames, 0.0f) {}
    // Frames past the end wrap to the start; no note is longer than the loop.
    void Add(size_t frame, float value) {
        while (frame >= _buffer.size()) frame -= _buffer.size();
        _buffer[frame] += value;
    }
    std::vector<float>& Buffer() { return _buffer; }

private:
    std::vector<float> _buffer;
};

// A one-period sine for vibrato, read without calling sin per sample.
const Table& Sine() {
    static const Table table = MakeTable({1.0f});
    return table;
}

float Read(const Table& table, double phase) {
    const int index = static_cast<int>(phase);
    const float frac = static_cast<float>(phase - index);
    return table[index] + (table[index + 1] - table[index]) * frac;
}

// Attack, decay towards the sustain level, and release, stepped one sample at a time.
class Envelope {
public:
    Envelope(const MusicInstrument& in, size_t heldFrames, int rate)
        : _in(in),
          _held(heldFrames),
          _attack(static_cast<size_t>(in.attack * rate)),
          _fallStep(std::exp(-1.0 / (std::max(in.decay, 1e-4f) * rate))),
          _releaseFrames(std::max<size_t>(1, static_cast<size_t>(in.release * rate))) {}
    float Next() {
        const size_t i = _frame++;
        if (i < _held) {
            if (i < _attack) _level = static_cast<float>(i) / static_cast<float>(_attack);
            else {
                _level = _in.sustain + (1.0f - _in.sustain) * static_cast<float>(_fall);
                _fall *= _fallStep;
            }
            _releaseFrom = _level;
            return _level;
        }
        const size_t after = i - _held;
        if (after >= _releaseFrames) return 0.0f;
        return _releaseFrom * (1.0f - static_cast<float>(after) / static_cast<float>(_releaseFrames));
    }

private:
    const MusicInstrument& _in;
    size_t _held, _attack;
    double _fall = 1.0, _fallStep;
    size_t _releaseFrames;
    size_t _frame = 0;
    float _level = 0.0f, _releaseFrom = 0.0f;
};

void RenderTone(Mixer& mix, const Table& table, const MusicInstrument& in, const MusicNote& note, double start,
                double held, float gain, int rate) {
    const size_t first = static_cast<size_t>(start * rate);
    const size_t heldFrames = static_cast<size_t>(held * rate);
    const size_t count = heldFrames + static_cast<size_t>(in.release * rate);
    const double step = PitchHz(note.pitch) * kTableSize / rate, step2 = step * (1.0 + in.detune);
    const double lfoStep = 5.5 * kTableSize / rate;
    const size_t vibratoRamp = static_cast<size_t>(0.25 * rate);  // vibrato sets in after a moment, as a singer's would
    Envelope envelope(in, heldFrames, rate);
    const Table& sine = Sine();
    double phase = 0.0, phase2 = 0.0, lfo = 0.0;
    for (size_t i = 0; i < count; ++i) {
        double wobble = 1.0;
        if (in.vibrato > 0.0f) {
            wobble += in.vibrato * std::min(static_cast<double>(i) / vibratoRamp, 1.0) * Read(sine, lfo);
            lfo += lfoStep;
            if (lfo >= kTableSize) lfo -= kTableSize;
        }
        float v = Read(table, phase);
        if (in.detune > 0.0f) {
            v = 0.5f * (v + Read(table, phase2));
            phase2 += step2 * wobble;
            if (phase2 >= kTableSize) phase2 -= kTableSize;
        }
        phase += step * wobble;
        if (phase >= kTableSize) phase -= kTableSize;
        mix.Add(first + i, v * envelope.Next() * gain);
    }
}

void RenderDrum(Mixer& mix, Noise& noise, DrumKind kind, double start, float gain, int rate) {
    const size_t first = static_cast<size_t>(start * rate);
    const double length = kind == DrumKind::Kick ? 0.35 : kind == DrumKind::Snare ? 0.22 : 0.06;
    const size_t count = static_cast<size_t>(length * rate);
    auto fallStep = [rate](double seconds) { return std::exp(-1.0 / (seconds * rate)); };
    // Kick: a sine falling from 138 Hz to 48 Hz; snare: noise and a 190 Hz tone; hat: bright noise.
    const double bodyStep = fallStep(kind == DrumKind::Kick ? 0.12 : kind == DrumKind::Snare ? 0.05 : 0.018);
    const double toneStep = fallStep(kind == DrumKind::Kick ? 0.035 : 0.04);
    double body = 1.0, tone = 1.0, phase = 0.0;
    float last = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        float v = 0.0f;
        if (kind == DrumKind::Kick) {
            phase += (48.0 + 90.0 * tone) * kTableSize / rate;
            v = static_cast<float>(Read(Sine(), std::fmod(phase, kTableSize)) * body);
        } else if (kind == DrumKind::Snare) {
            phase += 190.0 * kTableSize / rate;
            if (phase >= kTableSize) phase -= kTableSize;
            v = static_cast<float>(noise.Next() * 0.7 * body + Read(Sine(), phase) * 0.35 * tone);
        } else {
            const float n = noise.Next();
            v = static_cast<float>((n - last) * 0.5 * body);  // the difference keeps the hiss high
            last = n;
        }
        body *= bodyStep;
        tone *= toneStep;
        mix.Add(first + i, v * gain);
    }
}

// tanh, near enough for rounding off peaks, without a library call per sample.
float SoftLimit(float x) {
    x = std::clamp(x, -3.0f, 3.0f);
    return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

}  // namespace

std::vector<int16_t> RenderMusic(const MusicScore& score) {
    const int rate = std::max(score.sampleRate, 8000);
    const size_t frames = static_cast<size_t>(std::max(score.FrameCount(), 1));
    const double secondsPerBeat = 60.0 / std::max(score.tempo, 1.0);
    Mixer mix(frames);
    std::vector<Table> tables;
    tables.reserve(score.instruments.size());
    for (const MusicInstrument& in : score.instruments) tables.push_back(MakeTable(in.harmonics));
    Noise noise;
    for (const MusicTrack& track : score.tracks) {
        if (track.instrument < 0 || track.instrument >= static_cast<int>(score.instruments.size())) continue;
        const MusicInstrument& in = score.instruments[track.instrument];
        for (const MusicNote& note : track.notes) {
            const double start = note.beat * secondsPerBeat;
            const float gain = track.gain * note.velocity;
            if (in.drum != DrumKind::None) RenderDrum(mix, noise, in.drum, start, gain, rate);
            else RenderTone(mix, tables[track.instrument], in, note, start, note.beats * secondsPerBeat, gain, rate);
        }
    }
    // A soft limit rounds the loudest peaks off instead of clipping them, then the whole is scaled
    // to the wanted peak.
    std::vector<float>& buffer = mix.Buffer();
    float loudest = 1e-6f;
    for (float& v : buffer) {
        v = SoftLimit(v);
        loudest = std::max(loudest, std::fabs(v));
    }
    const float scale = std::clamp(score.peak, 0.0f, 1.0f) * 32767.0f / loudest;
    std::vector<int16_t> pcm(frames);
    for (size_t i = 0; i < frames; ++i) pcm[i] = static_cast<int16_t>(std::lround(buffer[i] * scale));
    return pcm;
}

}  // namespace engine
