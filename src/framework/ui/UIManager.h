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

    // Width in UI units of the current scene's manager's rectangle (or its nearest ancestor's),
    // taken once when the manager is created; slide pages move by it. 0 without a manager.
    static float Width() {
        const UIManager* manager = Instance();
        return manager ? manager->_width : 0.0f;
    }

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

    // The page the current scene's manager last showed for a game state; null until one is shown.
    static UIPage* CurrentPage() {
        const UIManager* manager = Instance();
        return manager ? manager->_currentPage.Get() : nullptr;
    }
    void SetCurrentPage(UIPage* page) { _currentPage = engine::Ref<UIPage>(page); }

    PageTable gameStatePages;

private:
    void CaptureWidth();

    float _width = 0.0f;
    engine::Ref<UIPage> _currentPage;
};

}  // namespace _LMR
