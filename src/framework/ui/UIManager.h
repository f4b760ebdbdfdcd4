#pragma once
// Shows the page of the current game state. Each game state maps to one page (several states may
// share one; a state may map to none). On every state change the old state's page starts hiding
// and the new one's starts showing, both at the same time, each after its own delay. On its first
// frame the manager hides every page at once and shows the initial state's page at once (which
// then still plays its show transition).
//
// A game can derive its own manager: every hook is protected and virtual.
#include "engine/core/Object.h"
#include "engine/core/OrderedMap.h"
#include "framework/core/GameState.h"
#include "framework/core/SingletonBehaviour.h"

namespace _LMR {

class UIPage;

class UIManager : public SingletonBehaviour<UIManager> {
public:
    using PageTable = engine::OrderedMap<GameState, engine::Ref<UIPage>>;

    // Width in UI units of the manager's rectangle (or its nearest ancestor's), taken once when
    // the manager is created; slide pages move by it.
    static float Width() { return s_width; }

    // Designer values: the page of each game state, in the order they were written.
    void SetGameStatePage(GameState gameState, UIPage* page) { gameStatePages[gameState] = engine::Ref<UIPage>(page); }
    const PageTable& GameStatePages() const { return gameStatePages; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    virtual void CheckAllGameStatePages();
    virtual void OnGameStateChanged(GameState gameState);
    // True when the state has an entry, even an empty one; page is then the entry's value.
    virtual bool GetPage(GameState gameState, UIPage*& page);
    virtual void SwitchGameStatePage(GameState gameState);

    // The page last shown for a game state; null until one is shown.
    static UIPage* CurrentPage() { return s_currentPage.Get(); }
    static void SetCurrentPage(UIPage* page) { s_currentPage = engine::Ref<UIPage>(page); }

    PageTable gameStatePages;

private:
    friend struct UIManagerStaticReset;
    static void CaptureWidth(engine::GameObject& object);

    static inline float s_width = 0.0f;
    static inline engine::Ref<UIPage> s_currentPage;
};

}  // namespace _LMR
