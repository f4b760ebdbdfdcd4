// Music from a score: reading the written form (chords, melody, patterns, form) into notes, the
// faults a score file can have, rendering to a seamless loop, the clip that is only synthesised
// when first asked for, and the game's own score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/MusicScoreFile.h"

using namespace engine;
using nlohmann::json;

namespace {

json Score(const std::string& sections, const std::string& form, const std::string& voices = "") {
    const std::string text = R"({ "tempo": 120, "beatsPerBar": 4, "sampleRate": 8000,
        "instruments": { "lead": { "harmonics": [1, 0.5] }, "bass": {}, "kick": { "drum": "kick" } },
        "voices": { "lead": { "instrument": "lead", "play": "melody" },
                    "bass": { "instrument": "bass", "octave": 2, "play": "R 3 5:0.5 8:1.5" },
                    "pad": { "instrument": "lead", "octave": 4, "play": "C:4" },
                    "kick": { "instrument": "kick", "play": "x - o -" } )" +
                             voices + R"( },
        "sections": )" + sections +
                             R"(, "form": )" + form + "}";
    return json::parse(text);
}

const std::string kSections = R"({ "A": { "chords": "C | Am F", "melody": "E5 G5:2 - | A4:0.5 C5:0.5 Bb4:3" } })";

TEST(MusicScoreTest, ChordsMelodyAndPatternsBecomeNotesOnTheBeat) {
    MusicScore score;
    std::string error;
    ASSERT_TRUE(ReadMusicScore(Score(kSections, R"([{ "section": "A", "voices": ["lead", "bass", "pad", "kick"] },
                                                   { "section": "A", "voices": ["lead"] }])"),
                               "test.json", score, error))
        << error;
    EXPECT_EQ(score.lengthBeats, 16.0);
    EXPECT_DOUBLE_EQ(score.LengthSeconds(), 8.0);
    ASSERT_EQ(score.tracks.size(), 4u);  // one per voice, in the order the form first uses them

    const auto& lead = score.tracks[0].notes;  // both sections, the rest left out
    ASSERT_EQ(lead.size(), 10u);
    EXPECT_EQ(lead[0].pitch, 76);  // E5
    EXPECT_EQ(lead[1].beat, 1.0);
    EXPECT_EQ(lead[1].beats, 2.0);
    EXPECT_EQ(lead[4].pitch, 70);  // Bb4
    EXPECT_EQ(lead[4].beat, 5.0);
    EXPECT_EQ(lead[5].beat, 8.0);  // the second time through

    // Bass over C then Am | F (two chords share the second bar): root, third, fifth, octave.
    const auto& bass = score.tracks[1].notes;
    ASSERT_EQ(bass.size(), 8u);
    EXPECT_EQ(bass[0].pitch, 36);  // C2
    EXPECT_EQ(bass[1].pitch, 40);  // E2
    EXPECT_EQ(bass[2].pitch, 43);  // G2
    EXPECT_EQ(bass[3].pitch, 48);  // C3
    EXPECT_EQ(bass[3].beats, 1.5);
    EXPECT_EQ(bass[4].pitch, 45);      // A2 on beat 1 of bar 2
    EXPECT_EQ(bass[5].pitch, 48);      // its minor third
    EXPECT_EQ(bass[6].pitch, 41 + 7);  // beat 3 is under F: its fifth, C3
    EXPECT_EQ(bass[7].pitch, 53);      // F3

    const auto& pad = score.tracks[2].notes;  // whole chords held for the bar; bar 2 takes Am
    ASSERT_EQ(pad.size(), 6u);
    EXPECT_EQ(pad[3].pitch, 69);  // A4 C5 E5
    EXPECT_EQ(pad[4].pitch, 72);
    EXPECT_EQ(pad[5].pitch, 76);

    const auto& kick = score.tracks[3].notes;  // x full, o soft, - nothing
    ASSERT_EQ(kick.size(), 4u);
    EXPECT_EQ(kick[1].beat, 2.0);
    EXPECT_FLOAT_EQ(kick[1].velocity, 0.5f);
}

struct FaultCase {
    const char* name;
    std::string sections;
    std::string form;
    std::string voices;
    const char* expected;
};

class MusicScoreFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(MusicScoreFaultTest, NamesTheFileTheFieldAndTheReason) {
    const FaultCase& c = GetParam();
    MusicScore score;
    std::string error;
    EXPECT_FALSE(ReadMusicScore(Score(c.sections, c.form, c.voices), "music.json", score, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(error.rfind("music.json: ", 0), 0u) << error;
}

const std::string kForm = R"([{ "section": "A", "voices": ["lead"] }])";

INSTANTIATE_TEST_SUITE_P(
    Faults, MusicScoreFaultTest,
    ::testing::Values(FaultCase{"NotANote", R"({ "A": { "chords": "C", "melody": "H5:4" } })", kForm, "",
                                "sections.A.melody: \"H5\" is not a note"},
                      FaultCase{"BarTooLong", R"({ "A": { "chords": "C", "melody": "C5:3 D5:2" } })", kForm, "",
                                "bar 1 lasts 5 beats, not 4"},
                      FaultCase{"BarsDisagree", R"({ "A": { "chords": "C | G", "melody": "C5:4" } })", kForm, "",
                                "1 bars, but the chords have 2"},
                      FaultCase{"UnknownChord", R"({ "A": { "chords": "Cdim" } })", kForm, "",
                                "sections.A.chords: \"Cdim\": unknown chord kind"},
                      FaultCase{"EmptyBar", R"({ "A": { "chords": "C | " } })", kForm, "", "bar 2 has no chord"},
                      FaultCase{"UnknownSection", kSections, R"([{ "section": "Z", "voices": [] }])", "",
                                "form[0].section: no section \"Z\""},
                      FaultCase{"UnknownVoice", kSections, R"([{ "section": "A", "voices": ["tuba"] }])", "",
                                "form[0].voices: no voice \"tuba\""},
                      FaultCase{"UnknownInstrument", kSections, kForm,
                                R"(, "x": { "instrument": "harp", "play": "R" })",
                                "voices.x.instrument: no instrument \"harp\""},
                      FaultCase{"UnknownStep", kSections, kForm, R"(, "x": { "instrument": "bass", "play": "R 9" })",
                                "voices.x.play: \"9\" is not a step"},
                      FaultCase{"BadLength", kSections, kForm, R"(, "x": { "instrument": "bass", "play": "R:zero" })",
                                "the length after ':' is not a number"},
                      FaultCase{"GainOutOfRange", kSections, kForm,
                                R"(, "x": { "instrument": "bass", "gain": 9, "play": "R" })",
                                "voices.x.gain: 9 is outside 0..2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MusicScoreTest, RendersTheWholeLoopTheSameEveryTimeAndWhatRingsPastTheEndSoundsAtTheStart) {
    MusicScore score;
    std::string error;
    // One long note starting on the last beat: its tail must come round to the loop's start.
    const std::string sections = R"({ "A": { "chords": "C", "melody": "- - - C5" } })";
    const std::string voices = R"(, "long": { "instrument": "bass", "play": "melody" })";
    json doc = Score(sections, R"([{ "section": "A", "voices": ["long"] }])", voices);
    doc["instruments"]["bass"] = {{"attack", 0.01}, {"decay", 5.0}, {"sustain", 1.0}, {"release", 1.0}};
    ASSERT_TRUE(ReadMusicScore(doc, "t", score, error)) << error;
    const std::vector<int16_t> a = RenderMusic(score);
    ASSERT_EQ(static_cast<int>(a.size()), score.FrameCount());
    EXPECT_EQ(a.size(), 16000u);  // 2 s at 8000 a second
    EXPECT_EQ(a, RenderMusic(score));
    // The first half second is the tail of the note released at the end.
    int loud = 0;
    for (size_t i = 0; i < 4000; ++i) loud = std::max(loud, std::abs(static_cast<int>(a[i])));
    EXPECT_GT(loud, 3000);
    int peak = 0;
    for (int16_t v : a) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_NEAR(peak, 0.7 * 32767, 40);  // scaled to the score's peak
}

TEST(MusicClipTest, AGeneratedClipKnowsItsLengthAndMakesItsSamplesOnceWhenFirstAskedFor) {
    int made = 0;
    AudioClipPtr clip = AudioClip::FromGenerator("tune", 100, 1, 2.0f, [&made] {
        ++made;
        return std::vector<int16_t>(200, 7);
    });
    EXPECT_TRUE(clip->HasSamples());
    EXPECT_FALSE(clip->SamplesMade());
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(clip->Samples().size(), 200u);
    EXPECT_EQ(clip->FrameCount(), 200);
    EXPECT_TRUE(clip->SamplesMade());
    clip->Samples();
    EXPECT_EQ(made, 1);
}

TEST(GameMusicTest, TheShippedScoreIsAMinuteOrMoreOfSeveralSectionsAndLoopsWithoutASeam) {
    std::string error;
    AudioClipPtr clip = LoadMusicClip(std::string(SP_ASSETS_DIR) + "/sounds/music.json", "music.json", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_GE(clip->Length(), 60.0f);
    MusicScore score;
    ASSERT_TRUE(LoadMusicScore(std::string(SP_ASSETS_DIR) + "/sounds/music.json", "music.json", score, error)) << error;
    EXPECT_GE(score.tracks.size(), 6u) << "melody, chords, bass and drums at least";
    const std::vector<int16_t>& pcm = clip->Samples();
    ASSERT_EQ(static_cast<int>(pcm.size()), score.FrameCount());
    // No jump where the end meets the start bigger than the steps inside the piece.
    int biggestStep = 0;
    for (size_t i = 1; i < pcm.size(); ++i) biggestStep = std::max(biggestStep, std::abs(pcm[i] - pcm[i - 1]));
    EXPECT_LE(std::abs(pcm.front() - pcm.back()), biggestStep);
}

}  // namespace
