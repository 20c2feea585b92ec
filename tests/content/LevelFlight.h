#pragma once
// A real level played headless, past its start menu: the level is loaded (tutorial seen), Play
// is pressed, and helpers find the aircraft, what the screen shows, and scenery to fly at.

#include "tests/support/GameTest.h"

#include "game/core/UIEventsPublisher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/store/Prefs.h"

#include <cmath>
#include <optional>
#include <string>

namespace level_flight {

constexpr const char* kLevels[] = {"Level1", "Level2", "Level3"};
constexpr double kFrame = 1.0 / 60.0;

class LevelFlight : public testing_support::GameTest,
                    public ::testing::WithParamInterface<const char*> {
protected:
    explicit LevelFlight(std::vector<std::string> platform = {})
        : GameTest(std::move(platform), SKYLARK_CONTENT_DIR) {
        StartLevel();
    }

    // The level loaded afresh, its first frame run and Play pressed.
    void StartLevel() {
        engine::Prefs::SetInt("TUTORIAL", 1);
        engine().scenes().LoadNow(GetParam());
        Step();
        engine::FindObjectOfType<UIEventsPublisher>()->PublishPlay();
    }

    static engine::GameObject* Aircraft() {
        return engine::GameObject::FindGameObjectsWithTag("Player").front();
    }
    static engine::Rigidbody* Body() { return Aircraft()->GetComponent<engine::Rigidbody>(); }
    static engine::Vector3 CameraPosition() {
        return engine::Camera::main()->transform().position();
    }
    // Where a point shows, as fractions of the screen from the bottom left (z: in front).
    static engine::Vector3 OnScreen(const engine::Vector3& point) {
        engine::Vector3 pixels = engine::Camera::main()->WorldToScreenPoint(point);
        return {pixels.x / engine::Screen::width(), pixels.y / engine::Screen::height(), pixels.z};
    }
    static bool Visible(const engine::Vector3& point) {
        engine::Vector3 at = OnScreen(point);
        return at.z > 0 && at.x >= 0 && at.x <= 1 && at.y >= 0 && at.y <= 1;
    }
    // An object by a path of names from a root object, shown in the hierarchy.
    static bool Shown(const std::string& path) {
        engine::GameObject* found = Find(path);
        return found && found->activeInHierarchy();
    }
    static engine::GameObject* Find(const std::string& path) {
        size_t slash = path.find('/');
        engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        engine::Transform* found = root->transform().Find(path.substr(slash + 1));
        return found ? &found->gameObject() : nullptr;
    }

    // A place in free air a few metres from scenery, looking round the aircraft and lower
    // down: `spot` 5 m from the first solid thing along `way` (level), such that `accept`
    // likes it.
    struct Backing {
        engine::Vector3 spot;
        engine::Vector3 way;
    };
    template <class Accept>
    static std::optional<Backing> FindScenery(Accept accept) {
        const engine::Vector3 up{0, 1, 0};
        engine::Vector3 at = Aircraft()->transform().position();
        for (float drop = 0; at.y - drop > 4; drop += 4) {
            engine::Vector3 from = at - up * drop;
            for (int degrees = 0; degrees < 360; degrees += 2) {
                float radians = glm::radians(static_cast<float>(degrees));
                engine::Vector3 way{std::sin(radians), 0, std::cos(radians)};
                engine::RaycastHit wall;
                if (!engine::Physics::Raycast(from + way * 10.0f, way, wall, 1000)) continue;
                Backing found{from + way * (10 + wall.distance - 5), way};
                if (engine::Physics::OverlapSphere(found.spot + up, 2.5f,
                                                   engine::Physics::AllLayers,
                                                   engine::QueryTriggers::Ignore)
                        .empty() &&
                    accept(found))
                    return found;
            }
        }
        return std::nullopt;
    }
    // The aircraft held still at a place, nose along `forward`.
    static void Hold(const engine::Vector3& at, const engine::Vector3& forward) {
        Body()->SetKinematic(true);
        Aircraft()->transform().SetPosition(at);
        Aircraft()->transform().SetRotation(engine::LookRotation(forward));
    }
};

}  // namespace level_flight
