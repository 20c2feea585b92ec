#pragma once
// The desktop's consent form: a modal card over everything, shown while the consent service has
// a form on the screen, with Accept and Reject and a link that shows more about the choice.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Text;
}

class ConsentFormPanel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;
    // Shown by the "more" link, hidden again by its second press.
    engine::Ref<engine::GameObject> details;
    engine::Ref<engine::Text> moreText;

    void Update() override;

    // The card's buttons.
    void Accept();
    void Reject();
    void ToggleMore();

    static void Reflect(engine::TypeBuilder<ConsentFormPanel>& type);

private:
    void ShowDetails(bool shown);
};
