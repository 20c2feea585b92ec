/*
 * Requests a rewarded video from the network at adIndex, then moves the index on. The result
 * arrives in the static CompleteMethod, which needs no manager object and only writes to the
 * MainManager hub. Instance finds or creates the one manager and holds it for later calls.
 */
#include "game/services/TarnAdManager.h"

#include "game/core/GameType.h"
#include "game/core/MainManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace {
struct Network {
    engine::AdNetwork network;
    const char* logLine;
};
// Indexed by adIndex, so the order here is the order of the rotation. The wrap in
// ShowNextRewardedAd uses a literal 2 for the last entry and has to change along with this table.
constexpr Network kRotation[] = {
    {engine::AdNetwork::AdMob, "ShowNextRewardedAd Admob"},
    {engine::AdNetwork::AppLovin, "ShowNextRewardedAd Applovin"},
    {engine::AdNetwork::OrreryAds, "ShowNextRewardedAd OrreryAds"},
};
}  // namespace

TarnAdManager* TarnAdManager::Instance() {
    // A manager already marked for destruction is passed over, so callers don't get one that is
    // about to vanish.
    if (TarnAdManager* held = instance.get(); held && !held->IsDestroyRequested()) return held;
    TarnAdManager* manager = engine::FindObjectOfType<TarnAdManager>();
    if (!manager) {
        engine::GameObject* object = engine::GameObject::Create("Ad Manager");
        manager = object->AddComponent<TarnAdManager>();
        engine::DontDestroyOnLoad(object);
    }
    instance.Set(manager);
    return manager;
}

void TarnAdManager::ShowNextRewardedAd() {
    engine::Log::Info("ShowNextRewardedAd: " + std::to_string(adIndex));
    const Network& next = kRotation[adIndex];
    engine::Log::Info(next.logLine);
    engine::Platform::Current().ads().ShowRewardedVideo(next.network,
                                                        &TarnAdManager::CompleteMethod);
    // The rotation moves on whatever the outcome, even if none is ever reported.
    adIndex = adIndex + 1 > 2 ? 0 : adIndex + 1;
}

void TarnAdManager::CompleteMethod(bool completed) {
    engine::Log::Info(std::string("Rewarded Completed ") + engine::BoolText(completed));
    MainManager* hub = MainManager::Instance();
    if (completed) {
        hub->isVideoCompleted = true;
        return;
    }
    bool closed = engine::Platform::Current().ads().lastVideoEnd() == engine::VideoEnd::ClosedEarly;
    // The reason is stored before the flag is raised, so whoever sees isVideoFailed finds the
    // matching reason. ReviveNotice picks its text by this number.
    hub->iVideoFailure = closed ? 1 : 2;
    hub->isVideoFailed = true;
}

void TarnAdManager::Reflect(engine::TypeBuilder<TarnAdManager>& type) {
    type.PrivateField("adIndex", &TarnAdManager::adIndex)
        .PrivateField("lastAudioVolume", &TarnAdManager::lastAudioVolume)
        .Method("ShowNextRewardedAd", &TarnAdManager::ShowNextRewardedAd);
}

namespace {
const Skylark::GameType<TarnAdManager> registration("TarnAdManager");
}  // namespace
