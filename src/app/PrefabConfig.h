#pragma once
// The designer's values of the game scene's prefabs, read from assets/prefabs.json: sizes and
// colours of the cell, character, box, pipe and wall models, each character type's colour and
// emblem, the character animation's timings, the particle settings of every named effect and the
// tutorial hand.
//
// Reading never throws and never stops the game: a missing file or a missing field keeps the
// default value below with a warning, a bad value keeps it with an error, and both name the file
// and the field ("prefabs.json: character.speed: missing; using 6").
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/OrderedMap.h"
#include "engine/particles/ParticleSettings.h"
#include "engine/render/Emblem.h"
#include "game/CharacterAnimation.h"

namespace _LMR {
class AssetSource;
}

namespace app {

// How one character type looks: its colour and the shape printed on its chest. What the file
// leaves out is settled when the prefabs are built: the entity type's own colour, and an emblem
// no other type wears.
struct CharacterTypeLook {
    std::optional<engine::Color> color;
    std::optional<engine::Emblem> emblem;
};

struct CellPrefabValues {
    engine::Vec3 tileSize{0.94f, 0.04f, 0.94f};  // the flat tile; its top sits just above the ground
    engine::Color color{0.93f, 0.93f, 0.9f, 1.0f};
};

struct CharacterPrefabValues {
    float speed = 6.0f;                             // world units per second along the path
    engine::Vec3 figureScale{0.62f, 0.62f, 0.62f};  // the ready figure (the mesh is 1 x 1 x 1)
    engine::Vec3 colliderCenter{0.0f, 0.31f, 0.0f};
    engine::Vec3 colliderSize{0.8f, 0.62f, 0.8f};
    float smoothness = 0.35f;
    // The inactive figure: this fraction of the ready figure's size, its colour dimmed with its hue
    // kept (lightness and chroma of CIE L*a*b*), so a blocked stack still tells its type.
    engine::Vec3 inactiveScale{0.92f, 0.68f, 0.92f};
    float inactiveLightness = 0.86f;  // multiplies L* (0 black .. 100 white)
    float inactiveChroma = 0.8f;      // multiplies the chroma: 0 grey .. 1 the type's colour
    // Looks by the type's `type` string.
    engine::OrderedMap<std::string, CharacterTypeLook> types;
};

struct BoxPrefabValues {
    std::string prefab = "Box";
    engine::Vec3 size{0.84f, 0.78f, 0.84f};
    engine::Color color{0.73f, 0.52f, 0.31f, 1.0f};
    engine::Color lidColor{0.55f, 0.37f, 0.2f, 1.0f};
    engine::Emblem emblem = engine::Emblem::Bars;
};

struct PipePrefabValues {
    std::string prefab = "Pipe";
    float radius = 0.36f;
    float height = 0.7f;
    engine::Color color{0.55f, 0.59f, 0.63f, 1.0f};
    engine::Color mouthColor{0.16f, 0.18f, 0.2f, 1.0f};
    engine::Color capColor{0.13f, 0.15f, 0.17f, 1.0f};  // under the counter
    float textSize = 0.42f;
    float textHeight = 0.035f;  // above the pipe's top, on its cap
    engine::Color textColor = engine::Color::White();
};

struct WallPrefabValues {
    std::string prefab = "Wall";
    engine::Color color{0.35f, 0.38f, 0.44f, 1.0f};
    float height = 0.7f;  // of the quarter pieces
};

struct EffectValues {
    engine::ParticleSettings particles;
    engine::Vec3 offset{0.0f};  // FxManager adds it to the requested position
};

struct TutorialHandValues {
    engine::Vec3 position{0.0f, 0.8f, -1.0f};   // where the fingertip is
    engine::Vec3 rotation{-20.0f, 0.0f, 0.0f};  // Euler degrees
    float scale = 1.6f;
    engine::Color color{1.0f, 0.87f, 0.74f, 1.0f};
    float tapDepth = 0.1f;      // how far the hand dips at each tap, in its own (scaled) units
    float tapDuration = 0.45f;  // seconds down (as long again up)
};

struct PrefabConfig {
    static constexpr const char* kFileName = "prefabs.json";

    // The name messages give the values' file.
    std::string source = kFileName;
    CellPrefabValues cell;
    CharacterPrefabValues character;
    CharacterAnimationSettings animation;
    BoxPrefabValues box;
    PipePrefabValues pipe;
    WallPrefabValues wall;
    // Effect name to its values, in the file's order. The defaults hold the four the game asks for.
    engine::OrderedMap<std::string, EffectValues> effects = DefaultEffects();
    TutorialHandValues tutorialHand;

    static engine::OrderedMap<std::string, EffectValues> DefaultEffects();

    // assets/prefabs.json of source. A missing file gives the defaults with a warning.
    static PrefabConfig Load(const _LMR::AssetSource& source, std::string_view relativePath = kFileName);
    // The values of one text, named fileName in the messages.
    static PrefabConfig Parse(std::string_view text, std::string_view fileName = kFileName);
};

// "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] in 0..1. False for anything else.
bool ParseColor(const nlohmann::json& value, engine::Color& out);

}  // namespace app
