/*
 * Feeds a recycling list with one shared record per level and turns a cell press into an
 * announcement of that level. Start registers the data source, clears the selection and calls
 * Reload, which builds the records before the list is reloaded. A press goes from the cell's
 * callback to OnCellViewSelected, which updates the records' flags; cells repaint through the
 * records' SelectedChanged event, and the level is announced last. The list's data index is also
 * the index into _reverseData, so the two must stay in step.
 */
#include "framework/ui/HomeLevelSelector.h"

#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/ui/HomeCellData.h"
#include "framework/ui/HomeCellView.h"
#include "framework/ui/UIPage.h"

namespace _LMR {

void HomeLevelSelector::OnEnable() {
    if (UIPage* page = parentPage.Get()) {
        _showSubscription = page->OnShow.Subscribe([this] { OnShowParentPage(); });
        _listenedPage = page;
    }
}

void HomeLevelSelector::OnDisable() {
    if (UIPage* page = _listenedPage.Get()) page->OnShow.Unsubscribe(_showSubscription);
    _listenedPage.Reset();
    _showSubscription = 0;
}

void HomeLevelSelector::Start() {
    if (engine::RecyclingListView* list = scroller.Get()) list->SetDataSource(this);
    OnCellViewSelected(nullptr);
    Reload();
}

void HomeLevelSelector::Reload() {
    // No cell may keep listening to a record of the previous build.
    for (const auto& record : _reverseData) record->SelectedChanged.Clear();
    const int count = levelDataContainer != nullptr ? levelDataContainer->Count() : 0;
    std::vector<std::shared_ptr<HomeCellData>> records;
    records.reserve(static_cast<size_t>(count));
    if (levelDataContainer != nullptr) {
        int n = 0;
        int c = count;
        for (const LevelData* level : levelDataContainer->LevelDatas()) {
            // Inserting at the front reverses the order. With 3 levels the pairs (n, c - 1) are
            // (0, 2), (1, 1) and (2, 0), so the container's first level ends up in slot 2 and each
            // DataIndex equals its slot.
            records.insert(records.begin(), std::make_shared<HomeCellData>(level, n, c - 1));
            ++n;
            --c;
        }
    }
    // The new records must be in place before the list reloads, because GetCellView reads them by
    // index.
    _reverseData = std::move(records);
    if (engine::RecyclingListView* list = scroller.Get()) list->Reload(0.0f);
}

int HomeLevelSelector::GetNumberOfCells(engine::RecyclingListView& /*list*/) {
    return levelDataContainer != nullptr ? levelDataContainer->Count() : 0;
}

float HomeLevelSelector::GetCellViewSize(engine::RecyclingListView& /*list*/, int /*dataIndex*/) { return cellSize; }

engine::ListCellView* HomeLevelSelector::GetCellView(engine::RecyclingListView& list, int dataIndex,
                                                     int /*cellIndex*/) {
    engine::ListCellView* taken = homeCellViewPrefab != nullptr ? list.GetCellView(*homeCellViewPrefab) : nullptr;
    auto* cell = dynamic_cast<HomeCellView*>(taken);
    // One error covers a missing template, a template of another cell type and an index outside
    // the records.
    if (cell == nullptr || dataIndex < 0 || dataIndex >= static_cast<int>(_reverseData.size())) {
        engine::Log::Error("HomeLevelSelector: the level cell is missing (the cell template gives no HomeCellView)");
        return nullptr;
    }
    // The callback holds a handle instead of this, so a press that comes after the selector is
    // destroyed does nothing.
    const engine::Ref<HomeLevelSelector> self(this);
    cell->Selected = [self](HomeCellView* pressed) {
        if (HomeLevelSelector* selector = self.Get()) selector->OnCellViewSelected(pressed);
    };
    cell->SetData(_reverseData[static_cast<size_t>(dataIndex)]);
    return cell;
}

void HomeLevelSelector::SetSelection(const std::shared_ptr<HomeCellData>& value) {
    if (!value || value == _selection) return;
    // The earlier selection may be a record from before a Reload. The loop in OnCellViewSelected
    // covers current records only, so the old flag is cleared here.
    if (_selection && _selection->Selected()) _selection->SetSelected(false);
    _selection = value;
    _selection->SetSelected(true);
}

void HomeLevelSelector::OnCellViewSelected(HomeCellView* cell) {
    if (cell == nullptr) {
        _selection.reset();
        return;
    }
    engine::Log::Info("Selected cell view");
    const int chosen = cell->DataIndex();
    // SetSelected ignores a value it already has, so only records whose flag flips repaint their
    // cells. Tapping the selected cell again changes no flag but still announces its level.
    for (size_t i = 0; i < _reverseData.size(); ++i) {
        const std::shared_ptr<HomeCellData>& record = _reverseData[i];
        if (static_cast<int>(i) == chosen) {
            record->SetSelected(true);
            SetSelection(record);
        } else {
            record->SetSelected(false);
        }
    }
    OnPlayButtonClick();
}

void HomeLevelSelector::OnPlayButtonClick() {
    if (_selection && SelectedLevelData.HasSubscribers()) SelectedLevelData.Raise(_selection->LevelData);
}

void HomeLevelSelector::OnShowParentPage() { UpdateView(); }

void HomeLevelSelector::OnUnlockedAllLevels() { UpdateView(); }

void HomeLevelSelector::UpdateView() {
    // The records are kept as they are; the refresh lets visible cells read the current-level and
    // cleared marks again, which may have changed since they were last painted.
    if (engine::RecyclingListView* list = scroller.Get()) list->RefreshVisibleCells();
}

}  // namespace _LMR
