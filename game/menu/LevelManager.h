#pragma once
// The level map: levels 2 and 3 show locked or playable by the stars the player has collected
// (Level2 from 25, Level3 from 50). Level 1 is always playable and has no lock objects.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>

class LevelManager : public engine::Behaviour {
public:
    static constexpr int32_t kStarsForLevel2 = 25;
    static constexpr int32_t kStarsForLevel3 = 50;

    engine::Ref<engine::GameObject> level2_locked;
    engine::Ref<engine::GameObject> level2_play;
    engine::Ref<engine::GameObject> level2_icon;
    engine::Ref<engine::GameObject> level3_locked;
    engine::Ref<engine::GameObject> level3_play;
    engine::Ref<engine::GameObject> level3_icon;

    void Start() override;

    static void Reflect(engine::TypeBuilder<LevelManager>& type);

private:
    int32_t iTotalStar = 0;
};
