#pragma once
// The hint button of the play screen and what it says back.
//
// A press asks StackHints for a hint. The badge on the button shows the free hints left on this
// level, or the price with a coin once they are used. A hint that cannot be shown is said in a line over the
// board: no winning tap left (with a Restart button, shown until the level or part is loaded
// again), not enough money, or nothing found; the last two go after `messageSeconds`.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/StackHints.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
namespace _LMR {
class LevelData;
class LevelPartData;
}  // namespace _LMR

class StackHintButton : public engine::Component {
public:
    static constexpr const char* kNoWinningTapText = "No winning tap left";
    static constexpr const char* kNotEnoughMoneyText = "Not enough coins for a hint";
    static constexpr const char* kNotFoundText = "No hint here, try a tap";

    // Authored.
    engine::Ref<StackHints> hints;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> badge;
    engine::Ref<engine::GameObject> badgeCoin;  // beside the badge while it shows the price
    engine::Ref<engine::GameObject> message;    // shown with an answer that shows no tap
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::GameObject> restart;  // inside the message: shown when no tap can win
    float messageSeconds = 2.5f;

    // What the badge says now: the free hints left ("3"), or the price once they are used.
    std::string BadgeText() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void OnClick();
    void OnAnswer(StackHints::Answer answer);
    void OnHintsChanged();
    void OnLoadLevelPart(const _LMR::LevelData* level, const _LMR::LevelPartData* part, int partIndex);
    void Say(const char* text, bool offerRestart, float seconds);
    void Quiet();

    engine::Connections _connections;
    float _messageLeft = 0.0f;  // seconds; below 0 the message stays until a load
};
