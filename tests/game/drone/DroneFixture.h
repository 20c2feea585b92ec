#pragma once
// A drone in an empty room of its own, the whole game headless around it: the body (10 kg under
// 9.8 m/s², so the plain hover force holds it), the model it leans, its sound, and the hub.
// Frames are one physics step long unless a test says otherwise.

#include "tests/support/GameTest.h"

#include "game/core/MainManager.h"
#include "game/drone/DroneMovementScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"

#include <string>

namespace drone_testing {

inline constexpr double kStep = 0.02;

class DroneTest : public testing_support::GameTest {
protected:
    // The scene's name matters to the heading; extra components go on the drone's root.
    void LoadDrone(const std::string& sceneName = "Room", const std::string& droneFields = "",
                   const std::string& extraObjects = "") {
        std::string json = R"({"settings": {"gravity": [0, -9.8, 0], "fixedDeltaTime": 0.02},
          "objects": [
            {"id": 1, "name": "Drone", "tag": "Player", "position": [0, 2, 0], "components": [
              {"type": "Rigidbody", "mass": 10, "drag": 0, "angularDrag": 50},
              {"type": "SphereCollider", "radius": 0.3},
              {"type": "DroneMovementScript", "droneObject": "1/Model")" +
                           droneFields + R"(}],
             "children": [
              {"name": "Model"},
              {"name": "drone_sound", "components": [
                {"type": "AudioSource", "clip": "drone_hum", "loop": true}]}]})" +
                           extraObjects + "]}";
        std::filesystem::path file = WriteFile(sceneName + ".json", json);
        engine().scenes().LoadFileNow(file);
        Step();  // starts everything
        drone = engine::GameObject::Find("Drone");
        script = drone->GetComponent<DroneMovementScript>();
        body = drone->GetComponent<engine::Rigidbody>();
        model = engine::GameObject::Find("Model");
    }

    engine::InputSystem& input() { return *engine::InputSystem::Current(); }
    MainManager& hub() { return *MainManager::Instance(); }

    template <class T>
    T Private(const std::string& field) const {
        return GetField(*script, field).get<T>();
    }
    float Heading() const { return script->currentYRotation; }
    float WantedHeading() const { return Private<float>("wantedYRotation"); }

    // Sets the eight command flags for the next physics step ("WA": forward and left).
    void Command(const std::string& flags) {
        for (char flag : std::string("WSADIJKL"))
            SetField(*script, std::string(1, flag), flags.find(flag) != std::string::npos);
    }

    // The command flags that are set, in the order W S A D I J K L.
    std::string CommandedFlags() const {
        std::string set;
        for (char flag : std::string("WSADIJKL"))
            if (Private<bool>(std::string(1, flag))) set += flag;
        return set;
    }

    engine::GameObject* drone = nullptr;
    engine::GameObject* model = nullptr;
    DroneMovementScript* script = nullptr;
    engine::Rigidbody* body = nullptr;
};

}  // namespace drone_testing
