#pragma once
// Turns a revive button press into a granted revive: through a rewarded video, or at the end
// of the frame when advertisements are bypassed.

#include "game/core/EventChannel.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Skylark {

class RevivePermissionProvider : public engine::Behaviour {
public:
    bool bypassAdsProvider = false;

    static inline EventChannel<RevivePermissionProvider> OnReviveRequested{
        "RevivePermissionProvider.OnReviveRequested"};
    static inline EventChannel<RevivePermissionProvider> OnReviveGranted{
        "RevivePermissionProvider.OnReviveGranted"};

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Bound to both revive buttons of the fail menu.
    virtual void RequestRevive();
    virtual void GrantRevive();

    static void Reflect(engine::TypeBuilder<RevivePermissionProvider>& type);

protected:
    virtual void HandleReviveRequested();

private:
    engine::Routine GrantAtEndOfFrame();
};

}  // namespace Skylark
