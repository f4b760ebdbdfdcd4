#pragma once
// A headless scene for interface tests: a 1080x1920 screen, a root canvas, tweens installed on a
// frame loop stepped by a manual clock of 64 frames per second (so durations add up exactly).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "framework/level/GameManager.h"

namespace uitest {

// Lets tests put the game in any state, as the level flow and the buttons do.
class TestGameManager : public _LMR::GameManager {
public:
    using _LMR::GameManager::SetGameState;
};

class UiTest : public ::testing::Test {
protected:
    static constexpr float kFps = 64.0f;

    void SetUp() override {
        engine::ResetProcessState();
        engine::Canvas::SetScreenSize(engine::Vec2(1080.0f, 1920.0f));
        engine::Tweens::Install(loop);
    }
    void TearDown() override { engine::ResetProcessState(); }

    engine::Canvas* Root() {
        if (_root == nullptr) _root = engine::CreateCanvas(scene, "Root");
        return _root;
    }
    engine::RectTransform* UiObject(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::CreateStretchedUiObject(scene, name, parent != nullptr ? parent : &Root()->transform());
    }
    TestGameManager* AddGameManager() { return scene.CreateObject("GameManager")->AddComponent<TestGameManager>(); }

    void Frames(int n) { loop.StepFrames(n); }
    void Seconds(float seconds) { loop.StepFrames(static_cast<int>(std::lround(seconds * kFps))); }

    engine::LogCapture log;
    engine::ManualClock clock{kFps};
    engine::Scene scene;
    engine::FrameLoop loop{scene, clock};

private:
    engine::Canvas* _root = nullptr;
};

}  // namespace uitest
