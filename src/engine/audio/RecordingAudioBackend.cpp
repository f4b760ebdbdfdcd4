/*
 * Simulates playback by arithmetic on the clock. Play stores the clip's name, length and settings
 * in the voice's entry, and Advance later works out the playhead from the time passed since it was
 * last brought up to date. Nothing runs in between, so a change of pitch or looping, or a question
 * about playing, has to call Advance first. Calls on an unknown voice do nothing and are not
 * logged.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

VoiceId RecordingAudioBackend::CreateVoice() {
    VoiceId id = ++_lastVoice;
    _voices[id] = Voice{};
    return id;
}

void RecordingAudioBackend::DestroyVoice(VoiceId voice) { _voices.erase(voice); }

RecordingAudioBackend::Voice* RecordingAudioBackend::Find(VoiceId voice) {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

// Does not advance the playhead: a clip that has run out since the last Advance still shows as
// playing here.
const RecordingAudioBackend::Voice* RecordingAudioBackend::FindVoice(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

void RecordingAudioBackend::Record(AudioCall::Kind kind, VoiceId voice, const std::string& clip, float value) {
    _calls.push_back({kind, voice, clip, value, Time::SecondsD()});
}

// Moves the playhead up to now; a clip that does not loop stops at its end.
void RecordingAudioBackend::Advance(Voice& v) {
    double now = Time::SecondsD();
    if (v.playing) {
        // Clock time times pitch gives clip time: 0.5 s at pitch 2 moves 1 s. A looping voice with
        // length -1 passes the next test but takes neither branch, so its position keeps growing.
        v.position += (now - v.lastTime) * static_cast<double>(v.settings.pitch);
        if (v.position >= static_cast<double>(v.length)) {
            if (v.settings.loop && v.length > 0.0f) v.position = std::fmod(v.position, static_cast<double>(v.length));
            else if (!v.settings.loop) v.playing = false;
        }
    }
    v.lastTime = now;
}

void RecordingAudioBackend::Play(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings) {
    Voice* v = Find(voice);
    if (!v) return;
    v->clip = clip.Name();
    v->source = clip.weak_from_this();
    v->length = settings.loop ? -1.0f : clip.Length();
    v->settings = settings;
    v->position = 0.0;
    v->lastTime = Time::SecondsD();
    v->playing = settings.loop || v->length > 0.0f;
    Record(AudioCall::Kind::Play, voice, v->clip, settings.volume);
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    v->playing = false;
    v->position = 0.0;
    Record(AudioCall::Kind::Stop, voice, v->clip, 0.0f);
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    v->settings.volume = volume;
    Record(AudioCall::Kind::SetVolume, voice, v->clip, volume);
}

void RecordingAudioBackend::SetPitch(VoiceId voice, float pitch) {
    Voice* v = Find(voice);
    if (!v) return;
    Advance(*v);  // the time so far ran at the old speed
    v->settings.pitch = pitch;
    Record(AudioCall::Kind::SetPitch, voice, v->clip, pitch);
}

void RecordingAudioBackend::SetLoop(VoiceId voice, bool loop) {
    Voice* v = Find(voice);
    if (!v) return;
    // Settles the time so far under the old flag, so a clip that already ran out stops instead of
    // being revived by turning looping on.
    Advance(*v);
    v->settings.loop = loop;
    if (!loop && v->length < 0.0f) {
        // The loops played so far are known only now.
        const std::shared_ptr<const AudioClip> clip = v->source.lock();
        // A 3 s clip looped for 7 s is 1 s in. If the clip is gone, length 0 makes the next
        // Advance stop the voice.
        v->length = clip ? clip->Length() : 0.0f;
        if (v->length > 0.0f) v->position = std::fmod(v->position, static_cast<double>(v->length));
    }
    Record(AudioCall::Kind::SetLoop, voice, v->clip, loop ? 1.0f : 0.0f);
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return false;
    Advance(*v);
    return v->playing;
}

int RecordingAudioBackend::CountCalls(AudioCall::Kind kind, std::string_view clip) const {
    int count = 0;
    for (const AudioCall& call : _calls)
        if (call.kind == kind && (clip.empty() || call.clip == clip)) ++count;
    return count;
}

}  // namespace engine
