/*
 * Arranges the children of this object as a carousel and prepares them for picking. A pass places
 * the models, then the camera, and then brings the item list, item data and colliders up to date.
 * Positions are computed afresh from the fields on each pass, so repeated passes settle on the
 * same layout instead of drifting.
 */
#include "game/menu/SelectorEditor.h"

#include "game/core/GameType.h"
#include "game/menu/ItemsManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace {

// A box collider on the object that fits what it and its children draw, so that a tap on the
// model's shape finds it.
void AddFittedBoxCollider(engine::GameObject& object) {
    // An object that draws nothing still gets the collider, with its default centre and size.
    auto* box = object.AddComponent<engine::BoxCollider>();
    if (std::optional<engine::Bounds> drawn = engine::RenderedBoundsIn(object)) {
        box->center = drawn->center;
        box->size = drawn->size();
    }
}

}  // namespace

float CarouselAngle(int modelCount) {
    if (modelCount <= 0) return 0;
    // Divides in integers before the cast. SelectorManager calls this function too, so its turns
    // match the places laid out here.
    return static_cast<float>(360 / modelCount);
}

void SelectorEditor::Start() {
    EnsureLaidOut();
}

void SelectorEditor::Update() {
    LayOut();
}

void SelectorEditor::EnsureLaidOut() {
    if (!_laidOut) LayOut();
}

void SelectorEditor::LayOut() {
    _laidOut = true;
    // Has to precede ItemsLocation, which multiplies this direction to place the models on a line.
    UpdateLinearVector({LinearX, LinearY, LinearZ});
    ItemsLocation();
    SetCamera();
    const auto& children = transform().children();
    // The list has five slots once filled, so with another child count this branch runs on every
    // pass. AddItemScript must therefore not add a component twice to the same object.
    if (static_cast<size_t>(children.size()) != Items.size()) {
        storageInArray();
        AddItemScript();
    }
    for (engine::Transform* child : children) {
        // A second child differs from the first slot, so with two or more models the list is
        // rebuilt on each pass and follows a changed child order.
        if (Items.empty() || &child->gameObject() != Items.front().get()) {
            storageInArray();
            break;
        }
    }
}

void SelectorEditor::storageInArray() {
    // Clearing the slots first leaves no stale entry for a removed model. Children past the fifth
    // are not listed.
    Items.assign(kSlots, nullptr);
    const auto& children = transform().children();
    for (size_t i = 0; i < children.size() && i < Items.size(); ++i)
        Items[i] = &children[i]->gameObject();
}

void SelectorEditor::ItemsLocation() {
    const auto& children = transform().children();
    if (children.empty()) return;
    angle = CarouselAngle(static_cast<int>(children.size()));
    for (size_t i = 0; i < children.size(); ++i) {
        engine::Transform& child = *children[i];
        auto index = static_cast<float>(i);
        engine::Vector3 target;
        if (Type == SelectorType::Circular) {
            // With four models the angle is 90, so at Radius 3 model 1 goes to about (0, 0, 3).
            float radians = angle * index * engine::Mathf::Deg2Rad;
            target = {Radius * std::cos(radians), 0, Radius * std::sin(radians)};
        } else {
            // At Radius 3 neighbours are 1.5 direction lengths apart, and model 2 sits at 3.
            target = LinearVector * (Radius * index * 0.5f);
        }
        // The model's visual centre, not its pivot, goes on the layout point.
        engine::Vector3 position = child.position();
        // Stays equal to the pivot when the model itself has no renderer; the pivot then goes on
        // the layout point.
        engine::Vector3 centre = position;
        if (auto* renderer = child.gameObject().GetComponent<engine::MeshRenderer>())
            centre = renderer->bounds().center;
        // With the pivot at 2, the centre at 2.5 and the target at 6, the pivot goes to 5.5. The
        // next pass finds the same offset of -0.5 and leaves it there.
        child.SetPosition(position != centre ? target + (position - centre) : target);
    }
}

void SelectorEditor::SetCamera() {
    engine::Camera* camera = MenuCamera.get();
    if (!camera) return;
    engine::Transform& pose = camera->transform();
    // Starts from a fixed rotation on each pass; otherwise the CameraRotation added below would
    // pile up frame after frame.
    pose.SetRotation(engine::Euler(0, -90, 0));
    pose.SetPosition({CameraOffset + CameraPosition.x, transform().position().y + CameraPosition.y,
                      CameraPosition.z});
    pose.SetEulerAngles(pose.eulerAngles() + CameraRotation);
}

void SelectorEditor::AddItemScript() {
    for (engine::Transform* child : transform().children()) {
        engine::GameObject& model = child->gameObject();
        if (!model.GetComponent<ItemsManager>()) model.AddComponent<ItemsManager>();
        for (engine::Transform* part : child->children()) {
            engine::GameObject& grandchild = part->gameObject();
            // At most one part per model gets a box in a call: the first that is drawn and has no
            // collider yet.
            if (!grandchild.GetComponent<engine::MeshRenderer>() ||
                grandchild.GetComponent<engine::Collider>())
                continue;
            AddFittedBoxCollider(grandchild);
            break;
        }
        if (!model.GetComponent<engine::Collider>()) AddFittedBoxCollider(model);
    }
}

void SelectorEditor::UpdateLinearVector(const engine::Vector3& vector) {
    LinearVector = vector;
}

void SelectorEditor::Reflect(engine::TypeBuilder<SelectorEditor>& type) {
    type.Field("MenuCamera", &SelectorEditor::MenuCamera)
        .Field("CameraOffset", &SelectorEditor::CameraOffset)
        .Field("CameraPosition", &SelectorEditor::CameraPosition)
        .Field("CameraRotation", &SelectorEditor::CameraRotation)
        .EnumField("Type", &SelectorEditor::Type, engine::EnumNames{{"Circular", "Linear"}})
        .Field("Radius", &SelectorEditor::Radius)
        .Field("LinearX", &SelectorEditor::LinearX)
        .Field("LinearY", &SelectorEditor::LinearY)
        .Field("LinearZ", &SelectorEditor::LinearZ)
        .Field("LinearVector", &SelectorEditor::LinearVector)
        .Field("Items", &SelectorEditor::Items)
        .PrivateField("angle", &SelectorEditor::angle)
        .Method("storageInArray", &SelectorEditor::storageInArray)
        .Method("ItemsLocation", &SelectorEditor::ItemsLocation)
        .Method("SetCamera", &SelectorEditor::SetCamera)
        .Method("AddItemScript", &SelectorEditor::AddItemScript);
}

namespace {
const Skylark::GameType<SelectorEditor> registration("SelectorEditor");
}  // namespace
