/*
 * Builds one reusable grow, hold and shrink timeline in Start and restarts it whenever a hard
 * level's data is loaded. Awake hides the content by scaling it to zero, so nothing shows before
 * the first announcement. Load events are heard only while the component is enabled, whereas the
 * timeline itself lasts until OnDestroy kills it.
 */
#include "framework/ui/HardLevelAnnouncerUI.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/data/LevelData.h"
#include "framework/level/LevelLoader.h"

namespace _LMR {

void HardLevelAnnouncerUI::Awake() {
    if (dataParent) dataParent->transform().SetLocalScale(engine::Vec3(0.0f));
}

void HardLevelAnnouncerUI::OnEnable() {
    LevelLoader::OnLoadLevelData.Subscribe(this, &HardLevelAnnouncerUI::OnLoadLevelData);
}

void HardLevelAnnouncerUI::OnDisable() {
    LevelLoader::OnLoadLevelData.Unsubscribe(this, &HardLevelAnnouncerUI::OnLoadLevelData);
}

void HardLevelAnnouncerUI::Start() {
    if (!dataParent) return;
    engine::Transform& content = dataParent->transform();
    // A handle, not the transform: the content may be destroyed before this announcer.
    const engine::Ref<engine::RectTransform> target = dataParent;
    _appearSequence = engine::TweenSequence::Create();
    // Auto-kill is off because the same sequence must outlive its own completion to be restarted
    // for the next hard level.
    _appearSequence.SetAutoKill(false).SetLink(*this);
    _appearSequence.AppendCallback([target] {
        if (engine::RectTransform* rect = target.Get()) rect->transform().SetLocalScale(engine::Vec3(0.0f));
    });
    _appearSequence.Append(engine::Tweens::Scale(content, engine::Vec3(1.0f), appearDuration)
                               .SetEase(appearEase)
                               .SetDelay(dataAppearDelay));
    _appearSequence.AppendInterval(stayDuration);
    // The appear delay is set on the shrink too, so changing dataAppearDelay also moves the moment
    // the content leaves.
    _appearSequence.Append(engine::Tweens::Scale(content, engine::Vec3(0.0f), disappearDuration)
                               .SetEase(disappearEase)
                               .SetDelay(dataAppearDelay));
    // Sends the new timeline back to its beginning; it is the load of a hard level that runs it,
    // through Restart.
    _appearSequence.Rewind(true);
}

void HardLevelAnnouncerUI::OnDestroy() { _appearSequence.Kill(); }

void HardLevelAnnouncerUI::OnLoadLevelData(const LevelData* levelData) {
    if (levelData != nullptr && levelData->IsHardLevel()) _appearSequence.Restart(true);
}

}  // namespace _LMR
