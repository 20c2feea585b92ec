// Collision and trigger reports through the real frame loop: what a collision carries, which
// objects hear it, the order of enters and exits, colliders that leave, and the layer matrix.

#include "tests/engine/physics/PhysicsTest.h"

#include <gmock/gmock.h>

using namespace physics_testing;
using testing::ElementsAre;

namespace {

// Drops or slides bodies into static boxes and zones and compares the reports that ContactLog
// components write down. Log attaches such a component; logs given the shared journal also append
// to it, which shows the order between objects, while each log's own list shows what one object
// heard. Attach logs before stepping, since a log cannot hold reports that came before it.
class ContactTest : public PhysicsTest {
protected:
    // Without a journal the component fills just its own lists, so a test can keep some objects
    // out of the ordering check.
    ContactLog* Log(GameObject* object, std::vector<std::string>* journal = nullptr) {
        auto* log = object->AddComponent<ContactLog>();
        log->journal = journal;
        return log;
    }
    std::vector<std::string> journal;
};

// One hit to try: the ball's mass, and its downward speed as a positive number.
struct ImpactCase {
    float mass;
    float speed;
};

class ImpactTest : public ContactTest, public testing::WithParamInterface<ImpactCase> {};

// A ball that does not bounce gives up all its momentum: the impulse is m · v, upwards on the
// ball and downwards on the ground.
TEST_P(ImpactTest, ImpulseIsTheMomentumTheHitTakes) {
    auto [mass, speed] = GetParam();
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // Without gravity the ball arrives at exactly the speed it was given, so the expected impulse
    // is exact. At the slowest speed, 2 m/s, the 1.5 m gap takes 0.75 s, well inside the two
    // seconds stepped below.
    Rigidbody* ball = FreeBall("Ball", {0, 2, 0});
    ball->SetMass(mass);
    ball->SetVelocity({0, -speed, 0});
    ContactLog* ballLog = Log(&ball->gameObject());
    ContactLog* groundLog = Log(ground);

    StepSeconds(2.0, kStep);

    ASSERT_EQ(ballLog->enters.size(), 1u);
    const Collision& hit = ballLog->enters[0];
    // The tolerance is 5 % of the expected value: for mass 3 at 5 m/s, 15 ± 0.75.
    EXPECT_NEAR(hit.impulse.y, mass * speed, 0.05f * mass * speed);
    EXPECT_NEAR(hit.impulse.x, 0, 1e-3f);
    EXPECT_NEAR(hit.relativeVelocity.y, speed, 1e-3f) << "the ground's velocity minus the ball's";
    EXPECT_EQ(hit.gameObject, ground);
    EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-3f) << "from the ground towards the ball";
    EXPECT_EQ(hit.GetContact(0).thisCollider, ball->gameObject().GetComponent<Collider>());
    // Found after the step that brought the ball in, so up to one step's travel deep.
    EXPECT_NEAR(hit.GetContact(0).point.y, 0, speed * kStep);

    // The ground gets the same hit seen from its side: impulse and normal are reversed, and the
    // rigidbody is the ball, where the ball's report had null because the ground has no body.
    ASSERT_EQ(groundLog->enters.size(), 1u);
    EXPECT_NEAR(groundLog->enters[0].impulse.y, -hit.impulse.y, 1e-4f);
    EXPECT_EQ(groundLog->enters[0].rigidbody, ball);
    EXPECT_NEAR(groundLog->enters[0].GetContact(0).normal.y, -1, 1e-3f);
}

// The last case repeats 5 m/s with three times the mass, so an impulse that ignored mass would
// fail.
INSTANTIATE_TEST_SUITE_P(Speeds, ImpactTest,
                         testing::Values(ImpactCase{1, 2}, ImpactCase{1, 5}, ImpactCase{1, 12},
                                         ImpactCase{3, 5}));

// The balls start at x = 3, 12, 27 and 48, far enough apart not to meet and still above the
// ground, which ends at x = 50. The slowest needs 2.5 s for its 2.5 m gap, hence the four seconds.
TEST_F(ContactTest, ImpulseGrowsWithTheClosingSpeed) {
    StaticBox("Ground", {0, -0.5f, 0}, {100, 1, 10});
    std::vector<ContactLog*> logs;
    for (float speed : {1.0f, 4.0f, 9.0f, 16.0f}) {
        Rigidbody* ball = FreeBall("Ball", {speed * 3, 3, 0});
        ball->SetVelocity({0, -speed, 0});
        logs.push_back(Log(&ball->gameObject()));
    }
    StepSeconds(4.0, kStep);
    float previous = 0;
    for (ContactLog* log : logs) {
        ASSERT_EQ(log->enters.size(), 1u);
        float impulse = glm::length(log->enters[0].impulse);
        // With unit mass the impulses should be near 1, 4, 9 and 16. The smallest ratio between
        // neighbours is 16 / 9, about 1.78, which leaves room above the 1.5 asked for. The first
        // ball merely has to exceed zero.
        EXPECT_GT(impulse, previous * 1.5f);
        previous = impulse;
    }
}

// An aircraft-like body: a "Collider" below the root and a "Wing" above it.
TEST_F(ContactTest, ContactsNameTheChildColliderAndBothObjectsHearThem) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* plane = Create("Plane");
    plane->transform().SetPosition({0, 2, 0});
    GameObject* hull = Create("Collider");
    hull->SetParent(plane);
    hull->transform().SetLocalPosition({0, -0.5f, 0});
    auto* hullBox = hull->AddComponent<BoxCollider>();
    hullBox->size = {1, 0.2f, 1};
    GameObject* wing = Create("Wing");
    wing->SetParent(plane);
    wing->transform().SetLocalPosition({0, 0.5f, 0});
    wing->AddComponent<BoxCollider>()->size = {3, 0.1f, 0.5f};
    // The body comes after both child boxes and takes them in, so the hull and the wing fall as
    // one compound.
    plane->AddComponent<Rigidbody>();
    ContactLog* planeLog = Log(plane, &journal);
    ContactLog* hullLog = Log(hull, &journal);
    ContactLog* wingLog = Log(wing, &journal);
    ContactLog* groundLog = Log(ground, &journal);

    Steps(60);

    // The ground was enabled first, so it hears first; on the plane's side the collider's
    // object hears before the body's.
    EXPECT_THAT(journal,
                ElementsAre("Ground CollisionEnter Collider", "Collider CollisionEnter Ground",
                            "Plane CollisionEnter Ground"));
    ASSERT_EQ(planeLog->enters.size(), 1u);
    for (const ContactPoint& contact : planeLog->enters[0].contacts) {
        EXPECT_EQ(contact.thisCollider, hullBox);
        EXPECT_EQ(contact.thisCollider->gameObject().name(), "Collider");
        EXPECT_EQ(contact.otherCollider, ground->GetComponent<Collider>());
    }
    EXPECT_EQ(hullLog->enters.size(), 1u);
    // The wing belongs to the same body but did not touch: a contact goes to the collider that was
    // hit and to the body's object, not to sibling colliders.
    EXPECT_TRUE(wingLog->own.empty());
    ASSERT_EQ(groundLog->enters.size(), 1u);
    EXPECT_EQ(groundLog->enters[0].collider, hullBox);
    EXPECT_EQ(groundLog->enters[0].gameObject, hull);
    // The two fields differ on purpose: gameObject is the object holding the collider that was
    // hit, while transform is that of the body owning it.
    EXPECT_EQ(groundLog->enters[0].transform, &plane->transform());
    // The hull's center is 0.5 below the root and its half height is 0.1, so the root rests at
    // 0.6.
    EXPECT_NEAR(plane->transform().position().y, 0.6f, 0.02f);
}

// At scale 2 the part's offset of 1 m becomes 2 m and its half height 1 m, so the lowest point
// lies 3 m below the root. Had the offset or the box missed the scale, the root would rest at 2 or
// 2.5.
TEST_F(ContactTest, ScaleOfTheBodyAppliesToItsChildColliders) {
    StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* root = Create("Root");
    root->transform().SetPosition({0, 5, 0});
    root->transform().SetLocalScale({2, 2, 2});
    GameObject* part = Create("Part");
    part->SetParent(root, false);
    part->transform().SetLocalPosition({0, -1, 0});
    part->AddComponent<BoxCollider>();  // 2 m wide at 2 m below the root
    root->AddComponent<Rigidbody>();
    Steps(150);
    EXPECT_NEAR(root->transform().position().y, 3, 0.02f);
}

TEST_F(ContactTest, BouncingOffReportsTheExit) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // Both colliders get full bounciness, so neither side's value can damp the rebound.
    ground->GetComponent<Collider>()->bounciness = 1;
    Rigidbody* ball = FreeBall("Ball", {0, 2, 0});
    ball->gameObject().GetComponent<Collider>()->bounciness = 1;
    ball->SetVelocity({0, -5, 0});
    ContactLog* log = Log(&ball->gameObject());

    Steps(40);

    EXPECT_THAT(log->own, ElementsAre("Ball CollisionEnter Ground", "Ball CollisionExit Ground"));
    // Allows a loss of up to a tenth of the 5 m/s the ball came in with.
    EXPECT_GT(ball->velocity().y, 4.5f);
    ASSERT_EQ(log->exits.size(), 1u);
    // An exit has no contact left to describe, so its contacts are empty and its impulse is zero.
    // It still names the other object, which is what a listener needs to undo its enter.
    EXPECT_TRUE(log->exits[0].contacts.empty());
    EXPECT_EQ(log->exits[0].impulse, Vec3::zero);
    EXPECT_EQ(log->exits[0].gameObject, ground);
}

// Two sensor volumes overlapping along x: A spans -6..0, B spans -1..5.
class OverlappingZonesTest : public ContactTest {
protected:
    // The ball starts at x = -8, outside both zones, and its log alone writes to the journal. The
    // zones keep their own logs, so the journal's order is purely the ball's view.
    OverlappingZonesTest() {
        zoneA = Zone("A", {-3, 0, 0}, {6, 4, 4});
        zoneB = Zone("B", {2, 0, 0}, {6, 4, 4});
        ball = FreeBall("Ball", {-8, 0, 0});
        ballLog = Log(&ball->gameObject(), &journal);
        logA = Log(zoneA);
        logB = Log(zoneB);
    }
    GameObject* zoneA;
    GameObject* zoneB;
    Rigidbody* ball;
    ContactLog* ballLog;
    ContactLog* logA;
    ContactLog* logB;
};

// At 5 m/s the ball, with radius 0.5, enters A at x = -6.5 and B at -1.5, then leaves A at 0.5 and
// B at 5.5. The 150 steps take it to x = 7, past both.
TEST_F(OverlappingZonesTest, PassingThroughBothKeepsTheCountAtOneOrMore) {
    ball->SetVelocity({5, 0, 0});
    std::vector<int> counts;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        // Samples start with the first report, because before it the count is rightly zero.
        if (!ballLog->own.empty()) counts.push_back(ballLog->inside);
    }
    EXPECT_THAT(journal, ElementsAre("Ball TriggerEnter A", "Ball TriggerEnter B",
                                     "Ball TriggerExit A", "Ball TriggerExit B"));
    // From the first enter until the last exit the ball is always inside something.
    counts.pop_back();
    // Drops the zeros that follow the last exit. A zero between the first enter and that exit is
    // not at the end of the list, so it stays and fails the check below.
    while (!counts.empty() && counts.back() == 0)
        counts.pop_back();
    for (int count : counts)
        EXPECT_GE(count, 1);
    EXPECT_EQ(ballLog->inside, 0);
    EXPECT_THAT(logA->own, ElementsAre("A TriggerEnter Ball", "A TriggerExit Ball"));
    EXPECT_THAT(logB->own, ElementsAre("B TriggerEnter Ball", "B TriggerExit Ball"));
    EXPECT_NEAR(ball->velocity().x, 5, 1e-5f) << "triggers push nothing";
}

TEST_F(OverlappingZonesTest, EnteringOneAndLeavingTheOtherInOneStepReportsTheEnterFirst) {
    ball->transform().SetPosition({-4, 0, 0});  // inside A only
    Steps(2);
    // The jump swaps zones within one step: at x = 3 the ball spans 2.5 to 3.5, which is clear of
    // A's end at 0 and inside B.
    ball->transform().SetPosition({3, 0, 0});  // inside B only
    Steps(1);
    EXPECT_THAT(journal,
                ElementsAre("Ball TriggerEnter A", "Ball TriggerEnter B", "Ball TriggerExit A"));
    // The count goes 1, 2, 1. With the exit first it would touch 0, and a game that acts on
    // "inside nothing" would fire wrongly.
    EXPECT_EQ(ballLog->lowestInside, 1);
}

// One way for one side of a trigger pair to disappear. The lambdas given for leave capture
// nothing, which lets them convert to a plain function pointer.
struct DepartureCase {
    const char* name;
    bool ballLeaves;  // the ball goes (else the zone)
    void (*leave)(GameObject& object);
};

class DepartureTest : public ContactTest, public testing::WithParamInterface<DepartureCase> {};

// The ball starts in the middle of the zone, so one enter on each side comes first. Then one side
// goes in the way the case says, and the tests compare the lists of the side that stays and the
// side that goes.
TEST_P(DepartureTest, TheOtherSideHearsTheExitOnce) {
    const DepartureCase& c = GetParam();
    GameObject* zone = Zone("Zone", {0, 0, 0}, {4, 4, 4});
    Rigidbody* ball = FreeBall("Ball", {0, 0, 0});
    ContactLog* zoneLog = Log(zone);
    ContactLog* ballLog = Log(&ball->gameObject());
    Steps(2);
    ASSERT_EQ(zoneLog->inside, 1);

    GameObject& leaving = c.ballLeaves ? ball->gameObject() : *zone;
    ContactLog* stays = c.ballLeaves ? zoneLog : ballLog;
    ContactLog* goes = c.ballLeaves ? ballLog : zoneLog;
    Ref<ContactLog> goer(goes);  // may go with its object
    // Copied now because the log can be destroyed along with its object; in that case this copy is
    // what remains to be checked. If the log survives, it is read again after the steps.
    std::vector<std::string> heardByGoer = goes->own;
    // Built before leaving, while the name of the departing object can still be read.
    std::string expected = stays->gameObject().name() + " TriggerExit " + leaving.name();
    c.leave(leaving);
    Steps(3);
    if (goer) heardByGoer = goer->own;

    EXPECT_EQ(stays->own.back(), expected);
    EXPECT_EQ(stays->inside, 0);
    // One enter and one exit: the departure must not be reported again by the steps that follow.
    EXPECT_EQ(stays->own.size(), 2u);
    EXPECT_EQ(heardByGoer.size(), 1u) << "the one that left hears nothing more";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DepartureTest,
    testing::Values(
        DepartureCase{"BallDestroyed", true, [](GameObject& o) { Destroy(&o); }},
        DepartureCase{"BallDeactivated", true, [](GameObject& o) { o.SetActive(false); }},
        DepartureCase{"BallColliderDisabled", true,
                      [](GameObject& o) { o.GetComponent<Collider>()->SetEnabled(false); }},
        DepartureCase{"BallColliderDestroyed", true,
                      [](GameObject& o) { Destroy(o.GetComponent<Collider>()); }},
        DepartureCase{"ZoneDestroyed", false, [](GameObject& o) { Destroy(&o); }},
        DepartureCase{"ZoneDeactivated", false, [](GameObject& o) { o.SetActive(false); }},
        DepartureCase{"ZoneColliderDisabled", false,
                      [](GameObject& o) { o.GetComponent<Collider>()->SetEnabled(false); }}),
    [](const testing::TestParamInfo<DepartureCase>& info) { return std::string(info.param.name); });

TEST_F(ContactTest, ADestroyedGroundReportsTheCollisionExitAndComingBackReportsAnEnter) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* ball = Ball("Ball", {0, 0.5f, 0});
    ContactLog* log = Log(&ball->gameObject());
    Steps(5);
    ground->SetActive(false);
    // No step runs between switching the ground off and this check, so the exit has to be
    // delivered during SetActive itself.
    EXPECT_THAT(log->own, ElementsAre("Ball CollisionEnter Ground", "Ball CollisionExit Ground"));
    ball->SetPosition({0, 0.5f, 0});
    ball->SetVelocity(Vec3::zero);
    ground->SetActive(true);
    Steps(2);
    // Three reports in total: the new enter is added, and the earlier exit did not come a second
    // time.
    EXPECT_EQ(log->own.size(), 3u);
    EXPECT_EQ(log->own.back(), "Ball CollisionEnter Ground");
}

// A pickup switches itself off in its own enter report. A ball that heard the enter first
// hears the exit too; one that had not heard it yet hears neither.
TEST_F(ContactTest, AColliderSwitchedOffByAReportLeavesTheCountsEven) {
    class Pickup : public Behaviour {
    public:
        void OnTriggerEnter(Collider&) override { gameObject().SetActive(false); }
    };
    // The order of creation decides who hears the enter first, so the ball is created before the
    // zone in one round and after it in the other.
    for (bool ballFirst : {true, false}) {
        Rigidbody* ball = nullptr;
        if (ballFirst) ball = FreeBall("Ball", {0, 0, 0});
        GameObject* zone = Zone("Pickup", {0, 0, 0}, {2, 2, 2});
        zone->AddComponent<Pickup>();
        if (!ballFirst) ball = FreeBall("Ball", {0, 0, 0});
        ContactLog* log = Log(&ball->gameObject());
        Steps(3);
        // Holds in both rounds: one enter and one exit cancel out, or neither was heard. An exit
        // without its enter would leave -1.
        EXPECT_EQ(log->inside, 0);
        if (ballFirst)
            EXPECT_THAT(log->own,
                        ElementsAre("Ball TriggerEnter Pickup", "Ball TriggerExit Pickup"));
        else
            EXPECT_TRUE(log->own.empty());
        Destroy(zone);
        Destroy(&ball->gameObject());
        // Runs a frame after the destruction, so the next round does not start with the old pair
        // at the same place.
        Steps(1);
    }
}

// The ball stays well inside the 20 m zone throughout. Switching to kinematic and back must keep
// the existing pair: dropping and finding it again would add an exit and a second enter.
TEST_F(ContactTest, FreezingABodyInsideAZoneReportsNothing) {
    Zone("Bounds", {0, 0, 0}, {20, 20, 20});
    Rigidbody* ball = FreeBall("Ball", {0, 0, 0});
    ball->SetVelocity({1, 0, 0});
    ContactLog* log = Log(&ball->gameObject());
    Steps(3);
    ball->SetKinematic(true);
    Steps(10);
    ball->SetKinematic(false);
    Steps(3);
    EXPECT_THAT(log->own, ElementsAre("Ball TriggerEnter Bounds"));
}

TEST_F(ContactTest, KinematicBodiesCollideOnlyWithDynamicOnes) {
    StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // The slab spans y = 0 to 0.5, with its underside on the ground's top face. It becomes a
    // kinematic body on the next line, and its log must stay silent about the ground.
    GameObject* slab = StaticBox("Slab", {0, 0.25f, 0}, {2, 0.5f, 2});  // sunk into the ground
    slab->AddComponent<Rigidbody>()->SetKinematic(true);
    ContactLog* slabLog = Log(slab);
    Rigidbody* ball = Ball("Ball", {0, 2, 0});
    Steps(60);
    EXPECT_THAT(slabLog->own, ElementsAre("Slab CollisionEnter Ball"));
    // Slab top 0.5 plus the ball's radius 0.5.
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
}

// Chooses what the floor is (trigger or solid) and where the ignored pair comes from (a scene's
// settings or a call).
struct LayerCase {
    const char* name;
    bool trigger;
    bool fromScene;
};

class LayerMatrixTest : public ContactTest, public testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrixTest, IgnoredLayersNeitherTouchNorReport) {
    const LayerCase& c = GetParam();
    if (c.fromScene)
        LoadSceneText(R"({"settings": {"ignoreLayerCollisions": [[8, 9]]}, "objects": []})");
    else
        Physics::IgnoreLayerCollision(9, 8);
    // The call above names the layers as 9, 8 and the question asks for 8, 9, so the matrix has to
    // be symmetric. The next line checks that a neighbouring pair was left alone.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    GameObject* floor = c.trigger ? Zone("Floor", {0, -0.5f, 0}, {10, 1, 10})
                                  : StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->SetLayer(9);
    Rigidbody* ball = Ball("Ball", {0, 1, 0});
    ball->gameObject().SetLayer(8);
    ContactLog* log = Log(&ball->gameObject());
    Rigidbody* other = Ball("Other", {3, 1, 0});  // layer 0 collides with both
    ContactLog* otherLog = Log(&other->gameObject());

    Steps(50);

    // The ball falls for one second, roughly 5 m, through a floor 1 m thick without a report.
    EXPECT_TRUE(log->own.empty());
    EXPECT_LT(ball->transform().position().y, -2) << "fell through";
    ASSERT_FALSE(otherLog->own.empty());
    // Shows that the floor does work for a layer that is not ignored. Just the first report is
    // compared, because with a trigger floor this ball falls through and reports an exit as well.
    EXPECT_EQ(otherLog->own[0],
              std::string("Other ") + (c.trigger ? "TriggerEnter" : "CollisionEnter") + " Floor");

    // Allowed again while the ball is inside the floor: the pair is found at once.
    ball->SetPosition({0, -0.5f, 0});
    // Without gravity or speed the ball stays in the floor's middle, so the report after the next
    // step can come from nothing but the pair being allowed again.
    ball->SetUseGravity(false);
    ball->SetVelocity(Vec3::zero);
    Physics::IgnoreLayerCollision(8, 9, false);
    Steps(1);
    ASSERT_EQ(log->own.size(), 1u);
    EXPECT_EQ(log->own[0],
              std::string("Ball ") + (c.trigger ? "TriggerEnter" : "CollisionEnter") + " Floor");
}

INSTANTIATE_TEST_SUITE_P(Ways, LayerMatrixTest,
                         testing::Values(LayerCase{"Collision", false, false},
                                         LayerCase{"Trigger", true, false},
                                         LayerCase{"CollisionFromScene", false, true},
                                         LayerCase{"TriggerFromScene", true, true}),
                         [](const testing::TestParamInfo<LayerCase>& info) {
                             return std::string(info.param.name);
                         });

// The second scene has no settings, so a pair ignored before the load must not carry over into it.
TEST_F(ContactTest, EachSceneLoadStartsFromEveryLayerColliding) {
    Physics::IgnoreLayerCollision(3, 4);
    LoadSceneText(R"({"objects": []})");
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
}

}  // namespace
