/*
 * Scrolls a long list by moving one content rectangle and holding cells only for the data indices
 * that overlap the viewport. Reload measures the cells into sizes and offsets; later scrolling by
 * drag, wheel, glide or jump goes through SetScrollPosition, which clamps the position, moves the
 * content and updates the visible cells from those offsets. Cells that leave the range are
 * recycled before new ones are requested, so the same pass can reuse them. New data, spacing or
 * padding take effect at the next Reload.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr float kStopSpeed = 1.0f;  // UI units per second below which a glide ends
}

void RecyclingListView::Awake() { EnsureSetUp(); }

// Awake, Content, GetCellView and Reload all call this, so any of them may come first. Once the
// content exists, only the two components on the list itself are checked again.
void RecyclingListView::EnsureSetUp() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    if (!GetComponent<RectMask>()) gameObject().AddComponent<RectMask>();
    if (_content) return;
    Transform* child = transform().Find("Content");
    GameObject* content = child ? &child->gameObject() : GetScene().CreateObject("Content", &transform());
    RectTransform* rt = content->GetComponent<RectTransform>();
    if (!rt) rt = content->AddComponent<RectTransform>();
    // Stretched across the viewport's width and pinned to its top edge, so the anchored y is the
    // scroll distance and the size delta's height is the full content height.
    rt->SetAnchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
    rt->SetPivot(Vec2(0.5f, 1.0f));
    _content = rt;
    UpdateContentRect();
}

RectTransform* RecyclingListView::Content() {
    EnsureSetUp();
    return _content.Get();
}

// A source that is not an engine Object can't be watched for destruction, so it must outlive its
// use here or be replaced first. Setting a source does not load it: call Reload.
void RecyclingListView::SetDataSource(IListViewDataSource* source) {
    _source = source;
    auto* object = dynamic_cast<Object*>(source);
    _sourceIsObject = object != nullptr;
    _sourceLife = object;
}

IListViewDataSource* RecyclingListView::DataSource() const {
    // _sourceLife is empty both for a plain source and for a destroyed one; the flag tells them
    // apart.
    if (_sourceIsObject && !_sourceLife) return nullptr;
    return _source;
}

ListCellView* RecyclingListView::GetCellView(const Prefab& cellTemplate) {
    EnsureSetUp();
    // Searches from the back, so the most recently recycled match is taken first. Templates match
    // by address: an equal copy of a Prefab would not find the cells built from the original.
    for (size_t i = _recycled.size(); i-- > 0;) {
        ListCellView* cell = _recycled[i].Get();
        if (!cell || cell->_template != &cellTemplate) continue;
        // The last entry fills the hole, which avoids shifting the rest; the pool's order carries
        // no meaning.
        _recycled[i] = _recycled.back();
        _recycled.pop_back();
        cell->gameObject().SetActive(true);
        return cell;
    }
    GameObject* object = cellTemplate.build ? cellTemplate.build(GetScene()) : nullptr;
    if (!object) {
        Log::Error("List view couldn't build a cell from template '" + cellTemplate.name + "'.");
        return nullptr;
    }
    auto* cell = object->GetComponent<ListCellView>();
    if (!cell) {
        Log::Error("List view cell template '" + cellTemplate.name + "' has no ListCellView component.");
        // The built object has no use without its cell component, so it must not stay behind in
        // the scene.
        GetScene().Destroy(object);
        return nullptr;
    }
    object->transform().SetParent(&_content->transform(), false);
    if (!object->GetComponent<RectTransform>()) object->AddComponent<RectTransform>();
    cell->_template = &cellTemplate;
    ++_createdCount;
    return cell;
}

void RecyclingListView::Reload(float scrollPositionFactor) {
    EnsureSetUp();
    // Recycling comes before the source is asked for anything, so the old cells can serve the new
    // data.
    for (auto& ref : _visible)
        if (ListCellView* cell = ref.Get()) Recycle(cell);
    _visible.clear();
    IListViewDataSource* source = DataSource();
    int count = source ? std::max(0, source->GetNumberOfCells(*this)) : 0;
    _sizes.resize(static_cast<size_t>(count));
    _offsets.resize(static_cast<size_t>(count));
    // With paddingTop 10, spacing 5, heights 20 and 30 and paddingBottom 10, the offsets are 10
    // and 35 and the content height is 75. The last cell gets no spacing after it.
    float y = _paddingTop;
    for (int i = 0; i < count; ++i) {
        // A negative height counts as 0, because VisibleRange's searches rely on tops and bottoms
        // that don't decrease with the index.
        _sizes[static_cast<size_t>(i)] = std::max(0.0f, source->GetCellViewSize(*this, i));
        _offsets[static_cast<size_t>(i)] = y;
        y += _sizes[static_cast<size_t>(i)] + (i + 1 < count ? _spacing : 0.0f);
    }
    _contentHeight = y + _paddingBottom;
    _velocity = 0.0f;
    // ScrollSize reads _contentHeight, so this must follow the measuring loop.
    _scrollPosition = Clamp01(scrollPositionFactor) * ScrollSize();
    // Noted here so that LateUpdate doesn't repeat the work for a height already handled.
    _lastViewportHeight = ViewportHeight();
    UpdateContentRect();
    UpdateVisibleCells();
}

void RecyclingListView::RefreshVisibleCells() {
    for (size_t i = 0; i < _visible.size(); ++i)
        if (ListCellView* cell = _visible[i].Get()) cell->RefreshCellView();
}

float RecyclingListView::ViewportHeight() const {
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt ? rt->LocalRect().height : 0.0f;
}

float RecyclingListView::ScrollSize() const { return std::max(0.0f, _contentHeight - ViewportHeight()); }

float RecyclingListView::CellOffset(int dataIndex) const {
    if (dataIndex < 0 || dataIndex >= NumberOfCells()) return 0.0f;
    return _offsets[static_cast<size_t>(dataIndex)];
}

// An index out of range has offset 0 and so scrolls to the start. Near the end the clamp wins, and
// the cell lands below the viewport's top.
void RecyclingListView::JumpToDataIndex(int dataIndex) { SetScrollPosition(CellOffset(dataIndex)); }

void RecyclingListView::SetScrollPosition(float position) {
    _scrollPosition = std::clamp(position, 0.0f, ScrollSize());
    UpdateContentRect();
    UpdateVisibleCells();
}

ListCellView* RecyclingListView::VisibleCellAt(int position) const {
    if (position < 0 || position >= VisibleCellCount()) return nullptr;
    return _visible[static_cast<size_t>(position)].Get();
}

ListCellView* RecyclingListView::VisibleCell(int dataIndex) const {
    for (const auto& ref : _visible)
        if (ListCellView* cell = ref.Get(); cell && cell->_dataIndex == dataIndex) return cell;
    return nullptr;
}

void RecyclingListView::UpdateContentRect() {
    if (RectTransform* content = _content.Get()) {
        // A position of 100 lifts the content by 100 units, which brings the cell with offset 100
        // to the viewport's top.
        content->SetAnchoredPosition(Vec2(0.0f, _scrollPosition));
        content->SetSizeDelta(Vec2(0.0f, _contentHeight));
    }
}

// Finds the inclusive range of overlapping cells. For four cells 100 tall without spacing, a
// viewport of 100 and position 150, the view spans 150 to 250: cell 1 is the first to end below
// 150, cell 3 the first to start at or past 250, so the range is 1 to 2.
bool RecyclingListView::VisibleRange(int& first, int& last) const {
    float height = ViewportHeight();
    int count = NumberOfCells();
    if (count == 0 || height <= 0.0f) return false;
    float top = _scrollPosition, bottom = _scrollPosition + height;
    // Cell tops and bottoms both grow with the index, so binary searches find both ends.
    int lo = 0, hi = count;
    while (lo < hi) {  // the first cell whose bottom is below the viewport's top
        int mid = (lo + hi) / 2;
        size_t m = static_cast<size_t>(mid);
        if (_offsets[m] + _sizes[m] <= top) lo = mid + 1;
        else hi = mid;
    }
    first = lo;
    hi = count;
    while (lo < hi) {  // the first cell whose top is at or past the viewport's bottom
        int mid = (lo + hi) / 2;
        if (_offsets[static_cast<size_t>(mid)] < bottom) lo = mid + 1;
        else hi = mid;
    }
    last = lo - 1;
    // When the viewport shows only spacing or padding, the second search stops where it began,
    // last is first - 1 and the result is false.
    return first <= last;
}

// Keeps the object and its _template, by which GetCellView finds it again.
void RecyclingListView::Recycle(ListCellView* cell) {
    cell->_dataIndex = -1;
    cell->_cellIndex = -1;
    cell->gameObject().SetActive(false);
    _recycled.push_back(cell);
}

void RecyclingListView::PlaceCell(ListCellView& cell, int dataIndex) {
    cell._dataIndex = dataIndex;
    cell._cellIndex = dataIndex;
    // A cell the source made by itself may sit elsewhere in the scene.
    if (cell.transform().Parent() != &_content->transform()) cell.transform().SetParent(&_content->transform(), false);
    RectTransform* rt = cell.GetComponent<RectTransform>();
    if (!rt) rt = cell.gameObject().AddComponent<RectTransform>();
    rt->SetAnchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
    rt->SetPivot(Vec2(0.5f, 1.0f));
    // Offsets count downwards while y grows upwards, hence the minus sign.
    rt->SetAnchoredPosition(Vec2(0.0f, -_offsets[static_cast<size_t>(dataIndex)]));
    rt->SetSizeDelta(Vec2(0.0f, _sizes[static_cast<size_t>(dataIndex)]));
    if (!cell.gameObject().ActiveSelf()) cell.gameObject().SetActive(true);
}

void RecyclingListView::AddVisible(int dataIndex) {
    IListViewDataSource* source = DataSource();
    ListCellView* cell = source ? source->GetCellView(*this, dataIndex, dataIndex) : nullptr;
    // A skipped index adds no entry, so a position in _visible is not always the data index minus
    // the first one.
    if (!cell) return;
    // A source that hands out a cell it did not take from GetCellView: make sure it is not also
    // waiting for reuse.
    for (size_t i = 0; i < _recycled.size(); ++i)
        if (_recycled[i].Get() == cell) {
            _recycled[i] = _recycled.back();
            _recycled.pop_back();
            break;
        }
    PlaceCell(*cell, dataIndex);
    _nextVisible.push_back(cell);
}

// Going from cells 2 to 5 to a range of 4 to 7, this recycles 2 and 3, keeps 4 and 5, and asks the
// source for 6 and 7 only.
void RecyclingListView::UpdateVisibleCells() {
    if (!_content) return;
    int first = 0, last = -1;
    bool any = VisibleRange(first, last);
    // Cells that stay in view form one run of data indices, since both ranges are contiguous.
    int keptFirst = -1, keptLast = -1;
    size_t kept = 0;
    for (size_t i = 0; i < _visible.size(); ++i) {
        ListCellView* cell = _visible[i].Get();
        if (!cell) continue;
        if (any && cell->_dataIndex >= first && cell->_dataIndex <= last) {
            if (keptFirst < 0) keptFirst = cell->_dataIndex;
            keptLast = cell->_dataIndex;
            // Compacts in place: kept never runs ahead of i, so no unread entry is overwritten.
            _visible[kept++] = _visible[i];
        } else {
            Recycle(cell);
        }
    }
    _visible.resize(kept);
    _nextVisible.clear();
    if (any) {
        // With nothing kept, the leading loop covers the whole range and the trailing one is
        // skipped. Lead, kept and trail are appended in that order to keep the cells sorted by
        // data index.
        int leadEnd = kept > 0 ? keptFirst - 1 : last;
        for (int i = first; i <= leadEnd; ++i) AddVisible(i);
        for (size_t i = 0; i < kept; ++i) _nextVisible.push_back(_visible[i]);
        if (kept > 0)
            for (int i = keptLast + 1; i <= last; ++i) AddVisible(i);
    }
    // Swapping lets both vectors reuse their storage from one scroll to the next.
    _visible.swap(_nextVisible);
    _nextVisible.clear();
}

void RecyclingListView::OnBeginDrag(const PointerEvent&) {
    _dragging = true;
    _velocity = 0.0f;
}

void RecyclingListView::OnDrag(const PointerEvent& e) {
    const RectTransform* rt = GetComponent<RectTransform>();
    float pixelsPerUnit = rt ? rt->PixelScale().y : 0.0f;
    if (pixelsPerUnit == 0.0f) return;
    float before = _scrollPosition;
    // The delta is in pixels: 30 pixels at a scale of 2 scroll 15 units.
    SetScrollPosition(_scrollPosition + e.delta.y / pixelsPerUnit);
    float dt = Time::DeltaTime();
    if (dt > 0.0f) {
        // Measured from the clamped movement, so pushing against an end brings the speed towards
        // 0.
        float speed = (_scrollPosition - before) / dt;
        // Smooths out uneven frames. At 0.02 s the weight is 0.2, so 15 units moved from rest give
        // a speed of 750 and a velocity of 150.
        _velocity = Lerp(_velocity, speed, std::min(1.0f, dt * 10.0f));
    }
}

void RecyclingListView::Update() {
    // A mouse wheel over the list scrolls it a notch at a time, away from the user toward its start.
    if (const float steps = Input::ScrollSteps(); steps != 0.0f && !_dragging)
        if (const RectTransform* rt = GetComponent<RectTransform>();
            rt && rt->ScreenRect().Contains(Input::ScrollPosition())) {
            _velocity = 0.0f;
            SetScrollPosition(_scrollPosition - steps * _wheelStep);
        }
    if (_dragging || !_inertia) return;
    if (std::fabs(_velocity) < kStopSpeed) {
        _velocity = 0.0f;
        return;
    }
    float dt = Time::DeltaTime();
    // Raising the rate to dt makes the slowdown independent of frame rate: at a rate of 0.25, two
    // half-second frames each halve the velocity.
    _velocity *= std::pow(_decelerationRate, dt);
    float wanted = _scrollPosition + _velocity * dt;
    SetScrollPosition(wanted);
    // Exact comparison works because the clamp returns a position within the range unchanged.
    if (_scrollPosition != wanted) _velocity = 0.0f;  // stopped at an end
}

void RecyclingListView::LateUpdate() {
    // ViewportHeight(), worked out again only when something that sizes the list changed.
    float height = GetComponent<RectTransform>() ? _viewportSize.SizeOf(gameObject()).y : 0.0f;
    if (height == _lastViewportHeight) return;
    _lastViewportHeight = height;
    // Setting the same position again clamps it to the new scroll size.
    SetScrollPosition(_scrollPosition);  // a resized screen shows more or fewer cells
}

}  // namespace engine
