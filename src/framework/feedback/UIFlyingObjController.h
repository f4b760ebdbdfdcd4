#pragma once
// The player's money and its counter on screen. Every coin that reaches the counter's picture
// adds `objectValue` and the counter shows it at once; the amount is saved under
// "PlayerMoneyAmount" (and survives restarts; a fresh install shows 0) once the burst has landed,
// when no coin of the spawner is in flight any more: one write per reward instead of one per
// coin. Coins that arrived are also saved before a purchase, when the counter is disabled (the
// scene ends) and when the game loses focus, so a crash can lose only the coins of a burst still
// landing. MoneyAmount() reads the saved value.
//
// The three reward settings are the bursts the game starts: a regular match, a match that takes
// the last characters of a colour off the board, and a won level (see StackRewards).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace _LMR {

class FlyingObj;
class FlyingObjSpawner;
class FlyingObjSpawnTweenSettings;
class UIFlyingObjImage;

class UIFlyingObjController : public engine::Component {
public:
    static constexpr const char* kMoneyAmountKey = "PlayerMoneyAmount";

    // Authored.
    int objectValue = 10;
    engine::Ref<UIFlyingObjImage> flyingObjImage;  // the counter's picture (the spawner aims at it)
    engine::Ref<engine::Text> text;
    engine::Ref<FlyingObjSpawner> flyingObjSpawner;
    const FlyingObjSpawnTweenSettings* regularMatchSettings = nullptr;
    const FlyingObjSpawnTweenSettings* sameColorMatchSettings = nullptr;
    const FlyingObjSpawnTweenSettings* endWinMatchSettings = nullptr;

    // The saved amount, 0 when nothing was saved yet.
    static int MoneyAmount();
    // Takes cost from the saved amount when there is at least that much, and saves at once;
    // false, taking nothing, otherwise (a purchase never runs into debt).
    static bool TrySpendMoney(int cost);
    // The same (coins that arrived counted), and the counter shows the new amount.
    bool TrySpend(int cost);
    // What the counter shows: the saved amount and the coins that arrived since it was saved.
    int ShownAmount() const;
    // Saves the coins that arrived; nothing is written when there are none.
    void SaveArrivedCoins();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    // Writes the amount to the store.
    static void SetMoneyAmount(int amount);
    // Saves at once, with the coins that arrived. The amount stops at the ends of the int range
    // instead of wrapping round.
    void AddMoney(int64_t delta);

    void CoinArrivedToUI(FlyingObj* coin);
    // Spending, for shops and boosters to come; nothing calls them yet. No lower bound.
    void ClickedGetMoreDrawCardsButton(int cost);
    void OnUndoButtonClicked(int cost);
    void UpdateText();

    engine::Ref<FlyingObjSpawner> _subscribedSpawner;
    int64_t _arrivedUnsaved = 0;  // money of coins that arrived since the last save
};

}  // namespace _LMR
