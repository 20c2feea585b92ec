// The same shaders and frame on an OpenGL ES 3.0 context, as the phone build draws.

#include "engine/render/BlobShadow.h"
#include "engine/render/Bloom.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/NoiseAndScratches.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace render_testing;

namespace {

// Draws with the openGlEs flag set and judges the pictures by a few pixels instead of a stored
// image. The flag is set in the constructor because GoogleTest runs SetUp after it, so the
// renderer made there sees it. Each test builds its scene first, then draws and reads colours
// back.
class OpenGlEsTest : public RenderTest {
protected:
    OpenGlEsTest() { openGlEs = true; }
};

TEST_F(OpenGlEsTest, DrawsTheSkyAndALitShape) {
    renderer.settings().skyHorizonColor = Color{1, 1, 1, 1};
    AddCamera(CameraClearFlags::Skybox);
    AddShape(MeshShape::Sphere);
    RgbImage image = DrawFrame();
    EXPECT_TRUE(IsReddish(Centre(image))) << testing::PrintToString(Centre(image));
    // Near the image's edge the sphere does not reach, so the white horizon colour shows there,
    // within 1 per channel.
    EXPECT_TRUE(IsNear(image.At(2, kHeight - 2), Rgb{255, 255, 255}, 1));
}

// The image effects' own pictures and passes, and the soft quads, on ES.
TEST_F(OpenGlEsTest, DrawsImageEffectsAndParticles) {
    Camera* camera = AddCamera(CameraClearFlags::SolidColor, Color{0, 0, 0, 1});
    camera->gameObject().AddComponent<Bloom>()->intensity = 1;
    camera->gameObject().AddComponent<ColorCorrection>()->saturation = 0;
    AddShape(MeshShape::Sphere)->gameObject().AddComponent<BlobShadow>();
    auto* sparks = Create("Sparks")->AddComponent<ParticleSystem>();
    sparks->transform().SetPosition({1.5f, 0, 0});
    sparks->burstCount = 20;
    sparks->startSpeed = 0.5f;
    Step(3);
    RgbImage image = DrawFrame();
    Rgb centre = Centre(image);
    EXPECT_GT(centre.r, 30) << testing::PrintToString(centre);
    // Zero saturation should make red equal green; the reddish shape of the test above would fail
    // this without the correction. The margin of 2 allows for rounding.
    EXPECT_NEAR(centre.r, centre.g, 2) << "greyed: " << testing::PrintToString(centre);
    EXPECT_GT(image.At(kWidth / 2 + 45, kHeight / 2).r, 30) << "the sparks";
    camera->gameObject().AddComponent<NoiseAndScratches>();
    // Each argument draws its own frame; the order they are evaluated in does not matter to an
    // inequality.
    EXPECT_NE(DrawFrame().rgb, DrawFrame().rgb) << "the noise moves";
}

}  // namespace
