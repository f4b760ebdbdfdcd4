#pragma once
// The background music and the framework's short sounds (level cleared, level failed, a match in
// the slot row), at the two volumes the player sets in the settings pop-up.
//
// Both volumes live only in the saved settings ("BackgroundMusicVolume", default 0.33, and
// "SoundEffectVolume", default 0.5): every read goes to the store, every write takes effect at
// once. A volume is audible above 0.01; the music stops at or below that and starts again above.
// Effects never restart while they are still playing.
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/core/SingletonBehaviour.h"

namespace _LMR {

class LevelData;
class LevelController;

class SoundManager : public SingletonBehaviour<SoundManager> {
public:
    static constexpr const char* kBackgroundMusicVolumeKey = "BackgroundMusicVolume";
    static constexpr const char* kSoundEffectVolumeKey = "SoundEffectVolume";
    static constexpr float kDefaultBackgroundMusicVolume = 0.33f;
    static constexpr float kDefaultSoundEffectVolume = 0.5f;
    static constexpr float kAudibleVolume = 0.01f;  // a volume counts as audible above this

    // Authored audio sources. "General sounds":
    engine::Ref<engine::AudioSource> backgroundMusic;
    engine::Ref<engine::AudioSource> win;
    engine::Ref<engine::AudioSource> lose;
    // "Dock sounds":
    engine::Ref<engine::AudioSource> dockMatch;

    static bool IsAudible(float volume) { return volume > kAudibleVolume; }

    virtual float BackgroundMusicVolume() const;
    // Saves the volume, applies it to the music and starts or stops the music to match.
    virtual void SetBackgroundMusicVolume(float volume);
    virtual float SoundEffectVolume() const;
    // Saves the volume and applies it to the win, lose and match sounds.
    virtual void SetSoundEffectVolume(float volume);

    // Played on each match in the slot row.
    virtual void PlayMatch();
    // Plays source when effects are audible, the source is set and it is not playing already.
    virtual void PlaySound(engine::AudioSource* source);

    // The settings pop-up's sliders.
    virtual void ChangeMusicVolume(float volume);
    virtual void ChangeSoundEffectVolume(float volume);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Applies the saved volumes and starts the music when it is audible.
    void Start() override;

    virtual void OnLevelCleared(const LevelData* levelData, LevelController* levelController);
    virtual void OnLevelFailed(const LevelData* levelData, LevelController* levelController);

private:
    void ApplyEffectVolume(float volume);
    void StartOrStopMusic(float volume);
    engine::Connections _subscriptions;  // from OnEnable to OnDisable
};

}  // namespace _LMR
