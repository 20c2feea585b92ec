// The leaderboard: opening it from its button, and what a score submission reports.

#include "game/level/GameProgressTracker.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <string>

namespace Skylark {

namespace {
struct SignInNotice {
    const char* title;
    const char* message;
};

SignInNotice NoticeFor(const std::string& language) {
    if (language == "Japanese")
        return {"Game Centerは利用できません", "プレーヤーがサインインしていません"};
    if (language == "Turkish") return {"Game Center hatası", "Oyuncu giriş yapmadı"};
    return {"Game Center Unavailable", "Player is not signed in"};
}
}  // namespace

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

void GameProgressTracker::ScoreSubmitted(bool success, engine::GamesResult error) {
    engine::Log::Info(std::string("Submit score result: ") + engine::BoolText(success) +
                      " message:" + engine::GamesResultName(error));
}

void GameProgressTracker::AlertClosed() {
    engine::Log::Info("Alert dialog closed");
}

}  // namespace Skylark
