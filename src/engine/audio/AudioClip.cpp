/*
 * Builds clips in four ways and fills in the late ones on demand. The factories set the name and
 * id at once. A clip from FromGenerator also has its format and length but makes its samples in
 * Samples(), while one from WhenNeeded has nothing more until Ready() calls Load(). Both late
 * steps write mutable members of a const clip, and each clears its function before running it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// Ids only tell clips apart; they are never compared across runs, so they are not reset.
uint32_t NextClipId() {
    static uint32_t next = 0;
    return ++next;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<int16_t> samples) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->_name = std::move(name);
    clip->_id = NextClipId();
    clip->_sampleRate = std::max(sampleRate, 1);
    clip->_channels = std::clamp(channels, 1, 2);
    clip->_samples = std::move(samples);
    // Drops a last incomplete frame: 5 samples in stereo become 4. FrameCount() below relies on
    // this and on the channel count being set.
    clip->_samples.resize(clip->_samples.size() - clip->_samples.size() % clip->_channels);
    clip->_length = static_cast<float>(clip->FrameCount()) / static_cast<float>(clip->_sampleRate);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromLength(std::string name, float lengthSeconds) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->_name = std::move(name);
    clip->_id = NextClipId();
    clip->_length = std::max(lengthSeconds, 0.0f);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromGenerator(std::string name, int sampleRate, int channels,
                                                          float lengthSeconds,
                                                          std::function<std::vector<int16_t>()> make) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->_name = std::move(name);
    clip->_id = NextClipId();
    clip->_sampleRate = std::max(sampleRate, 1);
    clip->_channels = std::clamp(channels, 1, 2);
    clip->_length = std::max(lengthSeconds, 0.0f);
    clip->_make = std::move(make);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::WhenNeeded(std::string name,
                                                       std::function<std::shared_ptr<const AudioClip>()> load) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->_name = std::move(name);
    clip->_id = NextClipId();
    clip->_load = std::move(load);
    return clip;
}

void AudioClip::Load() const {
    // Cleared first: whatever load asks of this clip finds it loaded.
    const auto load = std::move(_load);
    // A moved-from std::function may still hold something, so it is emptied explicitly; otherwise
    // Ready() could enter Load() again.
    _load = nullptr;
    const std::shared_ptr<const AudioClip> made = load ? load() : nullptr;
    if (made == nullptr) return;
    // The made clip may itself be one that loads when needed, so its own fields are filled before
    // they are copied.
    made->Ready();
    _sampleRate = made->_sampleRate;
    _channels = made->_channels;
    _length = made->_length;
    // Its samples, or their recipe, move here; a clip someone else holds too is asked for them.
    if (made.use_count() == 1) {
        _samples = std::move(made->_samples);
        _make = std::move(made->_make);
    } else {
        // The captured pointer keeps the other clip alive until the samples are asked for; they
        // are then copied, leaving that clip intact.
        _make = [made] { return made->Samples(); };
    }
}

const std::vector<int16_t>& AudioClip::Samples() const {
    Ready();
    if (_make) {
        auto make = std::move(_make);
        _make = nullptr;
        _samples = make();
        _samples.resize(_samples.size() - _samples.size() % _channels);
    }
    return _samples;
}

}  // namespace engine
