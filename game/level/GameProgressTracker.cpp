/*
 * Runs one level from start to end popup. Start fills the hub and the HUD from the stored
 * preferences; from then on each collected pickup arrives through PickupSphere's event and raises
 * totals and score, while Update polls hub flags to take or give back lives. Once the collected
 * count reaches the total, the level completes and ShowEndPopup submits, shows and stores the
 * results. The hub's bFailed marks a level as over, whether won or lost, and gates both completion
 * and life loss. The time scale is global, so the paths that leave a stopped game set it back to
 * 1.
 */
#include "game/level/GameProgressTracker.h"

#include "game/core/GameType.h"
#include "game/core/MainManager.h"
#include "game/level/EndPopupSummary.h"
#include "game/level/FuelController.h"
#include "game/level/PickupSphere.h"

#include "engine/core/GameObject.h"
#include "engine/core/Integers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/store/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenFade.h"
#include "engine/ui/Text.h"

#include <string>

namespace Skylark {

namespace {
constexpr int32_t kLivesAtStart = 3;
constexpr int32_t kStarPoints = 100;
constexpr int32_t kDiamondPoints = 500;
// The two type values are compared with PickupSphere::target_pickup_type. A pickup of another type
// earns no points but still counts towards completion.
constexpr int32_t kStarType = 0;
constexpr int32_t kDiamondType = 1;
constexpr float kTutorialDelaySeconds = 1;
constexpr float kTutorialSeconds = 5;
constexpr float kCounterFadeSeconds = 5;
// The end popup's buttons leave through a short white fade.
constexpr engine::Color kFadeColor{1, 1, 1, 1};
constexpr float kFadeSeconds = 0.5f;

// Both pointers refer to string literals, which live as long as the program, so a notice can be
// returned and passed on freely.
struct SignInNotice {
    const char* title;
    const char* message;
};

// The language name must match exactly; any other name, an empty one included, gets the English
// text.
SignInNotice NoticeFor(const std::string& language) {
    if (language == "Japanese")
        return {"Game Centerは利用できません", "プレーヤーがサインインしていません"};
    if (language == "Turkish") return {"Game Center hatası", "Oyuncu giriş yapmadı"};
    return {"Game Center Unavailable", "Player is not signed in"};
}
}  // namespace

// The hub's flags are reset first, so that a request left from an earlier level is not acted on by
// the first Update. The subscription made here is undone in OnDestroy.
void GameProgressTracker::Start() {
    m_MainManager = MainManager::Instance();
    hub().ResetLevelFlags();
    SelectAircraft();
    LoadTotals();
    ResetLives();
    FindPickupCounter();
    CountPickups();
    PickupSphere::OnCollectEvent.Subscribe({this, &GameProgressTracker::RegisterPickup});
    SetActive(controls_back, true);
    SetActive(controls_done, false);
    OfferTutorial();
}

// The hub's flags are one-shot requests: each is cleared once handled, so one reset costs one life
// however many frames follow. If both are set in the same frame, the life is taken first and the
// count ends at 1.
void GameProgressTracker::Update() {
    MainManager& state = hub();
    // After the level has ended a reset costs nothing; the request waits for the next level.
    if (state.bLostLife && !state.bFailed) {
        TakeLife();
        state.bLostLife = false;
    }
    // Unlike the loss above, this is not held back by bFailed, so a life can be given back after
    // the level has failed.
    if (state.bGiveLife) {
        GiveLife();
        state.bGiveLife = false;
    }
}

void GameProgressTracker::OnDestroy() {
    PickupSphere::OnCollectEvent.Unsubscribe({this, &GameProgressTracker::RegisterPickup});
}

void GameProgressTracker::ShowTutorial() {
    hub().bInfo = true;
    SetActive(info_popup, true);
    // Invoke takes the method by name, so renaming HideTutorial means changing this string and the
    // one in Reflect too.
    Invoke("HideTutorial", kTutorialSeconds);
}

void GameProgressTracker::HideTutorial() {
    MainManager& state = hub();
    // The popup may have been closed by hand before the 5 seconds are over; the delayed call then
    // finds bInfo false and does nothing.
    if (!state.bInfo) return;
    state.bInfo = false;
    SetActive(info_popup, false);
}

void GameProgressTracker::ShowControls() {
    SetActive(controls_back, false);
    SetActive(controls_done, true);
    SetActive(controls, true);
    // Left last time through Back, the panel faded out and stopped taking presses: it would
    // stand invisible over a stopped game.
    if (auto* group = controls ? controls->GetComponent<engine::CanvasGroup>() : nullptr) {
        group->alpha = 1;
        group->interactable = true;
    }
    // Zero stops scaled time for the whole game. HideControls, ShowEndPopup and LoadThroughFade
    // each set it back to 1.
    engine::Time::SetTimeScale(0);
}

void GameProgressTracker::HideControls() {
    engine::Time::SetTimeScale(1);
    SetActive(controls_back, true);
    SetActive(controls_done, false);
    SetActive(controls, false);
}

void GameProgressTracker::SelectAircraft() {
    MainManager& state = hub();
    // With nothing stored yet the index is 0, which selects plane1.
    state.iSelectedCar = engine::Prefs::GetInt("SELECTED_CAR", 0);
    const engine::Ref<engine::GameObject> planes[] = {plane1, plane2, plane3, plane4, plane5};
    for (const auto& plane : planes)
        SetActive(plane, false);
    // The valid indexes are 0 to 4, so 4 shows plane5. A stored value outside that range, such as
    // 5, leaves all five hidden. The bound must follow the size of the array above.
    if (state.iSelectedCar >= 0 && state.iSelectedCar < 5)
        SetActive(planes[state.iSelectedCar], true);
}

// Each total goes both to the hub and to a _stored baseline, from which StoreTotals later works
// out the gain. Stars and diamonds then rise in the hub with every pickup, while iTotalScore keeps
// the value read here and the level's score is added to it only in the end popup.
void GameProgressTracker::LoadTotals() {
    MainManager& state = hub();
    state.iTotalStar = _storedStars = engine::Prefs::GetInt("TOTAL_STAR", 0);
    SetText(starsText, std::to_string(state.iTotalStar));
    state.iTotalScore = _storedScore = engine::Prefs::GetInt("TOTAL_SCORE", 0);
    state.iTotalDiamond = _storedDiamonds = engine::Prefs::GetInt("TOTAL_DIAMOND", 0);
    SetText(diamondsText, std::to_string(state.iTotalDiamond));
}

void GameProgressTracker::ResetLives() {
    life = kLivesAtStart;
    SetActive(life1, true);
    SetActive(life2, true);
    SetActive(life3, true);
}

void GameProgressTracker::FindPickupCounter() {
    // Gives null when no object has that name or the object has no Text; SetText and
    // ShowPickupCounter skip a widget that stays null.
    auto textNamed = [](const char* name) -> engine::Text* {
        engine::GameObject* object = engine::GameObject::Find(name);
        return object ? object->GetComponent<engine::Text>() : nullptr;
    };
    if (!pickupsCurrentText) pickupsCurrentText = textNamed("PickupsCurrent");
    if (!pickupsTotalText) pickupsTotalText = textNamed("PickupsTotal");
    if (!pickupIconImage) {
        engine::GameObject* icon = engine::GameObject::Find("PickupIcon");
        pickupIconImage = icon ? icon->GetComponent<engine::Image>() : nullptr;
    }
}

void GameProgressTracker::CountPickups() {
    // Pickups switched on later (after take-off) are not in the total, but count when collected.
    _numPickupsTotal = static_cast<int32_t>(engine::FindObjectsOfType<PickupSphere>().size());
    SetText(pickupsTotalText, std::to_string(_numPickupsTotal));
}

void GameProgressTracker::OfferTutorial() {
    if (engine::Prefs::GetInt("TUTORIAL", 0) != 0) return;
    Invoke("ShowTutorial", kTutorialDelaySeconds);
    // Stored at once: the tutorial is offered once per installation, even when the level is
    // left before it shows.
    engine::Prefs::SetInt("TUTORIAL", 1);
}

// The event carries no argument: the type is read from PickupSphere's static field, which must be
// set before the event is raised. Totals and counter are updated before the completion check, so
// the end popup includes the last pickup.
void GameProgressTracker::RegisterPickup() {
    engine::Log::Info("RegisterPickup: " + std::to_string(PickupSphere::target_pickup_type));
    AddToTotals(PickupSphere::target_pickup_type);
    if (_numPickupsCollected == 0) ShowPickupCounter();
    ++_numPickupsCollected;
    SetText(pickupsCurrentText, std::to_string(_numPickupsCollected));
    // At least, not equal: pickups switched on later can carry the count past the total. With 10
    // counted at the start, the 10th collected completes the level, and an 11th calls this again
    // but is turned away by bFailed.
    if (_numPickupsCollected >= _numPickupsTotal) RegisterLevelComplete();
}

// Raises the matching total and the level score together. One star and one diamond give 100 + 500,
// shown as "SCORE: 600".
void GameProgressTracker::AddToTotals(int32_t pickupType) {
    MainManager& state = hub();
    // Totals and scores stop at the largest 32-bit value rather than wrap to a negative one.
    int32_t points = 0;
    if (pickupType == kStarType) {
        state.iTotalStar = engine::SaturatingAdd(state.iTotalStar, 1);
        SetText(starsText, std::to_string(state.iTotalStar));
        points = kStarPoints;
    } else if (pickupType == kDiamondType) {
        state.iTotalDiamond = engine::SaturatingAdd(state.iTotalDiamond, 1);
        SetText(diamondsText, std::to_string(state.iTotalDiamond));
        points = kDiamondPoints;
    } else {
        return;
    }
    state.iCurrentScore = engine::SaturatingAdd(state.iCurrentScore, points);
    SetText(scoreText, "SCORE: " + std::to_string(state.iCurrentScore));
}

void GameProgressTracker::ShowPickupCounter() {
    engine::Graphic* counter[] = {pickupIconImage.get(), pickupsCurrentText.get(),
                                  pickupsTotalText.get()};
    for (engine::Graphic* graphic : counter) {
        if (!graphic) continue;
        graphic->SetEnabled(true);
        // Starts the fade from invisible; a graphic already drawn at full alpha would have nothing
        // to fade in.
        graphic->SetDrawnAlpha(0);
        graphic->CrossFadeAlpha(1, kCounterFadeSeconds);
    }
}

// Hides all three icons, then shows as many as there are lives left: going from 3 to 2 leaves
// life1 and life2 on.
void GameProgressTracker::TakeLife() {
    --life;
    SetActive(life1, false);
    SetActive(life2, false);
    SetActive(life3, false);
    if (life == 1) SetActive(life1, true);
    if (life == 2) {
        SetActive(life1, true);
        SetActive(life2, true);
    }
    // Raised on the step from 1 to 0 only. This method just sets the flag and does not open the
    // end popup itself.
    if (life == 0) hub().bGameOver = true;
}

void GameProgressTracker::GiveLife() {
    // Sets the count to 1 rather than adding one, so a revive gives a single life whatever the
    // count was.
    life = 1;
    SetActive(life1, true);
    SetActive(life2, false);
    SetActive(life3, false);
}

// --- the end of the level ---

void GameProgressTracker::RegisterLevelComplete() {
    MainManager& state = hub();
    // The level has already failed or been completed.
    if (state.bFailed) return;
    // Set on success as well, and before the popup opens: from here on a further pickup cannot
    // complete the level again, and Update takes no more lives.
    state.bFailed = true;
    // A disabled behaviour gets no Update, so the tank cannot run dry behind the popup of a
    // completed level.
    if (auto* fuelModel = engine::FindObjectOfType<FuelController>()) fuelModel->SetEnabled(false);
    ShowEndPopup(true, true);
}

void GameProgressTracker::ShowEndPopup(bool status, bool banner) {
    engine::Log::Info(std::string("ShowEndPopup: ") + engine::BoolText(status) + " " +
                      engine::BoolText(banner));
    // The level may end while time is stopped, and the popup should not open in a frozen game.
    engine::Time::SetTimeScale(1);
    ShowOutcome(status);
    MainManager& state = hub();
    // iTotalScore is not changed here, so showing the popup twice in one level does not add the
    // level's score twice. With 1000 stored and 300 scored, both calls give 1300.
    int32_t newTotal = engine::SaturatingAdd(state.iCurrentScore, state.iTotalScore);
    SubmitScore(newTotal);
    SetText(endScoreText, std::to_string(state.iCurrentScore));
    SetText(endTotalScoreText, std::to_string(newTotal));
    // Must come before StoreTotals, whose Prefs::Save also makes the new best score durable.
    int32_t best = StoreBestScore();
    StoreTotals(newTotal);
    if (!endPopupSummary) endPopupSummary = engine::FindObjectOfType<EndPopupSummary>(true);
    // Filled in before winPopup is switched on, so the popup appears with its summary in place.
    if (endPopupSummary)
        endPopupSummary->Show(status, state.iGameOverType, _numPickupsCollected, _numPickupsTotal,
                              best);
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
    // Loads the active scene again under its own name, so the level begins anew with a fresh
    // Start.
    LoadThroughFade(engine::SceneManager::GetActiveScene().name());
}

// Sets all four objects on every call, so a popup shown after a revive keeps nothing from the
// earlier outcome.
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
    // What is sent is the running total over all levels, not this level's score. The callback is
    // static, so an answer that arrives after the scene has gone does not need this component.
    engine::Platform::Current().games().SubmitScore(leaderboardId, static_cast<int64_t>(newTotal),
                                                    &GameProgressTracker::ScoreSubmitted);
}

// The totals go to the store as what they gained since the level read or last stored them,
// added in the store itself: a total another game stored meanwhile is added to rather than
// overwritten. Alone on the store, this writes exactly the totals the popup shows.
void GameProgressTracker::StoreTotals(int32_t newTotal) {
    MainManager& state = hub();
    auto store = [](const char* key, int32_t value, int32_t& stored) {
        // Widened to 64 bits before subtracting, so the difference cannot overflow. With 10 stars
        // read and 13 now, 3 is added.
        engine::Prefs::AddInt(key, int64_t{value} - stored);
        // Moves the baseline up, so a second popup in the same level adds only what was gained
        // since the first, or 0.
        stored = value;
    };
    store("TOTAL_STAR", state.iTotalStar, _storedStars);
    store("TOTAL_SCORE", newTotal, _storedScore);
    store("TOTAL_DIAMOND", state.iTotalDiamond, _storedDiamonds);
    // Made durable now: the player may close the game from the popup without a clean quit.
    engine::Prefs::Save();
}

// The best level score of this level, kept under "BEST_SCORE_" and the level's scene name; saved
// by the totals' save.
int32_t GameProgressTracker::StoreBestScore() {
    std::string key = "BEST_SCORE_" + engine::SceneManager::GetActiveScene().name();
    int32_t best = engine::Prefs::GetInt(key, 0);
    // An equal score writes nothing. With 600 stored, a level score of 500 leaves the store alone
    // and 600 is returned.
    if (hub().iCurrentScore > best) {
        best = hub().iCurrentScore;
        engine::Prefs::SetInt(key, best);
    }
    return best;
}

void GameProgressTracker::HideFlightHud() {
    SetActive(lives, false);
    SetActive(fuel, false);
    SetActive(item, false);
    SetActive(pause, false);
    SetActive(mobile_controls, false);
}

void GameProgressTracker::LoadThroughFade(const std::string& scene) {
    // The time scale outlasts the scene, so a level left while stopped would hand a frozen clock
    // to the next one.
    engine::Time::SetTimeScale(1);
    engine::ScreenFade::LoadScene(scene, kFadeColor, kFadeSeconds);
}

// --- the leaderboard ---

void GameProgressTracker::ShowLeaderboard() {
    engine::Log::Info("ShowLeaderboard");
    engine::Platform& platform = engine::Platform::Current();
    if (platform.games().IsSignedIn()) {
        platform.games().ShowLeaderboard(leaderboardId);
        return;
    }
    engine::Log::Info("Not Logged In !");
    // No sign-in from here: the hub tries once per run, when it starts.
    SignInNotice notice = NoticeFor(platform.device().systemLanguageName());
    platform.alert().Show(notice.title, notice.message, "OK", &GameProgressTracker::AlertClosed);
}

// A failed submission is logged and not repeated. The total is stored locally either way, so the
// next level that scores sends a sum that includes it.
void GameProgressTracker::ScoreSubmitted(bool success, engine::GamesResult error) {
    engine::Log::Info(std::string("Submit score result: ") + engine::BoolText(success) +
                      " message:" + engine::GamesResultName(error));
}

void GameProgressTracker::AlertClosed() {
    engine::Log::Info("Alert dialog closed");
}

// The result is dereferenced unchecked, so a MainManager must exist whenever this component runs.
MainManager& GameProgressTracker::hub() {
    // The hub held since the level start, or the current one should that one have gone.
    if (!m_MainManager) m_MainManager = MainManager::Instance();
    return *m_MainManager;
}

// An unassigned reference is skipped, here and in SetText, so a scene may leave out widgets it
// does not use.
void GameProgressTracker::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void GameProgressTracker::SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// Invoke and saved scenes refer to members by these strings, so a renamed member needs its string
// kept in step.
void GameProgressTracker::Reflect(engine::TypeBuilder<GameProgressTracker>& type) {
    using T = GameProgressTracker;
    type.Field("pickupsCurrentText", &T::pickupsCurrentText)
        .Field("pickupsTotalText", &T::pickupsTotalText)
        .Field("pickupIconImage", &T::pickupIconImage)
        .Field("starsText", &T::starsText)
        .Field("diamondsText", &T::diamondsText)
        .Field("scoreText", &T::scoreText)
        .Field("life1", &T::life1)
        .Field("life2", &T::life2)
        .Field("life3", &T::life3)
        .Field("plane1", &T::plane1)
        .Field("plane2", &T::plane2)
        .Field("plane3", &T::plane3)
        .Field("plane4", &T::plane4)
        .Field("plane5", &T::plane5)
        .Field("controls", &T::controls)
        .Field("controls_back", &T::controls_back)
        .Field("controls_done", &T::controls_done)
        .Field("info_popup", &T::info_popup)
        .Field("completed", &T::completed)
        .Field("failed", &T::failed)
        .Field("completedButtons", &T::completedButtons)
        .Field("failedButtons", &T::failedButtons)
        .Field("highscore", &T::highscore)
        .Field("endScoreText", &T::endScoreText)
        .Field("endTotalScoreText", &T::endTotalScoreText)
        .Field("winPopup", &T::winPopup)
        .Field("lives", &T::lives)
        .Field("fuel", &T::fuel)
        .Field("item", &T::item)
        .Field("pause", &T::pause)
        .Field("mobile_controls", &T::mobile_controls)
        .Field("endPopupSummary", &T::endPopupSummary)
        .Field("leaderboardId", &T::leaderboardId)
        .PrivateField("_numPickupsCollected", &T::_numPickupsCollected)
        .PrivateField("_numPickupsTotal", &T::_numPickupsTotal)
        .PrivateField("life", &T::life)
        .PrivateField("m_MainManager", &T::m_MainManager)
        .Method("ShowTutorial", &T::ShowTutorial)
        .Method("HideTutorial", &T::HideTutorial)
        .Method("ShowControls", &T::ShowControls)
        .Method("HideControls", &T::HideControls)
        .Method("RegisterLevelComplete", &T::RegisterLevelComplete)
        .Method("GoMainMenu", &T::GoMainMenu)
        .Method("GoNext", &T::GoNext)
        .Method("Restart", &T::Restart)
        .Method("ShowLeaderboard", &T::ShowLeaderboard);
}

namespace {
// Its constructor runs during static initialization, so the type is registered without a call from
// elsewhere.
const GameType<GameProgressTracker> registration("GameProgressTracker");
}  // namespace

}  // namespace Skylark
