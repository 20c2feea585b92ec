// The camera image effects as drawn: bloom spreading a glow, saturation, film noise, and the
// values written from frame to frame being the ones on screen.

#include "engine/render/Bloom.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/NoiseAndScratches.h"
#include "tests/engine/render/RenderFixture.h"

#include <functional>

using namespace engine;
using namespace render_testing;

namespace {

// Counts the pixels for which the predicate holds, adding each bool as 0 or 1. The whole image is
// scanned, background included, so a predicate must reject the background itself.
int CountPixels(const RgbImage& image, const std::function<bool(const Rgb&)>& test) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            count += test(image.At(x, y));
    return count;
}

// Plain mean of the three channels in integer division, so pure green gives 85. It isn't the
// weighted grey that the saturation tests expect; the bloom tests use it on neutral greys, where
// the weights make no difference.
int Brightness(const Rgb& pixel) {
    return (pixel.r + pixel.g + pixel.b) / 3;
}

// Compares the flat arrays three bytes at a time, so a pixel counts once however many of its
// channels differ. Both images must have the same size: the loop runs to the end of a and reads b
// at the same indices.
int DifferentPixels(const RgbImage& a, const RgbImage& b) {
    int count = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        count +=
            a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
    return count;
}

// Shared scene for the effect tests: one camera on a dark grey background, shapes that light
// themselves, and Add to put an effect on that camera. Tests draw one frame as a baseline, change
// a single setting, draw again and compare the two.
class ImageEffectsTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp returns from that function only, so without this check the
        // lines below would still run on a fixture that was not set up.
        if (IsSkipped()) return;
        // Fog would mix its own colour into the shapes and upset the exact colours compared below.
        renderer.settings().fog = false;
        camera = AddCamera(CameraClearFlags::SolidColor, Color{0.1f, 0.1f, 0.1f, 1});
    }

    // A small white-hot ball in the middle of a dark view.
    MeshRenderer* AddGlowingBall() {
        // The black base colour leaves nothing for the lights to shade, so the emissive colour
        // alone decides the pixels.
        MeshRenderer* ball = AddShape(MeshShape::Sphere, {0, 0, 0}, {0, 0, 0, 1});
        ball->emissiveColor = {1, 1, 1, 1};
        return ball;
    }

    // Coloured boxes: red, green and blue side by side.
    void AddColourBars() {
        // Centres lie at -1.2, 0 and 1.2 and each bar is 1.1 wide, which leaves gaps of 0.1 where
        // the background shows. Green therefore fills the centre pixel and red lies to its left.
        float x = -1.2f;
        for (Color color : {kRed, kGreen, kBlue}) {
            MeshRenderer* bar = AddShape(MeshShape::Box, {x, 0, 0}, {0, 0, 0, 1});
            bar->emissiveColor = color;
            bar->transform().SetLocalScale({1.1f, 3, 1});
            x += 1.2f;
        }
    }

    template <class Effect>
    Effect* Add() {
        // An effect belongs to the camera whose object carries it. This one always goes on the
        // fixture's first camera; tests with a second camera add the component to that camera's
        // object themselves.
        return camera->gameObject().AddComponent<Effect>();
    }

    Camera* camera = nullptr;
};

TEST_F(ImageEffectsTest, RaisingBloomIntensitySpreadsTheGlowAroundABrightObject) {
    AddGlowingBall();
    Bloom* bloom = Add<Bloom>();
    // The threshold sits between the background's 0.1 and the ball's 1, so only the ball feeds the
    // glow.
    bloom->threshold = 0.5f;
    // The background, 0.1 of 255 or about 25, stays below 60, so the plain frame counts the ball
    // alone.
    auto lit = [](const Rgb& pixel) { return Brightness(pixel) > 60; };
    bloom->intensity = 0;
    RgbImage plain = DrawFrame();
    int ball = CountPixels(plain, lit);
    bloom->intensity = 2;
    RgbImage glowing = DrawFrame();
    int glow = CountPixels(glowing, lit);
    EXPECT_GT(ball, 500) << "the ball itself";
    // The glow must light at least half as many pixels again: with 1000 for the ball alone, more
    // than 1500 are needed.
    EXPECT_GT(glow, ball * 3 / 2) << ball << " lit pixels without the glow, " << glow << " with";
    // Beside the ball the dark background now glows.
    Rgb beside = glowing.At(kWidth / 2 + 35, kHeight / 2);
    EXPECT_GT(Brightness(beside), Brightness(plain.At(kWidth / 2 + 35, kHeight / 2)) + 15);
    EXPECT_GT(renderer.lastFrame().postPasses, 3);
}

TEST_F(ImageEffectsTest, NothingGlowsBelowTheThreshold) {
    MeshRenderer* ball = AddGlowingBall();
    // At 0.6 the ball stays under the threshold of 0.7, so even an intensity of 2 has nothing to
    // spread.
    ball->emissiveColor = {0.6f, 0.6f, 0.6f, 1};
    Bloom* bloom = Add<Bloom>();
    bloom->intensity = 2;
    bloom->threshold = 0.7f;
    RgbImage image = DrawFrame();
    bloom->SetEnabled(false);
    RgbImage plain = DrawFrame();
    EXPECT_LE(DifferentPixels(image, plain), 0) << "the picture is as without bloom";
    // lastFrame() describes the latest frame drawn, here the one with the bloom disabled, so this
    // check must follow that draw.
    EXPECT_EQ(renderer.lastFrame().postPasses, 0) << "disabled: drawn straight to the screen";
}

// Light effects, for software renderers, leave the bloom out and keep the colour correction.
TEST_F(ImageEffectsTest, LightEffectsDrawNoBloomButStillGrey) {
    AddGlowingBall();
    Bloom* bloom = Add<Bloom>();
    bloom->intensity = 2;
    bloom->threshold = 0.5f;
    // The bloom must be off for this baseline: the quality is not yet Light, and a frame drawn
    // with bloom now would build the programs that are expected to be absent further down.
    bloom->SetEnabled(false);
    RgbImage plain = DrawFrame();
    bloom->SetEnabled(true);
    renderer.SetEffectsQuality(EffectsQuality::Light);
    RgbImage light = DrawFrame();
    EXPECT_LE(DifferentPixels(light, plain), 0) << "drawn as without bloom";
    EXPECT_EQ(renderer.lastFrame().postPasses, 0) << "straight to the screen";

    Add<ColorCorrection>()->saturation = 0;
    AddShape(MeshShape::Box, {1.5f, 0, 0}, kRed);
    // The box's front face is 4.5 m away and spans x = 1 to 2. The view there is about 6.9 m wide,
    // so 60 pixels right of the centre is about x = 1.3, well inside the face.
    Rgb box = DrawFrame().At(kWidth / 2 + 60, kHeight / 2);
    EXPECT_NEAR(box.r, box.g, 2) << testing::PrintToString(box);
    EXPECT_EQ(renderer.lastFrame().postPasses, 1) << "the colour correction alone";
    EXPECT_FALSE(renderer.holdsBloomPrograms()) << "built only when a bloom is drawn";

    renderer.SetEffectsQuality(EffectsQuality::Full);
    DrawFrame();
    EXPECT_GT(renderer.lastFrame().postPasses, 3) << "full again: the bloom's passes are back";
    EXPECT_TRUE(renderer.holdsBloomPrograms());
}

struct SaturationCase {
    const char* name;
    float saturation;
};

class SaturationTest : public ImageEffectsTest,
                       public testing::WithParamInterface<SaturationCase> {};

TEST_P(SaturationTest, GreysOrKeepsOrStrengthensColour) {
    AddColourBars();
    Add<ColorCorrection>()->saturation = GetParam().saturation;
    RgbImage image = DrawFrame();
    // On the bars' front faces, 70 pixels left of the centre is about x = -1.5, within the red
    // bar's -1.75 to -0.65.
    Rgb red = image.At(kWidth / 2 - 70, kHeight / 2), green = Centre(image);
    float s = GetParam().saturation;
    if (s == 0) {
        for (Rgb pixel : {red, green}) {
            EXPECT_NEAR(pixel.r, pixel.g, 2) << testing::PrintToString(pixel);
            EXPECT_NEAR(pixel.g, pixel.b, 2) << testing::PrintToString(pixel);
        }
        // With the weights 0.299 for red and 0.587 for green, pure red greys to about 76 and pure
        // green to about 150.
        EXPECT_GT(green.g, red.g) << "green is the brighter grey";
    } else {
        // Full and OverFull expect the same pixels. Doubling pure red's distance from its grey
        // gives 1.7 for red and -0.3 for the others, which a pixel can only hold as 255 and 0.
        EXPECT_TRUE(IsNear(red, Rgb{255, 0, 0}, 3)) << testing::PrintToString(red);
        EXPECT_TRUE(IsNear(green, Rgb{0, 255, 0}, 3)) << testing::PrintToString(green);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SaturationTest,
                         testing::Values(SaturationCase{"Grey", 0}, SaturationCase{"Full", 1},
                                         SaturationCase{"OverFull", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageEffectsTest, HalfSaturationMixesColourAndGrey) {
    MeshRenderer* box = AddShape(MeshShape::Box, {0, 0, 0}, {0, 0, 0, 1});
    box->emissiveColor = {0.2f, 0.6f, 1.0f, 1};
    box->transform().SetLocalScale({3, 3, 1});
    Add<ColorCorrection>()->saturation = 0.5f;
    Rgb centre = Centre(DrawFrame());
    // The grey is 0.0598 + 0.3522 + 0.114 = 0.526. Halfway between it and the box's colour lies
    // about 0.363, 0.563, 0.763.
    float grey = 0.299f * 0.2f + 0.587f * 0.6f + 0.114f * 1.0f;
    EXPECT_TRUE(
        IsNear(centre, ToPixel({(0.2f + grey) / 2, (0.6f + grey) / 2, (1 + grey) / 2, 1}), 4))
        << testing::PrintToString(centre);
}

// The fade-in after take-off writes the saturation every frame: each frame shows that frame's.
TEST_F(ImageEffectsTest, TheValueWrittenBeforeAFrameIsTheOneDrawn) {
    AddColourBars();
    auto* correction = Add<ColorCorrection>();
    // Starting at -1 lets the first frame pass with a spread of 0, as full grey gives. After that
    // each spread must be strictly larger, so a frame still showing the previous value would fail.
    int previousSpread = -1;
    for (float saturation : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        correction->saturation = saturation;
        Rgb red = DrawFrame().At(kWidth / 2 - 70, kHeight / 2);
        int spread = red.r - red.g;
        EXPECT_GT(spread, previousSpread) << "at " << saturation;
        previousSpread = spread;
    }
}

// After the fade at take-off a level draws without effects for the rest of the flight: the
// screen-sized pictures and the programs that drew them go back after two seconds of that, and
// come again when next needed.
TEST_F(ImageEffectsTest, PicturesUnusedForTwoSecondsAreGivenBackAndMadeAgain) {
    AddColourBars();
    auto* correction = Add<ColorCorrection>();
    correction->saturation = 0;
    RgbImage grey = DrawFrame();
    ASSERT_TRUE(renderer.holdsEffectPictures());
    EXPECT_EQ(renderer.effectProgramsHeld(), 1);
    auto plainFrames = [&](int count) {
        correction->saturation = 1;  // full colour: drawn straight to the screen
        for (int frame = 0; frame < count; ++frame)
            Step(1);
        // Set back without drawing, so the next DrawFrame goes through the effect again while a
        // further plainFrames call simply carries on the count.
        correction->saturation = 0;
    };
    plainFrames(100);
    DrawFrame();  // an effect in between starts the count again
    // 100 and 119 plain frames make 219, well over the limit of 120, so the pictures survive only
    // if the frame in between restarted the count.
    plainFrames(119);
    EXPECT_TRUE(renderer.holdsEffectPictures()) << "kept through a shorter pause";
    plainFrames(1);
    EXPECT_FALSE(renderer.holdsEffectPictures()) << "given back after 120 frames";
    EXPECT_EQ(renderer.effectProgramsHeld(), 0);
    EXPECT_EQ(DifferentPixels(DrawFrame(), grey), 0) << "made again, and drawn as before";
    EXPECT_TRUE(renderer.holdsEffectPictures());
    EXPECT_EQ(renderer.effectProgramsHeld(), 1);

    // A bloom and film noise, once given back, come back whole too.
    Bloom* bloom = Add<Bloom>();
    bloom->intensity = 2;
    bloom->threshold = 0.5f;
    auto* noise = Add<NoiseAndScratches>();
    noise->grainIntensity = 1;
    DrawFrame();
    EXPECT_EQ(renderer.effectProgramsHeld(), 6) << "the plain build, the bloom's four and a build "
                                                   "with both";
    // The saturation of 1 in plainFrames switches off only the colour correction; the bloom and
    // the noise must be disabled too for the frames to count as plain.
    bloom->SetEnabled(false);
    noise->SetEnabled(false);
    plainFrames(120);
    EXPECT_EQ(renderer.effectProgramsHeld(), 0);
    bloom->SetEnabled(true);
    noise->SetEnabled(true);
    // Both frames are drawn at saturation 0, so the difference comes from the bloom and the noise
    // alone.
    EXPECT_GT(DifferentPixels(DrawFrame(), grey), 1000) << "the bloom and the noise are drawn";
    // The bloom's four and the build with both. The plain build from before is not made again,
    // since no frame since has drawn the colour correction alone.
    EXPECT_EQ(renderer.effectProgramsHeld(), 5) << "only what this frame needs";
}

TEST_F(ImageEffectsTest, FilmNoiseMovesFromFrameToFrameOnlyWhileEnabled) {
    AddColourBars();
    // Two equal frames first show that the scene itself is still, so later differences can be put
    // down to the noise.
    RgbImage stillA = DrawFrame(), stillB = DrawFrame();
    EXPECT_EQ(DifferentPixels(stillA, stillB), 0) << "a still scene draws the same";
    auto* noise = Add<NoiseAndScratches>();
    RgbImage noisyA = DrawFrame(), noisyB = DrawFrame();
    int total = kWidth * kHeight;
    EXPECT_GT(DifferentPixels(noisyA, stillA), total / 4) << "the grain is over the picture";
    EXPECT_GT(DifferentPixels(noisyA, noisyB), total / 4) << "and moves";
    noise->SetEnabled(false);
    RgbImage after = DrawFrame();
    EXPECT_EQ(DifferentPixels(after, stillA), 0) << "gone when disabled";
}

TEST_F(ImageEffectsTest, NoiseLeavesTheColoursRecognisable) {
    AddColourBars();
    // With the scratches off, only the grain plays over the red bar, and all 20 sampled rows must
    // still read as red.
    Add<NoiseAndScratches>()->scratchIntensity = 0;
    RgbImage image = DrawFrame();
    int reddish = 0;
    for (int y = kHeight / 2 - 10; y < kHeight / 2 + 10; ++y)
        reddish += IsReddish(image.At(kWidth / 2 - 70, y));
    EXPECT_EQ(reddish, 20);
}

// A second camera that clears only depth draws over the first; its effects apply to
// everything under it, the first camera's picture included.
TEST_F(ImageEffectsTest, AnOverlayCameraWithEffectsKeepsWhatIsBelow) {
    camera->backgroundColor = kRed;
    Camera* overlay = AddCamera(CameraClearFlags::Depth);
    overlay->depth = 1;
    overlay->gameObject().AddComponent<ColorCorrection>()->saturation = 0;
    MeshRenderer* box = AddShape(MeshShape::Box, {0, 0, 0}, {0, 0, 0, 1});
    box->emissiveColor = kGreen;
    RgbImage image = DrawFrame();
    Rgb corner = image.At(5, 5), centre = Centre(image);
    EXPECT_NEAR(corner.r, corner.g, 2)
        << "the red below is greyed: " << testing::PrintToString(corner);
    // Red greyed is about 76. The lower bound rules out black, which would also pass the check for
    // equal channels.
    EXPECT_GT(corner.r, 60) << testing::PrintToString(corner);
    EXPECT_NEAR(centre.r, centre.g, 2) << testing::PrintToString(centre);
}

TEST_F(ImageEffectsTest, EffectsOnAnotherCameraDoNotTouchThisOne) {
    AddColourBars();
    camera->rect = {0, 0, 0.5f, 1};
    Camera* right = AddCamera();
    right->rect = {0.5f, 0, 0.5f, 1};
    right->gameObject().AddComponent<ColorCorrection>()->saturation = 0;
    RgbImage image = DrawFrame();
    // Each camera centres the bars in its own half, so the quarter points of the window both fall
    // on the green bar.
    Rgb left = image.At(kWidth / 4, kHeight / 2), rightSide = image.At(kWidth * 3 / 4, kHeight / 2);
    EXPECT_GT(left.g, left.r + 100) << testing::PrintToString(left);
    EXPECT_NEAR(rightSide.r, rightSide.g, 2) << testing::PrintToString(rightSide);
}

// The stereo pair: two cameras side by side, each drawing through effects of its own into its
// half, neither spilling into the other's.
TEST_F(ImageEffectsTest, TwoCamerasSideBySideEachKeepTheirOwnEffects) {
    AddColourBars();
    camera->rect = {0, 0, 0.5f, 1};
    Add<ColorCorrection>()->saturation = 0;
    Camera* right = AddCamera(CameraClearFlags::SolidColor, Color{0.1f, 0.1f, 0.1f, 1});
    right->rect = {0.5f, 0, 0.5f, 1};
    // It must differ from 1, at which the correction is left out and the camera draws straight to
    // the screen, making no pass to count.
    right->gameObject().AddComponent<ColorCorrection>()->saturation = 1.5f;
    RgbImage image = DrawFrame();
    EXPECT_EQ(renderer.lastFrame().cameras, 2);
    EXPECT_EQ(renderer.lastFrame().postPasses, 2) << "one last pass for each eye";
    Rgb left = image.At(kWidth / 4, kHeight / 2), rightSide = image.At(kWidth * 3 / 4, kHeight / 2);
    EXPECT_NEAR(left.r, left.g, 2) << "grey: " << testing::PrintToString(left);
    // Green greyed is about 150 and the background about 25, so this tells the greyed bar from the
    // background, which is grey anyway.
    EXPECT_GT(left.g, 60) << testing::PrintToString(left);
    EXPECT_GT(rightSide.g, rightSide.r + 150) << "green, stronger: "
                                               << testing::PrintToString(rightSide);
}

}  // namespace
