// The music in the real scene: the game's score is its looping background music, and a run with
// no sound device (headless, these tests) never spends the time to synthesise it.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "scenario/support/ScenarioWorld.h"

namespace {

TEST(SceneMusic, TheScoreLoopsAsTheBackgroundMusicAndIsNotSynthesisedWithoutASoundDevice) {
    scenario::ScenarioWorld world;
    ASSERT_TRUE(world.Built()) << world.Error();
    ASSERT_TRUE(world.Start());
    world.StepSeconds(2.0f);
    engine::GameObject* music = world.Game().GetScene().Find("Sound music.json");
    ASSERT_NE(music, nullptr);
    auto* source = music->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->Clip());
    EXPECT_TRUE(source->Loop());
    EXPECT_TRUE(source->Clip()->HasSamples());
    EXPECT_GE(source->Clip()->Length(), 60.0f);
    EXPECT_FALSE(source->Clip()->SamplesMade()) << "the music was synthesised though no device plays it";
}

}  // namespace
