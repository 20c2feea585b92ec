/*
 * Runs the vehicle selector around one index, IndexSelected. Start loads the saved progress and
 * copies the layout from SelectorEditor. Steps, taps and finished drags change the index and call
 * UpdateValues, which wraps it, refreshes the buttons and sets pressed; Selector then eases the
 * carousel to that index over the following frames and clears pressed on arrival. Two separate
 * locks exist: CarArray is saved and paid for in diamonds, while ItemsManager::Locked lives in
 * memory and is paid for in coins.
 */
#include "game/menu/SelectorManager.h"

#include "game/core/GameType.h"
#include "game/menu/GameManager.h"
#include "game/menu/ItemsManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace {

// Within these limits the carousel snaps onto its target. Easing covers only a fraction of the
// remaining way each frame, so without them pressed could stay set long after the motion has
// become invisible.
constexpr float kArrivedDegrees = 0.05f;
constexpr float kArrivedMetres = 0.05f;

// Index 2 gives CAR_ARRAY2. Start reads and Unlock writes through this function, so the two agree
// on the key.
std::string CarKey(int index) {
    return "CAR_ARRAY" + std::to_string(index);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// The primary pointer: the first touch, which on the desktop is also the left mouse button.
struct Pointer {
    bool down = false;      // pressed this frame
    bool held = false;      // pressed now (the frame it went down included)
    bool released = false;  // let go this frame
    engine::Vector2 position{0, 0};
};

Pointer ReadPointer() {
    Pointer pointer;
    // With no touch all three flags stay false, and the position is a mere default.
    if (engine::Input::touchCount() == 0) return pointer;
    engine::Touch touch = engine::Input::GetTouch(0);
    pointer.position = touch.position;
    pointer.down = touch.phase == engine::TouchPhase::Began;
    // A cancelled touch counts as released; otherwise its gesture would stay open.
    pointer.released =
        touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
    pointer.held = !pointer.released;
    return pointer;
}

bool OverInterface(const engine::Vector2& at) {
    // Without an event system nothing counts as interface, and presses go to the carousel.
    engine::EventSystem* events = engine::EventSystem::current();
    return events && events->RaycastTopmost(at);
}

bool IsUnder(const engine::GameObject* hit, const engine::GameObject& model) {
    // Looking one level up is enough for the boxes of AddItemScript, which sit on the model or on
    // its direct children.
    return hit == &model || (hit && hit->parent() == &model);
}

}  // namespace

// --- Start and the frame ---

void SelectorManager::Start() {
    iSelectedCar = engine::Prefs::GetInt("SELECTED_CAR", 0);
    iTotalStar = engine::Prefs::GetInt("TOTAL_STAR", 0);
    iTotalDiamond = engine::Prefs::GetInt("TOTAL_DIAMOND", 0);
    if (!GlobalVariables) {
        engine::Log::Error("GameManager not found.");
        SetEnabled(false);
        return;
    }
    SetText(GlobalVariables->myStarText, std::to_string(iTotalStar));
    SetText(GlobalVariables->myDiamondText, std::to_string(iTotalDiamond));
    CarArray.assign(kVehicles, 0);
    for (int i = 0; i < kVehicles; ++i) {
        CarArray[i] = engine::Prefs::GetInt(CarKey(i), 0);
        engine::Log::Info("Car: " + std::to_string(i) + " > " + std::to_string(CarArray[i]));
    }
    // The first vehicle counts as owned whatever was saved, so one can be started without
    // diamonds.
    CarArray[0] = 1;

    circleS = GetComponent<SelectorEditor>();
    if (!circleS) {
        engine::Log::Error("SelectorEditor not found.");
        SetEnabled(false);
        return;
    }
    // Must come before the copies below: the layout pass fills Items and LinearVector, and the
    // copies are not refreshed later.
    circleS->EnsureLaidOut();
    Items = circleS->Items;
    linear = circleS->LinearVector;
    engine::Log::Info("ITEMS COUNT: " + std::to_string(Items.size()));
    int children = transform().childCount();
    if (children > 0) angle = CarouselAngle(children);
    // The spacing that ItemsLocation uses on the line. With Radius 3 it is 1.5, so the root moves
    // by 1.5 direction lengths per model.
    distance = circleS->Radius * 0.5f;
    cam = circleS->MenuCamera;
    // An enabled editor would put the models back on their layout points each frame and undo the
    // carousel's motion.
    circleS->SetEnabled(false);
    // Kept as the fixed base from which CameraFix measures its offset.
    if (cam) InitialPosCam = cam->transform().position();

    if (circleS->Type == SelectorType::Linear) {
        // FirstItem counts from 1, so the value 1 puts the first model in place.
        if (children > 0) IndexSelected = (FirstItem - 1) % children;
        transform().SetPosition(linear * distance * static_cast<float>(-IndexSelected));
    } else {
        transform().SetRotation(engine::Euler(0, angle * static_cast<float>(FirstItem - 1), 0));
    }
    // The root was posed for FirstItem, but the selection is the saved vehicle. UpdateValues sets
    // pressed, so the carousel travels there in the first frames, and a saved index past the last
    // model becomes 0.
    IndexSelected = iSelectedCar;
    UpdateValues();
}

void SelectorManager::Update() {
    Selector();
    if (RotateItem) TurnTableItem(IndexSelected);
    CameraFix();
    using engine::Input;
    using engine::KeyCode;
    // Keys are read after the motion, so a step taken now starts moving the carousel in the next
    // frame.
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::PadLeft)) Step(-1);
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::PadRight)) Step(1);
    if (Input::GetKeyDown(KeyCode::UpArrow)) Step(1);
    if (Input::GetKeyDown(KeyCode::DownArrow)) Step(-1);
}

// --- The player's operations ---

void SelectorManager::SelectNext() {
    Step(1);
}

void SelectorManager::SelectPrev() {
    Step(-1);
}

void SelectorManager::Pressed(bool next) {
    Step(next ? 1 : -1);
}

void SelectorManager::Unlock() {
    engine::Log::Info("Unlock: " + std::to_string(IndexSelected));
    int32_t price = PriceOf(IndexSelected);
    // A price equal to the balance is accepted and leaves 0. A refusal changes neither the balance
    // nor the ownership.
    if (iTotalDiamond - price < 0) {
        engine::Log::Info("NOT ENOUGH COINS !");
        if (GlobalVariables) GlobalVariables->PlaySfx(GlobalVariables->sndLocked);
        return;
    }
    // The balance and the ownership are both written before the single Save, so one save covers
    // the payment and the vehicle.
    iTotalDiamond -= price;
    engine::Prefs::SetInt("TOTAL_DIAMOND", iTotalDiamond);
    CarArray[IndexSelected] = 1;
    engine::Prefs::SetInt(CarKey(IndexSelected), 1);
    engine::Prefs::Save();
    // The unlock is complete at this point; without the shared menu object only the display and
    // the sound are skipped.
    if (!GlobalVariables) return;
    SetText(GlobalVariables->myDiamondText, std::to_string(iTotalDiamond));
    SetActive(GlobalVariables->startButton, true);
    SetActive(GlobalVariables->unlockButton, false);
    GlobalVariables->PlaySfx(GlobalVariables->sndUnlock);
}

void SelectorManager::OnStartClick() {
    iSelectedCar = IndexSelected;
    // The same key that Start reads, so the menu opens on this vehicle next time.
    engine::Prefs::SetInt("SELECTED_CAR", IndexSelected);
    // Saved at once, as the unlock is: a game killed in the level keeps the choice.
    engine::Prefs::Save();
    if (!GlobalVariables) return;
    SetActive(GlobalVariables->mainmenu, false);
    GlobalVariables->PlaySfx(GlobalVariables->sndStart);
}

void SelectorManager::Select() {
    engine::GameObject* model = SelectedModel();
    if (!model) return;
    if (isLocked()) {
        ShowMessage("Unlock first");
        return;
    }
    if (GlobalVariables) {
        GlobalVariables->ItemSelected = model;
        // Shows a copy and points ItemSelected at it, so the carousel keeps its own model.
        GlobalVariables->SelectedCharacter(*model);
    }
    gameObject().SetActive(false);
    // Found by name: a canvas renamed in the scene would stay on screen.
    if (engine::GameObject* canvas = engine::GameObject::Find("CanvasSelector"))
        canvas->SetActive(false);
    SetActive(Menu, true);
}

void SelectorManager::Purchase() {
    ItemsManager* model = SelectedItem();
    if (!model || !GlobalVariables) return;
    if (GlobalVariables->Coins < model->value) {
        ShowMessage("Not enough coins");
    } else if (model->Locked) {
        model->Locked = false;
        // Replaces the lock material with the next colour variant, which is the first one if none
        // was chosen before.
        model->SetNewMaterial(true);
        // The balance was compared with the same price above, so GameManager accepts the amount.
        GlobalVariables->Purchase(model->value);
        UpdateValues();
    } else {
        ShowMessage("Already Owned");
    }
}

void SelectorManager::ResetPurchase() {
    if (!GlobalVariables) return;
    // Refunds the coins spent, while the loop below locks only the models above the player's
    // level.
    GlobalVariables->ResetPurshase();
    for (engine::Transform* child : transform().children()) {
        auto* model = child->gameObject().GetComponent<ItemsManager>();
        // At level 2, a model available from level 2 is left as it is, and one from level 3 is
        // locked again.
        if (!model || model->AvailableAtLvl <= GlobalVariables->Level) continue;
        if (engine::MeshRenderer* renderer = model->ItemMesh()) renderer->SetMaterial(LockMaterial);
        model->Locked = true;
    }
    UpdateValues();
}

void SelectorManager::SwapMaterial(bool up) {
    // A locked model keeps its lock material, which a swap would paint over.
    if (isLocked()) return;
    if (ItemsManager* model = SelectedItem()) model->SetNewMaterial(up);
}

// --- The carousel's motion ---

void SelectorManager::Selector() {
    // Waits while the pointer is held, because PointerHeld then sets the root's pose itself and
    // the two would pull against each other.
    if (!pressed || ReadPointer().held || !circleS) return;
    engine::Transform& root = transform();
    float index = static_cast<float>(IndexSelected);
    if (circleS->Type == SelectorType::Linear) {
        // The root moves against the index to bring the model to the front place. With a distance
        // of 1.5, index 2 gives -3 direction lengths.
        engine::Vector3 target = linear * distance * -index;
        // With a step of 0.02 s and a SelectionSpeed of 10, each frame covers a fifth of the
        // remaining way. The clamp prevents overshooting at high speeds.
        float t = engine::Mathf::Clamp01(engine::Time::fixedDeltaTime() * SelectionSpeed);
        engine::Vector3 now = root.position() + (target - root.position()) * t;
        root.SetPosition(now);
        engine::Vector3 off = glm::abs(now - target);
        if (off.x < kArrivedMetres && off.y < kArrivedMetres && off.z < kArrivedMetres) {
            root.SetPosition(target);
            pressed = false;
        }
        return;
    }
    // Model i was laid out at i times the angle, and the same yaw on the root brings it to the
    // place of model 0. With five models, index 2 needs 144 degrees.
    float targetYaw = angle * index;
    engine::Quaternion target = engine::Euler(0, targetYaw, 0);
    root.SetRotation(
        engine::Nlerp(root.rotation(), target, engine::Time::deltaTime() * SelectionSpeed));
    // Angles compared round the circle: 359.99 has arrived at 0.
    if (std::abs(engine::Mathf::DeltaAngle(root.eulerAngles().y, targetYaw)) < kArrivedDegrees) {
        root.SetRotation(target);
        pressed = false;
    }
}

void SelectorManager::CameraFix() {
    if (!FrameCamera || !cam || Items.empty() || !Items.front()) return;
    auto* first = Items.front()->GetComponent<ItemsManager>();
    if (!first || !current) return;
    float hFirst = first->BoundingBox().y;
    float hCurrent = current->BoundingBox().y;
    // Moves the camera along x by 1.5 times the height difference. If the first model is 1 high
    // and the current one 1.8, the shift is 1.2. Measuring from the starting position keeps shifts
    // from adding up.
    engine::Vector3 target{InitialPosCam.x + 1.5f * (hCurrent - hFirst), InitialPosCam.y,
                           InitialPosCam.z};
    engine::Transform& pose = cam->transform();
    // The clamp matters for frames longer than 0.2 s, where the factor would pass 1 and the camera
    // would overshoot.
    float t = engine::Mathf::Clamp01(5 * engine::Time::deltaTime());
    pose.SetPosition(pose.position() + (target - pose.position()) * t);
}

void SelectorManager::TurnTableItem(int index) {
    if (index < 0 || index >= static_cast<int>(Items.size()) || !Items[index]) return;
    engine::MeshRenderer* renderer = ItemsManager::RendererOf(*Items[index]);
    // A zero vector gives no axis to turn about, so it means no turning.
    if (!renderer || RotationVector == engine::Vec3::zero) return;
    Items[index]->transform().RotateAround(renderer->bounds().center, RotationVector,
                                           RotationItem * engine::Time::deltaTime() * 10);
}

// --- The pointer ---

void SelectorManager::SelectbyClick() {
    // Has to run in every frame of a gesture, because down and released each hold for a single
    // frame.
    Pointer pointer = ReadPointer();
    // A touch that began and ended within one frame is a tap where it ended.
    if (pointer.down || (pointer.released && !_gestureActive)) PointerDown(pointer.position);
    // A press that began on the interface is ignored until its release, even if the finger slides
    // onto the carousel.
    if (_gestureOnInterface) {
        if (pointer.released) _gestureActive = _gestureOnInterface = false;
        return;
    }
    if (pointer.held && _gestureActive) PointerHeld(pointer.position);
    if (pointer.released && _gestureActive) PointerUp(pointer.position);
}

void SelectorManager::PointerDown(const engine::Vector2& at) {
    _gestureActive = true;
    _gestureOnInterface = OverInterface(at);
    // The drag is measured from these starting values, not from frame to frame, so no error builds
    // up over a long drag.
    MouseStartPos = {at.x, at.y, 0};
    TransformStartRot = transform().eulerAngles();
    TransformStartPos = transform().position();
    // Cleared so that a touch without a held frame counts as a tap; the offset of the previous
    // drag would make it a drag.
    Deltamouse = {0, 0};
}

void SelectorManager::PointerHeld(const engine::Vector2& at) {
    Deltamouse = {MouseStartPos.x - at.x, MouseStartPos.y - at.y};
    rot = engine::Time::fixedDeltaTime() * Deltamouse.x * DragSpeed;
    if (!circleS) return;
    if (circleS->Type == SelectorType::Circular) {
        transform().SetEulerAngles(TransformStartRot + engine::Vector3(0, rot, 0));
        return;
    }
    // On the line the axis with the larger movement drives the drag. If both are equal in size,
    // the larger signed value wins: (-4, 4) gives 4.
    float d = Deltamouse.x;
    if (std::abs(Deltamouse.y) > std::abs(Deltamouse.x) ||
        (std::abs(Deltamouse.y) == std::abs(Deltamouse.x) && Deltamouse.y > Deltamouse.x))
        d = Deltamouse.y;
    engine::Vector3 position =
        TransformStartPos + circleS->LinearVector * (d * DragSpeed * -0.002f);
    // The root's position with the last model in place: five models at a distance of 1.5 give -6
    // direction lengths.
    float lim = -distance * static_cast<float>(ItemCount() - 1);
    engine::Vector3 end = linear * lim;
    // The axes are compared one by one, which presumes a direction without negative components.
    if (position.x < end.x || position.y < end.y || position.z < end.z) {
        position = circleS->LinearVector * lim;
        IndexSelected = ItemCount() - 1;
    }
    if (position.x > 0 || position.y > 0 || position.z > 0) {
        position = engine::Vec3::zero;
        IndexSelected = 0;
    }
    transform().SetPosition(position);
}

void SelectorManager::PointerUp(const engine::Vector2& at) {
    _gestureActive = false;
    // The squared length is below this limit only if the pointer has practically not moved; a
    // single pixel already makes a drag.
    if (glm::dot(Deltamouse, Deltamouse) < 1e-10f)
        TapAt(at);
    else
        SettleAfterDrag();
}

void SelectorManager::TapAt(const engine::Vector2& at) {
    engine::Camera* camera = engine::Camera::main();
    engine::RaycastHit hit;
    bool found = false;
    if (camera) {
        // The carousel may have turned since the last physics step.
        engine::Physics::SyncTransforms();
        engine::Ray ray = camera->ScreenPointToRay(at);
        found = engine::Physics::Raycast(ray.origin, ray.direction, hit);
    }
    if (!found) {
        // A tap beside the models steps by screen half: on a width of 1000, x = 499 goes back and
        // x = 500 goes forward.
        Step(at.x < static_cast<float>(engine::Screen::width()) * 0.5f ? -1 : 1);
        return;
    }
    int i = 0;
    for (engine::Transform* child : transform().children()) {
        if (IsUnder(hit.gameObject(), child->gameObject())) {
            // A tap on another model only selects it; a tap on the model already selected triggers
            // its action.
            if (i != IndexSelected) {
                IndexSelected = i;
                UpdateValues();
                return;
            }
            Action();
            UpdateValues();
            if (isLocked()) ShowMessage("Unlock First");
        }
        ++i;
    }
}

void SelectorManager::SettleAfterDrag() {
    int count = ItemCount();
    if (count == 0 || !circleS) return;
    if (circleS->Type == SelectorType::Circular) {
        // Guards the division below; the angle is 0 when no models were laid out.
        if (angle <= 0) return;
        // With five models the angle is 72. A yaw of 350 gives 4.86, which rounds to 5, and the
        // remainder turns that into model 0.
        auto k = static_cast<int>(std::nearbyint(transform().eulerAngles().y / angle));
        IndexSelected = k % count;
    } else {
        engine::Vector3 at = transform().position();
        // Becomes the root's place along the line in direction lengths, read on the axis with the
        // largest component. On a tie the later axis is used.
        float v = 0;
        if (linear.x >= linear.y && linear.x >= linear.z) v = at.x / linear.x;
        if (linear.y >= linear.x && linear.y >= linear.z) v = at.y / linear.y;
        if (linear.z >= linear.x && linear.z >= linear.y) v = at.z / linear.z;
        // A zero direction with the root at the origin gives 0 / 0, which is not a number; the
        // index then stays as it was.
        if (v != 0 && !std::isnan(v) && distance > 0) {
            // At -4.1 direction lengths and a distance of 1.5 the quotient is 2.73, so the
            // carousel settles on index 3.
            auto k = static_cast<int>(std::nearbyint(std::abs(v) / distance));
            IndexSelected = k % count;
        }
    }
    UpdateValues();
}

// --- Helpers ---

void SelectorManager::UpdateValues() {
    pressed = true;
    int count = ItemCount();
    // Wraps one step past either end: with five models, 5 becomes 0 and -1 becomes 4. An empty
    // carousel gives 0.
    if (IndexSelected >= count) {
        IndexSelected = 0;
    } else if (IndexSelected < 0) {
        IndexSelected = count > 0 ? count - 1 : 0;
    }
    engine::Log::Info("currentCar: " + std::to_string(IndexSelected) + " " +
                      std::to_string(Items.size()));
    // Read after the wrap, so that CameraFix frames the model the index really means.
    current = SelectedItem();
    if (!GlobalVariables) return;
    // Needs kVehicles to be at least the number of models, since the index is only limited by the
    // item count.
    if (CarArray[IndexSelected] != 0) {
        SetActive(GlobalVariables->startButton, true);
        SetActive(GlobalVariables->unlockButton, false);
    } else {
        SetActive(GlobalVariables->startButton, false);
        SetActive(GlobalVariables->unlockButton, true);
        SetText(GlobalVariables->diamondText, std::to_string(PriceOf(IndexSelected)));
    }
}

void SelectorManager::Action() {
    switch (Onclick) {
        case ActionOnCLick::ChangeMaterial:
            SwapMaterial(true);
            break;
        case ActionOnCLick::PlayAnimation: {
            engine::GameObject* model = SelectedModel();
            ItemsManager* data = SelectedItem();
            auto* animator = model ? model->GetComponent<engine::Animator>() : nullptr;
            // A model without an animator, or one under the coin lock, does not react.
            if (!animator || (data && data->Locked)) break;
            if (data && !data->CustomAnimation.empty())
                animator->CrossFade(data->CustomAnimation, 0.2f);
            else
                animator->CrossFade(AnimToPlay, 0.05f);
            break;
        }
        case ActionOnCLick::SelectSelected:
            Select();
            break;
    }
}

bool SelectorManager::isLocked() const {
    // Reads the coin lock only, not CarArray. A model without item data counts as unlocked.
    ItemsManager* model = SelectedItem();
    return model && model->Locked;
}

void SelectorManager::Step(int by) {
    // May leave the valid range for a moment; UpdateValues wraps it before it is used.
    IndexSelected += by;
    UpdateValues();
}

void SelectorManager::ShowMessage(const std::string& message) {
    // The message label is optional: without one the message is only logged.
    engine::Log::Info("ItemData: " + message);
    SetText(ItemData, message);
}

int SelectorManager::ItemCount() const {
    int count = 0;
    // Slots are filled from the front, so the first empty one ends the list: three models in five
    // slots count as 3.
    while (count < static_cast<int>(Items.size()) && Items[count])
        ++count;
    return count;
}

int32_t SelectorManager::PriceOf(int index) {
    // An index without a price entry costs 0 instead of reading past the table.
    return index >= 0 && index < kVehicles ? kPrices[index] : 0;
}

engine::GameObject* SelectorManager::SelectedModel() const {
    // Checked before indexing, because the list may be empty; an unfilled slot yields null as
    // well.
    if (IndexSelected < 0 || IndexSelected >= static_cast<int>(Items.size())) return nullptr;
    return Items[IndexSelected].get();
}

ItemsManager* SelectorManager::SelectedItem() const {
    engine::GameObject* model = SelectedModel();
    return model ? model->GetComponent<ItemsManager>() : nullptr;
}

void SelectorManager::Reflect(engine::TypeBuilder<SelectorManager>& type) {
    type.Field("GlobalVariables", &SelectorManager::GlobalVariables)
        .Field("Menu", &SelectorManager::Menu)
        .EnumField("Onclick", &SelectorManager::Onclick,
                   engine::EnumNames{{"ChangeMaterial", "PlayAnimation", "SelectSelected"}})
        .Field("SelectionSpeed", &SelectorManager::SelectionSpeed)
        .Field("DragSpeed", &SelectorManager::DragSpeed)
        .Field("RotationItem", &SelectorManager::RotationItem)
        .Field("FirstItem", &SelectorManager::FirstItem)
        .Field("LockMaterial", &SelectorManager::LockMaterial)
        .Field("FrameCamera", &SelectorManager::FrameCamera)
        .Field("RotateItem", &SelectorManager::RotateItem)
        .Field("RotationVector", &SelectorManager::RotationVector)
        .Field("AnimToPlay", &SelectorManager::AnimToPlay)
        .PrivateField("IndexSelected", &SelectorManager::IndexSelected)
        .PrivateField("pressed", &SelectorManager::pressed)
        .PrivateField("angle", &SelectorManager::angle)
        .PrivateField("distance", &SelectorManager::distance)
        .PrivateField("Deltamouse", &SelectorManager::Deltamouse)
        .PrivateField("CarArray", &SelectorManager::CarArray)
        .PrivateField("iTotalStar", &SelectorManager::iTotalStar)
        .PrivateField("iTotalDiamond", &SelectorManager::iTotalDiamond)
        .PrivateField("iSelectedCar", &SelectorManager::iSelectedCar)
        .Method("SelectNext", &SelectorManager::SelectNext)
        .Method("SelectPrev", &SelectorManager::SelectPrev)
        .Method("Pressed", &SelectorManager::Pressed)
        .Method("Unlock", &SelectorManager::Unlock)
        .Method("OnStartClick", &SelectorManager::OnStartClick)
        .Method("Select", &SelectorManager::Select)
        .Method("Purchase", &SelectorManager::Purchase)
        .Method("ResetPurchase", &SelectorManager::ResetPurchase)
        .Method("SwapMaterial", &SelectorManager::SwapMaterial)
        .Method("SelectbyClick", &SelectorManager::SelectbyClick);
}

namespace {
const Skylark::GameType<SelectorManager> registration("SelectorManager");
}  // namespace
