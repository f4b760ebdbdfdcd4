/*
 * Looks the label up once, after the base button's own Awake, and keeps a handle to it. Without a
 * label, SetText changes nothing and logs nothing further.
 */
#include "framework/ui/ButtonWithText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace _LMR {

void ButtonWithText::Awake() {
    engine::Button::Awake();
    SetTextComponent(gameObject().GetComponentInChildren<engine::Text>());
    if (Text() == nullptr)
        engine::Log::Error("ButtonWithText on '" + gameObject().Name() +
                           "': no Text component found in this object or any of its children.");
}

void ButtonWithText::SetText(const std::string& s) {
    if (engine::Text* label = Text()) label->SetText(s);
}

}  // namespace _LMR
