#pragma once
// The level's progress, on the "LevelScripts" object: it prepares the level when it starts
// (hub flags, aircraft, totals, lives, pickup count, the first-time tutorial), counts pickups
// into the totals and the score while the level is flown, takes and gives back lives, and ends
// the level in the end popup, which stores the totals and submits the score to the
// leaderboard.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/GamesService.h"

#include <cstdint>
#include <string>

class MainManager;

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Skylark {

class EndPopupSummary;

class GameProgressTracker : public engine::Behaviour {
public:
    // Flight HUD. The three pickup counter widgets are found by name when left empty.
    engine::Ref<engine::Text> pickupsCurrentText;
    engine::Ref<engine::Text> pickupsTotalText;
    engine::Ref<engine::Image> pickupIconImage;
    engine::Ref<engine::Text> starsText;
    engine::Ref<engine::Text> diamondsText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::GameObject> life1;
    engine::Ref<engine::GameObject> life2;
    engine::Ref<engine::GameObject> life3;
    // The five aircraft; only the selected one is shown.
    engine::Ref<engine::GameObject> plane1;
    engine::Ref<engine::GameObject> plane2;
    engine::Ref<engine::GameObject> plane3;
    engine::Ref<engine::GameObject> plane4;
    engine::Ref<engine::GameObject> plane5;
    engine::Ref<engine::GameObject> controls;
    engine::Ref<engine::GameObject> controls_back;
    engine::Ref<engine::GameObject> controls_done;
    engine::Ref<engine::GameObject> info_popup;

    // End popup.
    engine::Ref<engine::GameObject> completed;
    engine::Ref<engine::GameObject> failed;
    engine::Ref<engine::GameObject> completedButtons;
    engine::Ref<engine::GameObject> failedButtons;
    engine::Ref<engine::GameObject> highscore;
    engine::Ref<engine::Text> endScoreText;
    engine::Ref<engine::Text> endTotalScoreText;
    engine::Ref<engine::GameObject> winPopup;
    // Flight HUD parts the end popup hides.
    engine::Ref<engine::GameObject> lives;
    engine::Ref<engine::GameObject> fuel;
    engine::Ref<engine::GameObject> item;
    engine::Ref<engine::GameObject> pause;
    engine::Ref<engine::GameObject> mobile_controls;
    // Says why the level failed, the pickups taken and the best score; found on the end popup
    // when left empty.
    engine::Ref<EndPopupSummary> endPopupSummary;

    // The games service's leaderboard that total scores go to.
    std::string leaderboardId = "skylark_total_score";

    // The level start.
    void Start() override;
    // Lives: takes one after a reset, gives one back after a revive.
    void Update() override;
    void OnDestroy() override;

    // The first-time tutorial popup: shown for 5 s, or until hidden earlier.
    void ShowTutorial();
    void HideTutorial();
    // The in-level controls panel; time stands still while it is open.
    void ShowControls();
    void HideControls();

    // Called when the last pickup has been collected.
    virtual void RegisterLevelComplete();
    // `status`: completed (true) or failed; `banner` only shows in the log.
    void ShowEndPopup(bool status, bool banner);
    // The end popup's buttons.
    void GoMainMenu();
    void GoNext();
    void Restart();

    // The leaderboard button: the leaderboard, or a notice when the player is not signed in.
    void ShowLeaderboard();

    // Lives left.
    int32_t livesLeft() const { return life; }

    static void Reflect(engine::TypeBuilder<GameProgressTracker>& type);

private:
    // Level start.
    void SelectAircraft();
    void LoadTotals();
    void ResetLives();
    void FindPickupCounter();
    void CountPickups();
    void OfferTutorial();

    // While flying.
    void RegisterPickup();
    void AddToTotals(int32_t pickupType);
    void ShowPickupCounter();
    void TakeLife();
    void GiveLife();

    // End of the level.
    void ShowOutcome(bool status);
    void SubmitScore(int32_t newTotal);
    void StoreTotals(int32_t newTotal);
    int32_t StoreBestScore();
    void HideFlightHud();
    void LoadThroughFade(const std::string& scene);
    static void ScoreSubmitted(bool success, engine::GamesResult error);
    static void AlertClosed();

    MainManager& hub();
    static void SetActive(const engine::Ref<engine::GameObject>& object, bool active);
    static void SetText(const engine::Ref<engine::Text>& text, const std::string& value);

    int32_t _numPickupsCollected = 0;
    int32_t _numPickupsTotal = 0;
    int32_t life = 3;
    // The totals as this level read them from the store or last stored them.
    int32_t _storedStars = 0;
    int32_t _storedDiamonds = 0;
    int32_t _storedScore = 0;
    engine::Ref<MainManager> m_MainManager;
};

}  // namespace Skylark
