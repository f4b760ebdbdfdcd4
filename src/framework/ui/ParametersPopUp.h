#pragma once
// The settings pop-up over the play screen: music volume, effects volume, vibrations on or off,
// and buttons that close it. It is opened and closed by activating and deactivating its object
// (the settings button flips it, its own close buttons deactivate it); while it is open the
// player's taps on the board are blocked. The values live in the sound and haptics managers,
// which save them; every opening re-reads them, and every change goes straight back to them.
// Escape (a phone's back button) closes it like a resume button.
//
// Its object must be active when the scene is built: creating the pop-up closes it.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class Image;
class Slider;
class Toggle;
}  // namespace engine

namespace _LMR {

class ParametersPopUp : public engine::Component {
public:
    // Designer values.
    void SetSliderMusic(engine::Slider* slider) { _sliderMusic = slider; }
    void SetSliderSoundEffect(engine::Slider* slider) { _sliderSoundEffect = slider; }
    void SetResumeButtons(std::vector<engine::Ref<engine::Button>> buttons) { _resumeButtons = std::move(buttons); }
    void SetToggleHaptics(engine::Toggle* toggle) { _toggleHaptics = toggle; }
    engine::Ref<engine::Image> hapticsToggleImage;
    engine::Sprite hapticsOnSprite;
    engine::Sprite hapticsOffSprite;

    engine::Slider* SliderMusic() const { return _sliderMusic.Get(); }
    engine::Slider* SliderSoundEffect() const { return _sliderSoundEffect.Get(); }
    engine::Toggle* HapticsToggle() const { return _toggleHaptics.Get(); }
    bool IsOpen() const { return IsActiveAndEnabled(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ChangeMusicVolume(float volume);
    void ChangeSoundEffectVolume(float volume);
    void ToggleHaptics(bool isEnabled);
    void UpdateHapticsToggleView(bool isEnabled);
    void Resume();

    engine::Ref<engine::Slider> _sliderMusic;
    engine::Ref<engine::Slider> _sliderSoundEffect;
    std::vector<engine::Ref<engine::Button>> _resumeButtons;
    engine::Ref<engine::Toggle> _toggleHaptics;
    // The listeners added at creation, removed at destruction.
    engine::SubscriptionId _musicListener = 0;
    engine::SubscriptionId _effectsListener = 0;
    engine::SubscriptionId _hapticsListener = 0;
    std::vector<engine::SubscriptionId> _resumeListeners;
};

}  // namespace _LMR
