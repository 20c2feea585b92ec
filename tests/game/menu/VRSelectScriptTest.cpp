// The head-mounted menu's gaze: two seconds on the target fill both rings and load the drone
// scene two seconds later, once; looking away empties the rings and loads nothing.

#include "tests/game/menu/MenuFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"

using namespace testing_support;

namespace {

class GazeTest : public MenuFixture {
protected:
    void OpenHeadset() {
        std::ofstream(ContentDir() / "scenes/Garage.json") << R"({"objects": [
            {"name": "Head", "components": [{"type": "VRSelectScript",
                "circleLoad_left": 3, "circleLoad_right": 4}]},
            {"name": "Target", "tag": "Respawn", "position": [0, 0, 6],
             "components": [{"type": "BoxCollider", "size": [2, 2, 0.5]}]},
            {"name": "Sign", "position": [0, 6, 6],
             "components": [{"type": "BoxCollider", "size": [2, 2, 0.5]}]},
            {"name": "Rings", "components": [{"type": "Canvas"}], "children": [
                {"id": 3, "name": "Left", "components": [{"type": "Image", "imageType": "Filled"}]},
                {"id": 4, "name": "Right", "components": [{"type": "Image", "imageType": "Filled"}]}]}]})";
        engine().scenes().LoadNow("Garage");
        Step();
    }
    float Fill(const char* ring) {
        return Named(ring)->GetComponent<engine::Image>()->fillAmount();
    }
    std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }
    void LookAt(const engine::Vector3& point) { Named("Head")->transform().LookAt(point); }
};

TEST_F(GazeTest, LookingAwayBeforeTwoSecondsLoadsNothing) {
    OpenHeadset();
    StepSeconds(1.0);
    EXPECT_NEAR(Fill("Left"), 0.5f, 0.02f);
    EXPECT_EQ(Fill("Right"), Fill("Left")) << "one ring for each eye";
    StepSeconds(0.9);
    EXPECT_GT(Fill("Left"), 0.9f);
    LookAt({0, 6, 6});  // at something else
    Step();
    EXPECT_EQ(Fill("Left"), 0);
    EXPECT_EQ(Fill("Right"), 0);
    StepSeconds(5);
    EXPECT_EQ(Scene(), "Garage");
}

// A steady gaze fills the rings in two seconds, empties them, fills them again; the scene
// changes two seconds after the first fill, and only once.
TEST_F(GazeTest, ASteadyGazeLoadsTheDroneSceneOnce) {
    OpenHeadset();
    StepSeconds(2.05);
    EXPECT_LT(Fill("Left"), 0.1f) << "full, then empty again the next frame";
    StepSeconds(1.8);
    EXPECT_EQ(Scene(), "Garage") << "the load waits two seconds";
    StepSeconds(0.4);
    ASSERT_EQ(Scene(), "_Drone_VR");
    engine::GameObject* loaded = Named("_Drone_VR");
    ASSERT_NE(loaded, nullptr);
    uint64_t first = loaded->creationOrder();
    StepSeconds(6);
    EXPECT_EQ(Named("_Drone_VR")->creationOrder(), first) << "not loaded a second time";
}

TEST_F(GazeTest, TheLoadWaitsInGameTime) {
    OpenHeadset();
    StepSeconds(2.05);
    engine::Time::SetTimeScale(0);
    StepSeconds(4);
    EXPECT_EQ(Scene(), "Garage");
    engine::Time::SetTimeScale(1);
    StepSeconds(2.1);
    EXPECT_EQ(Scene(), "_Drone_VR");
}

}  // namespace
