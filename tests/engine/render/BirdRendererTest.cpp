// Birds drawn flapping: every bird of the scene in one draw call, dark against the sky, the
// wings up at one moment of the beat and down at another, and the model's wings hinged at the
// body.

#include "engine/core/Time.h"
#include "engine/render/BirdRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/backend/GlBirdPass.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace render_testing;

namespace {

class BirdRendererTest : public RenderTest {
protected:
    BirdRenderer* AddBird(Vector3 position, float wingspan = 2) {
        GameObject* object = Create("Bird");
        object->transform().SetPosition(position);
        auto* bird = object->AddComponent<BirdRenderer>();
        bird->wingspan = wingspan;
        bird->color = kRed;
        return bird;
    }
    // Rows of the picture that hold bird pixels, from the top.
    static std::pair<int, int> RowsWithRed(const RgbImage& image) {
        int top = -1, bottom = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (IsReddish(image.At(x, y))) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        return {top, bottom};
    }
};

TEST(BirdModelTest, TheWingsAreHingedAtTheBodyAndTheBodyStaysPut) {
    float leftTip = 0, rightTip = 0;
    for (const auto& vertex : gl::BirdPass::Model()) {
        if (vertex.side == 0) {
            EXPECT_LE(std::abs(vertex.position.x), 0.1f) << "the body is narrow";
        } else {
            EXPECT_GE(vertex.position.x * vertex.side, 0) << "each wing on its own side";
        }
        leftTip = std::min(leftTip, vertex.position.x);
        rightTip = std::max(rightTip, vertex.position.x);
        EXPECT_NEAR(glm::length(vertex.normal), 1, 1e-4f);
    }
    EXPECT_FLOAT_EQ(rightTip - leftTip, 1.0f) << "tip to tip is the unit";
}

TEST_F(BirdRendererTest, EveryBirdIsDrawnInOneCall) {
    AddCamera(CameraClearFlags::SolidColor, kBlue, {0, 0, -30});
    DrawFrame();
    int withoutBirds = renderer.lastFrame().drawCalls;
    // Seen from above: their backs turned to the camera.
    for (int i = 0; i < 200; ++i)
        AddBird({(i % 20) - 10.0f, (i / 20) - 5.0f, 0}, 0.8f)
            ->transform()
            .SetRotation(Euler(-90, 0, 0));
    RgbImage image = DrawFrame();
    EXPECT_EQ(renderer.lastFrame().drawCalls, withoutBirds + 1);
    EXPECT_EQ(renderer.lastFrame().shapes, 200);
    int red = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (IsReddish(image.At(x, y))) ++red;
    EXPECT_GT(red, 600);
}

// Seen from behind, a bird beating its wings is drawn taller at the top of the beat (the tips
// up) than where the wings pass level.
TEST_F(BirdRendererTest, TheWingsRiseAndFallWithTheBeat) {
    AddCamera(CameraClearFlags::SolidColor, kBlue, {0, 0.5f, -4});
    BirdRenderer* bird = AddBird({0, 0.5f, 0}, 3);
    bird->flapsPerSecond = 1;
    bird->flapDegrees = 40;
    // One beat, a frame at a time: the frame nearest the top of the beat against the one
    // nearest level.
    int levelTop = -1, raisedTop = -1;
    float nearestLevel = 90, highest = -90;
    for (int frame = 0; frame < 60; ++frame) {
        RgbImage image = DrawFrame();
        float angle = bird->FlapAngle(Time::time());
        int top = RowsWithRed(image).first;
        if (std::abs(angle) < nearestLevel) {
            nearestLevel = std::abs(angle);
            levelTop = top;
        }
        if (angle > highest) {
            highest = angle;
            raisedTop = top;
        }
    }
    EXPECT_GT(highest, 38);
    ASSERT_GE(levelTop, 0);
    EXPECT_LT(raisedTop, levelTop - 10) << "the tips rise above the level wing";
}

}  // namespace
