// What the player hears, sees and feels beyond the rules, in the real scene: a tap on a blocked
// stack shakes it, plays a soft sound and a soft vibration and sends nothing; the row down to its
// last free slot glows and ticks once, and stops glowing when it is no longer there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Services.h"
#include "game/CharacterVisual.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackRowWarning.h"
#include "scenario/support/ScenarioWorld.h"

using engine::Int2;
using scenario::ScenarioWorld;

namespace {

class TapFeedback : public ::testing::Test {
protected:
    void Open(const std::string& levelFile) {
        world = std::make_unique<ScenarioWorld>(scenario::ScenarioOptions{.levelFile = levelFile});
        ASSERT_TRUE(world->Built()) << world->Error();
        ASSERT_TRUE(world->Start());
    }
    int Plays(const char* clip) const {
        auto& audio = dynamic_cast<engine::RecordingAudioBackend&>(engine::Audio::Backend());
        return audio.CountCalls(engine::AudioCall::Kind::Play, clip);
    }
    static int Presets(engine::HapticPreset preset) {
        auto& haptics = dynamic_cast<engine::RecordingHaptics&>(engine::Services::Haptics());
        int n = 0;
        for (const engine::HapticPreset p : haptics.Presets()) n += p == preset ? 1 : 0;
        return n;
    }
    static int Shakes(const StackCharacter& character) {
        const CharacterVisual* visual = const_cast<StackCharacter&>(character).Visual();
        return visual && visual->Animator() ? visual->Animator()->TriggerCount("Angry") : -1;
    }
    // Every character standing on the cell, bottom first.
    std::vector<StackCharacter*> StackAt(Int2 cell) const {
        std::vector<StackCharacter*> out;
        for (_LMR::GridEntity* e : world->CellAt(cell)->Entities())
            if (auto* c = dynamic_cast<StackCharacter*>(e)) out.push_back(c);
        return out;
    }

    std::unique_ptr<ScenarioWorld> world;
};

TEST_F(TapFeedback, ATapOnABlockedStackShakesItWithASoftSoundAndSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(Open("BlockedBehindWalls.json"));
    const Int2 corner{0, 1}, greens{1, 0};
    StackCharacter* red = world->Top(corner);
    ASSERT_NE(red, nullptr);
    ASSERT_FALSE(red->IsReady());
    const int touches = Plays("touch.wav");

    ASSERT_TRUE(world->TapAndSettle(corner));
    EXPECT_EQ(Shakes(*red), 1);
    EXPECT_EQ(Plays("refused.wav"), 1);
    EXPECT_EQ(Presets(engine::HapticPreset::SoftImpact), 1);
    EXPECT_EQ(world->StackTypes(corner), (std::vector<std::string>{"Red"}));
    EXPECT_TRUE(world->Row().empty());
    EXPECT_EQ(Plays("touch.wav"), touches) << "no character set out";

    // A ready stack goes as before, without any of it.
    const std::vector<StackCharacter*> green = StackAt(greens);
    ASSERT_EQ(green.size(), 3u);
    ASSERT_TRUE(world->TapAndSettle(greens));
    EXPECT_EQ(Plays("refused.wav"), 1);
    for (const StackCharacter* g : green) EXPECT_EQ(Shakes(*g), 0);
    EXPECT_EQ(Presets(engine::HapticPreset::SoftImpact), 1);
}

TEST_F(TapFeedback, TheRowGlowsAndTicksOnceWhenOneSlotIsLeft) {
    // Eight colours side by side: every tap adds a character the row cannot match.
    ASSERT_NO_FATAL_FAILURE(Open("FullRow.json"));
    auto* warning = world->Game().GetScene().FindComponent<StackRowWarning>();
    ASSERT_NE(warning, nullptr);
    ASSERT_EQ(warning->slotLooks.size(), 7u);
    std::vector<engine::Color> own;
    for (const auto& look : warning->slotLooks) own.push_back(look->GetColor());

    for (int x = 0; x < 5; ++x) ASSERT_TRUE(world->TapAndSettle({x, 0}));
    EXPECT_FALSE(warning->Warning());
    EXPECT_EQ(Plays("tick.wav"), 0);

    ASSERT_TRUE(world->TapAndSettle({5, 0}));
    EXPECT_TRUE(warning->Warning());
    EXPECT_EQ(Plays("tick.wav"), 1);
    EXPECT_EQ(Presets(engine::HapticPreset::Warning), 1);
    // The slots pulse: over one pulse every slot leaves its own colour.
    std::vector<bool> glowed(own.size(), false);
    for (int frame = 0; frame < scenario::Seconds(1.0f); ++frame) {
        world->Step();
        for (size_t i = 0; i < own.size(); ++i) glowed[i] = glowed[i] || !(warning->slotLooks[i]->GetColor() == own[i]);
    }
    for (size_t i = 0; i < own.size(); ++i) EXPECT_TRUE(glowed[i]) << "slot " << i;
    EXPECT_EQ(Plays("tick.wav"), 1) << "one tick, not one a frame";

    // The seventh fills the row: the level is lost and the glow goes.
    world->Tap({6, 0});
    ASSERT_TRUE(world->StepUntil([&] { return world->Driver().Lost(); }, scenario::Seconds(10.0f)));
    world->Step();
    EXPECT_FALSE(warning->Warning());
    for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(warning->slotLooks[i]->GetColor(), own[i]) << "slot " << i;
}

}  // namespace
