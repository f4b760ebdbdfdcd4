#pragma once
// One cell of the home screen's level list: the level's number (counted from 0) and its name on
// a background that changes with the selection, and marks for the level the player is on and the
// levels already cleared. The whole cell is a button; a press tells the selector through `Selected`.
//
// The list reuses cells while scrolling: SetData hands the cell another record, and the cell
// stops listening to the old one. The records are shared with the selector, so a cell still
// holding a record from an earlier reload never points at freed memory.
#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace _LMR {

class HomeCellData;
class HomeCellView;

using CellViewSelectedDelegate = std::function<void(HomeCellView*)>;

class HomeCellView : public engine::ListCellView {
public:
    // Authored. selectButton defaults to the button on the cell's own object.
    engine::Ref<engine::Button> selectButton;
    engine::Ref<engine::Image> selfImage;
    engine::Sprite selectedSprite;
    engine::Sprite unselectedSprite;
    engine::Ref<engine::Image> selectedImage;
    engine::Ref<engine::Text> levelNumberText;
    engine::Ref<engine::Text> levelNameText;
    // Optional marks, shown at every refresh: the level the player is on (the saved global level
    // index) and a level already cleared (LevelCompletion).
    engine::Ref<engine::Image> currentImage;
    engine::Ref<engine::Image> completedImage;

    // Called with the cell when its button is pressed; one callback, set by the selector.
    CellViewSelectedDelegate Selected;

    void SetData(std::shared_ptr<HomeCellData> data);
    const std::shared_ptr<HomeCellData>& Data() const { return _data; }

    void RefreshCellView() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnButtonClick();
    // The selection look: the extra image and the background's sprite.
    void OnSelectedChanged(bool selected);
    void StopListening();

    std::shared_ptr<HomeCellData> _data;
    engine::Ref<engine::Button> _listenedButton;
    engine::SubscriptionId _clickSubscription = 0;
};

}  // namespace _LMR
