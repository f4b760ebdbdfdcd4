/*
 * Turns button presses into hint requests and shows what comes back. A press goes to StackHints,
 * whose answer arrives as a signal and either opens the message line or hides it, while a separate
 * signal refreshes the badge. The message's life hangs on _messageLeft, which Say sets, Update
 * counts down and Quiet zeroes.
 */
#include "game/StackHintButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/level/LevelController.h"

void StackHintButton::OnEnable() {
    // References are resolved only here, so a button or hints object assigned later is not
    // connected until the next enable.
    if (engine::Button* b = button.Get()) _connections.Add(b->OnClick().Connect([this] { OnClick(); }));
    if (StackHints* h = hints.Get()) {
        _connections.Add(h->OnAnswer.Connect([this](StackHints::Answer a) { OnAnswer(a); }));
        _connections.Add(h->OnHintsChanged.Connect([this] { OnHintsChanged(); }));
    }
    _connections.Add(_LMR::LevelController::OnLoadLevelPart.Connect(this, &StackHintButton::OnLoadLevelPart));
}

// The handlers capture this; left connected, they would run twice per signal after the next
// enable.
void StackHintButton::OnDisable() { _connections.Clear(); }

void StackHintButton::Start() {
    Quiet();
    // The signal reports changes only, so the first badge text is set by hand.
    OnHintsChanged();
}

void StackHintButton::Update() {
    // Zero means nothing to time and a negative value means no time limit; neither is counted
    // down.
    if (_messageLeft <= 0.0f) return;
    _messageLeft -= engine::Time::DeltaTime();
    if (_messageLeft <= 0.0f) Quiet();
}

std::string StackHintButton::BadgeText() const {
    const int left = StackHints::HintsLeft();
    // Three hints left give "3"; none left with a price of 50 gives "50", or "0" without a hints
    // object.
    if (left > 0) return std::to_string(left);
    const StackHints* h = hints.Get();
    return std::to_string(h ? h->hintPrice : 0);
}

void StackHintButton::OnClick() {
    if (StackHints* h = hints.Get()) h->RequestHint();
}

void StackHintButton::OnAnswer(StackHints::Answer answer) {
    switch (answer) {
        case StackHints::Answer::Shown:
        case StackHints::Answer::NotPlaying:
            Quiet();
            break;
        case StackHints::Answer::NoWinningTap:
            // The negative time keeps this message up until another answer or a load replaces or
            // hides it.
            Say(kNoWinningTapText, true, -1.0f);
            break;
        case StackHints::Answer::NotEnoughMoney:
            Say(kNotEnoughMoneyText, false, messageSeconds);
            break;
        case StackHints::Answer::NotFound:
            Say(kNotFoundText, false, messageSeconds);
            break;
    }
}

void StackHintButton::OnHintsChanged() {
    if (engine::Text* text = badge.Get()) text->SetText(BadgeText());
    // Must stay the opposite of the test in BadgeText, so the coin accompanies the price and not a
    // hint count.
    if (engine::GameObject* coin = badgeCoin.Get()) coin->SetActive(StackHints::HintsLeft() <= 0);
}

void StackHintButton::OnLoadLevelPart(const _LMR::LevelData*, const _LMR::LevelPartData*, int) { Quiet(); }

void StackHintButton::Say(const char* text, bool offerRestart, float seconds) {
    if (engine::Text* line = messageText.Get()) line->SetText(text);
    // Set on every message, so a timed one does not inherit the restart button from an earlier
    // one.
    if (engine::GameObject* r = restart.Get()) r->SetActive(offerRestart);
    if (engine::GameObject* m = message.Get()) m->SetActive(true);
    _messageLeft = seconds;
}

void StackHintButton::Quiet() {
    if (engine::GameObject* m = message.Get()) m->SetActive(false);
    _messageLeft = 0.0f;
}
