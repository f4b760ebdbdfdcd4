#pragma once
// The geometry of one page of the interface, authored in assets/ui/<page>.json: for each element
// by its object's name, where it hangs in its parent (anchors and pivot, 0..1 of the parent's
// rectangle), its anchored position and its size (the size delta, in canvas units). The builders
// start from their own values and take whatever the file sets; an element the file leaves out,
// or a field it leaves out, keeps the builder's value.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "framework/data/DataAsset.h"

namespace _LMR {

// A rectangle as a RectTransform takes it.
struct UiRect {
    engine::Vec2 anchorMin{0.5f};
    engine::Vec2 anchorMax{0.5f};
    engine::Vec2 pivot{0.5f};
    engine::Vec2 position{0.0f};
    engine::Vec2 size{100.0f};

    // Hung by one point of its parent, at that same point of its own (anchors and pivot alike).
    static UiRect At(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
        return UiRect{anchor, anchor, anchor, position, size};
    }
};

// What a layout file sets for one element.
struct UiRectValues {
    std::optional<engine::Vec2> anchorMin, anchorMax, pivot, position, size;

    UiRect Over(UiRect rect) const {
        if (anchorMin) rect.anchorMin = *anchorMin;
        if (anchorMax) rect.anchorMax = *anchorMax;
        if (pivot) rect.pivot = *pivot;
        if (position) rect.position = *position;
        if (size) rect.size = *size;
        return rect;
    }
};

class UiPageLayout : public DataAsset {
public:
    using DataAsset::DataAsset;

    // The values set for the element of that name, or null.
    const UiRectValues* Find(std::string_view element) const {
        auto it = elements.find(element);
        return it == elements.end() ? nullptr : &it->second;
    }
    // The builder's rectangle with the file's values over it.
    UiRect Resolve(std::string_view element, const UiRect& builtIn) const {
        const UiRectValues* values = Find(element);
        return values ? values->Over(builtIn) : builtIn;
    }

    std::map<std::string, UiRectValues, std::less<>> elements;
    // The file it was read from, for messages ("ui/play.json").
    std::string file;
};

}  // namespace _LMR
