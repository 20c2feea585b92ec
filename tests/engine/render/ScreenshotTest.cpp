// Screenshots: the frame as a PNG file, right side up.

#include "tests/engine/render/RenderFixture.h"

#include <stb/stb_image.h>

#include <filesystem>

using namespace engine;
using namespace render_testing;

namespace {

struct Loaded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Three bytes a pixel, row after row: in a 320-wide image (160, 60) starts at (60 * 320 + 160)
    // * 3 = 58080. The point must lie inside the image.
    Rgb At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Loaded LoadPng(const std::filesystem::path& path) {
    Loaded image;
    int channels = 0;
    // The final 3 makes stb convert to RGB whatever the file holds, so the copy below can count on
    // three bytes a pixel.
    stbi_uc* pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
    if (!pixels) return image;
    image.rgb.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height * 3);
    stbi_image_free(pixels);
    return image;
}

// A red box in the top half of the view over a blue clear: a picture that is wrong upside down.
class ScreenshotTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked for
        // here before building the scene.
        if (IsSkipped()) return;
        AddCamera();
        AddShape(MeshShape::Box, {0, 1.5f, 0});
    }
};

TEST_F(ScreenshotTest, ReadPixelsPutsTheTopOfTheScreenFirst) {
    RgbImage image = DrawFrame();
    // Rows 60 and 180 mirror each other about the middle, so a flipped image would fail both
    // checks.
    EXPECT_TRUE(IsReddish(image.At(kWidth / 2, kHeight / 4)));
    EXPECT_EQ(image.At(kWidth / 2, kHeight * 3 / 4), kBluePixel);
}

TEST_F(ScreenshotTest, WritesThePngRightSideUp) {
    RgbImage drawn = DrawFrame();
    std::filesystem::path path = TempDir() / "shot.png";
    std::string error;
    ASSERT_TRUE(renderer.SaveScreenshot(path.string(), error)) << error;
    Loaded saved = LoadPng(path);
    // ASSERT, because a failed load leaves rgb empty and At would read past its end.
    ASSERT_EQ(saved.width, kWidth);
    ASSERT_EQ(saved.height, kHeight);
    EXPECT_TRUE(IsReddish(saved.At(kWidth / 2, kHeight / 4)));
    EXPECT_EQ(saved.At(kWidth / 2, kHeight * 3 / 4), kBluePixel);
    EXPECT_EQ(saved.rgb, drawn.rgb);  // the file holds exactly what was read back
}

TEST_F(ScreenshotTest, UnwritablePathIsAnError) {
    DrawFrame();
    std::string error;
    // The middle folder is not created, so the file cannot be opened, and the error must name the
    // full path.
    std::string path = (TempDir() / "no-such-folder" / "shot.png").string();
    EXPECT_FALSE(renderer.SaveScreenshot(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ScreenshotTest, SameSceneDrawsTheSamePixelsEveryFrame) {
    RgbImage first = DrawFrame();
    RgbImage second = DrawFrame();
    EXPECT_EQ(first.rgb, second.rgb);
}

}  // namespace
