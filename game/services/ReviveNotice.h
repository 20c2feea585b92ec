#pragma once
// The fail menu's word on a revive that did not come: a rewarded video closed before its end,
// or one that could not be shown, says so under the revive button until the player tries again
// or the menu closes.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Text;
}

namespace Skylark {

class ReviveNotice : public engine::Behaviour {
public:
    // The notice's text, shown and hidden with its object.
    engine::Ref<engine::Text> noticeText;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<ReviveNotice>& type);

private:
    void HandleVideoFailed();
    void HandleReviveRequested();
    void Show(bool shown);
};

}  // namespace Skylark
