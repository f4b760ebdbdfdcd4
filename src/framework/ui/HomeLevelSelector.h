#pragma once
// The home screen's level list: one cell per level of a container, the last level at the top.
// Every level is listed and every cell can be tapped (no locking). A tap selects the cell and at
// once announces the level through SelectedLevelData; the level loader answers by making it the
// player's level and loading it.
//
// The selector is the list view's data source. It builds its records on its first frame; the
// cells on screen show their records again every time the page holding the list is shown.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/RecyclingListView.h"
#include "framework/core/Announcements.h"

namespace engine {
struct Prefab;
}

namespace _LMR {

class HomeCellData;
class HomeCellView;
class LevelData;
class LevelDataContainer;
class UIPage;

class HomeLevelSelector : public engine::Component,
                          public engine::IListViewDataSource,
                          public HomeLevelSelectorEvents {  // SelectedLevelData: the level of a tapped cell
public:
    // Authored.
    float cellSize = 300.0f;
    engine::Ref<UIPage> parentPage;
    const LevelDataContainer* levelDataContainer = nullptr;
    engine::Ref<engine::RecyclingListView> scroller;
    const engine::Prefab* homeCellViewPrefab = nullptr;  // a template carrying a HomeCellView

    // IListViewDataSource
    int GetNumberOfCells(engine::RecyclingListView& list) override;
    float GetCellViewSize(engine::RecyclingListView& list, int dataIndex) override;
    engine::ListCellView* GetCellView(engine::RecyclingListView& list, int dataIndex, int cellIndex) override;

    // Rebuilds the records from the container and reloads the list at its start.
    void Reload();
    // Shows every cell on screen again.
    void UpdateView();
    void OnUnlockedAllLevels();

    // The records, last level first; a record's DataIndex is its position here.
    const std::vector<std::shared_ptr<HomeCellData>>& Records() const { return _reverseData; }
    const std::shared_ptr<HomeCellData>& CurrentSelection() const { return _selection; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    const std::shared_ptr<HomeCellData>& Selection() const { return _selection; }
    void SetSelection(const std::shared_ptr<HomeCellData>& value);

    // A cell was tapped (or, with no cell, the selection is dropped without any callback).
    void OnCellViewSelected(HomeCellView* cell);
    void OnPlayButtonClick();
    void OnShowParentPage();

    std::shared_ptr<HomeCellData> _selection;
    std::vector<std::shared_ptr<HomeCellData>> _reverseData;
    engine::Ref<UIPage> _listenedPage;
    engine::SubscriptionId _showSubscription = 0;
};

}  // namespace _LMR
