#pragma once
// Which levels the player has cleared, kept with the saved progress (one value per cleared
// global level index, "LevelCleared.<index>"), so the level list can mark them. Listens while
// enabled: a level cleared (the announcement after the win's pause) is marked at the global index
// it was played at.
#include <string>

#include "engine/core/Component.h"

namespace _LMR {

class LevelController;
class LevelData;

class LevelCompletion : public engine::Component {
public:
    static bool IsCleared(int globalIndex);
    static void MarkCleared(int globalIndex);
    static std::string KeyOf(int globalIndex);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelCleared(const LevelData* levelData, LevelController* controller);
};

}  // namespace _LMR
