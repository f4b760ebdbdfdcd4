#pragma once
// A sound player on a scene object: a clip with its volume, pitch and looping. It plays through
// the process-wide audio backend (Audio::Backend()). Disabling the component or its object stops it.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 3.0f;

    AudioSource() = default;
    explicit AudioSource(AudioClipPtr clip, float volume = 1.0f, bool loop = false);
    ~AudioSource() override;

    const AudioClipPtr& Clip() const { return _clip; }
    // Changing the clip stops what was playing.
    void SetClip(AudioClipPtr clip);

    float Volume() const { return _settings.volume; }
    void SetVolume(float volume);  // clamped to 0..1
    float Pitch() const { return _settings.pitch; }
    void SetPitch(float pitch);  // clamped to kMinPitch..kMaxPitch
    bool Loop() const { return _settings.loop; }
    void SetLoop(bool loop);

    // Plays the clip from its start, restarting it if it was playing. Nothing without a clip;
    // a warning on a disabled source.
    void Play();
    void Stop();
    bool IsPlaying() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    // The voice on the current backend, made on first use (and again after a backend change).
    VoiceId CurrentVoice() const;
    VoiceId AcquireVoice();
    void ReleaseVoice();

    AudioClipPtr _clip;
    VoiceSettings _settings;
    VoiceId _voice = kNoVoice;
    std::weak_ptr<AudioBackend> _backend;
};

}  // namespace engine
