#pragma once
// A backend for tests: plays nothing, remembers every call, and keeps each voice's playhead on the
// engine's clock (Time), so IsPlaying turns false when a clip that does not loop has run its
// length at its pitch, and stays true for a looping one until it is stopped.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/BlockRecycler.h"

namespace engine {

struct AudioCall {
    enum class Kind { Play, Stop, SetVolume, SetPitch, SetLoop };
    Kind kind;
    VoiceId voice;
    std::string clip;  // the voice's clip (the one played, for Play); empty before any
    float value;       // volume, pitch or loop (0/1); for Play the volume
    double time;       // Time::SecondsD() of the call
};

class RecordingAudioBackend : public AudioBackend {
public:
    // Room for a long session's calls, so recording them does not grow the list in play.
    RecordingAudioBackend() { _calls.reserve(4096); }
    struct Voice {
        std::string clip;
        // Negative while it is not known: a looping clip's length is asked for only when it stops
        // looping, so a clip read when first needed is not read for a voice that loops.
        float length = 0.0f;
        std::weak_ptr<const AudioClip> source;
        VoiceSettings settings;
        bool playing = false;
        double position = 0.0;  // seconds into the clip at lastTime
        double lastTime = 0.0;
    };

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) override;

    const std::vector<AudioCall>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    // Calls of a kind, for one clip name or (empty) for all.
    int CountCalls(AudioCall::Kind kind, std::string_view clip = {}) const;
    // The voice's state, or null once destroyed (or never made).
    const Voice* FindVoice(VoiceId voice) const;
    int LiveVoiceCount() const { return static_cast<int>(_voices.size()); }

private:
    Voice* Find(VoiceId voice);
    void Advance(Voice& voice);
    void Record(AudioCall::Kind kind, VoiceId voice, const std::string& clip, float value);

    // Voices come and go with every sound: their entries are recycled blocks.
    std::unordered_map<VoiceId, Voice, std::hash<VoiceId>, std::equal_to<VoiceId>,
                       RecyclingAllocator<std::pair<const VoiceId, Voice>>>
        _voices;
    std::vector<AudioCall> _calls;
    VoiceId _lastVoice = kNoVoice;
};

}  // namespace engine
