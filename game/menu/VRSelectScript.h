#pragma once
// The gaze selector of the head-mounted menu: looking at a target tagged "Respawn" for two
// seconds fills the two ring indicators (one drawn for each eye), and two seconds later the
// head-mounted drone scene loads. Looking away empties the rings.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"

#include <string>

namespace engine {
class Image;
}  // namespace engine

class VRSelectScript : public engine::Behaviour {
public:
    static constexpr float kGazeReach = 100;
    static constexpr float kFillPerSecond = 0.5f;
    static constexpr double kLoadDelaySeconds = 2;
    static constexpr const char* kSceneToLoad = "_Drone_VR";

    engine::Ref<engine::Image> circleLoad_left;
    engine::Ref<engine::Image> circleLoad_right;

    void Update() override;

    // Waits two seconds of game time, then loads the scene.
    engine::Routine LoadLevel(std::string levelName);

    static void Reflect(engine::TypeBuilder<VRSelectScript>& type);

private:
    bool GazesAtTarget();
    void ShowFill();

    engine::RaycastHit hit;
    // Gaze progress, 0 to 1.
    float buttonFill = 0;
    // A steady gaze fills the rings again while the first load waits: one load is enough.
    bool _loading = false;
};
