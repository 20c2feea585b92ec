/*
 * Holds the state shared across the game and drives the services around it: language, ad consent,
 * ad start-up, sign-in and rewarded videos. Start makes the requests, and Update polls for what is
 * still open. Video results arrive as the flags isVideoCompleted and isVideoFailed, which Update
 * turns into a reward or an event. A reward only sets flags on this object, and ResetLevelFlags
 * clears them.
 */
#include "game/core/MainManager.h"

#include "game/core/GameType.h"
#include "game/services/TarnAdManager.h"
#include "game/services/TarnPrivacyManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

// Tries the held hub, then one found in the world, and creates one only if both fail. A held hub
// whose destruction was requested is passed over, so callers are not given one about to disappear.
MainManager* MainManager::Instance() {
    if (MainManager* held = _instance.get(); held && !held->IsDestroyRequested()) return held;
    if (MainManager* found = engine::FindObjectOfType<MainManager>()) {
        // A hub placed in a scene lives and dies with that scene.
        _instance.Set(found);
        return found;
    }
    engine::GameObject* object = engine::GameObject::Create("Main Manager");
    auto* created = object->AddComponent<MainManager>();
    // Reached only for a hub created here; one found above has already been returned and stays
    // tied to its scene.
    engine::DontDestroyOnLoad(object);
    _instance.Set(created);
    return created;
}

void MainManager::Start() {
    engine::Log::Info("MainManager Start");
    DoLocalization();
    engine::Platform& platform = engine::Platform::Current();
    // The startup scene settles the consent; a run that starts in another scene settles it here.
    if (!platform.ads().IsConsentKnown() && !TarnPrivacyManager::HasStarted())
        TarnPrivacyManager::RequestTrackingAuthorization(&MainManager::ConsentSettled);
    // Does nothing if consent is still open; Update calls it again every frame until the ads are
    // initialized.
    InitializeAdsOnceConsentIsKnown();
    // Ends Start for a player already signed in, so a step that must run for everyone belongs
    // above this line.
    if (platform.games().IsSignedIn()) return;
    platform.games().SignIn(&MainManager::LoginResult);
}

void MainManager::Update() {
    // Comes before the ad start-up, so that consent settled during this call can be acted on in
    // the same frame.
    TarnPrivacyManager::CheckTimeLimit();
    InitializeAdsOnceConsentIsKnown();
    CheckVideoFlags();
}

void MainManager::DoLocalization() {
    strLang = engine::Platform::Current().device().systemLanguageName();
    // Cleared first, so that a repeated call does not keep true from an earlier language.
    bForJapan = false;
    if (strLang == "Japanese") bForJapan = true;
}

// Covers one level's state only: totals, the selected car, the language and iGameOverType stay.
// The two video flags stay too, but a completed video still waiting then finds bFailed false and
// rewards nothing.
void MainManager::ResetLevelFlags() {
    bCrashed = false;
    bLostLife = false;
    bGrantRevive = false;
    bDoPause = false;
    bPaused = false;
    bRevived = false;
    bFailed = false;
    bRewardGiven = false;
    bGameOver = false;
    bGiveLife = false;
    bReset = false;
    bInfo = false;
    iCurrentScore = 0;
}

// Grants nothing itself; the reward comes through CheckVideoFlags once a video is marked as
// completed.
void MainManager::ShowRewardedAd() {
    engine::Log::Info("ShowRewardedAd");
    TarnAdManager::Instance()->ShowNextRewardedAd();
}

void MainManager::GiveReward() {
    // A video that ends after the level was revived, given up or ended rewards nothing: the
    // player may have asked for two, or left the fail menu while one played.
    if (!bFailed || bRewardGiven || bDoPause || bPaused) {
        engine::Log::Info("GiveReward: no failure to revive");
        return;
    }
    engine::Log::Info("GiveReward");
    // Together with clearing bFailed, this makes one failure worth one reward: if two videos
    // complete, the second is turned away by the check above. A new reward needs bFailed set again
    // and bRewardGiven cleared.
    bRewardGiven = true;
    bFailed = false;
    bGrantRevive = true;
}

void MainManager::InitializeAdsOnceConsentIsKnown() {
    engine::AdMediation& ads = engine::Platform::Current().ads();
    // Both conditions are read afresh each time, which lets Start and Update call this freely:
    // after initialization it has no effect.
    if (!ads.IsInitialized() && ads.IsConsentKnown()) ads.Initialize();
}

// The status passed in is ignored; the answer is read from TarnPrivacyManager. Starting the ads is
// left to InitializeAdsOnceConsentIsKnown.
void MainManager::ConsentSettled(AttAuthorizationStatus) {
    engine::Platform::Current().ads().SetUserConsent(TarnPrivacyManager::IsConsentGiven());
}

// Only logs the result; a failed sign-in is not tried again here.
void MainManager::LoginResult(bool success) {
    engine::Log::Info(std::string("Login success: ") + engine::BoolText(success));
}

void MainManager::CheckVideoFlags() {
    // exchange reads and clears in one step, so a result is handled once and one set just
    // afterwards waits for the next frame. Two failures marked before the same Update count as
    // one.
    if (isVideoFailed.exchange(false)) {
        engine::Log::Info("Reward Failed!");
        OnVideoFailedEvent.Raise();
    }
    // If both flags are set, the failure event goes out first and the reward follows in the same
    // frame.
    if (isVideoCompleted.exchange(false)) GiveReward();
}

void MainManager::Reflect(engine::TypeBuilder<MainManager>& type) {
    type.Field("bForJapan", &MainManager::bForJapan)
        .Field("strLang", &MainManager::strLang)
        .Field("iSelectedCar", &MainManager::iSelectedCar)
        .Field("iTotalStar", &MainManager::iTotalStar)
        .Field("iTotalDiamond", &MainManager::iTotalDiamond)
        .Field("iCurrentScore", &MainManager::iCurrentScore)
        .Field("iTotalScore", &MainManager::iTotalScore)
        .Field("bCrashed", &MainManager::bCrashed)
        .Field("bLostLife", &MainManager::bLostLife)
        .Field("bGiveLife", &MainManager::bGiveLife)
        .Field("bGrantRevive", &MainManager::bGrantRevive)
        .Field("bRevived", &MainManager::bRevived)
        .Field("bGameOver", &MainManager::bGameOver)
        .Field("bDoPause", &MainManager::bDoPause)
        .Field("bPaused", &MainManager::bPaused)
        .Field("bReset", &MainManager::bReset)
        .Field("bInfo", &MainManager::bInfo)
        .Field("bFailed", &MainManager::bFailed)
        .Field("bRewardGiven", &MainManager::bRewardGiven)
        .Field("iGameOverType", &MainManager::iGameOverType)
        .Field("isVideoCompleted", &MainManager::isVideoCompleted)
        .Field("isVideoFailed", &MainManager::isVideoFailed)
        .Method("DoLocalization", &MainManager::DoLocalization)
        .Method("ShowRewardedAd", &MainManager::ShowRewardedAd)
        .Method("GiveReward", &MainManager::GiveReward);
}

namespace {
const Skylark::GameType<MainManager> registration("MainManager");
}  // namespace
