#include "framework/level/assets/AssetLoader.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <thread>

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

// "folder/file": the path of a file of an asset folder (formatting would cost a dozen times more,
// for every level listed).
std::string InFolder(std::string_view folder, std::string_view file) {
    std::string path;
    path.reserve(folder.size() + 1 + file.size());
    path.append(folder).append(1, '/').append(file);
    return path;
}

// Assets name each other by plain file names; a path could reach outside the asset folder.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

using InlineParts = std::vector<std::unique_ptr<GridLevelPartData>>;

// Runs work(i) once for every i below count, on the calling thread and up to a few helper threads
// when there is enough to share. Where no thread can be started (a browser without threads, a
// process at its limit) the calling thread does it all. work must not throw.
void ForEachIndex(size_t count, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    auto drain = [&] {
        for (size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) work(i);
    };
    std::vector<std::thread> helpers;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // A thread costs tens of microseconds to start: one for every dozen files, three at most.
    constexpr size_t kFilesPerThread = 12;
    constexpr size_t kMostHelpers = 3;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t wanted = std::min({kMostHelpers, cores - 1, count / kFilesPerThread});
    try {
        helpers.reserve(wanted);
        for (size_t i = 0; i < wanted; ++i) helpers.emplace_back(drain);
    } catch (const std::exception&) {
        // fewer helpers: the others share the work
    }
#endif
    drain();
    for (std::thread& helper : helpers) helper.join();
}

// One file as its parse left it: the asset (or nothing), its messages, held until the files
// before it have logged theirs, and the parts a level wrote inline.
template <typename T>
struct ParsedFile {
    std::string path;
    std::string file;
    std::string name;
    std::unique_ptr<T> asset;
    AssetMessages messages{AssetMessages::Held::Yes};
    InlineParts inlineParts;
    bool failedUnreported = false;
};

// Files of a folder parsed at once on several threads: their parse reads only folders loaded
// before (entity types, randomizers, parts), never each other.
enum class Order { OneByOne, AllAtOnce };

// Where levels go: read at start, or listed and read when first asked for.
enum class Levels { ReadAtStart, ListOnly };

class Loader {
public:
    Loader(const AssetSource& source, AssetDatabase& database, Levels levels = Levels::ReadAtStart)
        : _source(source), _db(database), _levels(levels) {}

    AssetLoadReport Run() {
        if (!_source.RootExists()) {
            _messages.Error(_source.Describe(), "", "asset folder not found");
            return Finish();
        }
        Load(
            AssetLoader::kEntityTypes, _db.entityTypes, Order::OneByOne,
            [&](JsonObject& json, std::string name, InlineParts&) {
                return ParseGridEntityType(json, std::move(name), _db);
            },
            [&](GridEntityType& type, InlineParts&) { _db.entityTypesByCode.emplace(type.code, &type); });
        Load(AssetLoader::kRandomizers, _db.randomizers, Order::OneByOne,
             [](JsonObject& json, std::string name, InlineParts&) {
                 return ParseLevelDataRandomizer(json, std::move(name));
             });
        Load(AssetLoader::kGameSettings, _db.gameSettings, Order::OneByOne,
             [](JsonObject& json, std::string name, InlineParts&) { return ParseGameSettings(json, std::move(name)); });
        Load(AssetLoader::kNotificationSettings, _db.notificationSettings, Order::OneByOne,
             [](JsonObject& json, std::string name, InlineParts&) {
                 return ParseNotificationSettings(json, std::move(name));
             });
        Load(AssetLoader::kParts, _db.levelParts, Order::AllAtOnce,
             [&](JsonObject& json, std::string name, InlineParts&) {
                 return ParseGridLevelPart(json, std::move(name), _db);
             });
        if (_levels == Levels::ListOnly) {
            ListLevels();
        } else {
            Load(
                AssetLoader::kLevels, _db.levels, Order::AllAtOnce,
                [&](JsonObject& json, std::string name, InlineParts& inlineParts) {
                    auto level = std::make_unique<GridLevelData>(std::move(name));
                    return ParseLevel(json, *level, inlineParts) ? std::move(level) : nullptr;
                },
                [&](GridLevelData&, InlineParts& inlineParts) {
                    for (auto& part : inlineParts) _db.inlineLevelParts.push_back(std::move(part));
                });
        }
        Load(AssetLoader::kContainers, _db.containers, Order::OneByOne,
             [&](JsonObject& json, std::string name, InlineParts&) { return ParseContainer(json, std::move(name)); });
        Load(AssetLoader::kProceduralFlows, _db.proceduralFlows, Order::OneByOne,
             [&](JsonObject& json, std::string name, InlineParts&) { return ParseFlow(json, std::move(name)); });
        return Finish();
    }

    // Reads a level ListLevels listed into that very level, logging its file's problems at once.
    // False when the file has errors or names a tutorial prefab there is not: the level is left
    // without parts.
    bool ReadListedLevel(GridLevelData& level, const std::string& file) noexcept {
        AssetMessages messages;
        InlineParts inlineParts;
        bool ok = false;
        try {
            try {
                std::string whyNot;
                const std::string path = fmt::format("{}/{}{}", AssetLoader::kLevels, level.Name(), kJsonExtension);
                if (std::optional<std::string> text = _source.ReadText(path, whyNot)) {
                    if (std::optional<nlohmann::json> root = ParseJsonText(*text, file, messages)) {
                        JsonObject object(*root, file, "", messages);
                        ok = object.IsObject() && ParseLevel(object, level, inlineParts);
                    }
                } else {
                    messages.Error(file, "", whyNot);
                }
                ok = ok && _db.CheckTutorialPrefabsOf(level, file);
            } catch (const std::exception& e) {
                ok = false;
                messages.Error(file, "", fmt::format("could not be loaded: {}", e.what()));
            }
        } catch (...) {
            ok = false;
            engine::Log::Error("A level could not be loaded");
        }
        if (!ok) {
            level.levelParts.clear();
            return false;
        }
        for (auto& part : inlineParts) _db.inlineLevelParts.push_back(std::move(part));
        return true;
    }

private:
    // Every level file of the folder, listed under its name and left to be read when asked for.
    void ListLevels() {
        for (const std::string& fileName : _source.ListJsonFiles(AssetLoader::kLevels)) {
            auto level = std::make_unique<GridLevelData>(StemOf(fileName));
            level->SetPendingReader(_db.pendingLevels.get());
            _db.levels.Add(std::move(level), _source.DisplayName(InFolder(AssetLoader::kLevels, fileName)));
            ++_report.loaded;
        }
    }

    // Parses every file of the folder and adds each that loads, in file order. Each file's messages
    // are logged in that order too, whichever thread parsed it, so the log reads the same every run.
    template <typename T, typename Parse, typename OnAdded = void (*)(T&, InlineParts&)>
    void Load(
        const char* folder, AssetTable<T>& table, Order order, Parse parse, OnAdded onAdded = [](T&, InlineParts&) {}) {
        const std::vector<std::string> fileNames = _source.ListJsonFiles(folder);
        std::vector<ParsedFile<T>> files(fileNames.size());
        for (size_t i = 0; i < files.size(); ++i) {
            files[i].path = InFolder(folder, fileNames[i]);
            files[i].file = _source.DisplayName(files[i].path);
            files[i].name = StemOf(fileNames[i]);
        }
        auto parseOne = [&](size_t i) { ParseFile(files[i], parse); };
        if (order == Order::AllAtOnce) ForEachIndex(files.size(), parseOne);
        for (size_t i = 0; i < files.size(); ++i) {
            if (order == Order::OneByOne) parseOne(i);
            Add(files[i], table, onAdded);
        }
    }

    template <typename T, typename OnAdded>
    void Add(ParsedFile<T>& parsed, AssetTable<T>& table, OnAdded& onAdded) {
        parsed.messages.ReleaseInto(_messages);
        if (parsed.failedUnreported) _messages.Error(parsed.file, "", "could not be loaded");
        std::unique_ptr<T> asset = std::move(parsed.asset);
        if (asset != nullptr && table.Contains(parsed.name)) {
            const std::string* other = table.FileOf(parsed.name);
            _messages.Error(
                parsed.file, "",
                fmt::format("an asset named '{}' is already loaded from {}", parsed.name, other ? *other : "?"));
            asset.reset();
        }
        if (asset == nullptr) {
            _report.skippedFiles.push_back(parsed.file);
            return;
        }
        onAdded(table.Add(std::move(asset), parsed.file), parsed.inlineParts);
        ++_report.loaded;
    }

    // Reads and parses one file into parsed, its messages held there. Safe to run for several
    // files at once: it reads only the source and the folders loaded before. Throws nothing.
    template <typename T, typename Parse>
    void ParseFile(ParsedFile<T>& parsed, Parse& parse) noexcept {
        AssetMessages& messages = parsed.messages;
        try {
            try {
                std::string whyNot;
                std::optional<std::string> text = _source.ReadText(parsed.path, whyNot);
                if (!text) {
                    messages.Error(parsed.file, "", whyNot);
                    return;
                }
                std::optional<nlohmann::json> root = ParseJsonText(*text, parsed.file, messages);
                if (!root) return;
                JsonObject object(*root, parsed.file, "", messages);
                if (!object.IsObject()) return;
                parsed.asset = parse(object, parsed.name, parsed.inlineParts);
            } catch (const std::exception& e) {
                parsed.asset.reset();
                messages.Error(parsed.file, "", fmt::format("could not be loaded: {}", e.what()));
            }
        } catch (...) {
            // not even the message could be made: the loop reports the file when it adds it
            parsed.asset.reset();
            parsed.failedUnreported = true;
        }
    }

    // Fills level from its file; false when the file has errors.
    bool ParseLevel(JsonObject& json, GridLevelData& level, InlineParts& inlineParts) {
        AssetMessages& messages = json.Messages();
        const int errorsBefore = messages.Errors();
        const std::string& name = level.Name();
        json.ReadInt("seed", level.seed);
        json.ReadBool("isHardLevel", level.isHardLevel);
        json.ReadBool("randomizeOnLoad", level.randomizeOnLoad);
        json.ReadString("tier", level.tier);
        level.levelDataRandomizer = ReadRandomizer(json);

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
                        level.levelParts.push_back(part);
                        spawns += CountSpawns(*part);
                    }
                    continue;
                }
                JsonObject partObject(entry, json.File(), field, messages);
                if (!partObject.IsObject()) continue;
                if (auto part = ParseGridLevelPart(partObject, fmt::format("{}[{}]", name, i), _db)) {
                    level.levelParts.push_back(part.get());
                    spawns += CountSpawns(*part);
                    inlineParts.push_back(std::move(part));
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
        return messages.Errors() == errorsBefore;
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
        const AssetMessages& messages = json.Messages();
        const int errorsBefore = messages.Errors();
        if (!json.ReadStringList("levels", references, required)) return messages.Errors() == errorsBefore;
        out.reserve(out.size() + references.size());
        for (size_t i = 0; i < references.size(); ++i) {
            // The entry's name is only for a message.
            const auto field = [i] { return fmt::format("levels[{}]", i); };
            const std::string stem = StemOf(references[i]);
            if (!IsPlainName(stem)) {
                json.Error(field(), fmt::format("'{}' is not a plain file name in {}/; entry left out", references[i],
                                                AssetLoader::kLevels));
                continue;
            }
            // The table, not FindLevel: a level only listed is not read for a list that names it.
            if (const GridLevelData* level = _db.levels.Find(stem)) {
                out.push_back(level);
            } else {
                json.Error(field(), DescribeMissing(AssetLoader::kLevels, stem, "level") + "; entry left out");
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
        const int errorsBefore = json.Messages().Errors();
        flow->randomizer = ReadRandomizer(json);
        const bool randomizerOk = json.Messages().Errors() == errorsBefore;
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
    Levels _levels;
    AssetMessages _messages;
    AssetLoadReport _report;
};

// Reads the levels a database only listed, from the source it listed them from.
class ListedLevelReader final : public PendingLevelReader {
public:
    ListedLevelReader(std::shared_ptr<const AssetSource> source, AssetDatabase& database)
        : _source(std::move(source)), _db(database) {}

    bool ReadLevel(const LevelData& level) const override {
        GridLevelData* listed = _db.levels.FindMutable(level.Name());
        const std::string* file = _db.levels.FileOf(level.Name());
        if (listed != &level || file == nullptr) return false;
        return Loader(*_source, _db).ReadListedLevel(*listed, *file);
    }

private:
    std::shared_ptr<const AssetSource> _source;
    AssetDatabase& _db;
};

}  // namespace

AssetLoadReport AssetLoader::LoadReadingLevelsWhenAsked(std::shared_ptr<const AssetSource> source,
                                                        AssetDatabase& database) noexcept {
    try {
        if (source == nullptr) throw std::invalid_argument("no asset source");
        database.pendingLevels = std::make_unique<ListedLevelReader>(source, database);
        return Loader(*source, database, Levels::ListOnly).Run();
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("Assets could not be loaded: {}", e.what()));
    } catch (...) {
        engine::Log::Error("Assets could not be loaded");
    }
    AssetLoadReport report;
    report.errors = 1;
    return report;
}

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
