// The stack game's own sounds: the touch sound and the landing in the slot row with its random
// pitch, both at their authored volume whatever the effects volume says.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/StackSoundManager.h"

using engine::AudioCall;
using engine::AudioClip;
using engine::AudioSource;

namespace {

// Plays the manager against a recording backend, so that the tests count play calls per clip name
// and read volume and pitch from the sources.
class StackSoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process-wide state is cleared first, so that the recording backend and the new manager
        // start without anything left by an earlier test.
        engine::ResetProcessState();
        backend = std::make_shared<engine::RecordingAudioBackend>();
        engine::Audio::SetBackend(backend);
        engine::GameObject* o = scene.CreateObject("SoundManager");
        sound = o->AddComponent<StackSoundManager>();
        sound->dockMatch = Source("match", 0.5f, 1.0f);
        touch = Source("touch", 0.3f, 0.7f);
        arrive = Source("arrive", 0.4f, 0.6f);
        sound->touch = touch;
        sound->arriveOnDock.AudioSource = arrive;
        sound->arriveOnDock.randomizePitch = true;
        sound->arriveOnDock.minPitch = 0.9f;
        sound->arriveOnDock.maxPitch = 1.3f;
        // The sources are assigned before this first frame, so the manager already has them when
        // the loop reaches it.
        loop.Step();
    }
    void TearDown() override { engine::ResetProcessState(); }

    // Each source gets its own object. The name is also the clip's name, which is what Plays()
    // looks up.
    AudioSource* Source(const char* name, float seconds, float volume) {
        engine::GameObject* o = scene.CreateObject(name);
        return o->AddComponent<AudioSource>(AudioClip::FromLength(name, seconds), volume);
    }
    // Counts every play call for the clip since SetUp, restarts included.
    int Plays(const char* clip) const { return backend->CountCalls(AudioCall::Kind::Play, clip); }

    std::shared_ptr<engine::RecordingAudioBackend> backend;
    engine::ManualClock clock{60.0f};
    engine::Scene scene;
    // Must stay declared after scene and clock, because members are built in declaration order and
    // the loop is given both.
    engine::FrameLoop loop{scene, clock};
    StackSoundManager* sound = nullptr;
    AudioSource* touch = nullptr;
    AudioSource* arrive = nullptr;
};

TEST_F(StackSoundManagerTest, IsTheSceneSoundManager) { EXPECT_EQ(_LMR::SoundManager::Instance(), sound); }

TEST_F(StackSoundManagerTest, TouchAndArrivalPlayAtTheirOwnVolumeEvenWithEffectsSilenced) {
    sound->ChangeSoundEffectVolume(0.0f);
    sound->PlayTouch();
    sound->PlayArriveOnDock();
    sound->PlayMatch();

    EXPECT_EQ(Plays("touch"), 1);
    EXPECT_EQ(Plays("arrive"), 1);
    // The match sound is the control: its silence shows that the zero volume took effect, while
    // touch and arrival played regardless.
    EXPECT_EQ(Plays("match"), 0);
    EXPECT_FLOAT_EQ(touch->Volume(), 0.7f);
    EXPECT_FLOAT_EQ(arrive->Volume(), 0.6f);
}

TEST_F(StackSoundManagerTest, ArrivalRestartsWhileStillPlaying) {
    sound->PlayArriveOnDock();
    // The clip lasts 0.4 seconds and no frame is stepped between the two calls, so the second one
    // meets a sound still playing.
    ASSERT_TRUE(arrive->IsPlaying());
    sound->PlayArriveOnDock();
    EXPECT_EQ(Plays("arrive"), 2);
}

TEST_F(StackSoundManagerTest, ArrivalPitchIsDrawnFromTheGlobalGeneratorWithinItsRange) {
    // The same seed gives the same sequence twice, once drawn here and once by the manager. The
    // match holds only if each arrival draws exactly one number; an extra draw would shift all
    // later pitches.
    engine::Random::InitState(21);
    std::vector<float> expected;
    for (int i = 0; i < 30; ++i) expected.push_back(engine::Random::Range(0.9f, 1.3f));

    engine::Random::InitState(21);
    for (int i = 0; i < 30; ++i) {
        sound->PlayArriveOnDock();
        EXPECT_FLOAT_EQ(arrive->Pitch(), expected[static_cast<size_t>(i)]) << i;
        EXPECT_GE(arrive->Pitch(), 0.9f);
        EXPECT_LE(arrive->Pitch(), 1.3f);
    }
}

TEST_F(StackSoundManagerTest, WithoutRandomPitchTheLastPitchStays) {
    sound->PlayArriveOnDock();
    const float drawn = arrive->Pitch();
    sound->arriveOnDock.randomizePitch = false;
    // Reseeding makes an unwanted draw visible, as it would replace the pitch kept from the first
    // arrival.
    engine::Random::InitState(5);
    sound->PlayArriveOnDock();
    sound->PlayArriveOnDock();
    EXPECT_FLOAT_EQ(arrive->Pitch(), drawn);
    EXPECT_EQ(Plays("arrive"), 3);
}

TEST_F(StackSoundManagerTest, MissingSourcesAreSkipped) {
    sound->touch = nullptr;
    sound->arriveOnDock.AudioSource = nullptr;
    sound->PlayTouch();
    sound->PlayArriveOnDock();
    // SetUp assigns no source for the refused tap or the row warning, so these two calls also run
    // without one.
    sound->PlayRefused();
    sound->PlayRowWarning();
    EXPECT_EQ(Plays("touch") + Plays("arrive"), 0);
}

// The refused tap and the row warning are effects: silent with the effects off, and a second
// request while one plays does not restart it (a player hammering a blocked stack hears one).
TEST_F(StackSoundManagerTest, WarningsFollowTheEffectsSwitchAndDoNotRestart) {
    sound->refused = Source("refused", 0.2f, 0.5f);
    sound->rowWarning = Source("tick", 0.2f, 0.5f);
    sound->ChangeSoundEffectVolume(0.0f);
    sound->PlayRefused();
    sound->PlayRowWarning();
    EXPECT_EQ(Plays("refused") + Plays("tick"), 0);

    sound->ChangeSoundEffectVolume(0.5f);
    sound->PlayRefused();
    // Comes while the first is still playing, so the count stays at 1, whereas an arrival would
    // restart.
    sound->PlayRefused();
    sound->PlayRowWarning();
    EXPECT_EQ(Plays("refused"), 1);
    EXPECT_EQ(Plays("tick"), 1);
}

}  // namespace
