#include "framework/feedback/UIFlyingObjController.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "framework/feedback/FlyingObjSpawner.h"

namespace _LMR {

int UIFlyingObjController::MoneyAmount() { return engine::PrefsStore::Instance().GetInt(kMoneyAmountKey, 0); }

void UIFlyingObjController::SetMoneyAmount(int amount) {
    engine::PrefsStore::Instance().SetInt(kMoneyAmountKey, amount);
}

bool UIFlyingObjController::TrySpendMoney(int cost) {
    const int money = MoneyAmount();
    if (cost < 0 || money < cost) return false;
    SetMoneyAmount(money - cost);
    return true;
}

namespace {
// The amount stops at the ends of the int range instead of wrapping round.
int Clamped(int64_t sum) {
    const int64_t lowest = std::numeric_limits<int>::min();
    const int64_t highest = std::numeric_limits<int>::max();
    return static_cast<int>(sum < lowest ? lowest : (sum > highest ? highest : sum));
}
}  // namespace

bool UIFlyingObjController::TrySpend(int cost) {
    SaveArrivedCoins();
    if (!TrySpendMoney(cost)) return false;
    UpdateText();
    return true;
}

int UIFlyingObjController::ShownAmount() const {
    return Clamped(static_cast<int64_t>(MoneyAmount()) + _arrivedUnsaved);
}

void UIFlyingObjController::SaveArrivedCoins() {
    if (_arrivedUnsaved == 0) return;
    const int amount = ShownAmount();
    _arrivedUnsaved = 0;
    SetMoneyAmount(amount);
}

void UIFlyingObjController::AddMoney(int64_t delta) {
    SaveArrivedCoins();
    SetMoneyAmount(Clamped(static_cast<int64_t>(MoneyAmount()) + delta));
    UpdateText();
}

void UIFlyingObjController::OnEnable() {
    if (FlyingObjSpawner* spawner = flyingObjSpawner.Get()) {
        spawner->SubscribeFlyingObjArrivedToUI(this, &UIFlyingObjController::CoinArrivedToUI);
        _subscribedSpawner = spawner;
    }
}

void UIFlyingObjController::OnDisable() {
    SaveArrivedCoins();
    if (FlyingObjSpawner* spawner = _subscribedSpawner.Get())
        spawner->UnsubscribeFlyingObjArrivedToUI(this, &UIFlyingObjController::CoinArrivedToUI);
    _subscribedSpawner.Reset();
}

void UIFlyingObjController::Start() { UpdateText(); }

void UIFlyingObjController::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) SaveArrivedCoins();
}

void UIFlyingObjController::CoinArrivedToUI(FlyingObj* /*coin*/) {
    _arrivedUnsaved += objectValue;
    const FlyingObjSpawner* spawner = _subscribedSpawner.Get();
    if (spawner == nullptr || spawner->CoinsInFlight() == 0) SaveArrivedCoins();
    UpdateText();
}

void UIFlyingObjController::ClickedGetMoreDrawCardsButton(int cost) { AddMoney(-static_cast<int64_t>(cost)); }

void UIFlyingObjController::OnUndoButtonClicked(int cost) { AddMoney(-static_cast<int64_t>(cost)); }

void UIFlyingObjController::UpdateText() {
    if (engine::Text* label = text.Get()) label->SetText(std::to_string(ShownAmount()));
}

}  // namespace _LMR
