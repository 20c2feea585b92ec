// A pickup's collectible: hiding, the collection sound, disposal once it is over, restoring,
// its notifications, and the pickup trigger that sets it off.

#include "tests/support/GameTest.h"

#include "game/level/Collectible.h"
#include "game/level/CollectibleCounter.h"
#include "game/level/PickupSphere.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <set>

using namespace Skylark;
using engine::GameObject;
using engine::Json;

namespace {

// Tests name just the fields that differ from a plain pickup. Designated initializers must follow
// the order of declaration, so moving a field here can break calls such as {.sounds = 1,
// .effectSeconds = 3}.
struct Options {
    int sounds = 1;
    // Seconds the burst's particles live; 0 for a pickup without a burst.
    float effectSeconds = 0;
    bool playParticles = true;
    bool playSounds = true;
    bool destroyOnCollected = false;
    bool shadowActive = true;
};

class CollectibleTest : public testing_support::GameTest {
protected:
    // A pickup with its mesh, shadow and sounds below it, and a HUD counter bound to its
    // collection.
    static Json Pickup(int id, const Options& options) {
        // Ids are offsets from the pickup's own: 1 for the mesh, 2 the shadow, 3 the burst, 10 and
        // up the sounds. Pickup 200 has mesh 201, burst 203 and first sound 210; with pickups 100
        // apart, 90 sounds fit before they would run into the next pickup.
        Json sounds = Json::array();
        Json children =
            Json::array({{{"id", id + 1}, {"name", "Mesh"}},
                         {{"id", id + 2}, {"name", "Shadow"}, {"active", options.shadowActive}}});
        for (int i = 0; i < options.sounds; ++i) {
            int soundId = id + 10 + i;
            sounds.push_back(soundId);
            children.push_back({{"id", soundId},
                                {"name", "Sound " + std::to_string(i)},
                                {"components", Json::array({{{"type", "AudioSource"},
                                                             {"clip", "star"},
                                                             {"playOnAwake", false}}})}});
        }
        if (options.effectSeconds > 0) {
            // The rate is 0 and all 12 particles come from the one burst at the start, so they die
            // together and effectSeconds decides how long the pickup has to wait for them.
            Json burst = {{"type", "ParticleSystem"}, {"looping", false},
                          {"duration", 0.1},          {"startLifetime", options.effectSeconds},
                          {"emissionRate", 0},        {"burstCount", 12},
                          {"playOnAwake", false}};
            // The scaler's baseline is world scale 1, while the object below stands at scale 2;
            // the scaling test depends on this difference.
            Json scaler = {{"type", "ParticleScaler"},
                           {"initialWorldScale", {1, 1, 1}},
                           {"initialStartSize", 0.5},
                           {"initialStartSpeed", 4}};
            children.push_back({{"id", id + 3},
                                {"name", "Burst"},
                                {"scale", 2},
                                {"components", Json::array({burst, scaler})}});
        }
        // The counter is bound in the scene data, by target, component and method, so a collection
        // reaches it without a listener added in code. Without a burst the effect's reference is
        // null.
        Json collectible = {{"type", "Collectible"},
                            {"MeshObject", id + 1},
                            {"ShadowObject", id + 2},
                            {"PickupSounds", sounds},
                            {"PlaySounds", options.playSounds},
                            {"PlayParticles", options.playParticles},
                            {"PickupEffect", options.effectSeconds > 0 ? Json(id + 3) : Json()},
                            {"DestroyOnCollected", options.destroyOnCollected},
                            {"OnCollected", Json::array({{{"target", 1},
                                                          {"component", "CollectibleCounter"},
                                                          {"method", "OnCollected"}}})}};
        Json sphere = {{"type", "PickupSphere"}, {"collectible", id}};
        return {{"id", id},
                {"name", "Pickup " + std::to_string(id)},
                {"components", Json::array({sphere, collectible})},
                {"children", children}};
    }

    void LoadPickups(const std::vector<Options>& pickups) {
        Json counter = {{"id", 1},
                        {"name", "Counter"},
                        {"components", Json::array({{{"type", "Text"}},
                                                    {{"type", "CollectibleCounter"},
                                                     {"counterText", 1},
                                                     {"prefix", "Stars: "},
                                                     {"postfix", " !"}}})}};
        Json objects = Json::array({counter});
        // Pickup i gets the id 100 * (i + 1), and its name follows from the id: index 1 is "Pickup
        // 200", which PickupObject() relies on.
        for (size_t i = 0; i < pickups.size(); ++i)
            objects.push_back(Pickup(100 * static_cast<int>(i + 1), pickups[i]));
        LoadSceneText(Json{{"objects", objects}}.dump());
        Step(1);
    }
    void LoadPickup(const Options& options = {}) { LoadPickups({options}); }

    // Finds inactive objects too, which lets tests tell a pickup that was switched off from one
    // that was destroyed. An object whose destruction is requested already counts as gone.
    GameObject* Named(const std::string& name) {
        for (const auto& object : engine().world().objects())
            if (object->name() == name && !object->IsDestroyRequested()) return object.get();
        return nullptr;
    }
    // Searches the direct children of one parent, since "Mesh" and "Shadow" repeat in each pickup
    // and Named() would return the first it meets.
    GameObject* Below(GameObject* parent, const std::string& name) {
        for (engine::Transform* child : parent->transform().children())
            if (child->gameObject().name() == name) return &child->gameObject();
        return nullptr;
    }
    GameObject* PickupObject(int index = 0) {
        return Named("Pickup " + std::to_string(100 * (index + 1)));
    }
    Collectible* collectible(int index = 0) {
        return PickupObject(index)->GetComponent<Collectible>();
    }
    engine::AudioSource* Sound(int pickup, int index) {
        return Below(PickupObject(pickup), "Sound " + std::to_string(index))
            ->GetComponent<engine::AudioSource>();
    }
    engine::ParticleSystem* Burst(int pickup = 0) {
        return Below(PickupObject(pickup), "Burst")->GetComponent<engine::ParticleSystem>();
    }
    std::string CounterText() { return Named("Counter")->GetComponent<engine::Text>()->text; }
    // Calls the trigger's handler directly instead of moving a body through the sphere, so the
    // collection happens within the call, without a physics step. The aircraft's collider is made
    // on the first call and used again.
    void FlyThrough(int index = 0) {
        if (!body_) body_ = Create("Aircraft")->AddComponent<engine::SphereCollider>();
        PickupObject(index)->GetComponent<PickupSphere>()->OnTriggerEnter(*body_);
    }

private:
    engine::Ref<engine::SphereCollider> body_;
};

TEST_F(CollectibleTest, AtTheStartTheSoundsAreOffAndTheCounterReadsZero) {
    LoadPickup({.sounds = 2});
    EXPECT_FALSE(Sound(0, 0)->gameObject().activeSelf());
    EXPECT_FALSE(Sound(0, 1)->gameObject().activeSelf());
    EXPECT_EQ(CounterText(), "Stars: 0 !");
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

TEST_F(CollectibleTest, ACollectionHidesThePickupAndSwitchesItOffOnceTheSoundIsOver) {
    LoadPickup();
    GameObject* pickup = PickupObject();
    collectible()->Collect();
    EXPECT_FALSE(Below(pickup, "Mesh")->activeSelf());
    EXPECT_FALSE(Below(pickup, "Shadow")->activeSelf());
    EXPECT_TRUE(Sound(0, 0)->gameObject().activeSelf());
    EXPECT_TRUE(Sound(0, 0)->isPlaying());
    EXPECT_EQ(CounterText(), "Stars: 1 !");
    // The sound sits below the pickup, so the pickup must stay active until it has played out;
    // just the mesh and the shadow go at once.
    Step(2);
    EXPECT_TRUE(pickup->activeSelf());  // the chime still sounds
    StepSeconds(3);
    EXPECT_FALSE(pickup->activeSelf());
    EXPECT_FALSE(Sound(0, 0)->gameObject().activeSelf());
    EXPECT_NE(Named("Pickup 100"), nullptr);  // switched off, not destroyed
}

TEST_F(CollectibleTest, ASecondCollectionDoesNothing) {
    LoadPickup();
    collectible()->Collect();
    StepSeconds(0.1);
    // A restart would set this time back to 0, so an unchanged value, together with the count of
    // 1, shows that the second call was ignored.
    float playedFor = Sound(0, 0)->time();
    ASSERT_GT(playedFor, 0.0f);
    collectible()->Collect();
    EXPECT_FLOAT_EQ(Sound(0, 0)->time(), playedFor);  // not started again
    EXPECT_EQ(CounterText(), "Stars: 1 !");
}

TEST_F(CollectibleTest, WithoutSoundsThePickupIsSwitchedOffInTheSameFrame) {
    // Two ways to be silent: no sounds at all, or two that PlaySounds keeps from playing. Neither
    // may delay the disposal.
    const Options cases[] = {{.sounds = 0}, {.sounds = 2, .playSounds = false}};
    for (const Options& options : cases) {
        LoadPickup(options);
        collectible()->Collect();
        for (int i = 0; i < options.sounds; ++i)
            EXPECT_FALSE(Sound(0, i)->isPlaying());
        // Collect() itself leaves the object active; the next frame has nothing to wait for and
        // switches it off.
        EXPECT_TRUE(PickupObject()->activeSelf());
        Step(1);
        EXPECT_FALSE(PickupObject()->activeSelf()) << options.sounds << " sounds";
    }
}

TEST_F(CollectibleTest, TheBurstIsHiddenUntilThePickupIsCollected) {
    LoadPickup({.effectSeconds = 1});
    EXPECT_FALSE(Burst()->gameObject().activeSelf());
    EXPECT_EQ(Burst()->particleCount(), 0);
}

TEST_F(CollectibleTest, APickupWithoutSoundsIsSwitchedOffOnceItsBurstIsOver) {
    LoadPickup({.sounds = 0, .effectSeconds = 1.5f});
    collectible()->Collect();
    EXPECT_TRUE(Burst()->gameObject().activeSelf());
    EXPECT_TRUE(Burst()->IsAlive());
    EXPECT_FALSE(Below(PickupObject(), "Mesh")->activeSelf());
    Step(1);
    EXPECT_GT(Burst()->particleCount(), 0);
    // The particles live 1.5 s: about 1.2 s in, they still hold the pickup active; at about 1.7 s
    // they are gone.
    StepSeconds(1.2);
    EXPECT_TRUE(PickupObject()->activeSelf());
    StepSeconds(0.5);
    EXPECT_FALSE(PickupObject()->activeSelf());
    EXPECT_FALSE(Burst()->gameObject().activeSelf());
}

TEST_F(CollectibleTest, TheBurstIsScaledToThePickupWhenItPlays) {
    LoadPickup({.sounds = 0, .effectSeconds = 1});
    collectible()->Collect();
    // Recorded at scale 1, the burst now stands at scale 2.
    EXPECT_FLOAT_EQ(Burst()->startSize, 1.0f);
    // Scale 2 over the recorded 1 doubles both values: the size goes from 0.5 to 1 and the speed
    // from 4 to 8.
    EXPECT_FLOAT_EQ(Burst()->startSpeed, 8.0f);
}

TEST_F(CollectibleTest, DisposalWaitsForTheLaterOfBurstAndSound) {
    // The chime lasts well under a second; the burst three.
    LoadPickup({.sounds = 1, .effectSeconds = 3});
    collectible()->Collect();
    // At 1.5 s the chime is over while the burst has half its time to go; at 3.5 s both are over.
    StepSeconds(1.5);
    EXPECT_FALSE(Sound(0, 0)->isPlaying());
    EXPECT_TRUE(PickupObject()->activeSelf());
    StepSeconds(2);
    EXPECT_FALSE(PickupObject()->activeSelf());
}

TEST_F(CollectibleTest, ABurstSwitchedOffIsNotPlayed) {
    LoadPickup({.sounds = 0, .effectSeconds = 3, .playParticles = false});
    collectible()->Collect();
    EXPECT_FALSE(Burst()->gameObject().activeSelf());
    // One frame is enough: a burst that was not played must not hold the pickup for its 3 s.
    Step(1);
    EXPECT_FALSE(PickupObject()->activeSelf());
}

TEST_F(CollectibleTest, OneOfSeveralSoundsIsPickedAtRandom) {
    // With equal chances, a given sound is missed by all 30 pickups with probability (2/3)^30,
    // about 5 in a million, so the check that all three turn up hardly ever fails by bad luck.
    constexpr int kPickups = 30;
    LoadPickups(std::vector<Options>(kPickups, Options{.sounds = 3}));
    std::set<int> picked;
    for (int p = 0; p < kPickups; ++p) {
        collectible(p)->Collect();
        int playing = 0;
        for (int i = 0; i < 3; ++i) {
            bool on = Sound(p, i)->isPlaying();
            EXPECT_EQ(Sound(p, i)->gameObject().activeSelf(), on);
            if (on) {
                ++playing;
                picked.insert(i);
            }
        }
        EXPECT_EQ(playing, 1) << "pickup " << p;
    }
    EXPECT_THAT(picked, testing::ElementsAre(0, 1, 2));
}

TEST_F(CollectibleTest, APickupThatDestroysItselfIsGoneOnceTheSoundIsOver) {
    LoadPickup({.destroyOnCollected = true});
    std::vector<std::string> destroyed;
    // The name is copied rather than the object's address, because the object is gone by the time
    // the list is checked.
    collectible()->OnDestroyed.AddListener(
        [&](GameObject& object) { destroyed.push_back(object.name()); });
    collectible()->Collect();
    StepSeconds(3);
    EXPECT_EQ(Named("Pickup 100"), nullptr);
    EXPECT_THAT(destroyed, testing::ElementsAre("Pickup 100"));
}

TEST_F(CollectibleTest, RestoringShowsTheMeshAndTheShadowAsItWas) {
    for (bool shadowActive : {true, false}) {
        LoadPickup({.shadowActive = shadowActive});
        std::vector<std::string> restored;
        collectible()->OnRestored.AddListener(
            [&](GameObject& object) { restored.push_back(object.name()); });
        collectible()->Collect();
        // The chime is still sounding and the disposal still pending: restoring must cancel it, or
        // the pickup would vanish within the three seconds below.
        collectible()->Restore();
        EXPECT_TRUE(Below(PickupObject(), "Mesh")->activeSelf());
        // The shadow returns to the state it had before the collection, so one that the scene had
        // switched off is not shown.
        EXPECT_EQ(Below(PickupObject(), "Shadow")->activeSelf(), shadowActive);
        EXPECT_THAT(restored, testing::ElementsAre("Pickup 100"));
        EXPECT_FALSE(collectible()->collected());
        // Shown again, so no longer disposed of.
        StepSeconds(3);
        EXPECT_TRUE(PickupObject()->activeSelf());
        // And it can be collected again.
        collectible()->Collect();
        // Each pass loads a fresh scene, counter included, so both passes end at 2.
        EXPECT_EQ(CounterText(), "Stars: 2 !");
    }
}

TEST_F(CollectibleTest, ADestroyedPickupCannotBeRestored) {
    LoadPickup();
    Collectible* target = collectible();
    engine::Ref<GameObject> mesh = Below(PickupObject(), "Mesh");
    bool meshWasActive = false;
    int restored = 0;
    target->OnRestored.AddListener([&](GameObject&) { ++restored; });
    // The listener runs during the destruction, while the collectible and its mesh can still be
    // reached. The mesh's state is saved here because it cannot be read afterwards.
    target->OnDestroyed.AddListener([&](GameObject&) {
        target->Restore();
        meshWasActive = mesh && mesh->activeSelf();
    });
    target->Collect();
    engine::Destroy(PickupObject());
    Step(1);
    EXPECT_FALSE(meshWasActive);
    EXPECT_EQ(restored, 0);
    // This entry also proves that the listener ran and Restore() was tried: the two checks above
    // would pass even if it had never been called.
    EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::HasSubstr("cannot be restored")));
}

TEST_F(CollectibleTest, CodeListenersGetTheCollectiblesObject) {
    LoadPickup();
    std::vector<std::string> collected;
    auto id = collectible()->OnCollected.AddListener(
        [&](GameObject& object) { collected.push_back(object.name()); });
    collectible()->Collect();
    // From here the code listener is silent, while the counter bound by the scene still hears the
    // second collection: one name, two stars.
    collectible()->OnCollected.RemoveListener(id);
    collectible()->Restore();
    collectible()->Collect();
    EXPECT_THAT(collected, testing::ElementsAre("Pickup 100"));
    EXPECT_EQ(CounterText(), "Stars: 2 !");
}

TEST_F(CollectibleTest, FlyingThroughThePickupCollectsItAndPlaysItsOwnSound) {
    LoadPickup({.sounds = 0});
    auto* own = PickupObject()->AddComponent<engine::AudioSource>();
    own->SetPlayOnAwake(false);
    own->SetClip("diamond");
    FlyThrough();
    EXPECT_TRUE(collectible()->collected());
    EXPECT_FALSE(Below(PickupObject(), "Mesh")->activeSelf());
    EXPECT_TRUE(own->isPlaying());
    EXPECT_EQ(CounterText(), "Stars: 1 !");
    FlyThrough();
    EXPECT_EQ(CounterText(), "Stars: 1 !");
}

TEST_F(CollectibleTest, APickupFindsItsSoundOnAParent) {
    LoadPickup({.sounds = 0});
    GameObject* group = Create("Pickup Group");
    auto* shared = group->AddComponent<engine::AudioSource>();
    shared->SetPlayOnAwake(false);
    shared->SetClip("star");
    // The parent is attached after the pickup has started, with no step before the trigger, so the
    // search for a sound must see the hierarchy as it stands when the trigger fires.
    PickupObject()->SetParent(group);
    FlyThrough();
    EXPECT_TRUE(shared->isPlaying());
}

TEST_F(CollectibleTest, APickupWithoutCollectibleOrSoundStillAnnouncesItself) {
    GameObject* bare = Create("Bare Pickup");
    bare->AddComponent<PickupSphere>();
    auto* body = Create("Aircraft")->AddComponent<engine::SphereCollider>();
    bare->GetComponent<PickupSphere>()->OnTriggerEnter(*body);
    // With neither a collectible nor a sound there is nothing outside to observe, so the private
    // flag is read to show that the trigger was accepted.
    EXPECT_TRUE(GetField(*bare->GetComponent<PickupSphere>(), "_activated").get<bool>());
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
