/*
 * Takes sounds through WriteWav and LoadWav by way of real files in the test folder. Clips built
 * in memory must read back sample for sample, bad files must give a null clip and a reason in the
 * error string, and the shipped sounds must load. Unpacking waits until the samples are asked for,
 * so the tests look at a clip's state before they call Samples().
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/audio/WavFile.h"

using namespace engine;

namespace {
std::string TempPath(const char* name) { return std::string(::testing::TempDir()) + name; }
}  // namespace

TEST(WavFileTest, WrittenClipReadsBackSampleForSample) {
    // The values include 32767 and -32768, the two ends of the 16-bit range, so a sign or clamping
    // slip would show.
    auto clip = AudioClip::FromSamples("beep", 22050, 1, {0, 1000, -1000, 32767, -32768, 7});
    std::string error;
    ASSERT_TRUE(WriteWav(TempPath("beep.wav"), *clip, error)) << error;
    auto back = LoadWav(TempPath("beep.wav"), "beep", error);
    ASSERT_TRUE(back) << error;
    // Its length is known at once; the samples are unpacked when first asked for.
    EXPECT_FLOAT_EQ(back->Length(), clip->Length());
    // Has to stand before the Samples() call on the next line, which does the unpacking.
    EXPECT_FALSE(back->SamplesMade());
    EXPECT_EQ(back->Samples(), clip->Samples());
    EXPECT_EQ(back->SampleRate(), 22050);
    EXPECT_EQ(back->Channels(), 1);

    // Stereo: a frame is two samples.
    auto stereo = AudioClip::FromSamples("pair", 8000, 2, {1, -1, 2, -2, 3, -3, 4, -4});
    ASSERT_TRUE(WriteWav(TempPath("pair.wav"), *stereo, error)) << error;
    auto pair = LoadWav(TempPath("pair.wav"), "pair", error);
    ASSERT_TRUE(pair) << error;
    // Eight samples over two channels are four frames, so 4 / 8000 = 0.0005 seconds; dividing the
    // raw sample count would double it.
    EXPECT_FLOAT_EQ(pair->Length(), 4.0f / 8000.0f);
    EXPECT_EQ(pair->FrameCount(), 4);
    EXPECT_EQ(pair->Samples(), stereo->Samples());
}

TEST(WavFileTest, BadFilesGiveAReasonNamingTheFile) {
    std::string error;
    EXPECT_FALSE(LoadWav(TempPath("missing.wav"), "x", error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos);

    std::ofstream(TempPath("text.wav")) << "hello, not a sound";
    EXPECT_FALSE(LoadWav(TempPath("text.wav"), "x", error));
    EXPECT_NE(error.find("not a WAV file"), std::string::npos);

    // A WAV header that stops before any sound data.
    auto clip = AudioClip::FromSamples("s", 8000, 1, {1, 2});
    ASSERT_TRUE(WriteWav(TempPath("cut.wav"), *clip, error));
    std::string bytes;
    {
        std::ifstream in(TempPath("cut.wav"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary stream closes at the end of this statement, so the 40 bytes are on disk before
    // LoadWav opens the file.
    std::ofstream(TempPath("cut.wav"), std::ios::binary | std::ios::trunc) << bytes.substr(0, 40);
    EXPECT_FALSE(LoadWav(TempPath("cut.wav"), "x", error));
    EXPECT_NE(error.find("cut.wav"), std::string::npos);

    // A sound whose file is gone by the time it first plays stays silent.
    ASSERT_TRUE(WriteWav(TempPath("gone.wav"), *clip, error));
    auto gone = LoadWav(TempPath("gone.wav"), "gone", error);
    ASSERT_TRUE(gone) << error;
    // Removed after the load and before the first Samples() call, the gap in which a clip still
    // depends on its file.
    std::remove(TempPath("gone.wav").c_str());
    EXPECT_TRUE(gone->Samples().empty());
}

TEST(WavFileTest, ShippedSoundsLoad) {
    for (const char* name : {"touch", "arrive", "match", "win", "lose"}) {  // the music is a score (music_test)
        std::string error;
        auto clip = LoadWav(std::string(SP_ASSETS_DIR) + "/sounds/" + name + ".wav", name, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_GT(clip->Length(), 0.05f) << name;
    }
}
