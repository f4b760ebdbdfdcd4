/*
 * Plays a clip through one backend voice that is made on the first Play. The settings live here
 * and are handed over whole on each Play, while the setters also pass a change on to a voice that
 * already exists. Stop and IsPlaying never make a voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

AudioSource::AudioSource(AudioClipPtr clip, float volume, bool loop) : _clip(std::move(clip)) {
    _settings.volume = std::clamp(volume, 0.0f, 1.0f);
    _settings.loop = loop;
}

AudioSource::~AudioSource() { ReleaseVoice(); }

VoiceId AudioSource::CurrentVoice() const {
    if (_voice == kNoVoice) return kNoVoice;
    auto backend = _backend.lock();
    // A voice id means something only to the backend that made it, so after a swap the old id
    // counts as no voice.
    return backend && backend == Audio::BackendPtr() ? _voice : kNoVoice;
}

VoiceId AudioSource::AcquireVoice() {
    if (VoiceId voice = CurrentVoice()) return voice;
    // Gives a voice left on an earlier backend back to that backend, if it still exists, before
    // the members are overwritten. The weak pointer lets a replaced backend go away without
    // waiting for its sources.
    ReleaseVoice();
    _backend = Audio::BackendPtr();
    _voice = Audio::Backend().CreateVoice();
    return _voice;
}

void AudioSource::ReleaseVoice() {
    if (_voice != kNoVoice)
        if (auto backend = _backend.lock()) backend->DestroyVoice(_voice);
    _voice = kNoVoice;
    _backend.reset();
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _settings.volume = std::clamp(volume, 0.0f, 1.0f);
    if (VoiceId voice = CurrentVoice()) Audio::Backend().SetVolume(voice, _settings.volume);
}

void AudioSource::SetPitch(float pitch) {
    _settings.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    if (VoiceId voice = CurrentVoice()) Audio::Backend().SetPitch(voice, _settings.pitch);
}

void AudioSource::SetLoop(bool loop) {
    _settings.loop = loop;
    if (VoiceId voice = CurrentVoice()) Audio::Backend().SetLoop(voice, loop);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    if (!_clip) return;
    Audio::Backend().Play(AcquireVoice(), *_clip, _settings);
}

void AudioSource::Stop() {
    if (VoiceId voice = CurrentVoice()) Audio::Backend().Stop(voice);
}

bool AudioSource::IsPlaying() const {
    VoiceId voice = CurrentVoice();
    return voice != kNoVoice && Audio::Backend().IsPlaying(voice);
}

void AudioSource::OnDisable() {
    if (IsPlaying()) Stop();
}

void AudioSource::OnDestroy() { ReleaseVoice(); }

}  // namespace engine
