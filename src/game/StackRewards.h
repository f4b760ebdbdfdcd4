#pragma once
// When the game pays out coins. Each burst flies to the money counter, and every coin that lands
// adds its value there:
//   - a match in the slot row: a small burst (the counter's regular-match settings) from the
//     three matched characters, as they play their match;
//   - a match that takes the last characters of a colour off the board: a bigger burst (the
//     same-colour settings) instead. Characters still hidden in boxes and pipes are not counted;
//   - the last part of a level won: the largest burst (the end-win settings) from the middle of
//     the slot row, while the win celebration plays. The match that wins the level pays through
//     this burst alone.
// A burst whose settings are missing is skipped.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace _LMR {
class FlyingObjSpawner;
class FlyingObjSpawnTweenSettings;
class LevelData;
class LevelPartData;
class UIFlyingObjController;
}  // namespace _LMR

class StackCharacter;

class StackRewards : public engine::Component {
public:
    enum class Reward { RegularMatch, SameColorMatch, EndWin };

    // Authored.
    engine::Ref<_LMR::FlyingObjSpawner> spawner;
    engine::Ref<_LMR::UIFlyingObjController> counter;  // holds the three settings
    // Added to the matched characters' average position: the burst leaves from their middle.
    float matchSpawnHeight = 0.6f;
    float endWinSpawnHeight = 0.8f;

    // Starts that reward's burst at a world point (nothing when its settings are missing).
    void Pay(Reward reward, engine::Vec3 position);

    // Bursts started so far, for the headless report and tests.
    int PaidCount(Reward reward) const { return _paid[static_cast<size_t>(reward)]; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnLoadLevelData(const _LMR::LevelData* levelData);
    void OnClearLevelPart(const _LMR::LevelData* levelData, const _LMR::LevelPartData* part, int partIndex);
    // A new triple appeared in the stack manager's match list.
    void TakeMatch();
    // No other character of that type is left among the part's entities.
    bool ClearsItsColour() const;
    // The match wins the level's last part (the end-win burst pays for it).
    bool WinsTheLevel() const;
    const _LMR::FlyingObjSpawnTweenSettings* SettingsOf(Reward reward) const;

    std::array<engine::Ref<StackCharacter>, 3> _match;
    std::array<engine::Vec3, 3> _matchPositions{};
    bool _matchPending = false;
    Reward _matchReward = Reward::RegularMatch;
    engine::Ref<StackCharacter> _seenFirst;
    std::array<int, 3> _paid{};
};
