/*
 * Turns authored JSON text into values and typed fields, and gathers what is wrong with them.
 * ParseJsonText produces the json tree, then a JsonObject wraps one object of it, and its Read
 * methods find a field through Get, check its type and store it. Get also remembers which fields
 * were asked for, so WarnAboutUnknownFields must run after all the reading. Failures go to a
 * shared AssetMessages, whose error count lets callers detect them later. The json value, the file
 * name and the messages must outlive the JsonObject, which holds only references to them.
 */
#include "framework/level/assets/JsonReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/level/assets/AssetLimits.h"
#include "framework/level/assets/FastJson.h"

namespace _LMR {

using nlohmann::json;

// An empty field is left out, so a problem with the whole file reads "file: reason" instead of
// showing an empty place between two colons.
std::string AssetMessages::Format(std::string_view file, std::string_view field, std::string_view reason) {
    if (field.empty()) return fmt::format("{}: {}", file, reason);
    return fmt::format("{}: {}: {}", file, field, reason);
}

void AssetMessages::Error(std::string_view file, std::string_view field, std::string_view reason) {
    ++_errors;
    Add(engine::LogLevel::Error, Format(file, field, reason));
}

void AssetMessages::Warning(std::string_view file, std::string_view field, std::string_view reason) {
    ++_warnings;
    Add(engine::LogLevel::Warning, Format(file, field, reason));
}

void AssetMessages::Add(engine::LogLevel level, std::string line) {
    if (_held) {
        _lines.push_back({level, std::move(line)});
    } else {
        engine::Log::Write(level, line);
    }
}

// Lines go through Add, not Error or Warning, because the counts are added separately below and
// would otherwise be doubled. If other is itself held, it keeps the lines in turn. Clearing the
// lines and counts here means a second release passes nothing on.
void AssetMessages::ReleaseInto(AssetMessages& other) {
    for (engine::LogLine& line : _lines) other.Add(line.level, std::move(line.text));
    _lines.clear();
    other._errors += _errors;
    other._warnings += _warnings;
    _errors = _warnings = 0;
}

// Scans characters without building anything, so deep nesting costs no stack. The loop ends as
// soon as deepest passes limit, so the result is at most limit + 1: "[[[1]]]" with limit 1 stops
// at the second bracket and returns 2.
int JsonNestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size() && deepest <= limit; ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string and a
            // bracket after it is not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            // end + 1 is the closing slash, which the loop's own ++i then steps over. An unclosed
            // comment moves i to the end of the text and finishes the scan.
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::string JsonPreview(const json& value) {
    constexpr size_t kLongest = 60;
    // The replace handler matters: by default dump throws on a string that is not valid UTF-8, and
    // this is called while reporting an error.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

// Either parser's value is returned as it is; when neither gives one, exactly one error has been
// reported, for nesting or for syntax. Callers need only test the optional.
std::optional<json> ParseJsonText(std::string_view text, std::string_view file, AssetMessages& messages) {
    // rapidjson's reader first: it stops by itself past the nesting limit, and on anything that
    // nlohmann would not read the same way. nlohmann then gives its verdict, and its message.
    if (std::optional<json> value = ParseJsonQuickly(text)) return value;
    // Bounded before parsing: the parser and the values it builds handle nesting by recursion.
    if (JsonNestingDepth(text, AssetLimits::kNestingDepth) > AssetLimits::kNestingDepth) {
        messages.Error(file, "",
                       fmt::format("lists and objects are nested more than {} deep", AssetLimits::kNestingDepth));
        return std::nullopt;
    }
    try {
        return json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        // e.what() carries nlohmann's position: "parse error at line 3, column 14: ...".
        messages.Error(file, "", fmt::format("bad JSON: {}", e.what()));
    }
    return std::nullopt;
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // Leading spaces are skipped first, so runs of spaces give no empty words. Trailing spaces
        // leave start at the end of the text, which the test below drops; blank text gives an
        // empty list.
        size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

const char* JsonTypeName(const json& value) { return value.type_name(); }

bool ReadEase(JsonObject& object, std::string_view key, engine::Ease& out) {
    std::string name;
    if (!object.ReadString(key, name)) return false;
    if (!engine::TryParseEase(name, out)) {
        object.Error(object.FieldName(key),
                     fmt::format("'{}' is not an ease (Linear, OutQuad, OutBack, InOutSine...)", name));
        return false;
    }
    return true;
}

// Takes only numbers written as integers: 5.0 is a floating value in nlohmann and is refused.
// Unsigned values are compared as uint64_t first, so 3000000000 is rejected rather than wrapped to
// a negative int. out is written only on success.
bool JsonToInt(const json& value, int& out) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            auto v = value.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(v);
            return true;
        }
        auto v = value.get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

bool JsonToFloat(const json& value, float& out) { return value.is_number() && DoubleToFloat(value.get<double>(), out); }

bool DoubleToFloat(double value, float& out) {
    // The range is tested before the cast, because converting a double beyond float's range is
    // undefined behaviour. 1e39 is refused; a value in range may still lose precision.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(value);
    return true;
}

JsonObject::JsonObject(const json& value, std::string_view file, std::string path, AssetMessages& messages)
    : _value(value), _file(file), _path(std::move(path)), _messages(messages) {
    if (!_value.is_object()) {
        _messages.Error(_file, _path, fmt::format("expected an object, found {}", JsonTypeName(_value)));
    }
}

std::string JsonObject::FieldName(std::string_view key) const {
    if (_path.empty()) return std::string(key);
    std::string name;
    name.reserve(_path.size() + 1 + key.size());
    name.append(_path).append(1, '.').append(key);
    return name;
}

// A field counts as read once it is found, whatever its type, so a bad value gets its own error
// and no "unknown field" warning as well. A JSON null is present: it comes back as a pointer to a
// null value, not as nullptr. On a non-object nothing is reported here, since the constructor
// already did.
const json* JsonObject::Get(std::string_view key, bool required) {
    if (!_value.is_object()) return nullptr;
    auto it = _value.find(key);
    if (it == _value.end()) {
        if (required) Error(FieldName(key), "missing");
        return nullptr;
    }
    // The address identifies the field, which works because the object is held by const reference
    // and must not change while it is read. The first 16 need no allocation.
    if (_readCount < _read.size()) _read[_readCount++] = &*it;
    else _moreRead.push_back(&*it);
    return &*it;
}

bool JsonObject::WasRead(const json* field) const {
    const auto read = _read.begin() + static_cast<std::ptrdiff_t>(_readCount);
    // Only the first _readCount slots are searched; the rest of the array is unused.
    return std::find(_read.begin(), read, field) != read ||
           std::find(_moreRead.begin(), _moreRead.end(), field) != _moreRead.end();
}

bool JsonObject::ReadInt(std::string_view key, int& out, bool required) {
    const json* v = Get(key, required);
    if (v == nullptr) return false;
    if (!JsonToInt(*v, out)) {
        Error(FieldName(key), fmt::format("expected a 32-bit integer, found {}", JsonPreview(*v)));
        return false;
    }
    return true;
}

bool JsonObject::ReadFloat(std::string_view key, float& out, bool required) {
    const json* v = Get(key, required);
    if (v == nullptr) return false;
    if (!JsonToFloat(*v, out)) {
        Error(FieldName(key), fmt::format("expected a number, found {}", JsonPreview(*v)));
        return false;
    }
    return true;
}

bool JsonObject::ReadBool(std::string_view key, bool& out, bool required) {
    const json* v = Get(key, required);
    if (v == nullptr) return false;
    if (!v->is_boolean()) {
        Error(FieldName(key), fmt::format("expected true or false, found {}", JsonPreview(*v)));
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool JsonObject::ReadString(std::string_view key, std::string& out, bool required) {
    const json* v = Get(key, required);
    if (v == nullptr) return false;
    if (!v->is_string()) {
        Error(FieldName(key), fmt::format("expected a string, found {}", JsonPreview(*v)));
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool JsonObject::ReadStringList(std::string_view key, std::vector<std::string>& out, bool required) {
    const json* v = Get(key, required);
    if (v == nullptr) return false;
    if (!v->is_array()) {
        Error(FieldName(key), fmt::format("expected a list of strings, found {}", JsonTypeName(*v)));
        return false;
    }
    // Built aside and moved into out only when every item is a string. The loop goes on after a
    // bad item, so one pass reports them all with their index, such as "palette[2]".
    std::vector<std::string> list;
    bool ok = true;
    for (size_t i = 0; i < v->size(); ++i) {
        const json& item = (*v)[i];
        if (!item.is_string()) {
            Error(fmt::format("{}[{}]", FieldName(key), i),
                  fmt::format("expected a string, found {}", JsonPreview(item)));
            ok = false;
            continue;
        }
        list.push_back(item.get<std::string>());
    }
    if (ok) out = std::move(list);
    return ok;
}

void JsonObject::Error(std::string_view field, std::string_view reason) const { _messages.Error(_file, field, reason); }

void JsonObject::Warning(std::string_view field, std::string_view reason) const {
    _messages.Warning(_file, field, reason);
}

void JsonObject::WarnAboutUnknownFields() const {
    if (!_value.is_object()) return;
    // Checks this object's own fields only. Nested objects need their own JsonObject and their own
    // call.
    for (auto it = _value.begin(); it != _value.end(); ++it) {
        if (!WasRead(&*it)) Warning(FieldName(it.key()), "unknown field, ignored");
    }
}

}  // namespace _LMR
