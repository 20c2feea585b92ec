/*
 * Opens a hidden window, attaches a renderer to the engine under test, and gives tests the means
 * to build a small scene and check its pixels. Setup goes in a fixed order: component types,
 * window, renderer, engine module; it skips the test when no suitable context can be had. The test
 * then adds objects and draws a frame, which steps the engine once and reads the picture back. The
 * window has to outlive whatever holds GL objects.
 */
#include "tests/engine/render/RenderFixture.h"

#include "engine/render/RenderTypes.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>

namespace engine {
void PrintTo(const Rgb& pixel, std::ostream* out) {
    *out << "rgb(" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b) << ")";
}
}  // namespace engine

namespace render_testing {

using namespace engine;

namespace {

int KeepLoaded(dl_phdr_info* info, size_t, void*) {
    // RTLD_NOLOAD finds only libraries already in memory, and RTLD_NODELETE marks them to stay.
    // The mark outlasts the handle, so dlclose merely gives back the extra reference.
    if (info->dlpi_name && *info->dlpi_name)
        if (void* handle = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(handle);
    return 0;
}

// Mesa's driver makes a one-time allocation that it never frees, and SDL unloads the driver
// when the window closes; kept loaded, the allocation stays reachable and the leak checker quiet.
void KeepGraphicsDriversLoaded() {
    static bool done = false;
    if (done) return;
    done = true;
    dl_iterate_phdr(KeepLoaded, nullptr);
}

}  // namespace

bool IsReddish(const Rgb& pixel) {
    // The floor of 50 keeps near-black pixels out: rgb(3, 1, 1) passes both ratios but is not
    // visibly red.
    return pixel.r > 50 && pixel.r > 2 * pixel.g && pixel.r > 2 * pixel.b;
}

bool IsNear(const Rgb& pixel, const Rgb& expected, int tolerance) {
    return std::abs(pixel.r - expected.r) <= tolerance &&
           std::abs(pixel.g - expected.g) <= tolerance &&
           std::abs(pixel.b - expected.b) <= tolerance;
}

Rgb ToPixel(const Color& color) {
    auto byte = [](float value) {
        // Clamping comes first, as a value outside 0 to 1 would not fit the byte. Rounding takes
        // 0.5 to 128, where a plain cast would give 127.
        return static_cast<uint8_t>(std::lround(Mathf::Clamp01(value) * 255.0f));
    };
    return {byte(color.r), byte(color.g), byte(color.b)};
}

std::unique_ptr<app::Window> OpenTestWindow(int width, int height, std::string& error,
                                            bool openGlEs) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    app::WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    options.preferOpenGlEs = openGlEs;
    auto window = app::Window::Open(options, error);
    // This has to follow the opening, since only drivers loaded by then are found. A failed
    // opening does not use up the single run.
    if (window) KeepGraphicsDriversLoaded();
    return window;
}

void RenderTest::SetUp() {
    RegisterRenderTypes(engine->types());
    std::string error;
    window = OpenTestWindow(kWidth, kHeight, error, openGlEs);
    if (!window) GTEST_SKIP() << "No offscreen OpenGL here: " << error;
    if (openGlEs && window->contextDescription() != "OpenGL ES 3.0")
        GTEST_SKIP() << "No OpenGL ES here, only " << window->contextDescription();
    ASSERT_TRUE(renderer.Initialize(error)) << error;
    renderer.SetFramebufferSize(window->drawableWidth(), window->drawableHeight());
    engine->AddModule(renderer);
}

// The engine belongs to the base fixture, so without this body it would be destroyed after the
// renderer and window.
RenderTest::~RenderTest() {
    // The scene goes first, then the renderer's GL objects while the context is still there.
    engine.reset();
}

Camera* RenderTest::AddCamera(CameraClearFlags clear, Color background, Vector3 position,
                              Vector3 euler) {
    GameObject* object = Create("Camera");
    object->transform().SetPosition(position);
    object->transform().SetEulerAngles(euler);
    auto* camera = object->AddComponent<Camera>();
    camera->clearFlags = clear;
    camera->backgroundColor = background;
    return camera;
}

MeshRenderer* RenderTest::AddShape(MeshShape shape, Vector3 position, Color color) {
    GameObject* object = Create("Shape");
    object->transform().SetPosition(position);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = shape;
    renderer->color = color;
    return renderer;
}

RgbImage RenderTest::DrawFrame() {
    Step(1);
    RgbImage image;
    std::string error;
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(renderer.ReadPixels(image, error)) << error;
    return image;
}

}  // namespace render_testing
