/*
 * Keeps the date last given to UpdateDate and hands it on in a static event when the UI button on
 * the same object is pressed.
 */
#include "framework/ui/PlayDailyPuzzleButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/RequiredComponent.h"

namespace _LMR {

void PlayDailyPuzzleButton::Awake() {
    _button = RequireComponent<engine::Button>(*this);
    _button->OnClick().Subscribe(this, &PlayDailyPuzzleButton::OnClick);
}

void PlayDailyPuzzleButton::OnDestroy() {
    if (_button) _button->OnClick().Unsubscribe(this, &PlayDailyPuzzleButton::OnClick);
}

void PlayDailyPuzzleButton::UpdateDate(const DateTime& dateTime) {
    // The label is optional: without one the date is still stored and announced.
    if (text) text->SetText("Play " + ShortDateString(dateTime));
    _dateTime = dateTime;
}

void PlayDailyPuzzleButton::OnClick() { Clicked.Raise(_dateTime); }

}  // namespace _LMR
