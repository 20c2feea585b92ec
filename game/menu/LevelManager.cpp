/*
 * Reads the saved star total once at Start and switches the lock, play and icon objects of levels
 * 2 and 3 to match. Both levels are first shown as locked and then opened in ascending order.
 */
#include "game/menu/LevelManager.h"

#include "game/core/GameType.h"

#include "engine/core/GameObject.h"
#include "engine/store/Prefs.h"

namespace {

// An unset reference is skipped, so a scene may leave out any of these objects.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void ShowLevel(const engine::Ref<engine::GameObject>& locked,
               const engine::Ref<engine::GameObject>& play,
               const engine::Ref<engine::GameObject>& icon, bool playable) {
    SetActive(locked, !playable);
    SetActive(play, playable);
    SetActive(icon, !playable);
}

}  // namespace

void LevelManager::Start() {
    iTotalStar = engine::Prefs::GetInt("TOTAL_STAR", 0);
    ShowLevel(level2_locked, level2_play, level2_icon, false);
    ShowLevel(level3_locked, level3_play, level3_icon, false);
    // Stopping here relies on level 3 needing at least as many stars as level 2. With 30 stars,
    // level 2 opens and level 3 stays locked.
    if (iTotalStar < kStarsForLevel2) return;
    ShowLevel(level2_locked, level2_play, level2_icon, true);
    if (iTotalStar >= kStarsForLevel3) ShowLevel(level3_locked, level3_play, level3_icon, true);
}

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& type) {
    type.Field("level2_locked", &LevelManager::level2_locked)
        .Field("level2_play", &LevelManager::level2_play)
        .Field("level2_icon", &LevelManager::level2_icon)
        .Field("level3_locked", &LevelManager::level3_locked)
        .Field("level3_play", &LevelManager::level3_play)
        .Field("level3_icon", &LevelManager::level3_icon)
        .PrivateField("iTotalStar", &LevelManager::iTotalStar);
}

namespace {
const Skylark::GameType<LevelManager> registration("LevelManager");
}  // namespace
