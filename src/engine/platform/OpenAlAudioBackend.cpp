/*
 * Plays sounds by mapping the engine's voice ids to AL sources and its clip ids to AL buffers.
 * Open loads the library, opens the default device and makes a context current; the methods that
 * follow act on that context through the OpenAl() table. A voice has to come from CreateVoice
 * before Play can use it: with an unknown id the setters do nothing and the queries give zero or
 * false. A source goes with its voice, while a buffer is shared by the voices that play its clip
 * and stays until the destructor.
 */
#include "engine/platform/OpenAlAudioBackend.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/PlatformLibraries.h"
#include "engine/platform/SystemLibraries.h"

namespace engine {

std::shared_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(std::string& error) {
    const OpenAlLibrary* loaded = LoadOpenAl(error);
    if (loaded == nullptr) {
        error = "the sound library cannot be loaded (" + error + ")";
        return nullptr;
    }
    const OpenAlLibrary& al = *loaded;
    KeepSystemLibrariesLoaded();
    ALCdevice* device = al.alcOpenDevice(nullptr);
    KeepSystemLibrariesLoaded();  // and the sound server's client, now that it is loaded
    if (!device) {
        error = "no sound device was found";
        return nullptr;
    }
    ALCcontext* context = al.alcCreateContext(device, nullptr);
    // Creating the context and making it current can fail separately, so it is destroyed only if
    // it exists. It goes before the device, because AL will not close a device that still has a
    // context.
    if (!context || !al.alcMakeContextCurrent(context)) {
        if (context) al.alcDestroyContext(context);
        al.alcCloseDevice(device);
        error = "the sound device cannot be used";
        return nullptr;
    }
    // The constructor is private, out of make_shared's reach. Once the two handles are stored, the
    // destructor is what releases them.
    std::shared_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend());
    backend->_device = device;
    backend->_context = context;
    return backend;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    const OpenAlLibrary& al = OpenAl();
    // Sources go before buffers, since AL refuses to delete a buffer still attached to a source.
    // Both need the current context, so that is detached and destroyed after them, and the device
    // is closed last.
    for (auto& [voice, source] : _sources) {
        al.alSourceStop(source);
        al.alDeleteSources(1, &source);
    }
    for (auto& [clip, buffer] : _buffers) al.alDeleteBuffers(1, &buffer);
    al.alcMakeContextCurrent(nullptr);
    al.alcDestroyContext(static_cast<ALCcontext*>(_context));
    al.alcCloseDevice(static_cast<ALCdevice*>(_device));
}

unsigned OpenAlAudioBackend::Source(VoiceId voice) const {
    auto it = _sources.find(voice);
    return it == _sources.end() ? 0 : it->second;
}

VoiceId OpenAlAudioBackend::CreateVoice() {
    ALuint source = 0;
    // Clears any error left by an earlier call, so the check below speaks for alGenSources alone.
    OpenAl().alGetError();
    OpenAl().alGenSources(1, &source);
    if (OpenAl().alGetError() != AL_NO_ERROR) {
        Log::Warning("No free sound channel: a sound is dropped");
        return kNoVoice;
    }
    // Ids count up from kNoVoice and are not reused after DestroyVoice, so a stale id finds no
    // source instead of another voice's.
    VoiceId id = ++_lastVoice;
    _sources[id] = source;
    return id;
}

void OpenAlAudioBackend::DestroyVoice(VoiceId voice) {
    auto it = _sources.find(voice);
    if (it == _sources.end()) return;
    OpenAl().alSourceStop(it->second);
    OpenAl().alDeleteSources(1, &it->second);
    _sources.erase(it);
}

unsigned OpenAlAudioBackend::Buffer(const AudioClip& clip) {
    if (auto it = _buffers.find(clip.Id()); it != _buffers.end()) return it->second;
    if (!clip.HasSamples()) {
        // insert reports true only for a new id, which limits the warning to one per clip. No
        // buffer is stored, so a clip that gets samples later is uploaded by its next Play.
        if (_silentClips.insert(clip.Id()).second)
            Log::Warning(fmt::format("The sound \"{}\" has no samples to play", clip.Name()));
        return 0;
    }
    ALuint buffer = 0;
    OpenAl().alGenBuffers(1, &buffer);
    const ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: 1000 samples make 2000. AL copies the data, so the clip's samples need
    // not outlive the call.
    OpenAl().alBufferData(buffer, format, clip.Samples().data(),
                          static_cast<ALsizei>(clip.Samples().size() * sizeof(int16_t)), clip.SampleRate());
    _buffers[clip.Id()] = buffer;
    return buffer;
}

void OpenAlAudioBackend::Play(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings) {
    ALuint source = Source(voice);
    if (!source) return;
    ALuint buffer = Buffer(clip);
    // Stopping comes before the buffer check, so a voice given a clip without samples falls silent
    // instead of going on with its old sound. AL also rejects a new AL_BUFFER on a source that is
    // playing.
    OpenAl().alSourceStop(source);
    if (!buffer) return;
    OpenAl().alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    OpenAl().alSourcef(source, AL_GAIN, settings.volume);
    OpenAl().alSourcef(source, AL_PITCH, settings.pitch);
    OpenAl().alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    OpenAl().alSourceRewind(source);
    OpenAl().alSourcePlay(source);
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
    if (ALuint source = Source(voice)) OpenAl().alSourceStop(source);
}

void OpenAlAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (ALuint source = Source(voice)) OpenAl().alSourcef(source, AL_GAIN, volume);
}

void OpenAlAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (ALuint source = Source(voice)) OpenAl().alSourcef(source, AL_PITCH, pitch);
}

void OpenAlAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (ALuint source = Source(voice)) OpenAl().alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool OpenAlAudioBackend::IsPlaying(VoiceId voice) {
    ALuint source = Source(voice);
    if (!source) return false;
    ALint state = AL_STOPPED;
    OpenAl().alGetSourcei(source, AL_SOURCE_STATE, &state);
    // A voice that has not been played yet is in AL's initial state, which counts as not playing,
    // just like a finished one.
    return state == AL_PLAYING;
}

float OpenAlAudioBackend::Gain(VoiceId voice) const {
    float gain = 0.0f;
    if (ALuint source = Source(voice)) OpenAl().alGetSourcef(source, AL_GAIN, &gain);
    return gain;
}

float OpenAlAudioBackend::Pitch(VoiceId voice) const {
    float pitch = 0.0f;
    if (ALuint source = Source(voice)) OpenAl().alGetSourcef(source, AL_PITCH, &pitch);
    return pitch;
}

}  // namespace engine
