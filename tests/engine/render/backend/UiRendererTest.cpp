// The user interface as the player sees it: a hidden offscreen window, the scene renderer and
// the interface renderer as engine modules, and the frame read back. Positions in the
// interface are pixels from the bottom left; the Gui's from the top left.

#include "tests/engine/render/RenderFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/render/backend/UiRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenFade.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

#include <functional>
#include <set>

using namespace engine;
using namespace render_testing;

namespace {

const Rgb kBlack{0, 0, 0};
const Rgb kWhitePixel{255, 255, 255};
const Rgb kRedPixel{255, 0, 0};

// Draws whatever the test gives it from OnGUI.
class GuiPainter : public Behaviour {
public:
    std::function<void()> paint;
    void OnGUI() override {
        if (paint) paint();
    }
};

class UiRendererTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegisterUiTypes(engine->types());
        input.SetScreenSize(kWidth, kHeight);
        engine->AddModule(input);
        engine->AddModule(events);
        std::string error;
        ASSERT_TRUE(ui.Initialize(error)) << error;
        ui.SetFramebufferSize(window->drawableWidth(), window->drawableHeight());
        engine->AddModule(ui);
    }
    ~UiRendererTest() override {
        // The scene goes while the modules it may call are still there.
        engine.reset();
    }

    // A canvas of one unit per pixel, over a black screen.
    GameObject* MakeCanvas(int sortingOrder = 0) {
        GameObject* object = Create("Canvas");
        auto* canvas = object->AddComponent<Canvas>();
        canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        canvas->sortingOrder = sortingOrder;
        return object;
    }

    template <class T = Image>
    T* MakeWidget(GameObject* parent, Rect rect, Color color = {1, 1, 1, 1}) {
        GameObject* object = Create("Widget");
        object->SetParent(parent, false);
        auto* layout = object->AddComponent<RectTransform>();
        layout->anchorMin = layout->anchorMax = {0, 0};
        layout->pivot = {0, 0};
        layout->anchoredPosition = {rect.x, rect.y};
        layout->sizeDelta = {rect.width, rect.height};
        T* graphic = object->AddComponent<T>();
        graphic->color = color;
        return graphic;
    }

    Text* MakeText(GameObject* parent, Rect rect, const std::string& text, int fontSize = 24) {
        Text* label = MakeWidget<Text>(parent, rect, {1, 1, 1, 1});
        label->text = text;
        label->fontSize = fontSize;
        label->alignment = Text::Alignment::MiddleCenter;
        return label;
    }

    // The pixel at (x, y) counted from the bottom left, as the interface counts.
    static Rgb At(const RgbImage& image, int x, int y) { return image.At(x, image.height - 1 - y); }
    static bool Lit(const Rgb& pixel, int threshold = 64) {
        return pixel.r > threshold || pixel.g > threshold || pixel.b > threshold;
    }
    // Lit pixels inside and outside a rectangle (interface coordinates).
    static std::pair<int, int> CountLit(const RgbImage& image, Rect rect) {
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (Lit(At(image, x, y)))
                    (rect.Contains({x + 0.5f, y + 0.5f}) ? inside : outside)++;
        return {inside, outside};
    }

    InputSystem input;
    EventSystem events;
    UiRenderer ui;
};

TEST_F(UiRendererTest, SolidImageFillsExactlyItsRectangle) {
    MakeWidget(MakeCanvas(), {40, 30, 100, 60}, kRed);
    RgbImage image = DrawFrame();
    EXPECT_EQ(At(image, 40, 30), kRedPixel);
    EXPECT_EQ(At(image, 139, 89), kRedPixel);
    EXPECT_EQ(At(image, 39, 30), kBlack);
    EXPECT_EQ(At(image, 140, 89), kBlack);
    EXPECT_EQ(At(image, 40, 90), kBlack);
    EXPECT_EQ(CountLit(image, {40, 30, 100, 60}), std::make_pair(100 * 60, 0));
    EXPECT_EQ(ui.lastFrame().items, 1);
    EXPECT_EQ(ui.lastFrame().drawCalls, 1);
}

// A large plain image is drawn without reading the sprites' texture, a small one among sprites
// through it; the two must not tell apart, also half see-through over the scene.
TEST_F(UiRendererTest, PlainColourIsTheSameWithAndWithoutTheTexture) {
    AddCamera(CameraClearFlags::SolidColor, kBlue);
    GameObject* canvas = MakeCanvas();
    Color tint{0.9f, 0.6f, 0.3f, 0.5f};
    MakeWidget(canvas, {0, 0, 20, 20})->sprite = "star";
    MakeWidget(canvas, {40, 0, 30, 30}, tint);   // joins the star's run
    MakeWidget(canvas, {100, 0, 90, 90}, tint);  // a run of its own
    RgbImage image = DrawFrame();
    EXPECT_EQ(ui.lastFrame().drawCalls, 2);
    Rgb small = At(image, 55, 15), large = At(image, 145, 45);
    EXPECT_EQ(small, large);
    EXPECT_TRUE(small.r > 100 && small.b > 100) << "blended over the blue";
}

// A large disc and a large ring over the scene: the disc's white core and the ring's clear one
// look as the whole sprites would, the disc white through and the ring's hole showing the scene.
TEST_F(UiRendererTest, LargeRoundSpritesKeepTheirCoresLook) {
    AddCamera(CameraClearFlags::SolidColor, kBlue);
    GameObject* canvas = MakeCanvas();
    MakeWidget(canvas, {0, 0, 150, 150})->sprite = "circle";
    MakeWidget(canvas, {160, 0, 150, 150})->sprite = "ring";
    RgbImage image = DrawFrame();
    EXPECT_EQ(ui.lastFrame().drawCalls, 2) << "the disc's core, then the rest from the texture";
    EXPECT_EQ(At(image, 75, 75), kWhitePixel);
    EXPECT_EQ(At(image, 75, 140), kWhitePixel) << "the disc's band above its core";
    EXPECT_EQ(At(image, 235, 75), kBluePixel) << "the ring's hole";
    EXPECT_EQ(At(image, 235, 132), kWhitePixel) << "the ring itself";
    EXPECT_EQ(At(image, 1, 1), kBluePixel) << "the disc's corner";
}

// The interface is drawn over what the cameras drew.
TEST_F(UiRendererTest, DrawsOverTheScene) {
    AddCamera(CameraClearFlags::SolidColor, kBlue);
    MakeWidget(MakeCanvas(), {0, 0, 160, 240}, kGreen);
    RgbImage image = DrawFrame();
    EXPECT_EQ(At(image, 80, 120), kGreenPixel);
    EXPECT_EQ(At(image, 240, 120), kBluePixel);
}

TEST_F(UiRendererTest, HorizontalFillOfAHalfCoversTheLeftHalf) {
    Image* bar = MakeWidget(MakeCanvas(), {40, 30, 100, 60}, kGreen);
    bar->imageType = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    RgbImage image = DrawFrame();
    EXPECT_EQ(CountLit(image, {40, 30, 50, 60}), std::make_pair(50 * 60, 0));
    EXPECT_EQ(At(image, 89, 60), kGreenPixel);
    EXPECT_EQ(At(image, 90, 60), kBlack);
}

// The ring gauge: a quarter of the disc, clockwise from the bottom, is its lower-left quarter.
TEST_F(UiRendererTest, RadialFillOfAQuarterCoversAQuarterOfTheDisc) {
    Image* disc = MakeWidget(MakeCanvas(), {60, 20, 200, 200});
    disc->sprite = "circle";
    disc->imageType = Image::Type::Filled;
    disc->fillMethod = Image::FillMethod::Radial360;
    int whole = CountLit(DrawFrame(), {60, 20, 200, 200}).first;
    EXPECT_NEAR(whole, 3.14159 * 98 * 98, 900);  // the sprite's disc, nearly edge to edge

    disc->SetFillAmount(0.25f);
    RgbImage image = DrawFrame();
    auto [quarter, outside] = CountLit(image, {60, 20, 100, 100});
    EXPECT_EQ(outside, 0);
    EXPECT_NEAR(quarter, whole / 4.0, whole * 0.02);
    EXPECT_TRUE(Lit(At(image, 120, 80)));
    EXPECT_FALSE(Lit(At(image, 200, 80)));
    EXPECT_FALSE(Lit(At(image, 120, 160)));
}

// Half-transparent white over blue, through the group's alpha.
TEST_F(UiRendererTest, CanvasGroupAlphaBlendsWithWhatIsBehind) {
    AddCamera(CameraClearFlags::SolidColor, kBlue);
    GameObject* canvas = MakeCanvas();
    canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeWidget(canvas, {100, 100, 50, 50});
    RgbImage image = DrawFrame();
    EXPECT_TRUE(IsNear(At(image, 125, 125), Rgb{128, 128, 255}, 2))
        << testing::PrintToString(At(image, 125, 125));
}

TEST_F(UiRendererTest, TextDrawsInkInsideItsRectangleAndNoneOutside) {
    const Rect rect{20, 100, 200, 40};
    MakeText(MakeCanvas(), rect, "SCORE: 100");
    auto [inside, outside] = CountLit(DrawFrame(), rect);
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(ui.lastFrame().drawCalls, 1);
}

// Text too big for its rectangle is shrunk and then cut at the edges; nothing spills out.
TEST_F(UiRendererTest, OverlongTextStaysInsideItsRectangle) {
    const Rect rect{100, 100, 80, 30};
    MakeText(MakeCanvas(), rect, "THE LEVEL IS COMPLETE AND EVERY STAR IS YOURS", 28);
    auto [inside, outside] = CountLit(DrawFrame(), rect);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

// An underlined label gets a line under its letters as wide as they are, whatever the width of
// its rectangle, and inside that rectangle.
TEST_F(UiRendererTest, AnUnderlineIsAsWideAsTheLettersItIsUnder) {
    const Rect rect{10, 100, 300, 40};
    for (const char* label : {"Less", "More about your choice"}) {
        SCOPED_TRACE(label);
        Text* text = MakeText(MakeCanvas(), rect, label, 20);
        RgbImage plain = DrawFrame();
        text->underline = true;
        RgbImage underlined = DrawFrame();
        text->gameObject().SetActive(false);

        int inkLeft = kWidth, inkRight = -1, lineLeft = kWidth, lineRight = -1, added = 0;
        std::set<int> rows;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (Lit(At(plain, x, y))) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                } else if (Lit(At(underlined, x, y))) {
                    EXPECT_TRUE(rect.Contains({x + 0.5f, y + 0.5f})) << x << ", " << y;
                    lineLeft = std::min(lineLeft, x);
                    lineRight = std::max(lineRight, x);
                    rows.insert(y);
                    ++added;
                }
            }
        ASSERT_GT(added, 0) << "no underline";
        EXPECT_NEAR(lineLeft, inkLeft, 3);
        EXPECT_NEAR(lineRight, inkRight, 3);
        EXPECT_LE(rows.size(), 2u) << "one thin line";
    }
}

// Japanese comes from the fallback face; drawn in the same text as Latin.
TEST_F(UiRendererTest, JapaneseTextDrawsInk) {
    const Rect rect{20, 100, 280, 60};
    MakeText(MakeCanvas(), rect, "燃料 FUEL");
    auto [inside, outside] = CountLit(DrawFrame(), rect);
    EXPECT_GT(inside, 400);
    EXPECT_EQ(outside, 0);
    FaceGlyph kanji = ui.fonts().Resolve(0, U'燃');
    EXPECT_NE(kanji.glyph, 0);
    EXPECT_EQ(ui.fonts().face(kanji.face).name(), "DroidSansFallbackFull");
}

// The canvas scales its text with the screen: the same label on a canvas of twice the scale
// has about four times the ink.
TEST_F(UiRendererTest, FontSizeScalesWithTheCanvas) {
    GameObject* canvas = MakeCanvas();
    MakeText(canvas, {0, 0, 160, 120}, "FUEL", 16);
    int small = CountLit(DrawFrame(), {0, 0, 320, 240}).first;
    canvas->GetComponent<Canvas>()->scaleFactor = 2;
    int large = CountLit(DrawFrame(), {0, 0, 320, 240}).first;
    EXPECT_NEAR(large, small * 4, small * 0.6);
}

TEST_F(UiRendererTest, PressedButtonShowsItsPressedTint) {
    Image* face = MakeWidget(MakeCanvas(), {100, 80, 120, 80});
    Button* button = face->gameObject().AddComponent<Button>();
    button->pressedColor = {1, 0, 0, 1};
    EXPECT_EQ(At(DrawFrame(), 160, 120), kWhitePixel);
    input.TouchDown(0, 160, 120);
    EXPECT_EQ(At(DrawFrame(), 160, 120), kRedPixel);
    input.TouchUp(0, 160, 120);
    EXPECT_EQ(At(DrawFrame(), 160, 120), kWhitePixel);
    button->interactable = false;  // the disabled tint: light grey, half transparent
    EXPECT_TRUE(IsNear(At(DrawFrame(), 160, 120), Rgb{99, 99, 99}, 3));
}

// The Gui's rectangles are measured from the top left.
TEST_F(UiRendererTest, GuiDrawTextureFillsItsPixelRectangleFromTheTopLeft) {
    auto* painter = Create("Painter")->AddComponent<GuiPainter>();
    painter->paint = [] {
        Gui::SetColor({1, 0, 0, 1});
        Gui::DrawTexture({10, 20, 40, 30}, "white");
        Gui::DrawRect({200, 200, 20, 10}, {0, 1, 0, 1});
    };
    RgbImage image = DrawFrame();
    EXPECT_EQ(image.At(10, 20), kRedPixel);  // image rows count from the top too
    EXPECT_EQ(image.At(49, 49), kRedPixel);
    EXPECT_EQ(image.At(9, 20), kBlack);
    EXPECT_EQ(image.At(10, 50), kBlack);
    EXPECT_EQ(image.At(210, 205), kGreenPixel);
    EXPECT_EQ(ui.lastFrame().guiCommands, 2);
    // Nothing is asked for in the next frame: nothing is drawn.
    painter->paint = nullptr;
    EXPECT_EQ(DrawFrame().At(20, 30), kBlack);
}

TEST_F(UiRendererTest, GuiTextureAndLabelByName) {
    auto* painter = Create("Painter")->AddComponent<GuiPainter>();
    painter->paint = [] {
        Gui::DrawTexture({100, 60, 100, 100}, "circle");
        Gui::Label({10, 200, 200, 30}, "PAUSED", 20);
    };
    RgbImage image = DrawFrame();
    EXPECT_EQ(image.At(150, 110), kWhitePixel);
    EXPECT_EQ(image.At(101, 61), kBlack);  // the disc's corner is empty
    int labelInk = 0;
    for (int y = 200; y < 230; ++y)
        for (int x = 10; x < 210; ++x)
            labelInk += Lit(image.At(x, y));
    EXPECT_GT(labelInk, 150);
}

// A panel of the rounded sprite keeps round corners and full straight edges however it is
// stretched.
TEST_F(UiRendererTest, RoundedPanelIsNineSliced) {
    Image* panel = MakeWidget(MakeCanvas(), {20, 40, 280, 80});
    panel->sprite = "rounded";
    RgbImage image = DrawFrame();
    EXPECT_EQ(At(image, 160, 80), kWhitePixel);
    EXPECT_EQ(At(image, 20, 40), kBlack);  // the corner is cut round
    EXPECT_EQ(At(image, 299, 119), kBlack);
    EXPECT_TRUE(Lit(At(image, 20, 80), 200));  // the straight edges reach the rectangle
    EXPECT_TRUE(Lit(At(image, 160, 40), 200));
    EXPECT_TRUE(Lit(At(image, 31, 51), 200));  // a dozen pixels in, inside the curve
    // The white middle as plain colour, then the stretched edges, then the shrunk corners: the
    // pieces go by kind, not by place.
    EXPECT_EQ(ui.lastFrame().drawCalls, 3);
}

// The focus ring is the rounded edge alone: its straight sides three units thick at any size,
// its middle clear.
TEST_F(UiRendererTest, OutlineIsTheEdgeOfTheRoundedPanel) {
    Image* ring = MakeWidget(MakeCanvas(), {20, 40, 280, 80});
    ring->sprite = "outline";
    RgbImage image = DrawFrame();
    EXPECT_TRUE(Lit(At(image, 160, 41), 200));  // the bottom edge
    EXPECT_TRUE(Lit(At(image, 21, 80), 200));   // the left edge
    EXPECT_FALSE(Lit(At(image, 160, 46)));      // inside it
    EXPECT_EQ(At(image, 160, 80), kBlack);      // the middle
    EXPECT_EQ(At(image, 20, 40), kBlack);       // the corner is cut round
}

TEST_F(UiRendererTest, EveryBuiltInSpriteHasInkAndAnUnknownOneIsReported) {
    const char* names[] = {"circle", "ring", "rounded", "star", "diamond", "heart", "fuel",
                           "pause",  "play", "arrow",   "lock", "logo",    "dial",  "needle"};
    GameObject* canvas = MakeCanvas();
    Image* icon = MakeWidget(canvas, {100, 60, 120, 120});
    for (const char* name : names) {
        icon->sprite = name;
        auto [inside, outside] = CountLit(DrawFrame(), {100, 60, 120, 120});
        EXPECT_GT(inside, 120 * 120 / 10) << name;
        EXPECT_LT(inside, 120 * 120) << name;  // a shape, not a block
        EXPECT_EQ(outside, 0) << name;
    }
    icon->sprite = "propeller";
    EXPECT_EQ(CountLit(DrawFrame(), {100, 60, 120, 120}).first, 120 * 120);
    DrawFrame();
    EXPECT_EQ(log.Count("The sprite \"propeller\" is not known"), 1);
}

// The dial's needle turns about its pivot: +90 degrees points it left, at empty.
TEST_F(UiRendererTest, RotatedImageTurnsAboutItsPivot) {
    Image* needle = MakeWidget(MakeCanvas(), {156, 60, 8, 100});
    needle->GetComponent<RectTransform>()->pivot = {0.5f, 0};
    needle->GetComponent<RectTransform>()->anchoredPosition = {160, 60};
    EXPECT_TRUE(Lit(At(DrawFrame(), 160, 150)));
    needle->transform().SetEulerAngles({0, 0, 90});
    RgbImage image = DrawFrame();
    EXPECT_FALSE(Lit(At(image, 160, 150)));
    EXPECT_TRUE(Lit(At(image, 80, 60)));
    EXPECT_FALSE(Lit(At(image, 240, 60)));
}

// Images read alike share a draw call, solid ones joining any run of sprites; text in between
// starts another, and so does a sprite drawn large after shrunk ones.
TEST_F(UiRendererTest, ImagesAreBatchedUntilTheTextureChanges) {
    GameObject* canvas = MakeCanvas();
    for (int i = 0; i < 10; ++i)
        MakeWidget(canvas, {i * 30.0f, 0, 20, 20})->sprite = i % 2 ? "" : "star";
    DrawFrame();
    EXPECT_EQ(ui.lastFrame().drawCalls, 1);
    MakeText(canvas, {0, 100, 200, 40}, "LIVES");
    MakeWidget(canvas, {250, 200, 20, 20});
    MakeWidget(canvas, {0, 150, 300, 80})->sprite = "star";
    DrawFrame();
    EXPECT_EQ(ui.lastFrame().drawCalls, 4);
}

// Half way through, the fade's colour covers everything: canvases of any order and the Gui.
TEST_F(UiRendererTest, ScreenFadeAtItsMidpointCoversTheScreen) {
    WriteFile("content/build.json", R"({"scenes": ["Level", "Menu"]})");
    WriteFile("content/scenes/Level.json", R"({"objects": []})");
    WriteFile("content/scenes/Menu.json", R"({"objects": []})");
    engine->scenes().SetContent(TempDir() / "content");
    engine->scenes().LoadNow("Level");
    AddCamera(CameraClearFlags::SolidColor, kBlue);
    MakeWidget(MakeCanvas(30000), {0, 0, 320, 240}, kRed);
    auto* painter = Create("Painter")->AddComponent<GuiPainter>();
    painter->paint = [] { Gui::DrawRect({0, 0, 320, 240}, {1, 1, 0, 1}); };
    DontDestroyOnLoad(&painter->gameObject());

    ScreenFade::LoadScene("Menu", {0, 1, 0, 1}, 1.0f);
    Step(14, 1.0 / 60);
    RgbImage quarter = DrawFrame();  // half of the way in: half green over the yellow Gui
    EXPECT_TRUE(IsNear(quarter.At(160, 120), Rgb{128, 255, 0}, 3))
        << testing::PrintToString(quarter.At(160, 120));
    Step(14, 1.0 / 60);
    for (const char* when : {"the midpoint", "the new scene's first frame"}) {
        RgbImage covered = DrawFrame();
        for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {0, 239}, {319, 239}, {160, 120}})
            EXPECT_EQ(covered.At(x, y), kGreenPixel) << when << ": " << x << ", " << y;
    }
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
}

// The phone build draws on OpenGL ES 3.0: the same interface, the same pixels.
class UiOnOpenGlEsTest : public UiRendererTest {
protected:
    UiOnOpenGlEsTest() { openGlEs = true; }
};

TEST_F(UiOnOpenGlEsTest, DrawsImagesFillsAndText) {
    GameObject* canvas = MakeCanvas();
    MakeWidget(canvas, {40, 30, 100, 60}, kRed);
    Image* disc = MakeWidget(canvas, {180, 20, 120, 120});
    disc->sprite = "circle";
    disc->imageType = Image::Type::Filled;
    disc->SetFillAmount(0.25f);
    MakeText(canvas, {20, 150, 280, 60}, "SCORE 燃料");
    RgbImage image = DrawFrame();
    EXPECT_EQ(CountLit(image, {40, 30, 100, 60}).first, 100 * 60);
    EXPECT_TRUE(Lit(At(image, 220, 60)));
    EXPECT_FALSE(Lit(At(image, 260, 60)));
    auto [ink, outsideText] = CountLit(image, {20, 150, 280, 60});
    EXPECT_GT(ink, 400);
}

}  // namespace
