/*
 * Shows a reason when a rewarded video fails and hides it when a revive is requested again. Both
 * handlers are attached only while the component is enabled, and enabling it starts with the
 * notice hidden. The reason comes from the hub's iVideoFailure, which must be set before the
 * failure event is raised.
 */
#include "game/services/ReviveNotice.h"

#include "game/core/GameType.h"
#include "game/core/MainManager.h"
#include "game/level/RevivePermissionProvider.h"
#include "game/options/Localization.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Skylark {

void ReviveNotice::OnEnable() {
    // Clears a notice left from the last time the menu was open.
    Show(false);
    MainManager::OnVideoFailedEvent.Subscribe({this, &ReviveNotice::HandleVideoFailed});
    RevivePermissionProvider::OnReviveRequested.Subscribe(
        {this, &ReviveNotice::HandleReviveRequested});
}

void ReviveNotice::OnDisable() {
    // Both events are static, so these must undo exactly what OnEnable subscribed.
    MainManager::OnVideoFailedEvent.Unsubscribe({this, &ReviveNotice::HandleVideoFailed});
    RevivePermissionProvider::OnReviveRequested.Unsubscribe(
        {this, &ReviveNotice::HandleReviveRequested});
}

void ReviveNotice::HandleVideoFailed() {
    if (!noticeText) return;
    // TarnAdManager stores 1 for a video closed early and 2 for any other failure.
    bool closed = MainManager::Instance()->iVideoFailure == 1;
    noticeText->text = Localization::Translate(closed ? "No revive: the video was closed early"
                                                      : "No revive: the video could not be shown");
    Show(true);
}

void ReviveNotice::HandleReviveRequested() {
    Show(false);
}

void ReviveNotice::Show(bool shown) {
    if (noticeText && noticeText->gameObject().activeSelf() != shown)
        noticeText->gameObject().SetActive(shown);
}

void ReviveNotice::Reflect(engine::TypeBuilder<ReviveNotice>& type) {
    type.Field("noticeText", &ReviveNotice::noticeText);
}

namespace {
const GameType<ReviveNotice> registration("ReviveNotice");
}  // namespace

}  // namespace Skylark
