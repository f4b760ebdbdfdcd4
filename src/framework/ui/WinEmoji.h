#pragma once
// A picture of the level-cleared page, drawn anew from its set every time the game enters EndWin
// (with the engine's global random generator, so the level's seeded draws are not disturbed).
// Other states leave it as it is.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "framework/core/GameState.h"

namespace engine {
class Image;
}

namespace _LMR {

class WinEmoji : public engine::Component {
public:
    void SetSprites(std::vector<engine::Sprite> sprites) { _sprites = std::move(sprites); }
    const std::vector<engine::Sprite>& Sprites() const { return _sprites; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnGameStateChanged(GameState gameState);
    void RandomizeImage();

    std::vector<engine::Sprite> _sprites;
    engine::Ref<engine::Image> _image;
};

}  // namespace _LMR
