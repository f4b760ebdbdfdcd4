#pragma once
// A line (or lines) of UI text inside its rectangle. Text does not catch the pointer unless asked
// to (raycastTarget is off by default), so a label never steals a press from its button.
#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text() { _raycastTarget = false; }
    GraphicKind Kind() const override { return GraphicKind::Text; }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    // In UI units (the canvas scale applies).
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size > 0 ? size : 1; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    // The font's name; empty means the game's default font.
    const std::string& Font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }

private:
    std::string _text;
    int _fontSize = 36;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    std::string _font;
};

}  // namespace engine
