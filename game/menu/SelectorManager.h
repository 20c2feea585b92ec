#pragma once
// The menu's vehicle selector, on the carousel root: holds the selected model, turns (or slides)
// the carousel to it, keeps the start and unlock buttons and the price in step with whether the
// player owns it, buys it with diamonds and saves the choice the levels fly.
//
// Owned vehicles are stored as "CAR_ARRAY0" … "CAR_ARRAY4" (index 0 is always owned), the choice
// as "SELECTED_CAR". Beside the diamonds the item data keeps an in-memory coin lock
// (ItemsManager.Locked) that also decides whether a model may be taken or re-coloured.
//
// The index wraps at the number of models in the carousel, so a carousel of fewer than five
// never selects an empty slot. A pointer gesture that starts on the interface (Start, Unlock, an
// arrow) leaves the carousel behind it alone.

#include "game/menu/SelectorEditor.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Text;
}  // namespace engine

class GameManager;
class ItemsManager;

enum class ActionOnCLick { ChangeMaterial = 0, PlayAnimation = 1, SelectSelected = 2 };

class SelectorManager : public engine::Behaviour {
public:
    static constexpr int kVehicles = 5;
    // Diamonds to unlock each vehicle, by carousel index.
    static constexpr std::array<int32_t, kVehicles> kPrices{0, 5, 10, 20, 30};

    engine::Ref<GameManager> GlobalVariables;
    // Shown by Select.
    engine::Ref<engine::GameObject> Menu;
    // What a click on the already selected model does.
    ActionOnCLick Onclick = ActionOnCLick::ChangeMaterial;
    float SelectionSpeed = 0;
    float DragSpeed = 0;
    // Spin of the selected model, ten times this in degrees a second, about RotationVector.
    float RotationItem = 0;
    // One-based: the model the carousel is placed at before it turns to the saved choice.
    int32_t FirstItem = 1;
    // Put on models relocked by ResetPurchase.
    engine::Material LockMaterial;
    bool FrameCamera = false;
    bool RotateItem = false;
    engine::Vector3 RotationVector{0, 0, 0};
    std::string AnimToPlay;

    void Start() override;
    void Update() override;

    void SelectNext();
    void SelectPrev();
    void Pressed(bool next);
    void Unlock();
    void OnStartClick();
    void Select();
    void Purchase();
    void ResetPurchase();
    void SwapMaterial(bool up);
    // Pointer dragging and tapping; called once a frame by the menu (SelectorPointerInput).
    void SelectbyClick();
    // The carousel's animation step, and the camera's framing step; run every frame.
    void Selector();
    void CameraFix();

    // The price of a carousel index; 0 outside the five.
    static int32_t PriceOf(int index);
    // The models in the carousel: the filled slots of the item list.
    int ItemCount() const;

    static void Reflect(engine::TypeBuilder<SelectorManager>& type);

private:
    void UpdateValues();
    void Action();
    void TurnTableItem(int index);
    bool isLocked() const;
    void Step(int by);
    void ShowMessage(const std::string& message);
    engine::GameObject* SelectedModel() const;
    ItemsManager* SelectedItem() const;

    // SelectbyClick's three moments of a gesture.
    void PointerDown(const engine::Vector2& at);
    void PointerHeld(const engine::Vector2& at);
    void PointerUp(const engine::Vector2& at);
    void TapAt(const engine::Vector2& at);
    void SettleAfterDrag();

    engine::Ref<SelectorEditor> circleS;
    engine::Vector3 linear{0, 0, 0};
    std::vector<engine::Ref<engine::GameObject>> Items;
    int32_t IndexSelected = 0;
    engine::Ref<engine::Text> ItemData;
    engine::Ref<engine::Camera> cam;
    bool pressed = false;
    engine::Vector3 TransformStartRot{0, 0, 0};
    engine::Vector3 TransformStartPos{0, 0, 0};
    engine::Vector3 MouseStartPos{0, 0, 0};
    float rot = 0;
    engine::Vector2 Deltamouse{0, 0};
    float angle = 0;
    float distance = 0;
    engine::Vector3 InitialPosCam{0, 0, 0};
    engine::Ref<ItemsManager> current;
    std::vector<int32_t> CarArray = std::vector<int32_t>(kVehicles, 0);
    int32_t iTotalStar = 0;
    int32_t iTotalDiamond = 0;
    int32_t iSelectedCar = 0;
    // The gesture under way: it began with a press this selector saw, or on the interface.
    bool _gestureActive = false;
    bool _gestureOnInterface = false;
};
