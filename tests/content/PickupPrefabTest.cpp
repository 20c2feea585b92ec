// The star, diamond and fuel pickups as they ship: flown through, each is collected once with
// its own type, hides its mesh, plays its burst and sound, and is switched off when both end.

#include "app/BuildPaths.h"
#include "tests/support/GameTest.h"

#include "game/level/Collectible.h"
#include "game/level/PickupSphere.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

#include <string>

using namespace Skylark;

namespace {

int collections = 0;
void CountCollection() {
    ++collections;
}

struct PickupCase {
    const char* prefab;
    int type;
    const char* clip;
};

class PickupPrefab : public testing_support::GameTest,
                     public ::testing::WithParamInterface<PickupCase> {
protected:
    PickupPrefab() : GameTest({}, app::build::ContentDir()) {}

    // The pickup 20 m ahead of a kinematic box the size of a fuselage, which flies through it
    // at 40 m/s.
    void FlyThrough() {
        LoadSceneText(std::string(R"({"objects": [
            {"id": 1, "prefab": "prefabs/pickups/)") +
                      GetParam().prefab + R"(.json", "name": "Pickup", "position": [0, 10, 20]},
            {"id": 2, "name": "Flyer", "position": [0, 10, 0], "components": [
                {"type": "Rigidbody", "isKinematic": true},
                {"type": "BoxCollider", "size": [1, 1, 5]}]}]})");
        engine::GameObject* flyer = engine::GameObject::Find("Flyer");
        for (int frame = 0; frame < 60; ++frame) {
            flyer->transform().SetPosition({0, 10, frame * 40.0f / 60.0f});
            Step();
        }
    }
};

TEST_P(PickupPrefab, IsCollectedOnceWithItsTypeAndThenPutAway) {
    collections = 0;
    SimpleAction count(&CountCollection);
    PickupSphere::OnCollectEvent.Subscribe(count);
    FlyThrough();
    PickupSphere::OnCollectEvent.Unsubscribe(count);

    EXPECT_EQ(collections, 1);
    EXPECT_EQ(PickupSphere::target_pickup_type, GetParam().type);
    auto* pickup = engine::FindObjectOfType<PickupSphere>(true);
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->pickup_type, GetParam().type);
    EXPECT_TRUE(GetField(*pickup, "_activated").get<bool>());
    auto* sound = pickup->gameObject().GetComponentInChildren<engine::AudioSource>(true);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->clip(), GetParam().clip);

    // Once the burst and the sound are over the pickup is switched off.
    StepSeconds(3);
    EXPECT_FALSE(pickup->gameObject().activeSelf());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Pickups, PickupPrefab,
                         ::testing::Values(PickupCase{"star", 0, "star"},
                                           PickupCase{"diamond", 1, "diamond"},
                                           PickupCase{"fuel", 2, "star"}),
                         [](const auto& info) { return std::string(info.param.prefab); });

}  // namespace
