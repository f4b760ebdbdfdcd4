/*
 * Accepts the voice interface's calls and discards them, keeping only a counter for ids.
 */
#pragma once
// A backend that plays nothing: sources never report playing.
#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    // Incremented before it is returned, so the first id handed out already differs from kNoVoice.
    VoiceId CreateVoice() override { return ++_lastVoice; }
    void DestroyVoice(VoiceId) override {}
    void Play(VoiceId, const AudioClip&, const VoiceSettings&) override {}
    void Stop(VoiceId) override {}
    void SetVolume(VoiceId, float) override {}
    void SetPitch(VoiceId, float) override {}
    void SetLoop(VoiceId, bool) override {}
    bool IsPlaying(VoiceId) override { return false; }

private:
    VoiceId _lastVoice = kNoVoice;
};

}  // namespace engine
