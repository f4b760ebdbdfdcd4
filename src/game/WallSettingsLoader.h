#pragma once
// Reads the wall settings asset (assets/wall_settings/WallSettings.json):
//
//   {
//     "positionOffset": [0, 0, 0],          // added to every piece's position
//     "wallScale": 1.0,                     // size of the pieces and factor of their offsets
//     "defaultPositionOffset": 0.25,        // cell centre to quarter centre
//     "straightPositionOffset": 0.1875,     // a straight piece's offset across its run
//     "typeToPrefab": { "Full": "WallPiece_Full", "Corner": "WallPiece_Corner", ... },
//     "maskToType":  { "None": "Corner", "Vertical": "Vertical", ... }
//   }
//
// Both tables may also be written as lists of {"key": ..., "value": ...} entries. Kinds and masks
// are written by name ("HorizontalDiagonal") or, for masks, as their number 0 to 7.
//
// Errors (bad values, unknown names, repeated keys) name the file and the field, and the asset is
// not loaded. Warnings point out a table that leaves quarters bare: a mask without a kind, a kind
// in use without a prefab, unknown fields.
#include <memory>
#include <string>
#include <string_view>

#include "framework/level/assets/AssetSource.h"
#include "framework/level/assets/JsonReader.h"
#include "game/WallSettings.h"

class WallSettingsLoader {
public:
    static constexpr const char* kFolder = "wall_settings";
    static constexpr const char* kDefaultName = "WallSettings";

    // The asset wall_settings/<name>.json of source; nullptr when it cannot be read or has an error.
    static std::unique_ptr<WallSettings> Load(const _LMR::AssetSource& source, std::string_view name,
                                              _LMR::AssetMessages& messages);
    static std::unique_ptr<WallSettings> Load(const _LMR::AssetSource& source, std::string_view name = kDefaultName);

    static std::unique_ptr<WallSettings> Parse(_LMR::JsonObject& json, std::string name);
};
