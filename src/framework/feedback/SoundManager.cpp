/*
 * Ties the audio sources to two saved volumes, one for music and one shared by the win, lose and
 * match sounds. The setters store first and then apply what the store holds, while Start applies
 * the saved values to the sources when the scene begins. Level events and PlayMatch all end in
 * PlaySound, which decides whether a sound is heard.
 */
#include "framework/feedback/SoundManager.h"

#include "engine/prefs/PrefsStore.h"
#include "framework/level/LevelController.h"

namespace _LMR {

namespace {
// An unassigned or destroyed source is skipped, so a scene may leave any of them out.
void SetVolume(const engine::Ref<engine::AudioSource>& source, float volume) {
    if (engine::AudioSource* s = source.Get()) s->SetVolume(volume);
}
}  // namespace

float SoundManager::BackgroundMusicVolume() const {
    return engine::PrefsStore::Instance().GetFloat(kBackgroundMusicVolumeKey, kDefaultBackgroundMusicVolume);
}

void SoundManager::SetBackgroundMusicVolume(float volume) {
    engine::PrefsStore::Instance().SetFloat(kBackgroundMusicVolumeKey, volume);
    // Read back what was stored: the store refuses a value it cannot save and keeps the old one.
    const float stored = BackgroundMusicVolume();
    SetVolume(backgroundMusic, stored);
    StartOrStopMusic(stored);
}

float SoundManager::SoundEffectVolume() const {
    return engine::PrefsStore::Instance().GetFloat(kSoundEffectVolumeKey, kDefaultSoundEffectVolume);
}

void SoundManager::SetSoundEffectVolume(float volume) {
    engine::PrefsStore::Instance().SetFloat(kSoundEffectVolumeKey, volume);
    // Read back for the same reason as the music volume: the sources must match what was saved.
    ApplyEffectVolume(SoundEffectVolume());
}

void SoundManager::ApplyEffectVolume(float volume) {
    SetVolume(win, volume);
    SetVolume(lose, volume);
    SetVolume(dockMatch, volume);
}

void SoundManager::StartOrStopMusic(float volume) {
    engine::AudioSource* music = backgroundMusic.Get();
    if (!music) return;
    if (IsAudible(volume)) {
        // Only silent music is started, so a run of volume changes doesn't restart the tune each
        // time.
        if (!music->IsPlaying()) music->Play();
    } else {
        music->Stop();
    }
}

// Both events are the delayed ones, so the sounds come with the end of the level's closing delay.
void SoundManager::OnEnable() {
    _subscriptions.Add(LevelController::LevelClearedPostDelay.Connect(this, &SoundManager::OnLevelCleared));
    _subscriptions.Add(LevelController::LevelFailedPostDelay.Connect(this, &SoundManager::OnLevelFailed));
}

void SoundManager::OnDisable() { _subscriptions.Clear(); }

void SoundManager::Start() {
    const float musicVolume = BackgroundMusicVolume();
    SetVolume(backgroundMusic, musicVolume);
    ApplyEffectVolume(SoundEffectVolume());
    engine::AudioSource* music = backgroundMusic.Get();
    // Music that already plays is left to run on; muted music isn't started here, and raising the
    // volume later starts it through StartOrStopMusic.
    if (music && IsAudible(musicVolume) && !music->IsPlaying()) music->Play();
}

void SoundManager::OnLevelCleared(const LevelData*, LevelController*) { PlaySound(win.Get()); }

void SoundManager::OnLevelFailed(const LevelData*, LevelController*) { PlaySound(lose.Get()); }

void SoundManager::PlayMatch() { PlaySound(dockMatch.Get()); }

void SoundManager::PlaySound(engine::AudioSource* source) {
    // A source still playing is left to finish, so a second match during the first one's sound
    // adds nothing. The saved volume is read on every request, and a muted effect is never
    // started.
    if (!IsAudible(SoundEffectVolume()) || !source || source->IsPlaying()) return;
    source->Play();
}

void SoundManager::ChangeMusicVolume(float volume) { SetBackgroundMusicVolume(volume); }

void SoundManager::ChangeSoundEffectVolume(float volume) { SetSoundEffectVolume(volume); }

}  // namespace _LMR
