// Finding objects and components: by type, name and tag, on an object, its parents and its
// children, with inactive and destroyed ones left out.

#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::ElementsAre;

namespace {

// Runs the search functions against one small hierarchy, rebuilt for each test: Aircraft holds
// Left Wing, which holds Flap, while Hangar stands apart and is inactive. Flap derives from Wing,
// so a search for Wing matches both kinds. Tests compare the pointers or counts found with the
// objects the fixture kept.
class Engine_ : public Behaviour {};
class Wing : public Behaviour {};
class Flap : public Wing {};

class LookupTest : public testing_support::EngineTest {
protected:
    LookupTest() {
        aircraft = Create("Aircraft");
        aircraft->SetTag("Player");
        aircraft->AddComponent<Engine_>();
        leftWing = Create("Left Wing");
        leftWing->SetParent(aircraft);
        leftWing->AddComponent<Wing>();
        flap = Create("Flap");
        flap->SetParent(leftWing);
        flap->AddComponent<Flap>();
        hangar = Create("Hangar");
        hangar->AddComponent<Wing>();
        // Hangar carries a Wing too, so it alone makes the difference between the counts 2 and 3
        // below.
        hangar->SetActive(false);
    }
    GameObject* aircraft;
    GameObject* leftWing;
    GameObject* flap;
    GameObject* hangar;
};

TEST_F(LookupTest, ByTypeSkipsInactiveObjectsUnlessAsked) {
    // The flap matches as well, but the result must be the component on its parent.
    EXPECT_EQ(FindObjectOfType<Wing>(), leftWing->GetComponent<Wing>());
    EXPECT_EQ(FindObjectsOfType<Wing>().size(), 2u);  // the wing and the flap (a kind of wing)
    EXPECT_EQ(FindObjectsOfType<Wing>(true).size(), 3u);
}

TEST_F(LookupTest, ByNameAndTagFindActiveObjects) {
    EXPECT_EQ(GameObject::Find("Flap"), flap);
    EXPECT_EQ(GameObject::Find("Hangar"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), aircraft);
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("Player"), ElementsAre(aircraft));
}

TEST_F(LookupTest, OnTheObjectItsChildrenAndItsParents) {
    EXPECT_EQ(aircraft->GetComponentInChildren<Flap>(), flap->GetComponent<Flap>());
    EXPECT_EQ(aircraft->GetComponentsInChildren<Wing>().size(), 2u);
    // The search climbs two levels, from Flap past Left Wing to Aircraft.
    EXPECT_EQ(flap->GetComponentInParent<Engine_>(), aircraft->GetComponent<Engine_>());
    // Without a children or parent variant only the object itself is searched, so the wings below
    // don't count.
    EXPECT_EQ(aircraft->GetComponent<Wing>(), nullptr);
    flap->SetActive(false);
    EXPECT_EQ(aircraft->GetComponentInChildren<Flap>(), nullptr);
    EXPECT_NE(aircraft->GetComponentInChildren<Flap>(true), nullptr);
}

TEST_F(LookupTest, ObjectsAskedToGoAreNoLongerFound) {
    Destroy(leftWing);
    EXPECT_EQ(GameObject::Find("Left Wing"), nullptr);
    // The flap was not destroyed by name, but it goes with its parent and is hidden from searches
    // just as early.
    EXPECT_EQ(FindObjectOfType<Flap>(), nullptr);
    Step(1);
    // The link from the parent is checked only after a frame, when the removal has been carried
    // out.
    EXPECT_EQ(aircraft->transform().childCount(), 0);
}

}  // namespace
