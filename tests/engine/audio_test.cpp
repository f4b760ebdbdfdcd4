// Audio sources over the recording backend: what reaches the backend, and how long a clip plays
// under the manual clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// The backend is process-wide state behind Audio, while the scene, clock and loop belong to each
// test. Sources come from MakeSource, time moves only through the loop, and results are read from
// the source or from the recorder's calls and voices.
class AudioSourceTest : public ::testing::Test {
protected:
    // The order matters: ResetProcessState puts the silent backend back, so the recorder has to be
    // installed after it or no call would reach it.
    void SetUp() override {
        ResetProcessState();
        backend = std::make_shared<RecordingAudioBackend>();
        Audio::SetBackend(backend);
        loop.Step();  // the scene has begun; sources added now are awake and enabled at once
    }
    void TearDown() override { ResetProcessState(); }

    // The name goes to both the object and its clip, and CountCalls filters by it. Volume starts
    // at 1. The source is returned without being played, so a test can change its settings first.
    AudioSource* MakeSource(float clipSeconds, bool loopClip = false, const char* name = "touch") {
        GameObject* object = scene.CreateObject(name);
        return object->AddComponent<AudioSource>(AudioClip::FromLength(name, clipSeconds), 1.0f, loopClip);
    }

    // Held here as well as by Audio, so a test can still read its calls and voices after another
    // backend has been installed.
    std::shared_ptr<RecordingAudioBackend> backend;
    Scene scene;
    // Declared before the loop, which is constructed from both the scene and the clock. One step
    // is 1/60 s.
    ManualClock clock{60.0f};
    FrameLoop loop{scene, clock};
};

// Volume is read from the value of the Play call, pitch and loop from the settings of the voice
// that the call names.
TEST_F(AudioSourceTest, PlayReachesTheBackendWithTheSourceSettings) {
    AudioSource* source = MakeSource(1.0f);
    source->SetVolume(0.4f);
    source->SetPitch(1.25f);
    source->Play();
    ASSERT_EQ(backend->CountCalls(AudioCall::Kind::Play, "touch"), 1);
    const AudioCall& play = backend->Calls().back();
    EXPECT_FLOAT_EQ(play.value, 0.4f);
    const RecordingAudioBackend::Voice* voice = backend->FindVoice(play.voice);
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->settings.pitch, 1.25f);
    EXPECT_FALSE(voice->settings.loop);
    EXPECT_TRUE(source->IsPlaying());
}

struct LengthCase {
    float clipSeconds;
    float pitch;
    bool loop;
    // Time on the clock, not in the clip: the clip advances by this times the pitch.
    float waitSeconds;
    bool playingAfter;
};

// Takes the recorder, scene and clock from the fixture and adds only the parameter.
class AudioLengthTest : public AudioSourceTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(AudioLengthTest, PlayingFollowsClipLengthPitchAndLoop) {
    const LengthCase& c = GetParam();
    AudioSource* source = MakeSource(c.clipSeconds, c.loop);
    source->SetPitch(c.pitch);
    source->Play();
    loop.StepSeconds(c.waitSeconds);
    EXPECT_EQ(source->IsPlaying(), c.playingAfter);
}

// The waits stay clear of the exact end so that frame rounding can't decide a case. At pitch 2,
// 0.55 s covers 1.1 s of a 1 s clip, so it has ended; at pitch 0.5, 1.5 s covers only 0.75 s, so
// it still plays.
INSTANTIATE_TEST_SUITE_P(Cases, AudioLengthTest,
                         ::testing::Values(LengthCase{1.0f, 1.0f, false, 0.5f, true},    // half way
                                           LengthCase{1.0f, 1.0f, false, 1.05f, false},  // ran out
                                           LengthCase{1.0f, 2.0f, false, 0.55f, false},  // twice as fast
                                           LengthCase{1.0f, 0.5f, false, 1.5f, true},    // half speed
                                           LengthCase{1.0f, 1.0f, true, 10.0f, true},    // loops on
                                           LengthCase{0.0f, 1.0f, false, 0.0f, false}    // empty clip
                                           ));

// The position has to add up piece by piece. Applying the new pitch to the whole 0.7 s would give
// 1.4 s and end the clip before the first check.
TEST_F(AudioSourceTest, PitchChangedMidwayOnlySpeedsUpTheRest) {
    AudioSource* source = MakeSource(1.0f);
    source->Play();
    loop.StepSeconds(0.5f);  // half the clip at normal speed
    source->SetPitch(2.0f);
    loop.StepSeconds(0.2f);  // 0.4 s of clip: 0.9 s in
    EXPECT_TRUE(source->IsPlaying());
    loop.StepSeconds(0.1f);  // 1.1 s in
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheStart) {
    AudioSource* source = MakeSource(1.0f);
    source->Play();
    loop.StepSeconds(0.8f);
    source->Play();
    loop.StepSeconds(0.5f);  // 1.3 s after the first play, 0.5 s after the second
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(backend->CountCalls(AudioCall::Kind::Play), 2);
}

// After 2.3 s the 1 s clip is 0.3 s into its third pass. Another 0.8 s brings it to 1.1 s, past
// the end of that pass.
TEST_F(AudioSourceTest, TurningLoopOffLetsTheClipEnd) {
    AudioSource* source = MakeSource(1.0f, true);
    source->Play();
    loop.StepSeconds(2.3f);
    ASSERT_TRUE(source->IsPlaying());
    source->SetLoop(false);
    loop.StepSeconds(0.8f);
    EXPECT_FALSE(source->IsPlaying());
}

// A looping clip never runs out, so only Stop can be what ended it.
TEST_F(AudioSourceTest, StopEndsPlayingAndIsRecorded) {
    AudioSource* source = MakeSource(5.0f, true);
    source->Play();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(backend->CountCalls(AudioCall::Kind::Stop, "touch"), 1);
}

// Volume is held to 0..1 and pitch to kMinPitch..kMaxPitch, whether or not a voice exists yet.
TEST_F(AudioSourceTest, VolumeAndPitchAreClampedAndForwardedOnceTheSourceHasAVoice) {
    AudioSource* source = MakeSource(1.0f);
    source->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    source->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
    source->SetPitch(0.0f);
    EXPECT_FLOAT_EQ(source->Pitch(), AudioSource::kMinPitch);
    source->SetPitch(9.0f);
    EXPECT_FLOAT_EQ(source->Pitch(), AudioSource::kMaxPitch);
    EXPECT_TRUE(backend->Calls().empty());  // nothing played yet: nothing to tell the backend

    source->Play();
    source->SetVolume(0.25f);
    source->SetPitch(1.5f);
    ASSERT_EQ(backend->CountCalls(AudioCall::Kind::SetVolume), 1);
    ASSERT_EQ(backend->CountCalls(AudioCall::Kind::SetPitch), 1);
    // Call 0 is the Play, so the two later changes are calls 1 and 2. The four settings made
    // before it left no calls of their own.
    EXPECT_FLOAT_EQ(backend->Calls()[1].value, 0.25f);
    EXPECT_FLOAT_EQ(backend->Calls()[2].value, 1.5f);
}

TEST_F(AudioSourceTest, DisabledSourceWarnsAndPlaysNothing) {
    LogCapture log;
    AudioSource* source = MakeSource(1.0f);
    source->SetEnabled(false);
    source->Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can not play a disabled audio source"));
    EXPECT_EQ(backend->CountCalls(AudioCall::Kind::Play), 0);
    EXPECT_FALSE(source->IsPlaying());
}

// The count for "music" shows that the playing source was stopped; the equal total shows that the
// silent one sent no Stop.
TEST_F(AudioSourceTest, DeactivatingTheObjectStopsAPlayingSourceOnly) {
    AudioSource* playing = MakeSource(5.0f, false, "music");
    AudioSource* silent = MakeSource(5.0f, false, "win");
    playing->Play();
    playing->gameObject().SetActive(false);
    silent->gameObject().SetActive(false);
    EXPECT_FALSE(playing->IsPlaying());
    EXPECT_EQ(backend->CountCalls(AudioCall::Kind::Stop, "music"), 1);
    EXPECT_EQ(backend->CountCalls(AudioCall::Kind::Stop), 1);
}

TEST_F(AudioSourceTest, NoClipPlaysNothing) {
    AudioSource* source = scene.CreateObject("empty")->AddComponent<AudioSource>();
    source->Play();
    EXPECT_TRUE(backend->Calls().empty());
    EXPECT_FALSE(source->IsPlaying());
}

// A new clip doesn't carry on playing by itself; it takes another Play.
TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
    AudioSource* source = MakeSource(5.0f);
    source->Play();
    source->SetClip(AudioClip::FromLength("other", 1.0f));
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_EQ(backend->CountCalls(AudioCall::Kind::Play, "other"), 1);
}

TEST_F(AudioSourceTest, DestroyingTheSourceFreesItsVoice) {
    AudioSource* source = MakeSource(1.0f);
    source->Play();
    EXPECT_EQ(backend->LiveVoiceCount(), 1);
    scene.Destroy(&source->gameObject());
    loop.Step();
    EXPECT_EQ(backend->LiveVoiceCount(), 0);
}

// A voice belongs to the backend that made it, so after the switch the source needs a new one. The
// first backend's Play count staying at 1 shows that the second Play went only to the new backend.
TEST_F(AudioSourceTest, ANewBackendGetsAFreshVoiceAndTheOldOneIsForgotten) {
    AudioSource* source = MakeSource(5.0f);
    source->Play();
    auto second = std::make_shared<RecordingAudioBackend>();
    Audio::SetBackend(second);
    EXPECT_FALSE(source->IsPlaying());  // the new backend never heard of it
    source->Play();
    EXPECT_EQ(second->CountCalls(AudioCall::Kind::Play, "touch"), 1);
    EXPECT_EQ(backend->CountCalls(AudioCall::Kind::Play), 1);
    // Checked after the second Play, so the test doesn't settle at which moment the old voice is
    // released.
    EXPECT_EQ(backend->LiveVoiceCount(), 0);  // the source let go of its old voice
}

// SetUp installed the recorder, and this second reset removes it again. With the silent backend a
// source never reports playing, even for a 5 s clip just started.
TEST_F(AudioSourceTest, ResetPutsTheSilentBackendBack) {
    ResetProcessState();
    AudioSource* source = MakeSource(5.0f);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(backend->Calls().empty());
}

// Length is frames divided by rate, and a frame holds one sample per channel: 501 stereo samples
// make 250 whole frames, 0.25 s at 1000 Hz.
TEST(AudioClipTest, LengthComesFromFramesAndRate) {
    auto mono = AudioClip::FromSamples("beep", 1000, 1, std::vector<int16_t>(500, 0));
    EXPECT_FLOAT_EQ(mono->Length(), 0.5f);
    auto stereo = AudioClip::FromSamples("beep2", 1000, 2, std::vector<int16_t>(501, 0));  // odd sample dropped
    EXPECT_EQ(stereo->FrameCount(), 250);
    EXPECT_FLOAT_EQ(stereo->Length(), 0.25f);
    EXPECT_NE(mono->Id(), stereo->Id());
    EXPECT_FALSE(AudioClip::FromLength("x", 2.0f)->HasSamples());
}

// What each getter of a clip made WhenNeeded finds, and that it is the first to load it.
TEST(AudioClipTest, AClipMadeWhenNeededLoadsOnceOnTheFirstQuestionBeyondItsName) {
    // Six samples in two channels are 3 frames, which at 1000 Hz last 0.003 s.
    const std::vector<int16_t> pcm{1, 2, 3, 4, 5, 6};
    struct Ask {
        const char* what;
        std::function<void(const AudioClip&)> ask;
    } asks[] = {
        {"Length", [](const AudioClip& c) { EXPECT_FLOAT_EQ(c.Length(), 0.003f); }},
        {"SampleRate", [](const AudioClip& c) { EXPECT_EQ(c.SampleRate(), 1000); }},
        {"Channels", [](const AudioClip& c) { EXPECT_EQ(c.Channels(), 2); }},
        {"HasSamples", [](const AudioClip& c) { EXPECT_TRUE(c.HasSamples()); }},
        {"FrameCount", [](const AudioClip& c) { EXPECT_EQ(c.FrameCount(), 3); }},
        {"Samples", [&](const AudioClip& c) { EXPECT_EQ(c.Samples(), pcm); }},
    };
    // Each row gets a fresh clip and counter, so its getter really is the first to need the data.
    for (const Ask& a : asks) {
        int loads = 0;
        AudioClipPtr clip = AudioClip::WhenNeeded("song", [&] {
            ++loads;
            return AudioClip::FromSamples("file", 1000, 2, pcm);
        });
        // The loader's clip is called "file", yet the name given to WhenNeeded is the one that
        // counts.
        EXPECT_EQ(clip->Name(), "song") << a.what;
        EXPECT_NE(clip->Id(), 0u);
        EXPECT_EQ(loads, 0) << "the name and the id load nothing";
        a.ask(*clip);
        EXPECT_EQ(loads, 1) << a.what;
        EXPECT_EQ(clip->Samples(), pcm) << a.what;
        EXPECT_FLOAT_EQ(clip->Length(), 0.003f) << a.what;
        EXPECT_EQ(loads, 1) << a.what << ": loaded once";
    }

    int loads = 0;
    AudioClipPtr missing = AudioClip::WhenNeeded("gone", [&]() -> AudioClipPtr {
        ++loads;
        return nullptr;
    });
    // This first question runs the loader and gets null. The clip then answers as an empty one,
    // and the two questions below must not run the loader again.
    EXPECT_FLOAT_EQ(missing->Length(), 0.0f);
    EXPECT_FALSE(missing->HasSamples());
    EXPECT_TRUE(missing->Samples().empty());
    EXPECT_EQ(loads, 1) << "a clip that could not be loaded is not tried again";
}

// The order of the checks matters: the load count must still be 0 after more than two passes and
// become 1 at SetLoop itself, before another frame runs.
TEST_F(AudioSourceTest, ALoopingClipMadeWhenNeededIsLoadedOnlyWhenItStopsLooping) {
    int loads = 0;
    AudioClipPtr clip = AudioClip::WhenNeeded("music", [&] {
        ++loads;
        return AudioClip::FromLength("music", 1.0f);
    });
    AudioSource* source = scene.CreateObject("Music")->AddComponent<AudioSource>(clip, 1.0f, true);
    source->Play();
    loop.StepSeconds(2.3f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(loads, 0) << "a loop plays until it is stopped whatever its length";
    source->SetLoop(false);
    EXPECT_EQ(loads, 1);
    loop.StepSeconds(0.5f);  // 0.3 s into its third time through, 0.8 s now
    EXPECT_TRUE(source->IsPlaying()) << "the loops played before count";
    // Now 1.1 s into the third pass, past the end of the 1 s clip.
    loop.StepSeconds(0.3f);
    EXPECT_FALSE(source->IsPlaying());

    // Shares the counter with the first clip, so its single load brings the total to 2.
    AudioClipPtr once = AudioClip::WhenNeeded("touch", [&] {
        ++loads;
        return AudioClip::FromLength("touch", 1.0f);
    });
    scene.CreateObject("Touch")->AddComponent<AudioSource>(once, 1.0f, false)->Play();
    EXPECT_EQ(loads, 2) << "a clip that does not loop is loaded when it plays: its end is needed";
}

}  // namespace
