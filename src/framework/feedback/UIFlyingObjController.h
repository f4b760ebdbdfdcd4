#pragma once
// The player's money and its counter on screen. Every coin that reaches the counter's picture
// adds `objectValue`; the amount is saved at once under "PlayerMoneyAmount" and survives
// restarts (a fresh install shows 0). The amount has no copy of its own: every read goes to the
// saved value.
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
    // The same, and the counter shows the new amount.
    bool TrySpend(int cost);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    // Saves at once. The amount stops at the ends of the int range instead of wrapping round.
    static void SetMoneyAmount(int amount);
    void AddMoney(int64_t delta);

    void CoinArrivedToUI(FlyingObj* coin);
    // Spending, for shops and boosters to come; nothing calls them yet. No lower bound.
    void ClickedGetMoreDrawCardsButton(int cost);
    void OnUndoButtonClicked(int cost);
    void UpdateText();

    engine::Ref<FlyingObjSpawner> _subscribedSpawner;
};

}  // namespace _LMR
