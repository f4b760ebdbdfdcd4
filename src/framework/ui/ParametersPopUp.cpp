/*
 * Connects the pop-up's controls to the sound and haptics managers. Creation subscribes the
 * handlers and then deactivates the object; each later activation loads the managers' values into
 * the controls. A changed control goes through its handler to the manager, which is looked up in
 * the scene on each call, and the value is dropped when there is none. The controls must be set
 * before creation, because only those present then get a handler.
 */
#include "framework/ui/ParametersPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"  // before Slider.h, whose inline setters need it
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "framework/feedback/HapticsManager.h"
#include "framework/feedback/SoundManager.h"
#include "framework/level/PlayerController.h"

namespace _LMR {

void ParametersPopUp::Awake() {
    if (_sliderMusic)
        _musicListener = _sliderMusic->OnValueChanged().Subscribe([this](float v) { ChangeMusicVolume(v); });
    if (_sliderSoundEffect)
        _effectsListener =
            _sliderSoundEffect->OnValueChanged().Subscribe([this](float v) { ChangeSoundEffectVolume(v); });
    if (_toggleHaptics)
        _hapticsListener = _toggleHaptics->OnValueChanged().Subscribe([this](bool on) { ToggleHaptics(on); });
    // An empty button slot still gets an entry, the id 0, so that OnDestroy can match ids to
    // buttons by position.
    _resumeListeners.clear();
    for (auto& button : _resumeButtons)
        _resumeListeners.push_back(button ? button->OnClick().Subscribe([this] { Resume(); }) : 0);
    // Comes last, once the handlers are in place; closing does not remove them, only destruction
    // does.
    gameObject().SetActive(false);
}

void ParametersPopUp::OnEnable() {
    PlayerController::BlockInput = true;
    // Setting the controls raises their handlers when a value changes, which hands the values
    // just read back to the managers: harmless, and the haptics picture follows the toggle.
    if (const auto* sound = GetScene().Service<SoundManager>()) {
        if (_sliderMusic) _sliderMusic->SetValue(sound->BackgroundMusicVolume());
        if (_sliderSoundEffect) _sliderSoundEffect->SetValue(sound->SoundEffectVolume());
    }
    if (const auto* haptics = GetScene().Service<HapticsManager>())
        if (_toggleHaptics) _toggleHaptics->SetIsOn(haptics->HapticsEnabled());
}

// The block is lifted here and not in Resume, because the pop-up can also be closed by other code
// deactivating its object.
void ParametersPopUp::OnDisable() { PlayerController::BlockInput = false; }

void ParametersPopUp::OnDestroy() {
    if (_sliderMusic) _sliderMusic->OnValueChanged().Unsubscribe(_musicListener);
    if (_sliderSoundEffect) _sliderSoundEffect->OnValueChanged().Unsubscribe(_effectsListener);
    if (_toggleHaptics) _toggleHaptics->OnValueChanged().Unsubscribe(_hapticsListener);
    // Both sizes are checked because the button list can be set again after creation and then
    // differ in length from the ids.
    for (size_t i = 0; i < _resumeButtons.size() && i < _resumeListeners.size(); ++i)
        if (_resumeButtons[i]) _resumeButtons[i]->OnClick().Unsubscribe(_resumeListeners[i]);
}

void ParametersPopUp::ChangeMusicVolume(float volume) {
    if (auto* sound = GetScene().Service<SoundManager>()) sound->ChangeMusicVolume(volume);
}

void ParametersPopUp::ChangeSoundEffectVolume(float volume) {
    if (auto* sound = GetScene().Service<SoundManager>()) sound->ChangeSoundEffectVolume(volume);
}

void ParametersPopUp::ToggleHaptics(bool isEnabled) {
    if (auto* haptics = GetScene().Service<HapticsManager>()) haptics->SetHapticsEnabled(isEnabled);
    // Outside the manager check, so the picture follows the toggle even in a scene without a
    // haptics manager.
    UpdateHapticsToggleView(isEnabled);
}

void ParametersPopUp::UpdateHapticsToggleView(bool isEnabled) {
    if (hapticsToggleImage) hapticsToggleImage->SetSprite(isEnabled ? hapticsOnSprite : hapticsOffSprite);
}

void ParametersPopUp::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) Resume();
}

void ParametersPopUp::Resume() { gameObject().SetActive(false); }

}  // namespace _LMR
