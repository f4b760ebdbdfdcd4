#pragma once
// Parsers of the small assets: entity types, randomizers and the two settings assets. Each returns
// nullptr when the file has an error (already reported), so a broken asset is never half loaded.
#include <memory>
#include <string>

#include "framework/data/GameSettings.h"
#include "framework/data/GridEntityType.h"
#include "framework/data/LevelDataRandomizer.h"
#include "framework/data/NotificationSettings.h"
#include "framework/level/assets/JsonReader.h"

namespace _LMR {

class AssetDatabase;

std::unique_ptr<GridEntityType> ParseGridEntityType(JsonObject& json, std::string name, const AssetDatabase& database);
std::unique_ptr<LevelDataRandomizer> ParseLevelDataRandomizer(JsonObject& json, std::string name);
std::unique_ptr<GameSettings> ParseGameSettings(JsonObject& json, std::string name);
std::unique_ptr<NotificationSettings> ParseNotificationSettings(JsonObject& json, std::string name);

}  // namespace _LMR
