#pragma once
// Where AudioSources' sound goes: a device (OpenAL in the app), a recorder (tests) or nowhere.
// Each source owns one voice of the backend; a voice plays one clip at a time.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

struct VoiceSettings {
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed, above 0
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Plays the clip from its start (restarting whatever the voice was playing).
    virtual void Play(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual bool IsPlaying(VoiceId voice) = 0;
};

// The process-wide backend every AudioSource plays through. The null backend until one is set;
// ResetProcessState() puts the null backend back. A source that played through an earlier backend
// starts over with a fresh voice of the new one.
class Audio {
public:
    static AudioBackend& Backend();
    static const std::shared_ptr<AudioBackend>& BackendPtr();
    // Null restores the null backend.
    static void SetBackend(std::shared_ptr<AudioBackend> backend);
};

}  // namespace engine
