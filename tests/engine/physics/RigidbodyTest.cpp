// Rigid bodies through the real frame loop: falling and resting, forces, drag, the kinematic
// switch, teleports, the centre of mass and the step length.

#include "tests/engine/physics/PhysicsTest.h"

#include "engine/core/Time.h"
#include "engine/core/internal/SceneBuilder.h"

#include <cmath>

using namespace physics_testing;

namespace {

// Drives rigid bodies through whole engine frames and compares where they end up, or how fast they
// move, with values worked out by hand from gravity, mass, drag and the step length. Most tests
// set a body up, run a number of steps and then read its velocity or its object's transform.
// Tables of cases cover resting shapes, force modes, drag and fields set by name, each through one
// shared test body. The last test builds a complete engine of its own twice and expects both runs
// to match exactly.
constexpr float kG = 9.81f;

class RigidbodyTest : public PhysicsTest {};

struct RestCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*addShape)(GameObject& object);
    float restHeight;  // of the object's origin above the ground's top
};

class RestOnBoxTest : public PhysicsTest, public testing::WithParamInterface<RestCase> {};

TEST_P(RestOnBoxTest, FallsAndComesToRestOnTheBox) {
    // The box is 1 m thick and centred at −0.5, which puts its top at y = 0: the height of a
    // resting object is then simply its rest height.
    StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* object = Create("Falling");
    object->transform().SetPosition({0, 3, 0});
    GetParam().addShape(*object);
    auto* body = object->AddComponent<Rigidbody>();
    auto* log = object->AddComponent<ContactLog>();

    // Three seconds, of which the fall takes less than one; the rest is for settling.
    Steps(150);

    EXPECT_NEAR(object->transform().position().y, GetParam().restHeight, 0.02f);
    EXPECT_NEAR(object->transform().position().x, 0, 0.01f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    // Must hold before the entry is read. A body that bounced clear or jittered on the ground
    // would have left further reports.
    ASSERT_EQ(log->own.size(), 1u) << "one landing, no exit while resting";
    EXPECT_EQ(log->own[0], "Falling CollisionEnter Ground");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RestOnBoxTest,
    testing::Values(RestCase{"Ball",
                             [](GameObject& o) { o.AddComponent<SphereCollider>()->radius = 0.5f; },
                             0.5f},
                    RestCase{"Crate",
                             [](GameObject& o) {
                                 o.AddComponent<BoxCollider>()->size = {1, 1, 1};
                             },
                             0.5f},
                    RestCase{"LyingCapsule",
                             [](GameObject& o) {
                                 auto* capsule = o.AddComponent<CapsuleCollider>();
                                 // Laid along x, the capsule rests on its side, one radius above
                                 // the ground, rather than standing on an end.
                                 capsule->direction = CapsuleDirection::X;
                                 capsule->radius = 0.25f;
                             },
                             0.25f},
                    RestCase{"OffsetBox",
                             [](GameObject& o) {
                                 auto* box = o.AddComponent<BoxCollider>();
                                 // The box hangs below the object's origin: its centre is 1 m down
                                 // and its underside another 0.5, so the origin rests at 1.5.
                                 box->center = {0, -1, 0};
                             },
                             1.5f}),
    [](const testing::TestParamInfo<RestCase>& info) { return std::string(info.param.name); });

// Pushes its body in every FixedUpdate, or once.
class Pusher : public Behaviour {
public:
    // Runs before the physics step of the same frame, so each push counts in that step: 50 frames
    // give exactly 50 pushes.
    void FixedUpdate() override {
        if (pushes == 0) return;
        --pushes;
        auto* body = GetComponent<Rigidbody>();
        if (linear) {
            // Relative amounts are given along the body's own axes and turn with it; the others
            // are along the world's.
            relative ? body->AddRelativeForce(amount, mode) : body->AddForce(amount, mode);
        } else {
            relative ? body->AddRelativeTorque(amount, mode) : body->AddTorque(amount, mode);
        }
    }
    Vector3 amount{0, 0, 0};
    ForceMode mode = ForceMode::Force;
    bool linear = true;
    bool relative = false;
    // Far more steps than a test runs, so by default the pushing does not end.
    int pushes = 1 << 30;
};

struct PushCase {
    const char* name;
    ForceMode mode;
    bool linear;
    bool relative;
    int pushes;  // how many physics steps push
    Vector3 amount;
    Vector3 expected;  // velocity (or angular velocity) after 50 steps (1 s)
};

class PushTest : public PhysicsTest, public testing::WithParamInterface<PushCase> {};

// A free ball of 2 kg, radius 0.5 (inertia 0.4 · 2 · 0.25 = 0.2 kg·m²), turned a quarter
// about y so that its forward is world +x.
TEST_P(PushTest, ChangesMotionAsTheModeSays) {
    const PushCase& c = GetParam();
    Rigidbody* body = FreeBall("Ball", {0, 0, 0});
    body->SetMass(2);
    // With local +z now pointing along world +x, a relative push that was mistaken for a world one
    // would show up on the wrong axis.
    body->transform().SetRotation(Euler(0, 90, 0));
    auto* pusher = body->gameObject().AddComponent<Pusher>();
    // Set after the component is added but before the first step, so the first push already uses
    // these values.
    pusher->amount = c.amount;
    pusher->mode = c.mode;
    pusher->linear = c.linear;
    pusher->relative = c.relative;
    pusher->pushes = c.pushes;

    Steps(50);

    Vector3 motion = c.linear ? body->velocity() : body->angularVelocity();
    EXPECT_NEAR(motion.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(motion.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(motion.z, c.expected.z, 1e-3f);
}

// Impulse and VelocityChange act in full at once, so a single push is enough: 4 N·s on 2 kg gives
// 2 m/s, while a velocity change of 4 ignores the mass. A torque of 0.2 N·m on 0.2 kg·m² for 1 s
// gives 1 rad/s, and Acceleration skips the inertia. The relative torque about local z comes out
// about world x.
INSTANTIATE_TEST_SUITE_P(
    Modes, PushTest,
    testing::Values(
        // Continuous modes act every step, scaled by the step: 1 s of 4 N on 2 kg is 2 m/s.
        PushCase{"Force", ForceMode::Force, true, false, 1 << 30, {4, 0, 0}, {2, 0, 0}},
        PushCase{
            "Acceleration", ForceMode::Acceleration, true, false, 1 << 30, {4, 0, 0}, {4, 0, 0}},
        PushCase{"Impulse", ForceMode::Impulse, true, false, 1, {4, 0, 0}, {2, 0, 0}},
        PushCase{"VelocityChange", ForceMode::VelocityChange, true, false, 1, {4, 0, 0}, {4, 0, 0}},
        PushCase{"RelativeForce", ForceMode::Force, true, true, 1 << 30, {0, 0, 4}, {2, 0, 0}},
        PushCase{"Torque", ForceMode::Force, false, false, 1 << 30, {0, 0.2f, 0}, {0, 1, 0}},
        PushCase{"TorqueImpulse", ForceMode::Impulse, false, false, 1, {0, 0.2f, 0}, {0, 1, 0}},
        PushCase{"TorqueAcceleration",
                 ForceMode::Acceleration,
                 false,
                 false,
                 1 << 30,
                 {0, 0, 1},
                 {0, 0, 1}},
        PushCase{
            "RelativeTorque", ForceMode::Force, false, true, 1 << 30, {0, 0, 0.2f}, {1, 0, 0}}),
    [](const testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, GravityPullsEveryMassAlike) {
    Rigidbody* light = Ball("Light", {0, 100, 0}, 0.5f, 0.5f);
    // Set 5 m to the side, so the two balls never touch while they fall.
    Rigidbody* heavy = Ball("Heavy", {5, 100, 0}, 0.5f, 50.0f);
    Steps(50);
    EXPECT_NEAR(light->velocity().y, -kG, 1e-3f);
    EXPECT_NEAR(heavy->velocity().y, -kG, 1e-3f);
    heavy->SetUseGravity(false);
    Vector3 before = heavy->velocity();
    Steps(10);
    // Exact equality is meant: without gravity or drag, a step must leave the velocity untouched.
    EXPECT_EQ(heavy->velocity(), before);
}

struct DragCase {
    const char* name;
    float drag;
    float angularDrag;
    float mass;
    int steps;
};

class DragTest : public PhysicsTest, public testing::WithParamInterface<DragCase> {};

// v ← v · max(0, 1 − drag · dt) each step, whatever the mass.
TEST_P(DragTest, SlowsByTheSameLawForEveryBody) {
    const DragCase& c = GetParam();
    Rigidbody* body = FreeBall("Ball", {0, 0, 0});
    body->SetMass(c.mass);
    body->SetDrag(c.drag);
    body->SetAngularDrag(c.angularDrag);
    body->SetVelocity({10, 0, 0});
    body->SetAngularVelocity({0, 1, 0});

    Steps(c.steps);

    float dt = static_cast<float>(kStep);
    // The clamp matters for strong drag: 100 · 0.02 = 2 would give a factor of −1 and turn the
    // body round, so it stops instead. Drag 1 over 50 steps keeps 0.98^50 ≈ 0.364 of the speed.
    float keep = std::pow(std::max(0.0f, 1 - c.drag * dt), static_cast<float>(c.steps));
    float keepTurning =
        std::pow(std::max(0.0f, 1 - c.angularDrag * dt), static_cast<float>(c.steps));
    EXPECT_NEAR(body->velocity().x, 10 * keep, 1e-3f);
    // The body starts turning at 1 rad/s, so the share it keeps is also the speed expected.
    EXPECT_NEAR(body->angularVelocity().y, keepTurning, 1e-4f);
}

// The light and the heavy row differ in mass alone and must lose speed alike. Half loses half its
// speed each step, so 10 m/s becomes 1.25 after three. StopsAtOnce goes past the clamp for both
// kinds of drag.
INSTANTIATE_TEST_SUITE_P(
    Laws, DragTest,
    testing::Values(DragCase{"None", 0, 0, 1, 50}, DragCase{"One", 1, 2, 1, 50},
                    DragCase{"OneHeavy", 1, 2, 40, 50}, DragCase{"Half", 25, 25, 1, 3},
                    DragCase{"StopsAtOnce", 100, 60, 1, 1}),
    [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, KinematicFreezesAMovingBodyAndReleasesItFromRest) {
    Rigidbody* body = Ball("Plane", {0, 50, 0});
    body->SetVelocity({3, 0, 0});
    Steps(10);
    body->SetKinematic(true);
    // Taken right after the switch, with no step between, so any drift from the old velocity would
    // show below.
    Vector3 frozenAt = body->transform().position();

    Steps(25);
    EXPECT_EQ(body->transform().position(), frozenAt);
    EXPECT_EQ(body->velocity(), Vec3::zero);
    // Neither the force nor the velocity may be kept for later: after the release, either one
    // would show as speed along x.
    body->AddForce({100, 0, 0});
    body->SetVelocity({5, 0, 0});
    Steps(5);
    EXPECT_EQ(body->transform().position(), frozenAt) << "a kinematic body ignores forces";

    body->SetKinematic(false);
    Steps(10);
    EXPECT_NEAR(body->velocity().x, 0, 1e-5f) << "starts again from rest";
    // Ten steps of falling give −1.962 m/s. Had the body kept its speed from before the freeze, it
    // would be about twice that.
    EXPECT_NEAR(body->velocity().y, -kG * 10 * static_cast<float>(kStep), 1e-3f);
    EXPECT_LT(body->transform().position().y, frozenAt.y);
}

TEST_F(RigidbodyTest, KinematicMovePositionCarriesWhatRestsOnIt) {
    GameObject* lift = StaticBox("Lift", {0, 0, 0}, {4, 1, 4});
    auto* liftBody = lift->AddComponent<Rigidbody>();
    liftBody->SetKinematic(true);
    // The lift's top is at 0.5 and the ball's radius is 0.5, so the ball starts where it should
    // rest.
    Rigidbody* ball = Ball("Ball", {0, 1.0f, 0});
    Steps(50);
    ASSERT_NEAR(ball->transform().position().y, 1.0f, 0.02f);

    class Raise : public Behaviour {
    public:
        void FixedUpdate() override {
            auto* body = GetComponent<Rigidbody>();
            // 0.02 m in each step of 0.02 s is 1 m/s, so 50 steps raise the lift by 1 m.
            body->MovePosition(body->position() + Vector3{0, 0.02f, 0});
        }
    };
    // Added only once the ball has settled, so the lift starts moving under a ball at rest.
    lift->AddComponent<Raise>();
    Steps(50);

    EXPECT_NEAR(lift->transform().position().y, 1.0f, 1e-4f);
    // The ball is moved by contact alone, so it gets a wider tolerance than the lift, which is
    // told where to go.
    EXPECT_NEAR(ball->transform().position().y, 2.0f, 0.05f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    Rigidbody* body = FreeBall("Ball", {0, 0, 0});
    body->SetVelocity({1, 0, 0});
    Steps(5);
    body->transform().SetPosition({100, 7, 0});
    Steps(1);
    // One step at 1 m/s from the new place adds 0.02 m. The jump itself must not be taken for
    // motion, or the velocity checked below would be huge.
    EXPECT_NEAR(body->transform().position().x, 100 + static_cast<float>(kStep), 1e-4f);
    EXPECT_NEAR(body->transform().position().y, 7, 1e-5f);
    EXPECT_NEAR(body->velocity().x, 1, 1e-5f);

    body->SetRotation(Euler(0, 45, 0));
    // The body's own setters show on the transform at once, without a step.
    EXPECT_NEAR(Angle(body->transform().rotation(), Euler(0, 45, 0)), 0, 0.01f);
    body->SetPosition({-3, 0, 0});
    EXPECT_EQ(body->transform().position(), Vector3(-3, 0, 0));
    EXPECT_NEAR(body->position().x, -3, 1e-5f);
}

// Two equal cubes, one at x = -1 and one at x = +2, under a free body.
class CompoundBodyTest : public PhysicsTest {
protected:
    CompoundBodyTest() {
        GameObject* root = Create("Body");
        for (float x : {-1.0f, 2.0f}) {
            GameObject* part = Create("Part");
            part->SetParent(root);
            part->transform().SetLocalPosition({x, 0, 0});
            part->AddComponent<BoxCollider>();
        }
        // The body comes after its parts and takes in the colliders below it. The mass of 2 kg is
        // shared between two equal cubes, 1 kg each.
        body = root->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetAngularDrag(0);
        body->SetMass(2);
    }
    Rigidbody* body;
};

TEST_F(CompoundBodyTest, CentreOfMassAndInertiaComeFromTheColliders) {
    // Halfway between the equal cubes: (−1 + 2) / 2 = 0.5.
    EXPECT_NEAR(body->centerOfMass().x, 0.5f, 1e-5f);
    Vector3 inertia = body->inertiaTensor();
    // Each cube: 1 kg, 1/6 kg·m² of its own, 1.5 m from the centre.
    EXPECT_NEAR(inertia.x, 2.0f / 6.0f, 1e-3f);
    // Moving a mass off the axis adds its mass times the distance squared: 0.333 + 2 · 2.25 ≈
    // 4.83. Both cubes lie on the x axis, so nothing is added to the inertia about x.
    EXPECT_NEAR(inertia.y, 2.0f / 6.0f + 2 * 1.5f * 1.5f, 1e-3f);
    EXPECT_NEAR(inertia.z, 2.0f / 6.0f + 2 * 1.5f * 1.5f, 1e-3f);
    Steps(1);
    EXPECT_EQ(body->transform().position(), Vec3::zero) << "the object stays where it was";
}

TEST_F(CompoundBodyTest, ForcesAtTheCentreOfMassDoNotTurnIt) {
    // A force through the centre of mass has no lever arm, so it moves the body without turning
    // it.
    body->AddForceAtPosition({0, 10, 0}, body->worldCenterOfMass());
    Steps(1);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 0, 1e-5f);

    body->SetCenterOfMass({-1, 0, 0});
    EXPECT_EQ(body->centerOfMass(), Vector3(-1, 0, 0));
    // The centre is now at x = −1, so the same upward force at 0.5 has an arm of 1.5 m and a
    // positive torque of 15 N·m about z.
    body->AddForceAtPosition({0, 10, 0}, {0.5f, 0, 0});
    Steps(1);
    EXPECT_GT(body->angularVelocity().z, 0.01f) << "pushed up right of the centre: turns left";
    // Drops the centre set by hand and goes back to the one worked out from the colliders.
    body->ResetCenterOfMass();
    EXPECT_NEAR(body->centerOfMass().x, 0.5f, 1e-5f);
}

TEST_F(RigidbodyTest, TheStepLengthFollowsFixedDeltaTime) {
    LoadSceneText(R"({"settings": {"fixedDeltaTime": 0.01}, "objects": []})");
    Rigidbody* body = Ball("Ball", {0, 100, 0});

    // A single frame of 0.02 s now holds two steps of 0.01 s.
    Step(1, 0.02);
    EXPECT_EQ(physics.stepCount(), 2);
    EXPECT_FLOAT_EQ(physics.lastStepSeconds(), 0.01f);
    EXPECT_NEAR(body->velocity().y, -kG * 0.02f, 1e-4f);

    // Slow motion shortens the step while the frame stays as long.
    Time::SetTimeScale(0.25f);
    Time::SetFixedDeltaTime(0.005f);
    Vector3 before = body->velocity();
    // The frame's 0.02 s is scaled to 0.005 s of game time, just enough for one step of the new
    // length, so the count goes from 2 to 3.
    Step(1, 0.02);
    EXPECT_EQ(physics.stepCount(), 3);
    EXPECT_FLOAT_EQ(physics.lastStepSeconds(), 0.005f);
    EXPECT_NEAR(body->velocity().y - before.y, -kG * 0.005f, 1e-4f);
}

// A field set by name while the game runs (what a scene, the inspector's `set` or a tool does)
// reaches the simulated body just as the setter called from code does.
struct FieldChangeCase {
    const char* name;
    const char* field;
    // Both the value written and the one expected when the field is read back.
    Json value;
    // Sets the body up before the change, and checks what it does after it.
    void (*before)(Rigidbody& body);
    // Gets the position from just after the change, to tell whether the body moved since.
    void (*after)(Rigidbody& body, const Vector3& startedAt);
};

class FieldChangeTest : public PhysicsTest, public testing::WithParamInterface<FieldChangeCase> {
protected:
    static void SetByName(Rigidbody& body, const char* field, const Json& value) {
        class NoReferences : public ReadContext {
        public:
            // Reading a value needs a context that can look up objects. The fields tested here
            // hold numbers and flags, so this one resolves nothing.
            GameObject* ResolveObject(const Json&) override { return nullptr; }
        } context;
        const FieldInfo* info = body.type()->FindField(field);
        // A fatal assertion leaves this helper only, not the test that called it; it keeps the
        // null field from being used on the next line.
        ASSERT_NE(info, nullptr) << field;
        info->set(body, value, context);
    }
};

TEST_P(FieldChangeTest, ReachesTheSimulatedBody) {
    const FieldChangeCase& c = GetParam();
    Rigidbody* body = FreeBall("Ball", {0, 50, 0});
    c.before(*body);
    // Lets the body run first, so the change reaches one already being simulated rather than one
    // still being set up.
    Steps(5);
    SetByName(*body, c.field, c.value);
    EXPECT_EQ(DumpFields(*body)[c.field], c.value) << "the field reads back as set";
    Vector3 startedAt = body->transform().position();
    Steps(10);
    c.after(*body, startedAt);
}

constexpr float kTenSteps = 10 * static_cast<float>(kStep);

// The steps before and after the change explain the numbers. With GravityOff, the body fell for
// the first 5 steps only and keeps −0.981 m/s. With KinematicOff it was held for those 5 and then
// falls for 10 from rest, reaching −1.962 m/s.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldChangeTest,
    testing::Values(
        FieldChangeCase{"GravityOn", "useGravity", true, [](Rigidbody&) {},
                        [](Rigidbody& body, const Vector3&) {
                            EXPECT_NEAR(body.velocity().y, -kG * kTenSteps, 1e-3f);
                        }},
        FieldChangeCase{"GravityOff", "useGravity", false,
                        [](Rigidbody& body) { body.SetUseGravity(true); },
                        [](Rigidbody& body, const Vector3&) {
                            EXPECT_NEAR(body.velocity().y, -kG * 5 * static_cast<float>(kStep),
                                        1e-3f)
                                << "falls on at the speed it had, no faster";
                        }},
        FieldChangeCase{"KinematicOn", "isKinematic", true,
                        [](Rigidbody& body) { body.SetVelocity({4, 0, 0}); },
                        [](Rigidbody& body, const Vector3& startedAt) {
                            EXPECT_EQ(body.transform().position(), startedAt);
                            EXPECT_EQ(body.velocity(), Vec3::zero);
                        }},
        FieldChangeCase{"KinematicOff", "isKinematic", false,
                        [](Rigidbody& body) {
                            body.SetUseGravity(true);
                            body.SetKinematic(true);
                        },
                        [](Rigidbody& body, const Vector3& startedAt) {
                            EXPECT_NEAR(body.velocity().y, -kG * kTenSteps, 1e-3f);
                            EXPECT_LT(body.transform().position().y, startedAt.y);
                        }},
        FieldChangeCase{"Mass", "mass", 4.0f, [](Rigidbody&) {},
                        [](Rigidbody& body, const Vector3&) {
                            // An impulse shows in the velocity straight away, so no step is needed
                            // before the check.
                            body.AddForce({8, 0, 0}, ForceMode::Impulse);
                            EXPECT_NEAR(body.velocity().x, 2, 1e-4f) << "8 N·s moves 4 kg at 2 m/s";
                        }},
        FieldChangeCase{"Drag", "drag", 2.0f,
                        [](Rigidbody& body) { body.SetVelocity({10, 0, 0}); },
                        [](Rigidbody& body, const Vector3&) {
                            // Each step keeps 1 − 2 · 0.02 = 0.96 of the speed, so ten leave about
                            // 0.665 of it.
                            float keep = std::pow(1 - 2 * static_cast<float>(kStep), 10.0f);
                            EXPECT_NEAR(body.velocity().x, 10 * keep, 1e-3f);
                        }},
        FieldChangeCase{"AngularDrag", "angularDrag", 5.0f,
                        [](Rigidbody& body) { body.SetAngularVelocity({0, 1, 0}); },
                        [](Rigidbody& body, const Vector3&) {
                            float keep = std::pow(1 - 5 * static_cast<float>(kStep), 10.0f);
                            EXPECT_NEAR(body.angularVelocity().y, keep, 1e-4f);
                        }}),
    [](const testing::TestParamInfo<FieldChangeCase>& info) {
        return std::string(info.param.name);
    });

// Positions of a small pile after two seconds, in a world of its own.
std::vector<Vector3> PileAfterTwoSeconds() {
    Engine engine;
    PhysicsWorld physics;
    engine.AddModule(physics);
    std::vector<Rigidbody*> balls;
    GameObject* ground = engine.world().CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {10, 1, 10};
    for (int i = 0; i < 12; ++i) {
        GameObject* ball = engine.world().CreateObject("Ball");
        // The sideways offsets make the balls strike each other off centre and scatter. Ball 4,
        // for example, starts at (0.3, 5.4, 0.4).
        ball->transform().SetPosition(
            {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * i, 0.1f * i});
        ball->AddComponent<SphereCollider>();
        balls.push_back(ball->AddComponent<Rigidbody>());
    }
    for (int frame = 0; frame < 100; ++frame)
        engine.Frame(kStep);
    // Copied out as plain values, because the objects do not outlive this function.
    std::vector<Vector3> positions;
    for (Rigidbody* ball : balls)
        positions.push_back(ball->transform().position());
    return positions;  // the physics world goes before the objects: they just stop moving
}

TEST(PhysicsDeterminism, TheSameSceneAlwaysPlaysOutTheSame) {
    std::vector<Vector3> first = PileAfterTwoSeconds();
    std::vector<Vector3> second = PileAfterTwoSeconds();
    // Compares floats exactly, on purpose: any dependence on memory addresses or leftover state
    // could shift a contact slightly and would show here. The first engine is gone before the
    // second one is built.
    EXPECT_EQ(first, second);
}

}  // namespace
