#pragma once
// Connects finger input to the game. It owns the global switch BlockInput that silences every
// finger going down (set by a loss and while the settings pop-up is open, cleared at every level
// load) and announces every character a tap sends away (OnSucceedFirstInput). The game's subclass
// decides what a finger going down does.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/TouchFinger.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace _LMR {

class LevelData;

class PlayerController : public engine::Component {
public:
    // While true every finger going down is ignored. Back to false with the process state.
    static inline bool BlockInput = false;
    // Raised for every character a tap sends away.
    static inline engine::Event<> OnSucceedFirstInput;

    // Authored: the layers the tap ray may hit and its length in world units.
    void SetInteractableLayer(uint32_t layerMask) { _interactableLayer = layerMask; }
    void SetMaxDistanceRay(float distance) { _maxDistanceRay = distance; }
    uint32_t InteractableLayer() const { return _interactableLayer; }
    float MaxDistanceRay() const { return _maxDistanceRay; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnFingerDown(const engine::TouchFinger& finger);
    virtual void OnFingerUp(const engine::TouchFinger& finger);
    // Every level starts with input enabled.
    virtual void OnLoadLevelData(const LevelData* levelData);
    void ValidateFirstInput();

    uint32_t _interactableLayer = engine::LayerMask::kEverything;
    float _maxDistanceRay = 100.0f;
    // Reused for every ray cast: a tap allocates nothing.
    std::array<engine::RaycastHit, 1> _results{};

private:
    engine::Connections _subscriptions;  // from OnEnable to OnDisable
};

}  // namespace _LMR
