// Animation controller: bool parameters, triggers, reset to the initial state, and its record of calls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        GameObject* o = scene.CreateObject("character");
        animator = o->AddComponent<Animator>();
        // What a character's controller offers.
        animator->AddBool("IsReady", true);
        animator->AddBool("IsMoving");
        for (const char* trigger : {"FromOtherEntity", "Open", "Match", "Angry", "Lose"}) animator->AddTrigger(trigger);
        loop.Step();
    }
    void TearDown() override { ResetProcessState(); }

    ManualClock clock{10.0f};
    Scene scene;
    FrameLoop loop{scene, clock};
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, OffersTheParametersThePrefabDeclared) {
    ASSERT_EQ(animator->Parameters().size(), 7u);
    EXPECT_EQ(animator->Parameters()[0].name, "IsReady");
    EXPECT_EQ(animator->Parameters()[0].type, AnimatorParameterType::Bool);
    EXPECT_TRUE(animator->Parameters()[0].defaultValue);
    EXPECT_EQ(animator->Parameters()[2].type, AnimatorParameterType::Trigger);
    EXPECT_TRUE(animator->HasParameter("Match"));
    EXPECT_FALSE(animator->HasParameter("Dance"));

    // Declaring a name again replaces it rather than adding a second one.
    animator->AddBool("IsMoving", true);
    EXPECT_EQ(animator->Parameters().size(), 7u);
    EXPECT_TRUE(animator->GetBool("IsMoving"));
}

TEST_F(AnimatorTest, BoolsStartAtTheirDefaultsAndKeepWhatTheyAreSet) {
    EXPECT_TRUE(animator->GetBool("IsReady"));
    EXPECT_FALSE(animator->GetBool("IsMoving"));
    loop.Step();
    animator->SetBool("IsMoving", true);
    EXPECT_TRUE(animator->GetBool("IsMoving"));
    ASSERT_TRUE(animator->LastBoolChangeTime("IsMoving").has_value());
    EXPECT_NEAR(*animator->LastBoolChangeTime("IsMoving"), 0.2f, 1e-5f);
    loop.Step();
    animator->SetBool("IsMoving", true);  // no change: the change time stays
    EXPECT_NEAR(*animator->LastBoolChangeTime("IsMoving"), 0.2f, 1e-5f);
    animator->SetBool("IsReady", false);
    EXPECT_FALSE(animator->GetBool("IsReady"));
}

TEST_F(AnimatorTest, TriggerStaysSetUntilConsumedOrReset) {
    EXPECT_FALSE(animator->IsTriggerSet("Open"));
    animator->SetTrigger("Open");
    EXPECT_TRUE(animator->IsTriggerSet("Open"));
    EXPECT_TRUE(animator->ConsumeTrigger("Open"));
    EXPECT_FALSE(animator->ConsumeTrigger("Open"));  // consumed once only
    EXPECT_FALSE(animator->IsTriggerSet("Open"));

    animator->SetTrigger("Match");
    animator->ResetTrigger("Match");
    EXPECT_FALSE(animator->IsTriggerSet("Match"));
    EXPECT_FALSE(animator->ConsumeTrigger("Match"));
    // A reset trigger still counts as told.
    EXPECT_EQ(animator->TriggerCount("Match"), 1);
}

TEST_F(AnimatorTest, CountsTriggersAndRemembersWhenTheyLastFired) {
    EXPECT_EQ(animator->TriggerCount("Match"), 0);
    EXPECT_FALSE(animator->LastTriggerTime("Match").has_value());
    animator->SetTrigger("Match");  // at 0.1 s (one frame of 10 fps has run)
    loop.StepFrames(3);
    animator->SetTrigger("Match");  // at 0.4 s
    EXPECT_EQ(animator->TriggerCount("Match"), 2);
    EXPECT_NEAR(*animator->LastTriggerTime("Match"), 0.4f, 1e-5f);
    EXPECT_EQ(animator->TriggerCount("Open"), 0);
    EXPECT_EQ(animator->TriggerCount("NotAParameter"), 0);
}

TEST_F(AnimatorTest, RebindReturnsToTheInitialStateAndClearsTheRecord) {
    animator->SetBool("IsReady", false);
    animator->SetBool("IsMoving", true);
    animator->SetTrigger("Angry");
    const int rebinds = animator->RebindCount();

    animator->Rebind();
    EXPECT_TRUE(animator->GetBool("IsReady"));
    EXPECT_FALSE(animator->GetBool("IsMoving"));
    EXPECT_FALSE(animator->IsTriggerSet("Angry"));
    EXPECT_EQ(animator->TriggerCount("Angry"), 0);
    EXPECT_FALSE(animator->LastTriggerTime("Angry").has_value());
    EXPECT_EQ(animator->CallCount(), 0);
    EXPECT_EQ(animator->RebindCount(), rebinds + 1);
    EXPECT_EQ(animator->Parameters().size(), 7u);  // what it offers is not part of the state

    // Reset then fire, as a character coming out of a pipe does: only the trigger is on record.
    animator->SetTrigger("FromOtherEntity");
    ASSERT_EQ(animator->CallCount(), 1);
    EXPECT_EQ(animator->ParameterName(animator->Calls()[0].parameter), "FromOtherEntity");
}

TEST_F(AnimatorTest, CallLogKeepsTheMostRecentCallsInOrder) {
    animator->SetBool("IsMoving", true);
    animator->SetTrigger("Open");
    animator->ResetTrigger("Open");
    auto calls = animator->Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, AnimatorCallKind::SetBool);
    EXPECT_TRUE(calls[0].value);
    EXPECT_EQ(animator->ParameterName(calls[0].parameter), "IsMoving");
    EXPECT_EQ(calls[1].kind, AnimatorCallKind::SetTrigger);
    EXPECT_EQ(calls[2].kind, AnimatorCallKind::ResetTrigger);
    EXPECT_EQ(calls[2].frame, Time::FrameCount());

    // Past its capacity the oldest calls make room.
    const int extra = 10;
    for (int i = 0; i < Animator::kCallLogCapacity + extra; ++i) animator->SetBool("IsReady", i % 2 == 0);
    calls = animator->Calls();
    ASSERT_EQ(static_cast<int>(calls.size()), Animator::kCallLogCapacity);
    EXPECT_EQ(animator->CallCount(), Animator::kCallLogCapacity);
    // 3 + capacity + 10 calls in all: the first 13 are gone, so the oldest kept is SetBool number `extra`.
    EXPECT_EQ(animator->ParameterName(calls.front().parameter), "IsReady");
    EXPECT_EQ(calls.front().value, extra % 2 == 0);
    EXPECT_EQ(calls.back().value, (Animator::kCallLogCapacity + extra - 1) % 2 == 0);
}

TEST_F(AnimatorTest, ParametersItDoesNotOfferChangeNothingAndWarn) {
    LogCapture log;
    animator->SetBool("Dance", true);
    animator->SetTrigger("IsMoving");  // a bool, not a trigger
    animator->SetBool("Open", true);   // a trigger, not a bool
    animator->ResetTrigger("Dance");
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_EQ(animator->CallCount(), 0);
    EXPECT_FALSE(animator->GetBool("Dance"));
    EXPECT_FALSE(animator->GetBool("IsMoving"));
    EXPECT_FALSE(animator->IsTriggerSet("IsMoving"));
    EXPECT_FALSE(animator->GetBool("Open"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);  // reading is silent
}

}  // namespace

namespace {
// Callers that ask every frame look a name up once and use its index from then on.
TEST_F(AnimatorTest, ParametersAnsweredByIndexAsByName) {
    const int moving = animator->ParameterIndex("IsMoving");
    const int open = animator->ParameterIndex("Open");
    ASSERT_GE(moving, 0);
    ASSERT_GE(open, 0);
    EXPECT_EQ(animator->ParameterIndex("Dance"), -1);

    animator->SetBool("IsMoving", true);
    EXPECT_TRUE(animator->GetBool(moving));
    EXPECT_FALSE(animator->GetBool(open)) << "a trigger is no bool";
    animator->SetTrigger("Open");
    EXPECT_FALSE(animator->ConsumeTrigger(moving)) << "a bool is no trigger";
    EXPECT_TRUE(animator->ConsumeTrigger(open));
    EXPECT_FALSE(animator->ConsumeTrigger(open));
    // Unknown or stale indices answer like unknown names.
    for (int index : {-1, 7, 1000}) {
        EXPECT_FALSE(animator->GetBool(index)) << index;
        EXPECT_FALSE(animator->ConsumeTrigger(index)) << index;
    }
    // Declaring again keeps the place; a new parameter goes after the others.
    animator->AddBool("IsMoving", false);
    animator->AddTrigger("Dance");
    EXPECT_EQ(animator->ParameterIndex("IsMoving"), moving);
    EXPECT_EQ(animator->ParameterIndex("Dance"), 7);
}

// The animation asks every frame whether anything is left to consume; the answer follows every
// way a trigger is set or cleared.
TEST_F(AnimatorTest, AnyTriggerSetFollowsEveryWayATriggerIsSetOrCleared) {
    struct Step {
        const char* what;
        std::function<void(Animator&)> act;
        bool anySet;
    };
    const std::vector<Step> steps{
        {"nothing yet", [](Animator&) {}, false},
        {"one set", [](Animator& a) { a.SetTrigger("Open"); }, true},
        {"the same again", [](Animator& a) { a.SetTrigger("Open"); }, true},
        {"another", [](Animator& a) { a.SetTrigger("Match"); }, true},
        {"one consumed", [](Animator& a) { EXPECT_TRUE(a.ConsumeTrigger(a.ParameterIndex("Open"))); }, true},
        {"the other reset", [](Animator& a) { a.ResetTrigger("Match"); }, false},
        {"a reset of one not set", [](Animator& a) { a.ResetTrigger("Match"); }, false},
        {"set, then declared again",
         [](Animator& a) {
             a.SetTrigger("Lose");
             a.AddTrigger("Lose");
         },
         false},
        {"set, then rebound",
         [](Animator& a) {
             a.SetTrigger("Angry");
             a.Rebind();
         },
         false},
        {"a bool set", [](Animator& a) { a.SetBool("IsMoving", true); }, false},
        {"set, then consumed by name",
         [](Animator& a) {
             a.SetTrigger("Open");
             EXPECT_TRUE(a.ConsumeTrigger("Open"));
         },
         false},
        {"set, then every parameter offered anew",
         [](Animator& a) {
             a.SetTrigger("Open");
             a.UseParameters(
                 std::make_shared<const Animator::ParameterList>(a.Parameters().begin(), a.Parameters().end()));
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*animator);
        EXPECT_EQ(animator->AnyTriggerSet(), step.anySet);
        // Consuming answers the same: nothing is consumed while nothing is set.
        if (!step.anySet) {
            for (const char* t : {"FromOtherEntity", "Open", "Match", "Angry", "Lose"})
                EXPECT_FALSE(animator->IsTriggerSet(t)) << t;
        }
    }
}
}  // namespace
