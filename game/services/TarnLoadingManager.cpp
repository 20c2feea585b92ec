/*
 * Runs the startup sequence as timed calls followed by a routine. Start either schedules ShowText
 * and FadeOut or, with skipIntro, goes straight to GoNextScene, which FadeOut otherwise starts.
 * GoNextScene freezes game time through CheckForGDPR and can go on only after Initialize has set
 * the time scale back to 1.
 */
#include "game/services/TarnLoadingManager.h"

#include "game/core/GameType.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

void TarnLoadingManager::Start() {
    if (skipIntro) {
        StartRoutine(GoNextScene(0));
        return;
    }
    if (logoAnimator) logoAnimator->Play(panelFadeIn);
    // Called by name, so these strings must stay the same as the names registered in Reflect.
    Invoke("FadeOut", 2.8f);
    Invoke("ShowText", 0.5f);
}

void TarnLoadingManager::Update() {
    // Must run every frame: if the consent flow never ended, time would stay frozen and the next
    // scene would not load.
    TarnPrivacyManager::CheckTimeLimit();
}

void TarnLoadingManager::Initialize(AttAuthorizationStatus consentStatus) {
    engine::Log::Info(std::string("Initialize consentStatus: ") +
                      AttAuthorizationStatusName(consentStatus));
    // The status argument is only logged; what the advertisements are told comes from the privacy
    // manager.
    engine::Platform::Current().ads().SetUserConsent(TarnPrivacyManager::IsConsentGiven());
    engine::Time::SetTimeScale(1);
}

void TarnLoadingManager::ShowText() {
    if (textObject) textObject->SetActive(true);
}

void TarnLoadingManager::FadeOut() {
    if (logoAnimator) logoAnimator->Play(panelFadeOut);
    // 2.8 s plus this 0.2 s wait puts the consent flow at 3.0 s.
    StartRoutine(GoNextScene(0.2f));
}

engine::Routine TarnLoadingManager::GoNextScene(float delayTime) {
    co_await engine::WaitForSeconds(delayTime);
    if (loadingAnim) loadingAnim->SetActive(true);
    CheckForGDPR();
    // Game time stands still until the flow's final callback lets it run again.
    co_await engine::WaitForSeconds(0.1);
    // The load runs in the background while the routine yields once a frame, so the loading
    // animation can keep moving.
    auto loading = engine::SceneManager::LoadSceneAsync(1);
    while (!loading->isDone())
        co_await engine::NextFrame();
}

void TarnLoadingManager::CheckForGDPR() {
    engine::Log::Info("CheckForGDPR");
    // Frozen before the flow starts: a service that answers inside the call unfreezes it again
    // before the call returns.
    engine::Time::SetTimeScale(0);
    TarnPrivacyManager::RequestTrackingAuthorization(&TarnLoadingManager::Initialize);
}

void TarnLoadingManager::Reflect(engine::TypeBuilder<TarnLoadingManager>& type) {
    type.Field("logoAnimator", &TarnLoadingManager::logoAnimator)
        .Field("textObject", &TarnLoadingManager::textObject)
        .Field("loadingAnim", &TarnLoadingManager::loadingAnim)
        .Field("skipIntro", &TarnLoadingManager::skipIntro)
        .PrivateField("panelFadeIn", &TarnLoadingManager::panelFadeIn)
        .PrivateField("panelFadeOut", &TarnLoadingManager::panelFadeOut)
        .Method("ShowText", &TarnLoadingManager::ShowText)
        .Method("FadeOut", &TarnLoadingManager::FadeOut);
}

namespace {
const Skylark::GameType<TarnLoadingManager> registration("TarnLoadingManager");
}  // namespace
