/*
 * Turns coin arrivals and purchases into changes of one saved number and rewrites the label from
 * it. While enabled, the component listens to the spawner, and each arrival goes through AddMoney,
 * which saves before it refreshes the text. TrySpendMoney is static and has no label to reach, so
 * a caller that wants the counter to follow uses TrySpend.
 */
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
    // A negative cost is refused because subtracting it would add money.
    if (cost < 0 || money < cost) return false;
    SetMoneyAmount(money - cost);
    return true;
}

bool UIFlyingObjController::TrySpend(int cost) {
    if (!TrySpendMoney(cost)) return false;
    UpdateText();
    return true;
}

void UIFlyingObjController::AddMoney(int64_t delta) {
    // Added in 64 bits so the clamp sees the true sum: 2147483640 plus 10 is saved as 2147483647.
    const int64_t sum = static_cast<int64_t>(MoneyAmount()) + delta;
    const int64_t lowest = std::numeric_limits<int>::min();
    const int64_t highest = std::numeric_limits<int>::max();
    SetMoneyAmount(static_cast<int>(sum < lowest ? lowest : (sum > highest ? highest : sum)));
    UpdateText();
}

void UIFlyingObjController::OnEnable() {
    if (FlyingObjSpawner* spawner = flyingObjSpawner.Get()) {
        spawner->SubscribeFlyingObjArrivedToUI(this, &UIFlyingObjController::CoinArrivedToUI);
        _subscribedSpawner = spawner;
    }
}

void UIFlyingObjController::OnDisable() {
    // The remembered spawner is used, since flyingObjSpawner may have been reassigned after
    // OnEnable.
    if (FlyingObjSpawner* spawner = _subscribedSpawner.Get())
        spawner->UnsubscribeFlyingObjArrivedToUI(this, &UIFlyingObjController::CoinArrivedToUI);
    _subscribedSpawner.Reset();
}

void UIFlyingObjController::Start() { UpdateText(); }

void UIFlyingObjController::CoinArrivedToUI(FlyingObj* /*coin*/) { AddMoney(objectValue); }

void UIFlyingObjController::ClickedGetMoreDrawCardsButton(int cost) { AddMoney(-static_cast<int64_t>(cost)); }

void UIFlyingObjController::OnUndoButtonClicked(int cost) { AddMoney(-static_cast<int64_t>(cost)); }

void UIFlyingObjController::UpdateText() {
    if (engine::Text* label = text.Get()) label->SetText(std::to_string(MoneyAmount()));
}

}  // namespace _LMR
