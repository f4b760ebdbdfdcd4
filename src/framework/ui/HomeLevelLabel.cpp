/*
 * Rewrites the label from the saved level index each time the page is shown, listening only while
 * enabled.
 */
#include "framework/ui/HomeLevelLabel.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "framework/level/LevelLoader.h"
#include "framework/ui/UIPage.h"

namespace _LMR {

void HomeLevelLabel::OnEnable() {
    if (UIPage* shownWith = page.Get()) {
        _showSubscription = shownWith->OnShow.Subscribe([this] { Refresh(); });
        _listenedPage = shownWith;
    }
}

void HomeLevelLabel::OnDisable() {
    if (UIPage* shownWith = _listenedPage.Get()) shownWith->OnShow.Unsubscribe(_showSubscription);
    _listenedPage.Reset();
}

void HomeLevelLabel::Refresh() {
    // Index 4 with the default prefix reads "Level 5"; the cells of the level list print the index
    // itself, so there the same level reads 4.
    if (engine::Text* label = text.Get())
        label->SetText(fmt::format("{}{}", prefix, LevelLoader::GlobalLevelIndex() + 1));
}

}  // namespace _LMR
