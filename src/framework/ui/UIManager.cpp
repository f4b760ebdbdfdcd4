/*
 * Drives page visibility from game states: the table is looked up per state, and the page last
 * shown is remembered so that the next change knows what to hide. Awake must take the width before
 * slide pages build their tweens. Start puts every page in a known condition, and from then on
 * GameStateChanged leads to SwitchGameStatePage.
 */
#include "framework/ui/UIManager.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "framework/level/GameManager.h"
#include "framework/ui/UIPage.h"

namespace _LMR {

namespace {
std::string StateName(GameState gameState) { return std::string(GameStateName(gameState)); }
}  // namespace

void UIManager::Awake() {
    SingletonBehaviour<UIManager>::Awake();
    // An instance that is not the registered one takes no width here and does not subscribe in
    // OnEnable.
    if (!IsRegisteredInstance()) return;
    CaptureWidth();
}

// Starts at the manager's own object and climbs; the first rectangle met wins. With none on the
// manager and a parent 1080 wide, _width becomes 1080; with none up to the root it stays 0.
void UIManager::CaptureWidth() {
    for (engine::Transform* t = &transform(); t != nullptr; t = t->Parent())
        if (const auto* rect = t->gameObject().GetComponent<engine::RectTransform>()) {
            _width = rect->Size().x;
            return;
        }
}

void UIManager::OnEnable() {
    if (!IsRegisteredInstance()) return;
    GameManager::GameStateChanged.Subscribe(this, &UIManager::OnGameStateChanged);
}

void UIManager::OnDisable() { GameManager::GameStateChanged.Unsubscribe(this, &UIManager::OnGameStateChanged); }

void UIManager::Start() {
    const auto* gameManager = GetScene().Service<GameManager>();
    const GameState initialState = gameManager != nullptr ? gameManager->InitialGameState() : GameState::InGame;

    CheckAllGameStatePages();
    UIPage* initialPage = nullptr;
    const bool hasInitialPage = GetPage(initialState, initialPage);
    for (const auto& [state, page] : gameStatePages) {
        if (!page) continue;
        if (state == initialState) page->Show();
        // A page shared with the initial state is not hidden here: had the game manager's first
        // frame already shown it, this hide would outlast the immediate show below.
        else if (page.Get() != initialPage) page->Hide();
    }
    // Pages whose timed hide has just begun still count as visible, so this immediate hide takes
    // effect on them.
    for (const auto& [state, page] : gameStatePages)
        if (page) page->Hide(true);

    // An empty entry for the initial state is accepted silently and shows nothing; only a missing
    // entry is an error.
    if (hasInitialPage) {
        if (initialPage != nullptr) {
            initialPage->Show(true);
            SetCurrentPage(initialPage);
        }
    } else {
        engine::Log::Error(
            fmt::format("InitialGameState {} does not have a corresponding UIPage.", StateName(initialState)));
    }
}

// Only logs. An entry with a null page counts as present and gives no warning.
void UIManager::CheckAllGameStatePages() {
    UIPage* page = nullptr;
    for (GameState state : EnumValueList(GameState{}))
        if (!GetPage(state, page))
            engine::Log::Warning(
                fmt::format("GameState {} does not have a corresponding GameStateMenuPage.", StateName(state)));
}

void UIManager::OnGameStateChanged(GameState gameState) { SwitchGameStatePage(gameState); }

// Leaves page untouched when it returns false, so callers start it at null.
bool UIManager::GetPage(GameState gameState, UIPage*& page) {
    const engine::Ref<UIPage>* entry = engine::Lookup(gameStatePages, gameState);
    if (entry == nullptr) return false;
    page = entry->Get();
    return true;
}

void UIManager::SwitchGameStatePage(GameState gameState) {
    UIPage* page = nullptr;
    if (!GetPage(gameState, page)) {
        engine::Log::Error(fmt::format("Did not find a page corresponding to GameState {}", StateName(gameState)));
        return;
    }
    if (page == nullptr) {
        engine::Log::Error("Cannot switch to null page.");
        return;
    }
    // States that share a page switch without any transition. The lookup failures above return
    // before this point, so the current page then stays up.
    if (UIPage* current = _currentPage.Get()) {
        if (current == page) return;
        current->Hide();
    }
    SetCurrentPage(page);
    page->Show();
}

}  // namespace _LMR
