// The same shaders and frame on an OpenGL ES 3.0 context, as the phone build draws.

#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace render_testing;

namespace {

class OpenGlEsTest : public RenderTest {
  protected:
    // Set in the constructor because googletest calls SetUp only after construction, so the flag
    // already stands when the base fixture prepares its context.
    OpenGlEsTest() { openGlEs = true; }
};

TEST_F(OpenGlEsTest, DrawsTheSkyAndALitShape) {
    renderer.settings().skyHorizonColor = Color{1, 1, 1, 1};
    AddCamera(CameraClearFlags::Skybox);
    AddShape(MeshShape::Sphere);
    RgbImage image = DrawFrame();
    EXPECT_TRUE(IsReddish(Centre(image))) << testing::PrintToString(Centre(image));
    // A pixel near the image's edge, clear of the sphere, shows the white horizon colour set
    // above.
    EXPECT_TRUE(IsNear(image.At(2, kHeight - 2), Rgb{255, 255, 255}, 1));
}

}  // namespace
