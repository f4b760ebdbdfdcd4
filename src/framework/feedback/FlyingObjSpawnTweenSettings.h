#pragma once
// How one kind of coin burst looks: how many coins, how far they pop out of the spawn point, how
// they appear, spin and fly to the money counter. One asset per kind of reward (a match, a colour
// cleared from the board, a won level), read from reward_settings/<name>.json:
//
//   {
//     "minFlyingObjAmount": 3, "maxFlyingObjAmount": 4,      // coins of one burst, both included
//     "minSequenceDelay": 0.0, "maxSequenceDelay": 0.15,     // start delay of each coin, seconds
//     "minExplosionRange": 0.6, "maxExplosionRange": 1.2,    // pop-out distance, world units
//     "explosionDuration": 0.35, "explosionMovementEase": "OutCubic",
//     "apparitionTime": 0.2, "apparitionEase": "OutBack",    // growth from nothing to full size
//     "rotationDuration": 1.2, "rotationEase": "Linear",
//     "flyingObjRotationAxis": [0, 1, 0], "rotationTurnCount": 3,
//     "movementDuration": 0.7, "movementEase": "InQuad"     // flight to the counter
//   }
//
// Every field may be left out (it keeps the initial value below); an ease left out is the tween
// library's default ease. Eases are written by name ("OutBack").
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "framework/data/DataAsset.h"
#include "framework/level/assets/AssetSource.h"
#include "framework/level/assets/JsonReader.h"

namespace _LMR {

class FlyingObjSpawnTweenSettings : public DataAsset {
public:
    using DataAsset::DataAsset;

    int minFlyingObjAmount = 0;
    int maxFlyingObjAmount = 0;
    float minSequenceDelay = 0.25f;
    float maxSequenceDelay = 0.25f;
    float minExplosionRange = 0.0f;
    float maxExplosionRange = 0.0f;
    float explosionDuration = 0.0f;
    engine::Easing explosionMovementEase = engine::Easing::Unset;
    engine::Easing apparitionEase = engine::Easing::Unset;
    float apparitionTime = 0.1f;
    float rotationDuration = 0.0f;
    engine::Easing rotationEase = engine::Easing::Unset;
    engine::Vec3 flyingObjRotationAxis{0.0f};
    float rotationTurnCount = 0.0f;
    float movementDuration = 0.0f;
    engine::Easing movementEase = engine::Easing::Unset;
};

class FlyingObjSpawnTweenSettingsLoader {
public:
    static constexpr const char* kFolder = "reward_settings";
    // The three rewards of the money counter.
    static constexpr const char* kRegularMatch = "RegularMatch";
    static constexpr const char* kSameColorMatch = "SameColorMatch";
    static constexpr const char* kEndWinMatch = "EndWinMatch";

    // reward_settings/<name>.json of source; nullptr (with the reasons logged) when the file
    // cannot be read or has an error.
    static std::unique_ptr<FlyingObjSpawnTweenSettings> Load(const AssetSource& source, std::string_view name,
                                                             AssetMessages& messages);
    static std::unique_ptr<FlyingObjSpawnTweenSettings> Load(const AssetSource& source, std::string_view name);

    // Errors: a value of the wrong kind, an unknown ease, a negative count, duration or range, a
    // minimum above its maximum. Warnings: unknown fields.
    static std::unique_ptr<FlyingObjSpawnTweenSettings> Parse(JsonObject& json, std::string name);
};

}  // namespace _LMR
