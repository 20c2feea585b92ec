/*
 * Carries a revive from request to grant over two static channels. RequestRevive raises the first,
 * and the handler answers by granting at the end of the frame or by asking MainManager for a
 * rewarded ad. Update watches the hub's bGrantRevive flag and turns it into a grant, which
 * LevelFailController hears on the second channel.
 */
#include "game/level/RevivePermissionProvider.h"

#include "game/core/GameType.h"
#include "game/core/MainManager.h"

namespace Skylark {

void RevivePermissionProvider::OnEnable() {
    OnReviveRequested.Subscribe({this, &RevivePermissionProvider::HandleReviveRequested});
}

void RevivePermissionProvider::Update() {
    MainManager* hub = MainManager::Instance();
    if (!hub->bGrantRevive) return;
    GrantRevive();
    // Clearing the flag makes one setting of it yield one grant; handlers of the grant run while
    // it is still set.
    hub->bGrantRevive = false;
}

void RevivePermissionProvider::OnDisable() {
    OnReviveRequested.Unsubscribe({this, &RevivePermissionProvider::HandleReviveRequested});
}

// The request is answered through the channel, so this class responds only while a provider is
// enabled.
void RevivePermissionProvider::RequestRevive() { OnReviveRequested.Raise(); }

void RevivePermissionProvider::GrantRevive() { OnReviveGranted.Raise(); }

void RevivePermissionProvider::HandleReviveRequested() {
    if (bypassAdsProvider)
        StartRoutine(GrantAtEndOfFrame());
    else
        MainManager::Instance()->ShowRewardedAd();
}

engine::Routine RevivePermissionProvider::GrantAtEndOfFrame() {
    co_await engine::EndOfFrame();
    // A free revive reopens the level exactly as a paid one does, so it can still lose lives,
    // fail and complete afterwards.
    MainManager::Instance()->bFailed = false;
    // Raised after bFailed is cleared, so the handlers already find the level open again.
    GrantRevive();
}

void RevivePermissionProvider::Reflect(engine::TypeBuilder<RevivePermissionProvider>& type) {
    type.Field("bypassAdsProvider", &RevivePermissionProvider::bypassAdsProvider)
        .Method("RequestRevive", &RevivePermissionProvider::RequestRevive)
        .Method("GrantRevive", &RevivePermissionProvider::GrantRevive)
        .Method("HandleReviveRequested", &RevivePermissionProvider::HandleReviveRequested);
}

namespace {
const GameType<RevivePermissionProvider> registration("RevivePermissionProvider");
}  // namespace

}  // namespace Skylark
