#pragma once
// A short announcement when a hard level starts: its content grows from nothing, stays a moment
// and shrinks away. The timeline is built once on the first frame and replayed from its start for
// every hard level; a hard level loaded before that first frame is not announced.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace _LMR {

class LevelData;

class HardLevelAnnouncerUI : public engine::Component {
public:
    engine::Ref<engine::RectTransform> dataParent;
    float appearDuration = 0.35f;
    engine::Easing appearEase = engine::Easing::OutBack;
    float dataAppearDelay = 0.2f;
    float stayDuration = 1.2f;
    float disappearDuration = 0.25f;
    engine::Easing disappearEase = engine::Easing::InBack;

    // The announcement's timeline (invalid before the first frame).
    engine::TweenSequence AppearSequence() const { return _appearSequence; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnLoadLevelData(const LevelData* levelData);

    engine::TweenSequence _appearSequence;
};

}  // namespace _LMR
