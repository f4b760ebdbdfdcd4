#pragma once
// Reading authored JSON without ever throwing: every problem becomes a message that names the file,
// the field and the reason ("levels/Level2.json: parts[0].width: expected an integer"), logged at
// once through the engine log and counted so the loader can skip a broken asset.
#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/tween/Ease.h"

namespace _LMR {

class AssetMessages {
public:
    AssetMessages() = default;
    // Held messages are kept instead of logged, until ReleaseInto: a file parsed on a worker thread
    // keeps its messages so the loader can log every file's in file order.
    enum class Held { Yes };
    explicit AssetMessages(Held) : _held(true) {}

    void Error(std::string_view file, std::string_view field, std::string_view reason);
    void Warning(std::string_view file, std::string_view field, std::string_view reason);
    int Errors() const { return _errors; }
    int Warnings() const { return _warnings; }

    // Passes the held lines on to other, in the order they came, with their counts.
    void ReleaseInto(AssetMessages& other);

    static std::string Format(std::string_view file, std::string_view field, std::string_view reason);

private:
    void Add(engine::LogLevel level, std::string line);

    int _errors = 0;
    int _warnings = 0;
    bool _held = false;
    std::vector<engine::LogLine> _lines;
};

// Parses a whole file: the value nlohmann's parser gives (read faster, FastJson.h). Bad JSON is
// reported with nlohmann's position (line and column).
// JSON comments (// and /* */) are allowed so designers can annotate their levels.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view file, AssetMessages& messages);

// The deepest nesting of lists and objects in the text, outside strings and comments; stops
// counting past limit. ParseJsonText refuses a file nested deeper than AssetLimits::kNestingDepth.
int JsonNestingDepth(std::string_view text, int limit);

// Splits authored text into its whitespace-separated words ("R G ." gives R, G and .).
std::vector<std::string> SplitWords(std::string_view text);

// The fields of one JSON object. Reading a field marks it as known; WarnAboutUnknownFields then
// points out misspelt names, which would otherwise silently keep their initial values. The file's
// name is kept as a view: the object lives while its file is read.
class JsonObject {
public:
    JsonObject(const nlohmann::json& value, std::string_view file, std::string path, AssetMessages& messages);

    bool IsObject() const { return _value.is_object(); }
    std::string_view File() const { return _file; }
    const std::string& Path() const { return _path; }
    AssetMessages& Messages() const { return _messages; }

    // "path.key", or just "key" at the top of the file.
    std::string FieldName(std::string_view key) const;

    // The raw field, or nullptr when absent. When required, absence is an error.
    const nlohmann::json* Get(std::string_view key, bool required = false);

    // Each returns true when the field is present and valid and was stored in out; absence leaves
    // out untouched (an error only when required); a bad value is an error and leaves out untouched.
    bool ReadInt(std::string_view key, int& out, bool required = false);
    bool ReadFloat(std::string_view key, float& out, bool required = false);
    bool ReadBool(std::string_view key, bool& out, bool required = false);
    bool ReadString(std::string_view key, std::string& out, bool required = false);
    bool ReadStringList(std::string_view key, std::vector<std::string>& out, bool required = false);

    void Error(std::string_view field, std::string_view reason) const;
    void Warning(std::string_view field, std::string_view reason) const;
    void WarnAboutUnknownFields() const;

private:
    bool WasRead(const nlohmann::json* field) const;

    const nlohmann::json& _value;
    std::string_view _file;  // the caller's, which outlives the object
    std::string _path;
    AssetMessages& _messages;
    // The fields read, by their value in the object (objects hold a few dozen fields at most): the
    // first ones here, any more in _moreRead.
    std::array<const nlohmann::json*, 16> _read{};
    size_t _readCount = 0;
    std::vector<const nlohmann::json*> _moreRead;
};

// An ease by its name, as the tweens know it: "Linear", "OutBack", "InOutSine"... Like the Read
// methods: true when present and valid; absence leaves out untouched; a bad name is an error.
bool ReadEase(JsonObject& object, std::string_view key, engine::Ease& out);

// Value checks shared by the object reader and the array readers.
bool JsonToInt(const nlohmann::json& value, int& out);
bool JsonToFloat(const nlohmann::json& value, float& out);
// A finite double within a float's range, as a float.
bool DoubleToFloat(double value, float& out);
const char* JsonTypeName(const nlohmann::json& value);
// A value as messages show it: its JSON text, cut after a few dozen characters.
std::string JsonPreview(const nlohmann::json& value);

}  // namespace _LMR
