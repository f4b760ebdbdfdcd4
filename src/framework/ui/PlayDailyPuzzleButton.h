#pragma once
// The button of a daily puzzle: labelled "Play" and the puzzle's date, it announces that date when
// pressed (the zero date until UpdateDate gave it one).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/ClassEvent.h"
#include "framework/ui/DateTime.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace _LMR {

class PlayDailyPuzzleButton : public engine::Component {
public:
    static inline ClassEvent<PlayDailyPuzzleButton, const DateTime&> Clicked;

    // Designer value: the label.
    engine::Ref<engine::Text> text;

    // Labels the button "Play <short date>" and makes the next press announce this date.
    void UpdateDate(const DateTime& dateTime);
    const DateTime& Date() const { return _dateTime; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();

    engine::Ref<engine::Button> _button;
    DateTime _dateTime;
};

}  // namespace _LMR
