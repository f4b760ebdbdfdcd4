/*
 * Overlays the designers' JSON file on a SceneValues that already holds usable defaults. Text goes
 * from the file through the parser into one Section per named object, and each Section checks its
 * fields and writes the accepted ones straight into the caller's struct. One message collector is
 * shared by the whole read, and its error count decides the result. A bad field therefore costs
 * only itself: the fields before and after it are still applied. Within a section all fields must
 * be asked for before Done, which warns about the rest.
 */
#include "app/SceneValues.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/PrefabConfig.h"
#include "engine/core/Log.h"
#include "framework/level/assets/AssetSource.h"
#include "framework/level/assets/JsonReader.h"

namespace app {

using nlohmann::json;

namespace {
// Reads one section of the file with the asset reader every other file uses: a bad value is named
// (file, field, reason) and keeps its built-in value; a misspelt field is warned about.
class Section {
public:
    // A missing section is read as an empty object, so `_present` keeps the difference between a
    // section that is absent and one that is there but empty.
    Section(const json& root, const char* name, _LMR::AssetMessages& messages, const std::string& file)
        : _object(Child(root, name), file, name, messages), _present(root.is_object() && root.contains(name)) {}

    // False for an absent section and for one of the wrong kind, such as "board": 5. The readers
    // below then return quietly, with no message for each field.
    bool Present() const { return _present && _object.IsObject(); }
    _LMR::JsonObject& Object() { return _object; }

    // Both bounds are allowed values. `out` is written only after the range check, so a field of
    // view of 130 against 10 to 120 is reported and the 42 already in place stays.
    void Number(const char* key, float& out, float min, float max) {
        float v = out;
        if (!Present() || !_object.ReadFloat(key, v)) return;
        if (v < min || v > max) return Fail(key, fmt::format("must be a number from {} to {}, found {}", min, max, v));
        out = v;
    }
    void Int(const char* key, int& out, int min, int max) {
        int v = out;
        if (!Present() || !_object.ReadInt(key, v)) return;
        if (v < min || v > max)
            return Fail(key, fmt::format("must be a whole number from {} to {}, found {}", min, max, v));
        out = v;
    }
    // A plain file name inside the sounds folder: no folders, no way out of it.
    void FileName(const char* key, std::string& out) {
        // Besides both kinds of slash, an empty name is refused, and so is ".." anywhere in it:
        // "a..wav" fails although it names no folder.
        std::string v;
        if (!Present() || !_object.ReadString(key, v)) return;
        if (v.empty() || v.find_first_of("/\\") != std::string::npos || v.find("..") != std::string::npos)
            return Fail(key, "must be a plain file name");
        out = v;
    }
    // Only reports. The built-in value survives because the callers return right after this
    // without touching their output.
    void Fail(const char* key, const std::string& reason) {
        _object.Error(_object.FieldName(key), reason + "; using the built-in value");
    }
    void Done() {
        if (Present()) _object.WarnAboutUnknownFields();
    }

private:
    // The empty object is static because a reference to it is returned and must outlive the call.
    // A value of the wrong kind is passed on as it is, so that the reader can report it.
    static const json& Child(const json& root, const char* name) {
        static const json kEmpty = json::object();
        if (!root.is_object()) return kEmpty;
        auto it = root.find(name);
        return it == root.end() ? kEmpty : *it;
    }
    _LMR::JsonObject _object;
    bool _present;
};

// Replaces the whole palette list rather than adding to it. Without a section or a "list" that is
// an array, the old palettes stay; otherwise the entries that read well take their place, in file
// order.
void ReadPalettes(Section& section, std::vector<PaletteValues>& palettes) {
    _LMR::JsonObject& o = section.Object();
    const json* list = section.Present() ? o.Get("list") : nullptr;
    if (list == nullptr) return;
    if (!list->is_array()) return section.Fail("list", "must be a list");
    std::vector<PaletteValues> read;
    for (size_t i = 0; i < list->size(); ++i) {
        // Each entry gets its own reader named by its zero-based index, so a message about the
        // second palette points at [1].
        _LMR::JsonObject p((*list)[i], o.File(), fmt::format("{}[{}]", o.FieldName("list"), i), o.Messages());
        if (!p.IsObject()) continue;
        PaletteValues v;
        bool good = true;
        const char* keys[4] = {"skyTop", "skyHorizon", "ground", "shadow"};
        engine::Color* out[4] = {&v.skyTop, &v.skyHorizon, &v.ground, &v.shadow};
        // Stops at the first missing or unreadable colour, so a bad entry gives one error even if
        // several of its colours are wrong.
        for (int k = 0; good && k < 4; ++k) {
            const json* c = p.Get(keys[k]);
            if (c == nullptr || !ParseColor(*c, *out[k])) {
                p.Error(p.FieldName(keys[k]), "must be a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
                good = false;
            }
        }
        // A bad entry is dropped whole, before the unknown-field warning: its later colours were
        // never asked for and could be taken for misspelt names.
        if (!good) continue;
        p.WarnAboutUnknownFields();
        read.push_back(v);
    }
    palettes = std::move(read);
}
}  // namespace

bool LoadSceneValues(const std::string& path, SceneValues& values) {
    const std::filesystem::path file(path);
    std::string whyNot;
    // The asset source is rooted at the file's own folder and asked for the bare file name, so the
    // path is split in two here.
    std::optional<std::string> text =
        _LMR::FileAssetSource(file.parent_path()).ReadText(file.filename().string(), whyNot);
    if (!text) {
        engine::Log::Error(path + ": cannot open the scene values (" + whyNot + "); using the built-in ones");
        return false;
    }
    return LoadSceneValuesFromText(*text, path, values);
}

// Returns false after any counted error, not just on unparsable text, and by then the good fields
// have been stored. A caller must not take false to mean that `values` is unchanged.
bool LoadSceneValuesFromText(std::string_view text, const std::string& path, SceneValues& values) {
    _LMR::AssetMessages messages;
    std::optional<json> parsed = _LMR::ParseJsonText(text, path, messages);
    if (!parsed) return false;  // reported, with the position; the built-in values stay
    const json& root = *parsed;
    _LMR::JsonObject top(root, path, "", messages);
    // An absent rate is silently left alone; one that is present but not a whole number, or
    // outside 15 to 240, is an error.
    if (const json* rate = top.Get("frameRate")) {
        int v = 0;
        if (_LMR::JsonToInt(*rate, v) && v >= 15 && v <= 240) values.frameRate = v;
        else top.Error("frameRate", "must be a whole number from 15 to 240; using the built-in value");
    }
    // The sections are read one by one below; a section that is not an object is reported there.
    for (const char* name : {"board", "levelFlow", "slotRow", "camera", "hints", "palettes", "sounds"}) top.Get(name);
    top.WarnAboutUnknownFields();

    Section board(root, "board", messages, path);
    board.Int("gridCellSize", values.gridCellSize, 1, 100);
    board.Number("activeEntityGapSize", values.activeEntityGapSize, 0.0f, 10.0f);
    board.Number("inactiveEntityGapSize", values.inactiveEntityGapSize, 0.0f, 10.0f);
    board.Done();

    Section flow(root, "levelFlow", messages, path);
    flow.Number("waitBeforeNextLevelPart", values.waitBeforeNextLevelPart, 0.0f, 30.0f);
    flow.Number("waitBeforeWin", values.waitBeforeWin, 0.0f, 30.0f);
    flow.Number("waitBeforeLose", values.waitBeforeLose, 0.0f, 30.0f);
    flow.Number("despawnDuration", values.despawnDuration, 0.0f, 30.0f);
    std::string flowType;
    if (flow.Present() && flow.Object().ReadString("procFlowType", flowType)) {
        // Both names assign the flag, so "Loop" also clears a true that the caller passed in. Any
        // other word leaves it as it was.
        if (flowType == "Loop" || flowType == "Random") values.proceduralRandom = flowType == "Random";
        else flow.Fail("procFlowType", "must be \"Loop\" or \"Random\"");
    }
    flow.Done();

    Section row(root, "slotRow", messages, path);
    row.Int("count", values.slotCount, 3, 12);
    row.Number("spacing", values.slotSpacing, 0.3f, 5.0f);
    row.Number("gapFromExit", values.slotGapFromExit, 0.5f, 10.0f);
    // The pause between two entries into the row; 0 lets every waiting character into the free slots at once.
    row.Number("delayBetweenCharacterUnstack", values.delayBetweenCharacterUnstack, 0.0f, 5.0f);
    row.Number("delayBetweenAnimAndDespawn", values.delayBetweenAnimAndDespawn, 0.0f, 5.0f);
    row.Number("delayBetweenAnimAndRefresh", values.delayBetweenAnimAndRefresh, 0.0f, 5.0f);
    row.Done();

    Section camera(root, "camera", messages, path);
    camera.Number("fieldOfView", values.fieldOfView, 10.0f, 120.0f);
    camera.Number("pitch", values.cameraPitch, 10.0f, 89.0f);
    camera.Number("marginFraction", values.marginFraction, 0.0f, 0.3f);
    camera.Number("topInsetFraction", values.topInsetFraction, 0.0f, 0.4f);
    camera.Number("bottomInsetFraction", values.bottomInsetFraction, 0.0f, 0.4f);
    camera.Done();

    Section hints(root, "hints", messages, path);
    // Zero is accepted, which makes a hint cost nothing.
    hints.Int("price", values.hintPrice, 0, 1'000'000);
    hints.Done();

    Section palettes(root, "palettes", messages, path);
    palettes.Int("periodBeforeChange", values.periodBeforeChange, 0, 1000);
    // Must come before Done, or "list" would not yet have been asked for when unknown fields are
    // looked for.
    ReadPalettes(palettes, values.palettes);
    palettes.Done();

    Section sounds(root, "sounds", messages, path);
    sounds.FileName("music", values.musicSound);
    sounds.FileName("touch", values.touchSound);
    sounds.FileName("arriveOnDock", values.arriveSound);
    sounds.FileName("match", values.matchSound);
    sounds.FileName("win", values.winSound);
    sounds.FileName("lose", values.loseSound);
    sounds.FileName("refused", values.refusedSound);
    sounds.FileName("rowWarning", values.rowWarningSound);
    sounds.Done();
    return messages.Errors() == 0;
}

}  // namespace app
