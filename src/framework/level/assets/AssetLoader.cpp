#include "framework/level/assets/AssetLoader.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/level/assets/AssetLimits.h"
#include "framework/level/assets/JsonReader.h"
#include "framework/level/assets/LevelPartParser.h"
#include "framework/level/assets/SettingsParsers.h"

namespace _LMR {

namespace {

constexpr std::string_view kJsonExtension = ".json";

std::string StemOf(std::string_view fileName) {
    if (fileName.size() > kJsonExtension.size() &&
        fileName.substr(fileName.size() - kJsonExtension.size()) == kJsonExtension) {
        fileName.remove_suffix(kJsonExtension.size());
    }
    return std::string(fileName);
}

// Assets name each other by plain file names; a path could reach outside the asset folder.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

class Loader {
public:
    Loader(const AssetSource& source, AssetDatabase& database) : _source(source), _db(database) {}

    AssetLoadReport Run() {
        if (!_source.RootExists()) {
            _messages.Error(_source.Describe(), "", "asset folder not found");
            return Finish();
        }
        Load(
            AssetLoader::kEntityTypes, _db.entityTypes,
            [&](JsonObject& json, std::string name) { return ParseGridEntityType(json, std::move(name), _db); },
            [&](GridEntityType& type) { _db.entityTypesByCode.emplace(type.code, &type); });
        Load(AssetLoader::kRandomizers, _db.randomizers,
             [](JsonObject& json, std::string name) { return ParseLevelDataRandomizer(json, std::move(name)); });
        Load(AssetLoader::kGameSettings, _db.gameSettings,
             [](JsonObject& json, std::string name) { return ParseGameSettings(json, std::move(name)); });
        Load(AssetLoader::kNotificationSettings, _db.notificationSettings,
             [](JsonObject& json, std::string name) { return ParseNotificationSettings(json, std::move(name)); });
        Load(AssetLoader::kParts, _db.levelParts,
             [&](JsonObject& json, std::string name) { return ParseGridLevelPart(json, std::move(name), _db); });
        Load(
            AssetLoader::kLevels, _db.levels,
            [&](JsonObject& json, std::string name) { return ParseLevel(json, std::move(name)); },
            [&](GridLevelData&) {
                for (auto& part : _pendingInlineParts) _db.inlineLevelParts.push_back(std::move(part));
            });
        Load(AssetLoader::kContainers, _db.containers,
             [&](JsonObject& json, std::string name) { return ParseContainer(json, std::move(name)); });
        Load(AssetLoader::kProceduralFlows, _db.proceduralFlows,
             [&](JsonObject& json, std::string name) { return ParseFlow(json, std::move(name)); });
        return Finish();
    }

private:
    template <typename T, typename Parse, typename OnAdded = void (*)(T&)>
    void Load(
        const char* folder, AssetTable<T>& table, Parse parse, OnAdded onAdded = [](T&) {}) {
        for (const std::string& fileName : _source.ListJsonFiles(folder)) {
            const std::string path = fmt::format("{}/{}", folder, fileName);
            const std::string file = _source.DisplayName(path);
            const std::string name = StemOf(fileName);
            std::unique_ptr<T> asset;
            try {
                asset = ParseFile<T>(path, file, name, parse);
            } catch (const std::exception& e) {
                _messages.Error(file, "", fmt::format("could not be loaded: {}", e.what()));
                asset.reset();
            } catch (...) {
                _messages.Error(file, "", "could not be loaded");
                asset.reset();
            }
            if (asset != nullptr && table.Contains(name)) {
                const std::string* other = table.FileOf(name);
                _messages.Error(
                    file, "", fmt::format("an asset named '{}' is already loaded from {}", name, other ? *other : "?"));
                asset.reset();
            }
            if (asset == nullptr) {
                _report.skippedFiles.push_back(file);
                continue;
            }
            onAdded(table.Add(std::move(asset), file));
            ++_report.loaded;
        }
    }

    template <typename T, typename Parse>
    std::unique_ptr<T> ParseFile(const std::string& path, const std::string& file, const std::string& name,
                                 Parse& parse) {
        _pendingInlineParts.clear();
        std::string whyNot;
        std::optional<std::string> text = _source.ReadText(path, whyNot);
        if (!text) {
            _messages.Error(file, "", whyNot);
            return nullptr;
        }
        std::optional<nlohmann::json> root = ParseJsonText(*text, file, _messages);
        if (!root) return nullptr;
        JsonObject object(*root, file, "", _messages);
        if (!object.IsObject()) return nullptr;
        return parse(object, name);
    }

    std::unique_ptr<GridLevelData> ParseLevel(JsonObject& json, std::string name) {
        const int errorsBefore = _messages.Errors();
        auto level = std::make_unique<GridLevelData>(name);
        json.ReadInt("seed", level->seed);
        json.ReadBool("isHardLevel", level->isHardLevel);
        json.ReadBool("randomizeOnLoad", level->randomizeOnLoad);
        json.ReadString("tier", level->tier);
        level->levelDataRandomizer = ReadRandomizer(json);

        const nlohmann::json* parts = json.Get("parts");
        size_t spawns = 0;
        if (parts != nullptr && !parts->is_array()) {
            json.Error(json.FieldName("parts"),
                       fmt::format("expected a list of level parts, found {}", JsonTypeName(*parts)));
        } else if (parts == nullptr || parts->empty()) {
            json.Warning(json.FieldName("parts"), "the level has no parts");
        } else if (parts->size() > static_cast<size_t>(AssetLimits::kPartsPerLevel)) {
            json.Error(json.FieldName("parts"),
                       fmt::format("{} parts, more than the limit of {}", parts->size(), AssetLimits::kPartsPerLevel));
        } else {
            for (size_t i = 0; i < parts->size(); ++i) {
                const nlohmann::json& entry = (*parts)[i];
                const std::string field = fmt::format("parts[{}]", i);
                if (entry.is_string()) {
                    if (const GridLevelPartData* part = ResolvePartFile(entry.get<std::string>(), json, field)) {
                        level->levelParts.push_back(part);
                        spawns += CountSpawns(*part);
                    }
                    continue;
                }
                JsonObject partObject(entry, json.File(), field, _messages);
                if (!partObject.IsObject()) continue;
                if (auto part = ParseGridLevelPart(partObject, fmt::format("{}[{}]", name, i), _db)) {
                    level->levelParts.push_back(part.get());
                    spawns += CountSpawns(*part);
                    _pendingInlineParts.push_back(std::move(part));
                }
            }
        }
        if (spawns > static_cast<size_t>(AssetLimits::kCharactersPerLevel)) {
            json.Error(json.FieldName("parts"),
                       fmt::format("{} characters and obstacles in all, more than the limit of {} "
                                   "for a level",
                                   spawns, AssetLimits::kCharactersPerLevel));
        }
        json.WarnAboutUnknownFields();
        if (_messages.Errors() != errorsBefore) return nullptr;
        return level;
    }

    const GridLevelPartData* ResolvePartFile(const std::string& reference, const JsonObject& json,
                                             const std::string& field) {
        const std::string stem = StemOf(reference);
        if (!IsPlainName(stem)) {
            json.Error(field, fmt::format("'{}' is not a plain file name in {}/", reference, AssetLoader::kParts));
            return nullptr;
        }
        if (const GridLevelPartData* part = _db.FindLevelPart(stem)) return part;
        json.Error(field, DescribeMissing(AssetLoader::kParts, stem, "part"));
        return nullptr;
    }

    const LevelDataRandomizer* ReadRandomizer(JsonObject& json) {
        std::string reference;
        if (!json.ReadString("randomizer", reference) || reference.empty()) return nullptr;
        const std::string stem = StemOf(reference);
        const LevelDataRandomizer* randomizer = IsPlainName(stem) ? _db.FindRandomizer(stem) : nullptr;
        if (randomizer == nullptr)
            json.Error(json.FieldName("randomizer"), DescribeMissing(AssetLoader::kRandomizers, stem, "randomizer"));
        return randomizer;
    }

    std::string DescribeMissing(const char* folder, const std::string& stem, const char* what) const {
        const std::string file = fmt::format("{}/{}.json", folder, stem);
        std::string unused;
        if (IsPlainName(stem) && _source.ReadText(file, unused)) {
            return fmt::format("the {} {} has errors and was not loaded", what, file);
        }
        return fmt::format("no {} file {}", what, file);
    }

    // "levels": ["Level1.json", "Level2", ...]. A level that did not load is reported and left out;
    // the others keep their order.
    // Returns false when the list itself is malformed.
    bool ReadLevelList(JsonObject& json, std::vector<const LevelData*>& out, bool required) {
        std::vector<std::string> references;
        const int errorsBefore = _messages.Errors();
        if (!json.ReadStringList("levels", references, required)) return _messages.Errors() == errorsBefore;
        for (size_t i = 0; i < references.size(); ++i) {
            const std::string field = fmt::format("levels[{}]", i);
            const std::string stem = StemOf(references[i]);
            if (!IsPlainName(stem)) {
                json.Error(field, fmt::format("'{}' is not a plain file name in {}/; entry left out", references[i],
                                              AssetLoader::kLevels));
                continue;
            }
            if (const GridLevelData* level = _db.FindLevel(stem)) {
                out.push_back(level);
            } else {
                json.Error(field, DescribeMissing(AssetLoader::kLevels, stem, "level") + "; entry left out");
            }
        }
        return true;
    }

    std::unique_ptr<LevelDataContainer> ParseContainer(JsonObject& json, std::string name) {
        auto container = std::make_unique<LevelDataContainer>(std::move(name));
        const bool listOk = ReadLevelList(json, container->levels, true);
        json.WarnAboutUnknownFields();
        if (!listOk) return nullptr;
        if (container->levels.empty()) json.Warning(json.FieldName("levels"), "the container holds no levels");
        return container;
    }

    std::unique_ptr<ProceduralLevelFlow> ParseFlow(JsonObject& json, std::string name) {
        auto flow = std::make_unique<ProceduralLevelFlow>(std::move(name));
        const int errorsBefore = _messages.Errors();
        flow->randomizer = ReadRandomizer(json);
        const bool randomizerOk = _messages.Errors() == errorsBefore;
        const bool listOk = ReadLevelList(json, flow->levelData, false);
        json.WarnAboutUnknownFields();
        if (!listOk || !randomizerOk) return nullptr;
        return flow;
    }

    AssetLoadReport Finish() {
        _report.errors = _messages.Errors();
        _report.warnings = _messages.Warnings();
        if (_report.errors > 0) {
            engine::Log::Error(fmt::format("Assets from {}: {} loaded, {} not loaded, {} errors, {} warnings",
                                           _source.Describe(), _report.loaded, _report.skippedFiles.size(),
                                           _report.errors, _report.warnings));
        }
        return _report;
    }

    const AssetSource& _source;
    AssetDatabase& _db;
    AssetMessages _messages;
    AssetLoadReport _report;
    // Parts written inside the level file being parsed; kept only when that level loads.
    std::vector<std::unique_ptr<GridLevelPartData>> _pendingInlineParts;
};

}  // namespace

AssetLoadReport AssetLoader::LoadAll(const AssetSource& source, AssetDatabase& database) noexcept {
    try {
        return Loader(source, database).Run();
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("Assets from {} could not be loaded: {}", source.Describe(), e.what()));
    } catch (...) {
        engine::Log::Error(fmt::format("Assets from {} could not be loaded", source.Describe()));
    }
    AssetLoadReport report;
    report.errors = 1;
    return report;
}

AssetLoadReport AssetLoader::LoadFolder(const std::filesystem::path& root, AssetDatabase& database) noexcept {
    try {
        return LoadAll(FileAssetSource(root), database);
    } catch (...) {
        AssetLoadReport report;
        report.errors = 1;
        engine::Log::Error("Assets could not be loaded");
        return report;
    }
}

}  // namespace _LMR
