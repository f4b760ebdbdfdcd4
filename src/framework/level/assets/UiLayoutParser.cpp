#include "framework/level/assets/UiLayoutParser.h"

#include <array>
#include <bitset>
#include <variant>

#include <fmt/format.h>

#include "framework/level/assets/QuickJsonReader.h"

namespace _LMR {

namespace {

using nlohmann::json;

// Anchors and pivots are fractions of the parent's rectangle.
bool InsideParent(engine::Vec2 v) { return v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f; }

// [x, y]; with unit set, both from 0 to 1. A bad value is reported and leaves out untouched.
void ReadPair(JsonObject& object, std::string_view key, std::optional<engine::Vec2>& out, bool unit) {
    const json* value = object.Get(key);
    if (value == nullptr) return;
    engine::Vec2 v{0.0f};
    bool ok = value->is_array() && value->size() == 2 && JsonToFloat((*value)[0], v.x) && JsonToFloat((*value)[1], v.y);
    if (!ok) {
        object.Error(
            object.FieldName(key),
            fmt::format("expected [x, y], two numbers, found {}; using the built-in value", JsonPreview(*value)));
        return;
    }
    if (unit && !InsideParent(v)) {
        object.Error(object.FieldName(key),
                     fmt::format("[{}, {}] is outside the parent: both must be from 0 to 1; using the built-in value",
                                 v.x, v.y));
        return;
    }
    out = v;
}

// The fields of an element, in the order they are applied: "anchor" first, for the others to
// override; the first four are fractions of the parent.
constexpr std::array<std::string_view, 6> kFields = {"anchor", "anchorMin", "anchorMax", "pivot", "position", "size"};
constexpr size_t kFractions = 4;

// Reads a layout straight from the reader's events, for a file as the game ships them: one
// "elements" object of elements, each an object of known fields, each field two numbers (anchors
// and pivots inside the parent). It refuses everything else (a bad value, an unknown field, a name
// given twice, a string anywhere...): ParseJsonText and the object reader then read the text, for
// their messages.
class QuickLayoutReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, QuickLayoutReader> {
public:
    explicit QuickLayoutReader(UiPageLayout& layout) : _layout(layout) {}

    bool Complete() const { return _sawElements && _depth == 0; }

    bool Default() { return false; }  // strings, booleans and nulls have no place in a layout

    bool StartObject() {
        // The file, the value of "elements", or an element.
        if (_depth > 2 || (_depth == 1 && !_inElements)) return false;
        if (_depth == 2) _element = {};
        ++_depth;
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        const std::string_view key(text, length);
        if (_depth == 1) {
            if (key != "elements" || _sawElements) return false;
            _sawElements = _inElements = true;
            return true;
        }
        if (_depth == 2) {
            if (!quickjson::IsUtf8(text, length)) return false;
            auto [at, added] = _layout.elements.try_emplace(std::string(key));
            _values = &at->second;
            return added;
        }
        // An element's field, once each.
        _field = 0;
        while (_field < kFields.size() && kFields[_field] != key) ++_field;
        if (_field == kFields.size() || _given.test(_field)) return false;
        _given.set(_field);
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        if (--_depth == 2) Settle();
        if (_depth == 1) _inElements = false;
        return true;
    }

    bool StartArray() {
        if (_depth != 3) return false;
        _count = 0;
        ++_depth;
        return true;
    }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        quickjson::Number number;
        float value = 0.0f;
        if (_depth != 4 || _count == 2 || !quickjson::ReadNumber(text, length, number) ||
            !DoubleToFloat(std::visit([](auto n) { return static_cast<double>(n); }, number), value))
            return false;
        _pair[_count++] = value;
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        --_depth;
        const engine::Vec2 v{_pair[0], _pair[1]};
        if (_count != 2 || (_field < kFractions && !InsideParent(v))) return false;
        _element[_field] = v;
        return true;
    }

private:
    // The element's fields as the object reader applies them.
    void Settle() {
        if (_element[0]) _values->anchorMin = _values->anchorMax = _values->pivot = _element[0];
        if (_element[1]) _values->anchorMin = _element[1];
        if (_element[2]) _values->anchorMax = _element[2];
        if (_element[3]) _values->pivot = _element[3];
        if (_element[4]) _values->position = _element[4];
        if (_element[5]) _values->size = _element[5];
        _given.reset();
    }

    UiPageLayout& _layout;
    int _depth = 0;  // the objects and lists open
    bool _sawElements = false;
    bool _inElements = false;
    UiRectValues* _values = nullptr;
    std::array<std::optional<engine::Vec2>, kFields.size()> _element;
    std::bitset<kFields.size()> _given;
    size_t _field = 0;
    int _count = 0;
    float _pair[2] = {0.0f, 0.0f};
};

}  // namespace

std::unique_ptr<UiPageLayout> UiLayoutParser::ParseQuickly(std::string_view text, std::string_view file,
                                                           std::string name) {
    if (text.empty() || quickjson::NlohmannReadsItDifferently(text)) return nullptr;
    auto layout = std::make_unique<UiPageLayout>(std::move(name));
    QuickLayoutReader reader(*layout);
    if (!quickjson::ReadEvents(text, reader) || !reader.Complete()) return nullptr;
    layout->file = std::string(file);
    return layout;
}

std::unique_ptr<UiPageLayout> UiLayoutParser::ParseText(std::string_view text, std::string_view file, std::string name,
                                                        AssetMessages& messages) {
    if (auto layout = ParseQuickly(text, file, name)) return layout;
    std::optional<nlohmann::json> root = ParseJsonText(text, file, messages);
    if (!root) return nullptr;
    JsonObject object(*root, file, "", messages);
    if (!object.IsObject()) return nullptr;
    return Parse(object, std::move(name));
}

std::unique_ptr<UiPageLayout> UiLayoutParser::Parse(JsonObject& json, std::string name) {
    auto layout = std::make_unique<UiPageLayout>(std::move(name));
    layout->file = std::string(json.File());
    const nlohmann::json* elements = json.Get("elements", /*required=*/true);
    if (elements != nullptr) {
        JsonObject list(*elements, json.File(), json.FieldName("elements"), json.Messages());
        if (list.IsObject()) {
            for (auto it = elements->begin(); it != elements->end(); ++it) {
                JsonObject element(it.value(), json.File(), list.FieldName(it.key()), json.Messages());
                if (!element.IsObject()) continue;
                UiRectValues values;
                std::optional<engine::Vec2> anchor;
                ReadPair(element, "anchor", anchor, true);
                if (anchor) values.anchorMin = values.anchorMax = values.pivot = anchor;
                ReadPair(element, "anchorMin", values.anchorMin, true);
                ReadPair(element, "anchorMax", values.anchorMax, true);
                ReadPair(element, "pivot", values.pivot, true);
                ReadPair(element, "position", values.position, false);
                ReadPair(element, "size", values.size, false);
                element.WarnAboutUnknownFields();
                layout->elements.emplace(it.key(), values);
            }
        }
    }
    json.WarnAboutUnknownFields();
    return layout;
}

std::unique_ptr<UiPageLayout> UiLayoutParser::Load(const AssetSource& source, std::string_view name,
                                                   AssetMessages& messages) {
    const std::string file = fmt::format("{}/{}.json", kFolder, name);
    std::string whyNot;
    std::optional<std::string> text = source.ReadText(file, whyNot);
    if (!text) {
        messages.Error(file, "", whyNot + "; the page keeps its built-in layout");
        return nullptr;
    }
    return ParseText(*text, file, std::string(name), messages);
}

}  // namespace _LMR
