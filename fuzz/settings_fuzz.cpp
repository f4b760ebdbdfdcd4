// One settings file, read as the game reads it. Built once per kind of file (SP_FUZZ_SETTINGS).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "app/PrefabConfig.h"
#include "app/SceneValues.h"
#include "framework/feedback/FlyingObjSpawnTweenSettings.h"
#include "framework/level/assets/JsonReader.h"
#include "framework/level/assets/UiLayoutParser.h"
#include "game/WallSettingsLoader.h"

namespace {

// Aborting makes libFuzzer report the input as a crash and keep it.
[[noreturn]] void Differ(const char* what) {
    std::fprintf(stderr, "settings_fuzz: %s\n", what);
    std::abort();
}

enum class Kind {
    GameSettings,
    NotificationSettings,
    Randomizer,
    Container,
    ProceduralFlow,
    WallSettings,
    Rewards,
    Prefabs,
    Scene,
    UiLayout
};
// The macro is pasted after Kind::, so the build must define it as exactly one of the names above.
// Being constexpr, it fixes the path through both switches for the whole binary.
constexpr Kind kKind = Kind::SP_FUZZ_SETTINGS;

// Files that load through the asset loader, and where the input goes among the shipped ones.
void LoadAsAsset(std::string text) {
    _LMR::MemoryAssetSource source;
    switch (kKind) {
        case Kind::GameSettings:
            source.Add("game_settings/GameSettings.json", std::move(text));
            break;
        case Kind::NotificationSettings:
            source.Add("notification_settings/NotificationSettings.json", std::move(text));
            break;
        case Kind::Randomizer:
            source.Add("randomizers/F.json", std::move(text));
            // The input sits in the randomizer "F", and this flow names it, so the file is also
            // reached through a reference and not just read by itself.
            source.Add("procedural_flows/Flow.json", R"({ "randomizer": "F", "levels": [] })");
            break;
        case Kind::Container:
        case Kind::ProceduralFlow:
            // Containers and flows refer to other assets by name, so the shipped ones are put
            // beside the input to give those names something to find. The input takes the place of
            // the main container or becomes a flow called "F".
            fuzz::AddShipped(source, "entity_types");
            fuzz::AddShipped(source, "randomizers");
            fuzz::AddShipped(source, "levels");
            source.Add(kKind == Kind::Container ? "containers/main.json" : "procedural_flows/F.json", std::move(text));
            break;
        // Not reached: the entry point handles the other five kinds itself and sends just the
        // asset kinds here.
        default:
            break;
    }
    _LMR::AssetDatabase db;
    fuzz::Load(source, db);
    // Fetches each level by index, which exercises the lookup for whatever list the input
    // produced.
    if (const _LMR::LevelDataContainer* main = db.FindContainer("main"))
        for (int i = 0; i < main->Count(); ++i) (void)main->GetLevelData(i);
    (void)db.FindGameSettings();
    (void)db.FindNotificationSettings();
}

// Reads the text again the long way and aborts on the first difference. Differ never returns, so
// the code after each check can count on it having passed.
void CheckSameAsTheObjectReader(std::string_view text, const _LMR::UiPageLayout& quick) {
    _LMR::AssetMessages messages;
    std::optional<nlohmann::json> root = _LMR::ParseJsonText(text, "ui/play.json", messages);
    if (!root) Differ("the quick layout reader read a text that is not JSON");
    _LMR::JsonObject object(*root, "ui/play.json", "", messages);
    const std::unique_ptr<_LMR::UiPageLayout> full = _LMR::UiLayoutParser::Parse(object, "play");
    // Tested after Parse because both steps write to the same messages: one warning from either is
    // enough to show that the quick reader should have declined the text.
    if (messages.Errors() + messages.Warnings() != 0) Differ("the quick layout reader read a text with a message");
    // Equal counts, together with finding each name below, rule out extra elements in the quick
    // result as well as lost ones.
    if (full->elements.size() != quick.elements.size()) Differ("the quick layout reader read other elements");
    for (const auto& [name, values] : full->elements) {
        const _LMR::UiRectValues* q = quick.Find(name);
        // The null test must come first, as Find may not know the name. The values are compared
        // exactly, with no tolerance, so a rounding difference between the readers is reported
        // too.
        if (q == nullptr || q->anchorMin != values.anchorMin || q->anchorMax != values.anchorMax ||
            q->pivot != values.pivot || q->position != values.position || q->size != values.size)
            Differ("the quick layout reader read other rectangles");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    // A copy of its own, because most cases move it into a source, which needs a string and not a
    // view of the fuzzer's bytes.
    std::string text(fuzz::Text(data, size));
    switch (kKind) {
        case Kind::WallSettings: {
            _LMR::MemoryAssetSource source;
            source.Add("wall_settings/WallSettings.json", std::move(text));
            (void)WallSettingsLoader::Load(source);
            break;
        }
        case Kind::Rewards: {
            _LMR::MemoryAssetSource source;
            // The file name has to match the name passed to Load below, or the input would not be
            // the file being read.
            source.Add("reward_settings/RegularMatch.json", std::move(text));
            (void)_LMR::FlyingObjSpawnTweenSettingsLoader::Load(source, "RegularMatch");
            break;
        }
        case Kind::Prefabs: {
            _LMR::MemoryAssetSource source;
            source.Add("prefabs.json", std::move(text));
            (void)app::PrefabConfig::Load(source);
            break;
        }
        case Kind::UiLayout: {
            // The quick reader takes only a text that the object reader reads without a message,
            // to the same rectangles.
            if (auto quick = _LMR::UiLayoutParser::ParseQuickly(text, "ui/play.json", "play"))
                CheckSameAsTheObjectReader(text, *quick);
            _LMR::MemoryAssetSource source;
            // Moves the text away, so the comparison above has to run first. The ordinary Load
            // then runs on each input, whether or not the quick reader took it.
            source.Add("ui/play.json", std::move(text));
            _LMR::AssetMessages messages;
            (void)_LMR::UiLayoutParser::Load(source, "play", messages);
            break;
        }
        case Kind::Scene: {
            app::SceneValues values;
            app::LoadSceneValuesFromText(text, "scene.json", values);
            break;
        }
        default:
            // The five kinds that go through the asset loader.
            LoadAsAsset(std::move(text));
            break;
    }
    return 0;
}
