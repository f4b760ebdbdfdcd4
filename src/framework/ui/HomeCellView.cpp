/*
 * Shows one level record in a reusable list cell and reports presses on it. SetData moves the
 * cell's subscription from the old record to the new one and then repaints everything. After that,
 * a selection change in the record repaints only the selection look, while the current and cleared
 * marks wait for the next full refresh.
 */
#include "framework/ui/HomeCellView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/data/LevelData.h"
#include "framework/level/LevelCompletion.h"
#include "framework/level/LevelLoader.h"
#include "framework/ui/HomeCellData.h"

namespace _LMR {

void HomeCellView::Awake() {
    if (!selectButton) selectButton = GetComponent<engine::Button>();
    if (engine::Button* button = selectButton.Get()) {
        _clickSubscription = button->OnClick().Subscribe([this] { OnButtonClick(); });
        // The button subscribed to is remembered apart from the public selectButton field, so
        // OnDestroy unsubscribes from the right one even if that field has been reassigned.
        _listenedButton = button;
    }
}

void HomeCellView::OnDestroy() {
    StopListening();
    if (engine::Button* button = _listenedButton.Get()) button->OnClick().Unsubscribe(_clickSubscription);
}

void HomeCellView::StopListening() {
    if (_data) _data->SelectedChanged.Unsubscribe(this, &HomeCellView::OnSelectedChanged);
}

void HomeCellView::SetData(std::shared_ptr<HomeCellData> data) {
    // Must run while _data is still the old record; otherwise that record would go on painting its
    // selection onto a cell that now shows another level.
    StopListening();
    _data = std::move(data);
    if (_data) {
        // Never twice: a record handed to the same cell again keeps a single handler.
        _data->SelectedChanged.Unsubscribe(this, &HomeCellView::OnSelectedChanged);
        _data->SelectedChanged.Subscribe(this, &HomeCellView::OnSelectedChanged);
    }
    RefreshCellView();
}

void HomeCellView::RefreshCellView() {
    ListCellView::RefreshCellView();
    if (engine::Button* button = selectButton.Get()) button->SetInteractable(true);
    if (engine::Text* number = levelNumberText.Get()) number->SetEnabled(true);
    // A cell without a record keeps the texts and marks it last showed; only the button and the
    // number text have been enabled by this point.
    if (!_data) return;
    if (engine::Text* number = levelNumberText.Get()) number->SetText(std::to_string(_data->LevelIndex));
    if (engine::Text* name = levelNameText.Get())
        name->SetText(_data->LevelData != nullptr ? _data->LevelData->Name() : std::string());
    // Called directly because a record announces changes only: a reused cell would otherwise keep
    // the look of its previous record.
    OnSelectedChanged(_data->Selected());
    if (engine::Image* current = currentImage.Get())
        current->SetEnabled(_data->LevelIndex == LevelLoader::GlobalLevelIndex());
    if (engine::Image* cleared = completedImage.Get())
        cleared->SetEnabled(LevelCompletion::IsCleared(_data->LevelIndex));
}

void HomeCellView::OnSelectedChanged(bool selected) {
    if (engine::Image* extra = selectedImage.Get()) extra->SetEnabled(selected);
    if (engine::Image* background = selfImage.Get())
        background->SetSprite(selected ? selectedSprite : unselectedSprite);
}

void HomeCellView::OnButtonClick() {
    if (Selected) Selected(this);
}

}  // namespace _LMR
