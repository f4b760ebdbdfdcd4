/*
 * Creates the three nested UI objects of the money counter (pill, coin, amount) and a separate
 * scene object that spawns the reward coins, then wires them together. The coin's UIFlyingObjImage
 * is the shared link: both the spawner and the controller get the same pointer. The controller is
 * added last because it needs the image, the text and the spawner to exist already.
 */
#include "app/MoneyCounterBuilder.h"

#include "app/UiPageRects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "framework/data/UiPageLayout.h"
#include "framework/feedback/FlyingObjSpawner.h"
#include "framework/feedback/UIFlyingObjController.h"
#include "framework/feedback/UIFlyingObjImage.h"
#include "framework/ui/HomeSprites.h"
#include "framework/ui/UiSprites.h"

namespace _LMR {

MoneyCounterUi BuildMoneyCounter(engine::Scene& scene, const GameUi& gameUi, const engine::Prefab* coinPrefab,
                                 const RewardSettings& rewards, const UiLayout& uiLayout,
                                 const MoneyCounterLayout& layout) {
    using engine::Vec2;
    MoneyCounterUi money;
    // The page layout callback is optional; without one, rects is built from a null page and
    // element passes in the built-in rectangles below.
    UiPageRects rects(uiLayout.pageLayout ? uiLayout.pageLayout(UiPages::kMoneyCounter) : nullptr);
    auto element = [&](const char* name, engine::Transform& parent, const UiRect& builtIn) {
        const UiRect r = rects.Resolve(name, builtIn);
        return engine::CreateUiObject(scene, name, &parent, r.anchorMin, r.anchorMax, r.pivot, r.position, r.size);
    };
    const Vec2 topRight(1.0f, 1.0f), left(0.0f, 0.5f), centre(0.5f);
    // Negative because the pill hangs from the top right corner: with an icon button of 100 and no
    // safe area, y is -124.
    const float y = -(uiLayout.safeTop + uiLayout.iconButtonSize + 24.0f);
    engine::RectTransform* pill = element("MoneyCounter", gameUi.canvas->transform(),
                                          UiRect::At(topRight, Vec2(-uiLayout.margin, y), layout.size));
    engine::AddImage(*pill, uiLayout.colors.backing, UiSprites::kPill, false);

    // The gap above and below the coin, reused at its left: (96 - 80) / 2 = 8 by default, so the
    // coin's centre sits at 8 + 40 = 48.
    const float inset = (layout.size.y - layout.coinSize) * 0.5f;
    engine::RectTransform* coin =
        element("MoneyCoin", pill->transform(),
                UiRect{left, left, centre, Vec2(inset + layout.coinSize * 0.5f, 0.0f), Vec2(layout.coinSize)});
    auto* coinPicture = coin->gameObject().AddComponent<engine::Image>();
    coinPicture->SetSprite(engine::Sprite(HomeSprites::kCoin));
    coinPicture->SetPreserveAspect(true);
    coinPicture->SetRaycastTarget(false);
    money.coinImage = coin->gameObject().AddComponent<UIFlyingObjImage>();

    // The amount stretches with the pill, so its size is a difference from the pill's. By default
    // textLeft is 96, the width 300 - 104 = 196 and the centre 44 right of the middle, which spans
    // 96 to 292 and leaves the inset of 8 at the right.
    const float textLeft = inset * 2.0f + layout.coinSize;
    engine::RectTransform* amount = element(
        "MoneyAmount", pill->transform(),
        UiRect{Vec2(0.0f), Vec2(1.0f), centre, Vec2((textLeft - inset) * 0.5f, 0.0f), Vec2(-(textLeft + inset), 0.0f)});
    // Comes after the last element call, when all three names have been resolved.
    rects.Finish();
    money.amountText = amount->gameObject().AddComponent<engine::Text>();
    money.amountText->SetText("0");
    money.amountText->SetFontSize(layout.fontSize);
    money.amountText->SetColor(uiLayout.colors.text);

    money.spawner = scene.CreateObject("RewardCoins")->AddComponent<FlyingObjSpawner>();
    money.spawner->flyingObjPrefab = coinPrefab;
    money.spawner->flyingObjUI = money.coinImage;
    money.spawner->coinsMadeAhead = 32;  // two bursts in flight at once

    money.controller = pill->gameObject().AddComponent<UIFlyingObjController>();
    money.controller->objectValue = layout.coinValue;
    money.controller->flyingObjImage = money.coinImage;
    money.controller->text = money.amountText;
    money.controller->flyingObjSpawner = money.spawner;
    money.controller->regularMatchSettings = rewards.regularMatch;
    money.controller->sameColorMatchSettings = rewards.sameColorMatch;
    money.controller->endWinMatchSettings = rewards.endWinMatch;
    return money;
}

}  // namespace _LMR
