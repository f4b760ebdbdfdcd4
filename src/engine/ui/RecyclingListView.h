#pragma once
// A vertical scrolling list that only keeps the cells it shows. It asks its data source how many
// cells there are, how tall each is and, for each data index that comes into view, for a filled
// cell; a cell that scrolls out of view is deactivated and handed back by GetCellView to the next
// request for the same template, so scrolling a long list creates only a screenful of cells.
//
// Layout: the list's own rectangle is the viewport (clipped by a RectMask). Its child "Content"
// holds the cells top-down: data index 0 at the top, then each next one below it after `spacing`,
// with paddingTop and paddingBottom around them. The scroll position is in UI units from the top
// (0 shows the first cell at the top); dragging a finger up scrolls down the list. After a release
// the list glides on and slows down (inertia), clamped at both ends.
// A finger only reaches the list through a graphic: give the viewport or the cells an Image.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectSizeWatch.h"

namespace engine {

struct Prefab;
class RecyclingListView;
class RectTransform;

// Base of a cell shown by the list.
class ListCellView : public Component {
public:
    // The data index the cell shows (-1 while recycled).
    int DataIndex() const { return _dataIndex; }
    int CellIndex() const { return _cellIndex; }
    // Shows the cell's data again; called by RefreshVisibleCells.
    virtual void RefreshCellView() {}

private:
    friend class RecyclingListView;
    int _dataIndex = -1;
    int _cellIndex = -1;
    const Prefab* _template = nullptr;
};

class IListViewDataSource {
public:
    virtual ~IListViewDataSource() = default;
    virtual int GetNumberOfCells(RecyclingListView& list) = 0;
    // The cell's height in UI units.
    virtual float GetCellViewSize(RecyclingListView& list, int dataIndex) = 0;
    // A filled cell for the data index, usually taken with list.GetCellView(template); null
    // leaves the place empty.
    virtual ListCellView* GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) = 0;
};

class RecyclingListView : public Component, public IDragHandler {
public:
    // A component data source is dropped automatically when it is destroyed.
    void SetDataSource(IListViewDataSource* source);
    IListViewDataSource* DataSource() const;

    // A recycled cell of this template (reactivated), or a new one built under the content.
    // Logs an error and returns null when the template yields no ListCellView.
    ListCellView* GetCellView(const Prefab& cellTemplate);

    // Asks the data source again for everything, recycles every cell and scrolls to
    // scrollPositionFactor (0 the start of the list, 1 its end).
    void Reload(float scrollPositionFactor = 0.0f);
    // Calls RefreshCellView on every cell in view.
    void RefreshVisibleCells();

    float ScrollPosition() const { return _scrollPosition; }
    void SetScrollPosition(float position);
    // The largest scroll position: content height minus viewport height, at least 0.
    float ScrollSize() const;
    float ViewportHeight() const;
    float ContentHeight() const { return _contentHeight; }
    // The top of the cell at dataIndex, in content units from the top.
    float CellOffset(int dataIndex) const;
    void JumpToDataIndex(int dataIndex);

    int NumberOfCells() const { return static_cast<int>(_sizes.size()); }
    // Cells in view, ordered by data index.
    int VisibleCellCount() const { return static_cast<int>(_visible.size()); }
    ListCellView* VisibleCellAt(int position) const;
    // The cell in view that shows dataIndex, or null.
    ListCellView* VisibleCell(int dataIndex) const;
    // Every cell this list ever built (for checking reuse).
    int CreatedCellCount() const { return _createdCount; }

    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    void SetPadding(float top, float bottom) {
        _paddingTop = top;
        _paddingBottom = bottom;
    }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool value) { _inertia = value; }
    // Fraction of the velocity left after one second of gliding.
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }
    // Content units one notch of a mouse wheel scrolls.
    float WheelStep() const { return _wheelStep; }
    void SetWheelStep(float units) { _wheelStep = units > 0.0f ? units : 0.0f; }
    float Velocity() const { return _velocity; }
    bool IsDragging() const { return _dragging; }

    RectTransform* Content();

    // IDragHandler
    void OnInitializePotentialDrag(const PointerEvent&) override { _velocity = 0.0f; }
    void OnBeginDrag(const PointerEvent&) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent&) override { _dragging = false; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void EnsureSetUp();
    void UpdateVisibleCells();
    void Recycle(ListCellView* cell);
    void PlaceCell(ListCellView& cell, int dataIndex);
    void AddVisible(int dataIndex);
    void UpdateContentRect();
    bool VisibleRange(int& first, int& last) const;

    float _wheelStep = 160.0f;
    IListViewDataSource* _source = nullptr;
    Ref<Object> _sourceLife;  // set when the source is an engine object
    bool _sourceIsObject = false;
    Ref<RectTransform> _content;
    std::vector<float> _sizes;
    std::vector<float> _offsets;  // top of each cell, content units from the top
    std::vector<Ref<ListCellView>> _visible;
    std::vector<Ref<ListCellView>> _nextVisible;
    std::vector<Ref<ListCellView>> _recycled;
    float _contentHeight = 0.0f;
    float _scrollPosition = 0.0f;
    float _lastViewportHeight = -1.0f;
    RectSizeWatch _viewportSize;  // LateUpdate's look at the height, without a walk up each frame
    float _spacing = 0.0f;
    float _paddingTop = 0.0f;
    float _paddingBottom = 0.0f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _velocity = 0.0f;
    bool _dragging = false;
    int _createdCount = 0;
};

}  // namespace engine
