// The reward picture pops in on "Play", holds, fades away, and rests invisible.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/feedback/FeedbackPicturePop.h"
#include "framework/feedback/InGameFeedbackText.h"

using namespace engine;

TEST(FeedbackPicturePopTest, PopsHoldsAndFadesOnEveryPlay) {
    ResetProcessState();
    {
        // The inner block destroys the loop, clock and scene before the last reset, so no
        // component outlives the state being reset.
        Scene scene;
        ManualClock clock(60.0f);
        FrameLoop loop(scene, clock);
        GameObject* o = scene.CreateObject("picture");
        auto* group = o->AddComponent<CanvasGroup>();
        auto* animator = o->AddComponent<Animator>();
        animator->AddTrigger(_LMR::InGameFeedbackText::kPlayTrigger);
        auto* pop = o->AddComponent<_LMR::FeedbackPicturePop>();
        pop->animator = animator;
        pop->group = group;
        // With no trigger set, the picture must already be invisible.
        loop.StepFrames(2);
        EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);

        // The second round shows that a finished pop leaves the component ready for the next
        // trigger.
        for (int round = 0; round < 2; ++round) {
            animator->SetTrigger(_LMR::InGameFeedbackText::kPlayTrigger);
            // Three frames at 60 per second are 0.05 s. The later checks fall at about 0.55 s,
            // during the hold, and 1.75 s, after the fade.
            loop.StepFrames(3);
            EXPECT_TRUE(pop->IsShowing());
            EXPECT_GT(group->Alpha(), 0.0f);
            EXPECT_LT(o->transform().LocalScale().x, 1.0f);  // still popping in
            loop.StepSeconds(0.5f);
            EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
            loop.StepSeconds(1.2f);
            EXPECT_FALSE(pop->IsShowing());
            EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
        }
    }
    ResetProcessState();
}
