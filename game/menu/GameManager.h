#pragma once
// The menu's shared object: the garage's turntable, which shows a copy of one vehicle model at
// a marker and spins it about its centre; the buttons, labels and sounds the selector drives;
// an in-memory coin balance; scene loading and one-shot sounds for the menu's buttons.
//
// Its object carries the audio source PlaySfx plays on; its first child is the displayed model.
// Starting, it wakes the game state hub, so that the hub exists from the menu on.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
}  // namespace engine

class GameManager : public engine::Behaviour {
public:
    // Models needing a higher level are relocked by the selector's ResetPurchase.
    int32_t Level = 0;
    // Where the displayed model's visual centre goes, turned as the marker is.
    engine::Ref<engine::GameObject> PosInMainScreen;
    // Not stored: each menu load starts from the scene's values.
    int32_t Coins = 0;
    int32_t CoinsSpent = 0;
    // The displayed model.
    engine::Ref<engine::GameObject> ItemSelected;
    bool TurnTable = false;
    // Degrees per second are ten times this.
    float Speed = 10;
    engine::Ref<engine::GameObject> startButton;
    engine::Ref<engine::GameObject> unlockButton;
    // The unlock price, the diamond balance and the star balance.
    engine::Ref<engine::Text> diamondText;
    engine::Ref<engine::Text> myDiamondText;
    engine::Ref<engine::Text> myStarText;
    // Hidden when the player presses Start.
    engine::Ref<engine::GameObject> mainmenu;
    // Clip names.
    std::string sndUnlock;
    std::string sndLocked;
    std::string sndStart;

    void Start() override;
    void Update() override;

    // Shows a copy of the model on the turntable in place of the one shown before.
    void SelectedCharacter(engine::GameObject& item);
    // Spends coins when there are enough.
    void Purchase(int32_t amount);
    // Gives back the coins spent since the last refund.
    void ResetPurshase();
    // Plays a clip once on this object's audio source, unless it is still playing (the clip is
    // taken either way).
    void PlaySfx(const std::string& clip);
    // Shows (non-zero) or hides (0) the displayed model.
    void Children(int32_t state);
    void ChangeToScene(const std::string& SceneName);

    static void Reflect(engine::TypeBuilder<GameManager>& type);

private:
    void RotateCurrentItem();
};
