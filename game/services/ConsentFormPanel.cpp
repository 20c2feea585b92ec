/*
 * Mirrors the consent service's form state onto the panel by polling it each frame. The buttons
 * only send an answer to the service; the card disappears when a later Update sees that the form
 * is no longer showing. ShowDetails keeps the details and the link's label in step.
 */
#include "game/services/ConsentFormPanel.h"

#include "game/core/GameType.h"
#include "game/options/Localization.h"
#include "game/presentation/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"

namespace {
// These English texts also serve as the translation keys in ShowDetails, so a reworded label needs
// its translations keyed to the new wording.
constexpr const char* kMoreLabel = "More about your choice";
constexpr const char* kLessLabel = "Less";
}  // namespace

void ConsentFormPanel::Update() {
    bool showing = engine::Platform::Current().consent().isFormShowing();
    // The panel's own active state is the record of the last frame, so the lines below run only on
    // a change. Without this, ShowDetails(false) would close the details again each frame.
    if (!panel || panel->activeSelf() == showing) return;
    panel->SetActive(showing);
    // Each time the form comes up it starts short.
    if (showing) ShowDetails(false);
}

void ConsentFormPanel::Accept() {
    engine::Platform::Current().consent().AnswerForm(true);
}

void ConsentFormPanel::Reject() {
    engine::Platform::Current().consent().AnswerForm(false);
}

void ConsentFormPanel::ToggleMore() {
    ShowDetails(!(details && details->activeSelf()));
}

void ConsentFormPanel::ShowDetails(bool shown) {
    if (details) details->SetActive(shown);
    if (!moreText) return;
    // The label names what the next press does, not the present state.
    const char* label = shown ? kLessLabel : kMoreLabel;
    // The link's own translator keeps the new label when the player picks another language.
    if (auto* localized = moreText->GetComponent<Skylark::LocalizedText>()) {
        localized->key = label;
        localized->Refresh();
    } else {
        moreText->text = Skylark::Localization::Translate(label);
    }
}

void ConsentFormPanel::Reflect(engine::TypeBuilder<ConsentFormPanel>& type) {
    type.Field("panel", &ConsentFormPanel::panel)
        .Field("details", &ConsentFormPanel::details)
        .Field("moreText", &ConsentFormPanel::moreText)
        .Method("Accept", &ConsentFormPanel::Accept)
        .Method("Reject", &ConsentFormPanel::Reject)
        .Method("ToggleMore", &ConsentFormPanel::ToggleMore);
}

namespace {
const Skylark::GameType<ConsentFormPanel> registration("ConsentFormPanel");
}  // namespace
