#include "app/SceneValues.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/PrefabConfig.h"
#include "engine/core/Log.h"
#include "framework/level/assets/AssetSource.h"
#include "framework/level/assets/JsonReader.h"

namespace app {

using nlohmann::json;

namespace {
struct Reader {
    const std::string& file;
    bool ok = true;
    void Fail(const std::string& field, const std::string& reason) {
        engine::Log::Error(file + ": " + field + ": " + reason + "; using the built-in value");
        ok = false;
    }
    const json* At(const json& obj, const char* section, const char* key) {
        if (!obj.is_object()) return nullptr;
        auto s = obj.find(section);
        if (s == obj.end()) return nullptr;
        if (!s->is_object()) {
            Fail(section, "must be an object");
            return nullptr;
        }
        auto k = s->find(key);
        return k == s->end() ? nullptr : &*k;
    }
    void Number(const json& root, const char* section, const char* key, float& out, float min, float max) {
        const json* v = At(root, section, key);
        if (!v) return;
        if (!v->is_number() || v->get<double>() < min || v->get<double>() > max) {
            std::ostringstream r;
            r << "must be a number from " << min << " to " << max;
            Fail(std::string(section) + "." + key, r.str());
            return;
        }
        out = v->get<float>();
    }
    void Int(const json& root, const char* section, const char* key, int& out, int min, int max) {
        const json* v = At(root, section, key);
        if (!v) return;
        if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > max) {
            Fail(std::string(section) + "." + key, "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
            return;
        }
        out = v->get<int>();
    }
    void Text(const json& root, const char* section, const char* key, std::string& out) {
        const json* v = At(root, section, key);
        if (!v) return;
        // Plain file names inside the sounds folder only.
        if (!v->is_string() || v->get<std::string>().empty() || v->get<std::string>().find_first_of("/\\") != std::string::npos ||
            v->get<std::string>().find("..") != std::string::npos) {
            Fail(std::string(section) + "." + key, "must be a plain file name");
            return;
        }
        out = v->get<std::string>();
    }
};
}  // namespace

bool LoadSceneValues(const std::string& path, SceneValues& values) {
    const std::filesystem::path file(path);
    std::string whyNot;
    std::optional<std::string> text = _LMR::FileAssetSource(file.parent_path()).ReadText(file.filename().string(), whyNot);
    if (!text) {
        engine::Log::Error(path + ": cannot open the scene values (" + whyNot + "); using the built-in ones");
        return false;
    }
    return LoadSceneValuesFromText(*text, path, values);
}

bool LoadSceneValuesFromText(std::string_view text, const std::string& path, SceneValues& values) {
    _LMR::AssetMessages messages;
    std::optional<json> parsed = _LMR::ParseJsonText(text, path, messages);
    if (!parsed) return false;  // reported, with the position; the built-in values stay
    const json& root = *parsed;
    Reader r{path};
    if (root.is_object() && root.contains("frameRate")) {
        const json& rate = root.at("frameRate");
        if (rate.is_number_integer() && rate.get<long long>() >= 15 && rate.get<long long>() <= 240)
            values.frameRate = rate.get<int>();
        else
            r.Fail("frameRate", "must be a whole number from 15 to 240");
    }
    r.Int(root, "board", "gridCellSize", values.gridCellSize, 1, 100);
    r.Number(root, "board", "activeEntityGapSize", values.activeEntityGapSize, 0.0f, 10.0f);
    r.Number(root, "board", "inactiveEntityGapSize", values.inactiveEntityGapSize, 0.0f, 10.0f);
    r.Number(root, "levelFlow", "waitBeforeNextLevelPart", values.waitBeforeNextLevelPart, 0.0f, 30.0f);
    r.Number(root, "levelFlow", "waitBeforeWin", values.waitBeforeWin, 0.0f, 30.0f);
    r.Number(root, "levelFlow", "waitBeforeLose", values.waitBeforeLose, 0.0f, 30.0f);
    r.Number(root, "levelFlow", "despawnDuration", values.despawnDuration, 0.0f, 30.0f);
    if (const json* flow = r.At(root, "levelFlow", "procFlowType")) {
        if (flow->is_string() && (*flow == "Loop" || *flow == "Random")) values.proceduralRandom = *flow == "Random";
        else r.Fail("levelFlow.procFlowType", "must be \"Loop\" or \"Random\"");
    }
    r.Int(root, "slotRow", "count", values.slotCount, 3, 12);
    r.Number(root, "slotRow", "spacing", values.slotSpacing, 0.3f, 5.0f);
    r.Number(root, "slotRow", "gapFromExit", values.slotGapFromExit, 0.5f, 10.0f);
    // The pause between two entries into the row; 0 lets every waiting character into the free slots at once.
    r.Number(root, "slotRow", "delayBetweenCharacterUnstack", values.delayBetweenCharacterUnstack, 0.0f, 5.0f);
    r.Number(root, "slotRow", "delayBetweenAnimAndDespawn", values.delayBetweenAnimAndDespawn, 0.0f, 5.0f);
    r.Number(root, "slotRow", "delayBetweenAnimAndRefresh", values.delayBetweenAnimAndRefresh, 0.0f, 5.0f);
    r.Number(root, "camera", "fieldOfView", values.fieldOfView, 10.0f, 120.0f);
    r.Number(root, "camera", "pitch", values.cameraPitch, 10.0f, 89.0f);
    r.Number(root, "camera", "marginFraction", values.marginFraction, 0.0f, 0.3f);
    r.Number(root, "camera", "topInsetFraction", values.topInsetFraction, 0.0f, 0.4f);
    r.Number(root, "camera", "bottomInsetFraction", values.bottomInsetFraction, 0.0f, 0.4f);
    r.Int(root, "palettes", "periodBeforeChange", values.periodBeforeChange, 0, 1000);
    if (const json* list = r.At(root, "palettes", "list")) {
        if (!list->is_array()) {
            r.Fail("palettes.list", "must be a list");
        } else {
            std::vector<PaletteValues> palettes;
            for (size_t i = 0; i < list->size(); ++i) {
                const json& p = (*list)[i];
                PaletteValues v;
                bool good = p.is_object();
                const char* keys[4] = {"skyTop", "skyHorizon", "ground", "shadow"};
                engine::Color* out[4] = {&v.skyTop, &v.skyHorizon, &v.ground, &v.shadow};
                for (int k = 0; good && k < 4; ++k) {
                    auto it = p.find(keys[k]);
                    if (it == p.end() || !ParseColor(*it, *out[k])) {
                        r.Fail("palettes.list[" + std::to_string(i) + "]." + keys[k], "must be a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
                        good = false;
                    }
                }
                if (good) palettes.push_back(v);
            }
            values.palettes = std::move(palettes);
        }
    }
    r.Text(root, "sounds", "music", values.musicSound);
    r.Text(root, "sounds", "touch", values.touchSound);
    r.Text(root, "sounds", "arriveOnDock", values.arriveSound);
    r.Text(root, "sounds", "match", values.matchSound);
    r.Text(root, "sounds", "win", values.winSound);
    r.Text(root, "sounds", "lose", values.loseSound);
    return r.ok;
}

}  // namespace app
