// Music and effect volumes kept in the saved settings and applied at once, effects that never
// restart while playing, and vibrations that the player can switch off.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Services.h"
#include "framework/feedback/HapticsManager.h"
#include "framework/feedback/SoundManager.h"
#include "framework/level/LevelController.h"

using namespace _LMR;
using engine::AudioCall;
using engine::AudioClip;
using engine::AudioSource;
using engine::PrefsStore;

namespace {

// The saved volumes and the audio backend are reached through process-wide statics, so state is
// reset both before and after a test; otherwise one test's volumes could decide how the next one
// starts.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        backend = std::make_shared<engine::RecordingAudioBackend>();
        engine::Audio::SetBackend(backend);
    }
    void TearDown() override { engine::ResetProcessState(); }

    // Hangs the source under managerObject, so Build must have created that object first.
    AudioSource* Source(const char* name, float seconds, bool loop = false) {
        engine::GameObject* o = scene.CreateObject(name, &managerObject->transform());
        return o->AddComponent<AudioSource>(AudioClip::FromLength(name, seconds), 1.0f, loop);
    }

    // Builds the manager with its four sounds and runs the first frame, unless told to wait.
    void Build(bool runFirstFrame = true) {
        managerObject = scene.CreateObject("SoundManager");
        sound = managerObject->AddComponent<SoundManager>();
        // The sources are wired before the first frame, because that is when the manager applies
        // the saved volumes and starts the music.
        sound->backgroundMusic = music = Source("music", 120.0f, true);
        sound->win = win = Source("win", 2.0f);
        sound->lose = lose = Source("lose", 2.0f);
        sound->dockMatch = match = Source("match", 0.5f);
        if (runFirstFrame) loop.Step();
    }

    // A missing key reads as -1, which no test here stores as a volume, so it cannot be mistaken
    // for a saved 0.
    float Stored(const char* key) const { return PrefsStore::Instance().GetFloat(key, -1.0f); }
    int Plays(const char* clip) const { return backend->CountCalls(AudioCall::Kind::Play, clip); }
    // The factor 10 matches the clock's 10 frames a second, so the two must change together.
    // Adding 0.5 rounds to the nearest frame: 1.5 s gives 15.5, cut to 15 frames.
    void Seconds(float s) { loop.StepFrames(static_cast<int>(s * 10.0f + 0.5f)); }
    void LevelCleared() { LevelController::LevelClearedPostDelay.Raise(nullptr, nullptr); }
    void LevelFailed() { LevelController::LevelFailedPostDelay.Raise(nullptr, nullptr); }

    std::shared_ptr<engine::RecordingAudioBackend> backend;
    engine::ManualClock clock{10.0f};
    engine::Scene scene;
    // Built from scene and clock, so it must stay declared below them: members are constructed in
    // the order of declaration.
    engine::FrameLoop loop{scene, clock};
    engine::GameObject* managerObject = nullptr;
    SoundManager* sound = nullptr;
    AudioSource *music = nullptr, *win = nullptr, *lose = nullptr, *match = nullptr;
};

TEST_F(SoundManagerTest, FirstRunPlaysMusicAtAThirdAndEffectsAtHalfWithoutWritingAnything) {
    Build();
    EXPECT_FLOAT_EQ(sound->BackgroundMusicVolume(), 0.33f);
    EXPECT_FLOAT_EQ(sound->SoundEffectVolume(), 0.5f);
    EXPECT_FLOAT_EQ(music->Volume(), 0.33f);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(Plays("music"), 1);
    for (AudioSource* effect : {win, lose, match}) EXPECT_FLOAT_EQ(effect->Volume(), 0.5f);
    // Reading a default must not save it, so both keys are still absent after the first frame.
    EXPECT_FALSE(PrefsStore::Instance().HasKey(SoundManager::kBackgroundMusicVolumeKey));
    EXPECT_FALSE(PrefsStore::Instance().HasKey(SoundManager::kSoundEffectVolumeKey));
}

TEST_F(SoundManagerTest, SavedVolumesAreAppliedOnTheFirstFrame) {
    // Saved before the manager exists, so the volumes seen below come from the store and not from
    // a change call.
    PrefsStore::Instance().SetFloat(SoundManager::kBackgroundMusicVolumeKey, 0.8f);
    PrefsStore::Instance().SetFloat(SoundManager::kSoundEffectVolumeKey, 0.2f);
    Build(false);
    EXPECT_FALSE(music->IsPlaying());  // nothing before the first frame
    loop.Step();
    EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
    EXPECT_TRUE(music->IsPlaying());
    for (AudioSource* effect : {win, lose, match}) EXPECT_FLOAT_EQ(effect->Volume(), 0.2f);
}

struct MusicStartCase {
    float savedVolume;
    bool plays;
};
class MusicStartTest : public SoundManagerTest, public ::testing::WithParamInterface<MusicStartCase> {};

TEST_P(MusicStartTest, MusicStartsOnlyWhenItsSavedVolumeIsAudible) {
    PrefsStore::Instance().SetFloat(SoundManager::kBackgroundMusicVolumeKey, GetParam().savedVolume);
    Build();
    EXPECT_EQ(music->IsPlaying(), GetParam().plays);
}

// The limit is pinned from both sides: at 0.01 the music stays silent and at 0.011 it plays, so
// the comparison has to exclude 0.01 itself.
INSTANTIATE_TEST_SUITE_P(Volumes, MusicStartTest,
                         ::testing::Values(MusicStartCase{0.0f, false}, MusicStartCase{0.01f, false},
                                           MusicStartCase{0.011f, true}, MusicStartCase{1.0f, true}));

TEST_F(SoundManagerTest, MusicStopsAtAnInaudibleVolumeAndComesBackAboveIt) {
    Build();
    sound->ChangeMusicVolume(0.005f);
    // An inaudible volume is still saved and applied as given; it is not rounded to 0.
    EXPECT_FLOAT_EQ(Stored(SoundManager::kBackgroundMusicVolumeKey), 0.005f);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume(), 0.005f);

    sound->ChangeMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(Stored(SoundManager::kBackgroundMusicVolumeKey), 0.5f);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
    // One start came from the first frame and one from the return above the limit.
    EXPECT_EQ(Plays("music"), 2);

    sound->ChangeMusicVolume(0.7f);  // already playing: only the volume changes
    EXPECT_EQ(Plays("music"), 2);
    EXPECT_FLOAT_EQ(music->Volume(), 0.7f);
}

TEST_F(SoundManagerTest, VolumesAreReadFromTheStoreAtEveryAccess) {
    Build();
    // Written past the manager, so the source still carries the 0.5 of the first frame, and
    // PlayMatch has to ask the store to know that it is silent.
    PrefsStore::Instance().SetFloat(SoundManager::kSoundEffectVolumeKey, 0.0f);
    EXPECT_FLOAT_EQ(sound->SoundEffectVolume(), 0.0f);
    sound->PlayMatch();
    EXPECT_EQ(Plays("match"), 0);  // the store says silent, so it is
}

TEST_F(SoundManagerTest, AVolumeTheStoreRefusesLeavesTheOldOneInPlace) {
    Build();
    sound->ChangeMusicVolume(0.6f);
    // Capturing starts after the accepted change, so the count below covers just the NaN.
    engine::LogCapture log;
    sound->ChangeMusicVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);  // the store's refusal
    EXPECT_FLOAT_EQ(sound->BackgroundMusicVolume(), 0.6f);
    // Source and store must still agree, so the manager cannot simply hand its argument to the
    // source.
    EXPECT_FLOAT_EQ(music->Volume(), 0.6f);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(SoundManagerTest, SilentEffectsMuteWinLoseAndMatch) {
    Build();
    sound->ChangeSoundEffectVolume(0.0f);
    EXPECT_FLOAT_EQ(Stored(SoundManager::kSoundEffectVolumeKey), 0.0f);
    for (AudioSource* effect : {win, lose, match}) EXPECT_FLOAT_EQ(effect->Volume(), 0.0f);

    LevelCleared();
    LevelFailed();
    sound->PlayMatch();
    // Counts cannot be negative, so a sum of 0 means that none of the three played.
    EXPECT_EQ(Plays("win") + Plays("lose") + Plays("match"), 0);
    EXPECT_TRUE(music->IsPlaying());  // the music has its own volume
}

TEST_F(SoundManagerTest, EachAnnouncementPlaysItsSoundAtTheEffectsVolume) {
    Build();
    // 0.8 differs from the default of 0.5, so the last check cannot pass on an unchanged volume.
    sound->ChangeSoundEffectVolume(0.8f);
    LevelCleared();
    LevelFailed();
    sound->PlayMatch();
    EXPECT_EQ(Plays("win"), 1);
    EXPECT_EQ(Plays("lose"), 1);
    EXPECT_EQ(Plays("match"), 1);
    EXPECT_FLOAT_EQ(win->Volume(), 0.8f);
}

TEST_F(SoundManagerTest, ASoundStillPlayingIsNotRestarted) {
    Build();
    LevelCleared();
    Seconds(1.0f);
    LevelCleared();  // the 2 s win sound is half way through
    EXPECT_EQ(Plays("win"), 1);

    // Brings the time since the win sound started to 2.5 s, past its length of 2 s.
    Seconds(1.5f);  // it has ended
    LevelCleared();
    EXPECT_EQ(Plays("win"), 2);
}

TEST_F(SoundManagerTest, PlaySoundIgnoresAMissingSource) {
    Build();
    // Covers both ways to a null source: through PlayMatch's own field and as a direct argument.
    // Either must return without a crash.
    sound->dockMatch = nullptr;
    sound->PlayMatch();
    sound->PlaySound(nullptr);
    EXPECT_EQ(Plays("match"), 0);
}

TEST_F(SoundManagerTest, ListensToTheLevelAnnouncementsOnlyWhileEnabled) {
    Build();
    sound->SetEnabled(false);
    LevelCleared();
    LevelFailed();
    EXPECT_EQ(Plays("win") + Plays("lose"), 0);
    sound->SetEnabled(true);
    LevelFailed();
    // One play, not two: the failure announced while disabled is dropped, not kept for later.
    EXPECT_EQ(Plays("lose"), 1);
}

TEST_F(SoundManagerTest, IsTheRegisteredSoundManager) {
    Build();
    EXPECT_EQ(SoundManager::Instance(), sound);
}

// --- vibrations --------------------------------------------------------------------------------

class HapticsManagerTest : public ::testing::Test {
protected:
    // The recorder is in place before the manager is created, and the manager has had its first
    // frame before a test body runs.
    void SetUp() override {
        engine::ResetProcessState();
        device = &engine::Services::RecordHaptics();
        haptics = scene.CreateObject("Haptics")->AddComponent<HapticsManager>();
        loop.Step();
    }
    void TearDown() override { engine::ResetProcessState(); }

    engine::RecordingHaptics* device = nullptr;
    engine::ManualClock clock{60.0f};
    engine::Scene scene;
    engine::FrameLoop loop{scene, clock};
    HapticsManager* haptics = nullptr;
};

TEST_F(HapticsManagerTest, OnByDefaultPresetsAndPulsesReachTheDevice) {
    EXPECT_TRUE(haptics->HapticsEnabled());
    haptics->PlayPreset(engine::HapticPreset::LightImpact);
    haptics->PlayPreset(engine::HapticPreset::MediumImpact);
    haptics->PlayEmphasis(0.4f, 0.6f);
    const std::vector<engine::HapticPreset> expected{engine::HapticPreset::LightImpact,
                                                     engine::HapticPreset::MediumImpact};
    EXPECT_EQ(device->Presets(), expected);
    // Calls() lists presets and pulses together in order, so the pulse is at index 2; the
    // assertion keeps that index from running past the end.
    ASSERT_EQ(device->Calls().size(), 3u);
    EXPECT_FLOAT_EQ(device->Calls()[2].amplitude, 0.4f);
    EXPECT_FLOAT_EQ(device->Calls()[2].frequency, 0.6f);
}

TEST_F(HapticsManagerTest, SwitchedOffNothingReachesTheDeviceAndTheSwitchIsSaved) {
    haptics->ToggleHaptics(false);
    // The fallback of -1 tells a saved 0 from a key that was not written.
    EXPECT_EQ(PrefsStore::Instance().GetInt(HapticsManager::kHapticsEnabledKey, -1), 0);
    EXPECT_FALSE(haptics->HapticsEnabled());
    haptics->PlayPreset(engine::HapticPreset::MediumImpact);
    haptics->PlayEmphasis(1.0f, 1.0f);
    EXPECT_TRUE(device->Calls().empty());

    haptics->ToggleHaptics(true);
    EXPECT_EQ(PrefsStore::Instance().GetInt(HapticsManager::kHapticsEnabledKey, -1), 1);
    haptics->PlayPreset(engine::HapticPreset::Success);
    // The requests made while switched off were dropped: switching on again does not deliver the
    // MediumImpact late.
    EXPECT_EQ(device->Presets(), (std::vector<engine::HapticPreset>{engine::HapticPreset::Success}));
}

// An empty stored value means that the key is absent, which counts as on; a saved value other than
// 1 counts as off.
struct StoredSwitchCase {
    std::optional<int> stored;
    bool enabled;
};
class StoredSwitchTest : public HapticsManagerTest, public ::testing::WithParamInterface<StoredSwitchCase> {};

TEST_P(StoredSwitchTest, OnlyAStoredOneCountsAsOn) {
    // The manager has already run its first frame in SetUp, so the cases that store 0, 2 or -1
    // need it to read the switch from the store when asked.
    if (GetParam().stored) PrefsStore::Instance().SetInt(HapticsManager::kHapticsEnabledKey, *GetParam().stored);
    EXPECT_EQ(haptics->HapticsEnabled(), GetParam().enabled);
    haptics->PlayPreset(engine::HapticPreset::HeavyImpact);
    EXPECT_EQ(device->Calls().size(), GetParam().enabled ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredSwitchTest,
                         ::testing::Values(StoredSwitchCase{std::nullopt, true}, StoredSwitchCase{1, true},
                                           StoredSwitchCase{0, false}, StoredSwitchCase{2, false},
                                           StoredSwitchCase{-1, false}));

}  // namespace
