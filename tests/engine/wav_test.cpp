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
    auto clip = AudioClip::FromSamples("beep", 22050, 1, {0, 1000, -1000, 32767, -32768, 7});
    std::string error;
    ASSERT_TRUE(WriteWav(TempPath("beep.wav"), *clip, error)) << error;
    auto back = LoadWav(TempPath("beep.wav"), "beep", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Samples(), clip->Samples());
    EXPECT_EQ(back->SampleRate(), 22050);
    EXPECT_EQ(back->Channels(), 1);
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
    std::ofstream(TempPath("cut.wav"), std::ios::binary | std::ios::trunc) << bytes.substr(0, 40);
    EXPECT_FALSE(LoadWav(TempPath("cut.wav"), "x", error));
    EXPECT_NE(error.find("cut.wav"), std::string::npos);
}

TEST(WavFileTest, ShippedSoundsLoad) {
    for (const char* name : {"touch", "arrive", "match", "win", "lose"}) {  // the music is a score (music_test)
        std::string error;
        auto clip = LoadWav(std::string(SP_ASSETS_DIR) + "/sounds/" + name + ".wav", name, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_GT(clip->Length(), 0.05f) << name;
    }
}
