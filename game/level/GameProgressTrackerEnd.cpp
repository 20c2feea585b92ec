// The end of a level: completion, the end popup with the totals it stores, and its buttons.

#include "game/level/GameProgressTracker.h"

#include "game/core/MainManager.h"
#include "game/level/FuelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/store/Prefs.h"
#include "engine/ui/ScreenFade.h"
#include "engine/ui/Text.h"

#include <string>

namespace Skylark {

namespace {
// The end popup's buttons leave through a short white fade.
constexpr engine::Color kFadeColor{1, 1, 1, 1};
constexpr float kFadeSeconds = 0.5f;
}  // namespace

void GameProgressTracker::RegisterLevelComplete() {
    MainManager& state = hub();
    // The level has already failed or been completed.
    if (state.bFailed) return;
    state.bFailed = true;
    if (auto* fuelModel = engine::FindObjectOfType<FuelController>()) fuelModel->SetEnabled(false);
    ShowEndPopup(true, true);
}

void GameProgressTracker::ShowEndPopup(bool status, bool banner) {
    engine::Log::Info(std::string("ShowEndPopup: ") + engine::BoolText(status) + " " +
                      engine::BoolText(banner));
    engine::Time::SetTimeScale(1);
    ShowOutcome(status);
    MainManager& state = hub();
    int32_t newTotal = state.iCurrentScore + state.iTotalScore;
    SubmitScore(newTotal);
    SetText(endScoreText, std::to_string(state.iCurrentScore));
    SetText(endTotalScoreText, std::to_string(newTotal));
    StoreTotals(newTotal);
    HideFlightHud();
    SetActive(winPopup, true);
    state.bDoPause = true;
}

void GameProgressTracker::GoMainMenu() {
    engine::Log::Info("GoMainMenu");
    LoadThroughFade("Menu");
}

// There is no level after this one to go to: the next stop is the menu.
void GameProgressTracker::GoNext() {
    engine::Log::Info("GoNext");
    GoMainMenu();
}

void GameProgressTracker::Restart() {
    engine::Log::Info("Restart");
    LoadThroughFade(engine::SceneManager::GetActiveScene().name());
}

void GameProgressTracker::ShowOutcome(bool status) {
    SetActive(completed, status);
    SetActive(completedButtons, status);
    SetActive(failed, !status);
    SetActive(failedButtons, !status);
}

void GameProgressTracker::SubmitScore(int32_t newTotal) {
    // Completed or failed alike, only a level that scored goes to the leaderboard.
    bool scored = hub().iCurrentScore >= 1;
    SetActive(highscore, scored);
    if (!scored) return;
    engine::Platform::Current().games().SubmitScore(leaderboardId, static_cast<int64_t>(newTotal),
                                                    &GameProgressTracker::ScoreSubmitted);
}

void GameProgressTracker::StoreTotals(int32_t newTotal) {
    MainManager& state = hub();
    engine::Prefs::SetInt("TOTAL_STAR", state.iTotalStar);
    engine::Prefs::SetInt("TOTAL_SCORE", newTotal);
    engine::Prefs::SetInt("TOTAL_DIAMOND", state.iTotalDiamond);
    // Made durable now: the player may close the game from the popup without a clean quit.
    engine::Prefs::Save();
}

void GameProgressTracker::HideFlightHud() {
    SetActive(lives, false);
    SetActive(fuel, false);
    SetActive(item, false);
    SetActive(pause, false);
    SetActive(mobile_controls, false);
}

void GameProgressTracker::LoadThroughFade(const std::string& scene) {
    engine::Time::SetTimeScale(1);
    engine::ScreenFade::LoadScene(scene, kFadeColor, kFadeSeconds);
}

}  // namespace Skylark
