#pragma once
// A sound: a name and its PCM frames (16-bit, interleaved channels), or, for a sound a backend
// knows by other means (and for tests), a name and a length only. Clips are shared between the
// sources that play them and never change once made. A clip can also be made from a recipe: its
// samples are made the first time something asks for them (a device backend, when it first plays
// it), so a run with no sound device never spends the time. Or from a file read only when the clip
// is first needed (WhenNeeded): a run then reads no sound it never plays.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<int16_t> samples);
    static std::shared_ptr<const AudioClip> FromLength(std::string name, float lengthSeconds);
    // `make` must return lengthSeconds * sampleRate frames of `channels` channels; it runs at most once.
    static std::shared_ptr<const AudioClip> FromGenerator(std::string name, int sampleRate, int channels,
                                                          float lengthSeconds,
                                                          std::function<std::vector<int16_t>()> make);
    // A clip known by its name until anything else of it is first asked for (its length, rate,
    // channels or samples): `load` makes the clip then (reading its file), and this one becomes
    // it. A null from load (which logs why) leaves a silent clip of no length.
    static std::shared_ptr<const AudioClip> WhenNeeded(std::string name,
                                                       std::function<std::shared_ptr<const AudioClip>()> load);

    const std::string& Name() const { return _name; }
    // Unique for the run: backends cache their copy of the sound under it.
    uint32_t Id() const { return _id; }
    bool HasSamples() const {
        Ready();
        return !_samples.empty() || static_cast<bool>(_make);
    }
    // Whether the samples exist yet (a generated clip makes them on the first Samples()).
    bool SamplesMade() const {
        Ready();
        return !_samples.empty();
    }
    int SampleRate() const {
        Ready();
        return _sampleRate;
    }
    int Channels() const {
        Ready();
        return _channels;
    }
    const std::vector<int16_t>& Samples() const;
    int FrameCount() const { return Channels() > 0 ? static_cast<int>(Samples().size()) / _channels : 0; }
    // Seconds at pitch 1.
    float Length() const {
        Ready();
        return _length;
    }

private:
    AudioClip() = default;
    void Ready() const {
        if (_load) Load();
    }
    void Load() const;

    std::string _name;
    uint32_t _id = 0;
    // Filled in by Load for a clip made WhenNeeded, else fixed when it is made.
    mutable int _sampleRate = 0;
    mutable int _channels = 0;
    mutable std::vector<int16_t> _samples;
    mutable std::function<std::vector<int16_t>()> _make;
    mutable float _length = 0.0f;
    mutable std::function<std::shared_ptr<const AudioClip>()> _load;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
