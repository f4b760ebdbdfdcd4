// The OpenAL backend on the machine's sound device (skipped where there is none).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/platform/OpenAlAudioBackend.h"

using namespace engine;

namespace {

// Plays generated tones through an OpenAL backend and checks what the sources and the device
// report back. For each test the fixture resets the process state, opens a backend, installs it in
// Audio and begins the scene. A test then adds an AudioSource to an object, drives it, and reads
// the result from the source or from the backend's voice.
AudioClipPtr Tone(const char* name, float seconds) {
    const int rate = 22050;
    // The count is cut to whole samples: 2.0 seconds at 22050 a second gives 44100.
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(3000.0f * std::sin(2.0f * kPi * 440.0f * static_cast<float>(i) / rate));
    return AudioClip::FromSamples(name, rate, 1, std::move(samples));
}

class OpenAlAudioTest : public ::testing::Test {
protected:
    // A machine without sound hardware (CI) still runs these, through OpenAL Soft's silent output.
    // Set before OpenAL first looks at its drivers.
    static void SetUpTestSuite() {
        // The last argument 0 keeps an ALSOFT_DRIVERS value that the environment already holds.
        if (!std::filesystem::exists("/dev/snd") && !std::getenv("PULSE_SERVER")) setenv("ALSOFT_DRIVERS", "null", 0);
    }

    void SetUp() override {
        ResetProcessState();
        std::string error;
        backend = OpenAlAudioBackend::Open(error);
        // The skip returns from SetUp, so no null backend is installed; TearDown still runs.
        if (!backend) GTEST_SKIP() << error;
        Audio::SetBackend(backend);
        scene.Begin();
    }
    void TearDown() override { ResetProcessState(); }

    std::shared_ptr<OpenAlAudioBackend> backend;
    Scene scene;
};

TEST_F(OpenAlAudioTest, SourcePlaysLoopsAndStopsOnTheDevice) {
    // Two looping seconds cannot run out between Play and the first check.
    auto* source = scene.CreateObject("music")->AddComponent<AudioSource>(Tone("music", 2.0f), 0.3f, true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(OpenAlAudioTest, VolumeAndPitchReachTheDeviceSource) {
    auto* source = scene.CreateObject("touch")->AddComponent<AudioSource>(Tone("touch", 1.0f), 0.5f);
    source->SetPitch(1.3f);
    source->Play();
    // The voice is the backend's first and only one.
    EXPECT_NEAR(backend->Gain(1), 0.5f, 1e-4f);
    EXPECT_NEAR(backend->Pitch(1), 1.3f, 1e-4f);
    // Changed while the voice is playing, without another Play, so the new values must reach a
    // voice already started.
    source->SetVolume(0.2f);
    source->SetPitch(0.8f);
    EXPECT_NEAR(backend->Gain(1), 0.2f, 1e-4f);
    EXPECT_NEAR(backend->Pitch(1), 0.8f, 1e-4f);
}

TEST_F(OpenAlAudioTest, ClipWithoutSamplesIsReportedOnceAndStaysSilent) {
    LogCapture log;
    auto* source = scene.CreateObject("ghost")->AddComponent<AudioSource>(AudioClip::FromLength("ghost", 1.0f));
    source->Play();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.CountText("The sound \"ghost\" has no samples to play"), 1);
}

}  // namespace
