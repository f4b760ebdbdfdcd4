/*
 * Starts the game's sounds, playing landing and touch directly on their sources and leaving the
 * two warnings to PlaySound.
 */
#include "game/StackSoundManager.h"

#include "engine/core/Random.h"

void StackSoundManager::PlayArriveOnDock() {
    engine::AudioSource* source = arriveOnDock.AudioSource.Get();
    if (!source) return;
    // Without randomizePitch the source keeps the pitch it has.
    if (arriveOnDock.randomizePitch)
        source->SetPitch(engine::Random::Range(arriveOnDock.minPitch, arriveOnDock.maxPitch));
    source->Play();
}

void StackSoundManager::PlayTouch() {
    if (engine::AudioSource* source = touch.Get()) source->Play();
}

void StackSoundManager::PlayRefused() { PlaySound(refused.Get()); }

void StackSoundManager::PlayRowWarning() { PlaySound(rowWarning.Get()); }
