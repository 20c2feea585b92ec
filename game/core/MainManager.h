#pragma once
// The game state hub: the one process-wide state object. It holds the level flags through
// which the level components hand work to each other (one sets a request, another notices it
// in its own frame step, acts and clears it), the player's running totals, the language flags
// and the rewarded-video outcome. It survives scene loads and never calls into a level.

#include "game/core/EventChannel.h"

#include "engine/core/Component.h"
#include "engine/core/StaticRef.h"
#include "engine/core/TypeRegistry.h"

#include <atomic>
#include <cstdint>
#include <string>

enum class AttAuthorizationStatus : int32_t;

class MainManager : public engine::Behaviour {
public:
    bool bForJapan = false;
    std::string strLang;
    int32_t iSelectedCar = 0;
    int32_t iTotalStar = 0;
    int32_t iTotalDiamond = 0;
    int32_t iCurrentScore = 0;
    int32_t iTotalScore = 0;
    bool bCrashed = false;
    bool bLostLife = false;
    bool bGiveLife = false;
    bool bGrantRevive = false;
    bool bRevived = false;
    bool bGameOver = false;
    bool bDoPause = false;
    bool bPaused = false;
    bool bReset = false;
    bool bInfo = false;
    bool bFailed = false;
    // A video's reward revived the level; a level gets one.
    bool bRewardGiven = false;
    int32_t iGameOverType = 0;
    // Written by the rewarded-video callback, which may come from another thread.
    std::atomic<bool> isVideoCompleted{false};
    std::atomic<bool> isVideoFailed{false};
    // Why the last video gave no reward: 1 closed early, 2 not shown (0 before any).
    std::atomic<int32_t> iVideoFailure{0};
    // Raised by the hub's frame step when a video gave no reward, so that the fail menu can
    // say why (iVideoFailure).
    static inline EventChannel<MainManager> OnVideoFailedEvent{"MainManager.OnVideoFailedEvent"};

    // The hub: the held one, else one found in the loaded scenes, else a new "Main Manager"
    // object that survives scene loads.
    static MainManager* Instance();

    void Start() override;
    void Update() override;

    void DoLocalization();
    // Every level flag false and the level score 0, as a level scene starts. The language,
    // the video flags and the last failure's cause are left alone.
    void ResetLevelFlags();
    // A rewarded video from the next network of the rotation; the outcome comes later.
    void ShowRewardedAd();
    void GiveReward();

    static void Reflect(engine::TypeBuilder<MainManager>& type);

private:
    // The networks are set up only once they can be told whether the user consented.
    void InitializeAdsOnceConsentIsKnown();
    // The final callback of a consent flow the hub started itself.
    static void ConsentSettled(AttAuthorizationStatus status);
    // Only logs, so it is safe whenever the games service calls back.
    static void LoginResult(bool success);
    void CheckVideoFlags();

    static inline engine::StaticRef<MainManager> _instance{"MainManager.Instance"};
};
