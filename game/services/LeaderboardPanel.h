#pragma once
// The desktop's leaderboard screen: the top ten of the local profile's leaderboard, shown over
// the game while the games service has it open.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace engine {
class Text;
}

class LeaderboardPanel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> titleText;
    // One line of text a place, best first.
    std::vector<engine::Ref<engine::Text>> rows;

    void Update() override;
    // The panel's close button.
    void Close();

    static void Reflect(engine::TypeBuilder<LeaderboardPanel>& type);
};
