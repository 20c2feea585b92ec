#pragma once
// Drawing tests: a hidden 320 x 240 window on SDL's offscreen driver (EGL, no X server), the
// renderer as an engine module, and helpers to build small scenes and read the frame back.

#include "app/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/backend/GlRenderer.h"
#include "tests/support/EngineTest.h"

#include <memory>
#include <ostream>

namespace engine {
void PrintTo(const Rgb& pixel, std::ostream* out);
}  // namespace engine

namespace render_testing {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 240;

// Colours whose pixels are exact when cleared to.
inline constexpr engine::Color kBlue{0, 0, 1, 1};
inline constexpr engine::Color kGreen{0, 1, 0, 1};
inline constexpr engine::Color kRed{1, 0, 0, 1};
inline const engine::Rgb kBluePixel{0, 0, 255};
inline const engine::Rgb kGreenPixel{0, 255, 0};

// Red clearly leads: a red shape, lit or in shade.
bool IsReddish(const engine::Rgb& pixel);
// Each channel within `tolerance` of the other pixel's.
bool IsNear(const engine::Rgb& pixel, const engine::Rgb& expected, int tolerance = 6);
engine::Rgb ToPixel(const engine::Color& color);

// Opens the window on SDL's offscreen driver, so that the tests draw on any machine.
std::unique_ptr<app::Window> OpenTestWindow(int width, int height, std::string& error,
                                            bool openGlEs = false);

class RenderTest : public testing_support::EngineTest {
  protected:
    void SetUp() override;
    ~RenderTest() override;

    // A camera at `position` looking along +Z (or turned by `euler` degrees).
    engine::Camera* AddCamera(engine::CameraClearFlags clear = engine::CameraClearFlags::SolidColor,
                              engine::Color background = kBlue,
                              engine::Vector3 position = {0, 0, -5},
                              engine::Vector3 euler = {0, 0, 0});
    engine::MeshRenderer* AddShape(engine::MeshShape shape, engine::Vector3 position = {0, 0, 0},
                                   engine::Color color = kRed);

    // Runs one engine frame and reads what it drew.
    engine::RgbImage DrawFrame();
    engine::Rgb Centre(const engine::RgbImage& image) const {
        return image.At(image.width / 2, image.height / 2);
    }

    bool openGlEs = false;  // ask for an OpenGL ES context, as on a phone
    std::unique_ptr<app::Window> window;
    engine::GlRenderer renderer;
};

}  // namespace render_testing
