#pragma once
// The stack game's camera controller: every few levels the scene changes its look. At each level
// load it picks a palette by the global level index (the same level always shows the same one):
// the sky's colours, the ground's material and the colour of the blob shadows.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/feedback/CameraController.h"

namespace _LMR {
class LevelData;
}

class StackCameraController : public _LMR::SingletonSubclass<StackCameraController, _LMR::CameraController> {
public:
    // The sky's look: the gradient from the top of the screen down to the horizon.
    struct SkyMaterial {
        engine::Color topColor = engine::Color::White();
        engine::Color horizonColor = engine::Color::White();
        friend bool operator==(const SkyMaterial&, const SkyMaterial&) = default;
    };
    struct Palette {
        SkyMaterial skybox;
        engine::Material ground;
        engine::Color shadowColor;
    };

    // Authored ("SkyboxParameter").
    engine::Ref<engine::MeshRenderer> _groundRenderer;
    int _periodBeforeChange = 3;  // consecutive levels that share a palette
    engine::Color _shadowColor;
    std::vector<Palette> _newPalette;

    engine::Color ShadowColor() const { return _shadowColor; }

    // The palette for a global level index, or -1 when the palettes never change
    // (no palettes, or a period of 0 or less).
    int PaletteIndexFor(int globalLevelIndex) const;

protected:
    // Subscribes to the level loads here (and not when enabled), so a level loaded before the
    // first frame keeps the scene's own look.
    void Start() override;
    void OnDestroy() override;

private:
    void CheckForNewSkybox(const _LMR::LevelData* levelData);

    bool _subscribed = false;
};
