#pragma once
// AudioSources through OpenAL Soft: one AL source per voice, one AL buffer per clip (uploaded the
// first time the clip plays and kept for the run). Gain, pitch and looping map straight onto AL.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlAudioBackend : public AudioBackend {
public:
    // Null with a one-line reason when there is no sound device.
    static std::shared_ptr<OpenAlAudioBackend> Open(std::string& error);
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) override;

    // What the device was told last (for checks; AL keeps its own copy).
    float Gain(VoiceId voice) const;
    float Pitch(VoiceId voice) const;

private:
    OpenAlAudioBackend() = default;
    unsigned Source(VoiceId voice) const;
    unsigned Buffer(const AudioClip& clip);

    void* _device = nullptr;   // ALCdevice
    void* _context = nullptr;  // ALCcontext
    std::unordered_map<VoiceId, unsigned> _sources;
    std::unordered_map<uint32_t, unsigned> _buffers;  // by clip id
    std::unordered_set<uint32_t> _silentClips;        // reported once: no samples to play
    VoiceId _lastVoice = kNoVoice;
};

}  // namespace engine
