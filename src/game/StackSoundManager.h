#pragma once
// The stack game's sound manager: the framework's music and effects plus the touch sound (a
// character starts to walk) and the sound of a character landing in the slot row, with a random
// pitch. Both keep their authored volume: the effects volume does not silence them.
//
// Two soft warnings go through PlaySound instead (silent while the effects volume is off, never
// restarted while they play, at their authored volume): a tap on a blocked stack, and the slot
// row down to its last free slot.
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/feedback/SoundManager.h"
#include "framework/feedback/SoundParameters.h"

class StackSoundManager : public _LMR::SingletonSubclass<StackSoundManager, _LMR::SoundManager> {
public:
    // Authored ("Other sounds").
    engine::Ref<engine::AudioSource> touch;
    _LMR::SoundParameters arriveOnDock;
    engine::Ref<engine::AudioSource> refused;
    engine::Ref<engine::AudioSource> rowWarning;

    // Draws a new pitch when randomizePitch is set, then plays the sound from its start.
    void PlayArriveOnDock();
    // Plays the touch sound from its start.
    void PlayTouch();
    void PlayRefused();
    void PlayRowWarning();
};
