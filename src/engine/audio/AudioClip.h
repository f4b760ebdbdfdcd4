#pragma once
// A sound: a name and its PCM frames (16-bit, interleaved channels), or, for a sound a backend
// knows by other means (and for tests), a name and a length only. Clips are shared between the
// sources that play them and never change once made. A clip can also be made from a recipe: its
// samples are made the first time something asks for them (a device backend, when it first plays
// it), so a run with no sound device never spends the time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<int16_t> samples);
    static std::shared_ptr<const AudioClip> FromLength(std::string name, float lengthSeconds);
    // `make` must return lengthSeconds * sampleRate frames of `channels` channels; it runs at most once.
    static std::shared_ptr<const AudioClip> FromGenerator(std::string name, int sampleRate, int channels,
                                                          float lengthSeconds,
                                                          std::function<std::vector<int16_t>()> make);

    const std::string& Name() const { return _name; }
    // Unique for the run: backends cache their copy of the sound under it.
    uint32_t Id() const { return _id; }
    bool HasSamples() const { return !_samples.empty() || static_cast<bool>(_make); }
    // Whether the samples exist yet (a generated clip makes them on the first Samples()).
    bool SamplesMade() const { return !_samples.empty(); }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    const std::vector<int16_t>& Samples() const;
    int FrameCount() const { return _channels > 0 ? static_cast<int>(Samples().size()) / _channels : 0; }
    // Seconds at pitch 1.
    float Length() const { return _length; }

private:
    AudioClip() = default;

    std::string _name;
    uint32_t _id = 0;
    int _sampleRate = 0;
    int _channels = 0;
    mutable std::vector<int16_t> _samples;
    mutable std::function<std::vector<int16_t>()> _make;
    float _length = 0.0f;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
