/*
 * Listens for level parts from creation to destruction and switches the hint's content on or off
 * to suit each one.
 */
#include "framework/ui/TutorialHintUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/data/LevelPartData.h"
#include "framework/level/LevelController.h"

namespace _LMR {

void TutorialHintUI::Awake() { LevelController::OnLoadLevelPart.Subscribe(this, &TutorialHintUI::OnLoadLevelPart); }

void TutorialHintUI::OnDestroy() {
    LevelController::OnLoadLevelPart.Unsubscribe(this, &TutorialHintUI::OnLoadLevelPart);
}

void TutorialHintUI::OnLoadLevelPart(const LevelData*, const LevelPartData* part, int) {
    // A null part counts as one without a hint; it is tested first because the second test reads
    // through the pointer.
    const bool shown = part != nullptr && !part->TutorialHint().empty();
    if (shown && text) text->SetText(part->TutorialHint());
    if (content) content->SetActive(shown);
}

}  // namespace _LMR
