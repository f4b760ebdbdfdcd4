// A character's looks when one model is both its ready and its inactive one: the figure renderer
// draws the look of the state, and the animation hears "IsReady" only when the look changes, as it
// does from two models when the wanted one was hidden.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/CharacterVisual.h"

namespace character_visual_test {

using engine::Color;
using engine::FigureFace;
using engine::Vec3;

class CharacterVisualTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::Log::SetConsoleEnabled(false);
        scene.MakeCurrent();
        model = scene.CreateObject("Visual");
        animator = model->AddComponent<engine::Animator>();
        animator->AddBool("IsReady", true);
        figure = model->AddComponent<engine::MeshRenderer>(engine::MeshKind::RoundedFigure, Color(0, 0, 1, 1));
        visual = model->AddComponent<CharacterVisual>();
        visual->SetReadyVisual(model);
        visual->SetInactiveVisual(model);
        visual->SetAnimator(animator);
        auto both = std::make_shared<FigureLooks>();
        both->ready = {Color(1.0f, 0.2f, 0.2f, 1.0f), FigureFace::Awake, Vec3(0.6f)};
        both->inactive = {Color(0.5f, 0.2f, 0.2f, 1.0f), FigureFace::Asleep, Vec3(0.55f, 0.4f, 0.55f)};
        looks = both;
        visual->SetFigure(figure, looks);
        scene.Begin();
    }
    void TearDown() override { engine::ResetProcessState(); }

    bool Shows(const FigureLook& look) const {
        return figure->GetColor() == look.color && figure->GetFace() == look.face && figure->MeshScale() == look.scale;
    }

    engine::Scene scene;
    engine::GameObject* model = nullptr;
    engine::Animator* animator = nullptr;
    engine::MeshRenderer* figure = nullptr;
    CharacterVisual* visual = nullptr;
    std::shared_ptr<const FigureLooks> looks;
};

TEST_F(CharacterVisualTest, TheFigureShowsTheReadyLookOnceGivenIt) {
    EXPECT_TRUE(Shows(looks->ready));
    EXPECT_TRUE(visual->FigureShowsReadyLook());
    EXPECT_EQ(visual->Figure(), figure);
    EXPECT_EQ(visual->ShownFigure(true), figure);
    EXPECT_EQ(visual->ShownFigure(false), figure);
}

// Each step switches to a state; the figure then shows that state's look, the model stays shown,
// and "IsReady" is set exactly when the look changed.
struct SwitchStep {
    bool isReady;
    bool tellsTheAnimation;
};

TEST_F(CharacterVisualTest, EachSwitchShowsTheLookOfItsStateAndTellsTheAnimationOnlyOfAChange) {
    const std::vector<SwitchStep> steps{
        {true, false},  // already ready
        {false, true}, {false, false}, {true, true}, {true, false}, {false, true},
    };
    bool told = true;  // the controller's default
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const int calls = animator->CallCount();
        visual->Switch(steps[i].isReady);
        EXPECT_TRUE(Shows(looks->Of(steps[i].isReady)));
        EXPECT_EQ(visual->FigureShowsReadyLook(), steps[i].isReady);
        EXPECT_TRUE(model->ActiveSelf()) << "one model for both states is never hidden";
        EXPECT_TRUE(figure->ShouldDraw());
        EXPECT_EQ(animator->CallCount(), calls + (steps[i].tellsTheAnimation ? 1 : 0));
        if (steps[i].tellsTheAnimation) told = steps[i].isReady;
        EXPECT_EQ(animator->GetBool("IsReady"), told);
    }
}

// Two models, as a designer may set them up: the figure of the state is the renderer on the model
// shown, none while that model is hidden.
TEST(CharacterVisualTwoModelsTest, TheShownFigureIsTheRendererOnTheModelOfTheState) {
    engine::ResetProcessState();
    engine::Scene scene;
    scene.MakeCurrent();
    engine::GameObject* model = scene.CreateObject("Visual");
    engine::GameObject* ready = scene.CreateObject("Ready", &model->transform());
    engine::GameObject* inactive = scene.CreateObject("Inactive", &model->transform());
    auto* readyFigure = ready->AddComponent<engine::MeshRenderer>(engine::MeshKind::RoundedFigure);
    auto* inactiveFigure = inactive->AddComponent<engine::MeshRenderer>(engine::MeshKind::RoundedFigure);
    auto* visual = model->AddComponent<CharacterVisual>();
    visual->SetReadyVisual(ready);
    visual->SetInactiveVisual(inactive);
    scene.Begin();
    visual->Switch(false);
    EXPECT_EQ(visual->Figure(), nullptr);
    EXPECT_EQ(visual->ShownFigure(false), inactiveFigure);
    EXPECT_EQ(visual->ShownFigure(true), nullptr) << "the ready model is hidden";
    visual->Switch(true);
    EXPECT_EQ(visual->ShownFigure(true), readyFigure);
    engine::ResetProcessState();
}

}  // namespace character_visual_test
