/*
 * Polls the games service each frame and copies its open leaderboard into the text rows. Close
 * only asks the service to close, and the panel follows on the next Update that finds no screen.
 */
#include "game/services/LeaderboardPanel.h"

#include "game/core/GameType.h"

#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"

void LeaderboardPanel::Update() {
    const auto& screen = engine::Platform::Current().games().leaderboardScreen();
    bool open = screen.has_value();
    if (panel && panel->activeSelf() != open) panel->SetActive(open);
    // Everything below reads through the optional, which must hold a value by then.
    if (!open) return;
    if (titleText) titleText->text = "LEADERBOARD";  // as every other title of the interface
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) continue;
        // Places count from 1, so the first row reads like "1.  Ann  1200". Scores beyond the last
        // row are not shown, and rows beyond the last score are blanked so that no older text
        // stays in them.
        if (i < screen->topScores.size()) {
            const auto& entry = screen->topScores[i];
            rows[i]->text =
                std::to_string(i + 1) + ".  " + entry.player + "  " + std::to_string(entry.score);
        } else {
            rows[i]->text = "";
        }
    }
}

void LeaderboardPanel::Close() {
    engine::Platform::Current().games().CloseLeaderboard();
}

void LeaderboardPanel::Reflect(engine::TypeBuilder<LeaderboardPanel>& type) {
    type.Field("panel", &LeaderboardPanel::panel)
        .Field("titleText", &LeaderboardPanel::titleText)
        .Field("rows", &LeaderboardPanel::rows)
        .Method("Close", &LeaderboardPanel::Close);
}

namespace {
const Skylark::GameType<LeaderboardPanel> registration("LeaderboardPanel");
}  // namespace
