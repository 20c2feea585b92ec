#pragma once
// Rewarded videos in strict rotation over three networks. The outcome only sets one of the
// hub's two video flags; the hub acts on it in its own frame step.

#include "engine/core/Component.h"
#include "engine/core/StaticRef.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>

class TarnAdManager : public engine::Behaviour {
public:
    // The held manager, else one in the loaded scenes, else a new "Ad Manager" that survives
    // scene loads.
    static TarnAdManager* Instance();

    void ShowNextRewardedAd();

    static void Reflect(engine::TypeBuilder<TarnAdManager>& type);

private:
    static void CompleteMethod(bool completed);

    // 0 AdMob, 1 AppLovin, 2 OrreryAds; starts at AdMob in every run.
    int32_t adIndex = 0;
    float lastAudioVolume = 0;

    static inline engine::StaticRef<TarnAdManager> instance{"TarnAdManager.Instance"};
};
