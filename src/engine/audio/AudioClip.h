#pragma once
// A sound: a name and its PCM frames (16-bit, interleaved channels), or, for a sound a backend
// knows by other means (and for tests), a name and a length only. Clips are shared between the
// sources that play them and never change once made.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<int16_t> samples);
    static std::shared_ptr<const AudioClip> FromLength(std::string name, float lengthSeconds);

    const std::string& Name() const { return _name; }
    // Unique for the run: backends cache their copy of the sound under it.
    uint32_t Id() const { return _id; }
    bool HasSamples() const { return !_samples.empty(); }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    const std::vector<int16_t>& Samples() const { return _samples; }
    int FrameCount() const { return _channels > 0 ? static_cast<int>(_samples.size()) / _channels : 0; }
    // Seconds at pitch 1.
    float Length() const { return _length; }

private:
    AudioClip() = default;

    std::string _name;
    uint32_t _id = 0;
    int _sampleRate = 0;
    int _channels = 0;
    std::vector<int16_t> _samples;
    float _length = 0.0f;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
