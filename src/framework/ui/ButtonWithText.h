#pragma once
// A UI button that knows its label: the text component on its own object, or else the first one
// among its children, found when the button is created.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace engine {
class Text;
}

namespace _LMR {

class ButtonWithText : public engine::Button {
public:
    // Must not be used on a button that found no label (an error was logged at creation).
    void SetText(const std::string& s);

protected:
    void Awake() override;

private:
    engine::Text* Text() const { return _text.Get(); }
    void SetTextComponent(engine::Text* text) { _text = engine::Ref<engine::Text>(text); }

    engine::Ref<engine::Text> _text;
};

}  // namespace _LMR
