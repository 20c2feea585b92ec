#pragma once
// The carousel's layout: puts the vehicle models (the direct children of the carousel root) on
// a circle or along a line, places the menu camera, collects the models into the item list and
// gives each its item data and the box colliders a tap finds it by.
//
// The layout is made when the game runs, not when the menu is authored: it must be in place
// before the selector reads the item list. EnsureLaidOut is the one place that guarantees it;
// the editor's Start and the selector's Start both call it, so whichever of the two runs
// first lays the carousel out, whatever the order of the components. While the editor stays
// enabled it lays out again every frame; the selector switches it off when it starts.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace engine {
class Camera;
}  // namespace engine

enum class SelectorType { Circular = 0, Linear = 1 };

class SelectorEditor : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> MenuCamera;
    // Added to the camera's x.
    float CameraOffset = 2.0f;
    // x and y relative to the carousel's height, z absolute.
    engine::Vector3 CameraPosition{0, 0, 0};
    // Euler angles added once the camera faces -x.
    engine::Vector3 CameraRotation{0, 0, 0};
    SelectorType Type = SelectorType::Circular;
    // The circle's radius; twice the spacing on the line.
    float Radius = 3.0f;
    float LinearX = 0, LinearY = 0, LinearZ = 0;
    engine::Vector3 LinearVector{0, 0, 0};
    // The first five children in child order; always five slots, the missing ones empty.
    std::vector<engine::Ref<engine::GameObject>> Items;

    static constexpr int kSlots = 5;

    void Start() override;
    void Update() override;

    // Lays the carousel out once, unless it already has been.
    void EnsureLaidOut();
    // One whole layout pass, in this order: the line direction, the models' places, the
    // camera, the item list and the models' item data and colliders.
    void LayOut();

    void storageInArray();
    void ItemsLocation();
    void SetCamera();
    void AddItemScript();
    void UpdateLinearVector(const engine::Vector3& vector);

    static void Reflect(engine::TypeBuilder<SelectorEditor>& type);

private:
    // Degrees between neighbours on the circle: 360 divided by the child count, in whole
    // degrees.
    float angle = 0;
    bool _laidOut = false;
};

// 360 divided by the number of models in whole degrees, as the carousel spaces them (7 models:
// 51, not 51.43); 0 without models.
float CarouselAngle(int modelCount);
