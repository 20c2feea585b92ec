// The game's window on SDL's offscreen driver: opening, events, size, fullscreen, failure.

#include "tests/engine/render/RenderFixture.h"

#include <cstdlib>
#include <vector>

using namespace render_testing;

namespace {

// Opens a real window on a test driver and checks it from outside. Most tests push events into
// SDL's queue or change the window through SDL, then call PumpEvents and read the window's state
// or what its callbacks recorded. The fixture skips a test when no window can be opened, so the
// test bodies may use the window without a null check. The last tests work without that fixture:
// they steer the choice of video driver through environment variables, which belong to the whole
// process and so must be put back.
class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = OpenTestWindow(kWidth, kHeight, error);
        if (!window) GTEST_SKIP() << "No offscreen OpenGL here: " << error;
    }

    // Queues one event; nothing reaches the window until PumpEvents runs. The window ID is filled
    // in for window events because the window ignores those addressed to another. The assertion
    // needs exactly 1, since SDL_PushEvent returns 0 for a filtered event and a negative number
    // for an error. When it fails, it leaves only this helper, not the calling test.
    void Push(Uint32 type, Uint8 windowEvent = 0, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_WINDOWEVENT) {
            event.window.windowID = SDL_GetWindowID(window->sdlWindow());
            event.window.event = windowEvent;
            event.window.data1 = data1;
            event.window.data2 = data2;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    std::unique_ptr<app::Window> window;
};

TEST_F(WindowTest, OpensWithAGlContextOfTheAskedSize) {
    EXPECT_EQ(window->drawableWidth(), kWidth);
    EXPECT_EQ(window->drawableHeight(), kHeight);
    EXPECT_STREQ(window->videoDriver(), "offscreen");
    EXPECT_FALSE(window->contextDescription().empty());
    EXPECT_STREQ(SDL_GetWindowTitle(window->sdlWindow()), "Skylark");
    EXPECT_FALSE(window->closeRequested());
    window->SwapBuffers();
}

TEST_F(WindowTest, HandsEveryEventToTheHandlerInOrder) {
    Push(SDL_KEYDOWN);
    Push(SDL_USEREVENT);
    Push(SDL_KEYUP);
    std::vector<Uint32> seen;
    window->PumpEvents([&](const SDL_Event& event) {
        // Opening the window can queue window events of its own, so these are left out of the
        // comparison. The second pump below has no such filter: by then nothing at all may be
        // left.
        if (event.type != SDL_WINDOWEVENT) seen.push_back(event.type);
    });
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_KEYDOWN, SDL_USEREVENT, SDL_KEYUP}));
    seen.clear();
    window->PumpEvents([&](const SDL_Event& event) { seen.push_back(event.type); });
    EXPECT_TRUE(seen.empty());  // the queue was drained
}

// The windowEvent field counts only when type is SDL_WINDOWEVENT; the Quit case passes 0 for it.
struct CloseCase {
    const char* name;
    Uint32 type;
    Uint8 windowEvent;
};

class CloseTest : public WindowTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, RequestsCloseUntilCleared) {
    // Drains what opening the window queued, so that the request seen later can come only from the
    // pushed event.
    window->PumpEvents();
    EXPECT_FALSE(window->closeRequested());
    Push(GetParam().type, GetParam().windowEvent);
    window->PumpEvents();
    EXPECT_TRUE(window->closeRequested());
    // This pump has no close event to handle. The request must stay set until ClearCloseRequest,
    // so a caller that looks only once in several pumps still sees it.
    window->PumpEvents();
    EXPECT_TRUE(window->closeRequested());
    window->ClearCloseRequest();
    EXPECT_FALSE(window->closeRequested());
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
                         testing::Values(CloseCase{"Quit", SDL_QUIT, 0},
                                         CloseCase{"CloseButton", SDL_WINDOWEVENT,
                                                   SDL_WINDOWEVENT_CLOSE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ReportsFocusChangesOnce) {
    window->PumpEvents();
    std::vector<bool> changes;
    window->onFocusChanged = [&](bool focused) { changes.push_back(focused); };
    // The events are chosen from the starting focus, so the test holds whichever way the driver
    // starts. If the window starts focused, it gets lost, lost, gained and must report {false,
    // true}: the repeated loss makes no second call.
    bool start = window->focused();
    Push(SDL_WINDOWEVENT, start ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED);
    Push(SDL_WINDOWEVENT, start ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED);
    Push(SDL_WINDOWEVENT, start ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
    window->PumpEvents();
    EXPECT_EQ(changes, (std::vector<bool>{!start, start}));
    EXPECT_EQ(window->focused(), start);
}

TEST_F(WindowTest, FocusEventOfAnotherWindowIsNotOurs) {
    window->PumpEvents();
    bool start = window->focused();
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    // An ID other than this window's own. The event asks for the opposite focus state, so handling
    // it by mistake would flip focused().
    event.window.windowID = SDL_GetWindowID(window->sdlWindow()) + 100;
    event.window.event = start ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&event);
    window->PumpEvents();
    EXPECT_EQ(window->focused(), start);
}

TEST_F(WindowTest, ReportsTheNewDrawableSizeOnResize) {
    // Handles the events from opening before the callback is set, so only the resize below is
    // recorded.
    window->PumpEvents();
    std::vector<std::pair<int, int>> sizes;
    window->onResized = [&](int width, int height) { sizes.push_back({width, height}); };
    SDL_SetWindowSize(window->sdlWindow(), 400, 300);
    window->PumpEvents();
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{400, 300}}));
    EXPECT_EQ(window->drawableWidth(), 400);
    EXPECT_EQ(window->drawableHeight(), 300);
}

TEST_F(WindowTest, ResizedWindowDrawsAtItsNewSize) {
    engine::Engine engine;
    engine::GlRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Initialize(error)) << error;
    // The callback holds a reference to a local renderer, while the window belongs to the fixture
    // and outlives it. No event may be pumped once the test body has ended.
    window->onResized = [&](int width, int height) { renderer.SetFramebufferSize(width, height); };
    // The callback only hears of later changes, so the starting size is handed over directly.
    renderer.SetFramebufferSize(window->drawableWidth(), window->drawableHeight());
    engine.AddModule(renderer);
    auto addCamera = [](engine::Color background, engine::Vector4 rect) {
        auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = background;
        camera->rect = rect;
        // The left edge doubles as the drawing order: the full camera gets depth 0 and the
        // right-hand one 0.5, so green is drawn over blue.
        camera->depth = rect.x;
    };
    addCamera(kBlue, {0, 0, 1, 1});
    addCamera(kGreen, {0.5f, 0, 0.5f, 1});  // the right half

    SDL_SetWindowSize(window->sdlWindow(), 400, 300);
    window->PumpEvents();
    engine.Frame(1.0 / 60);
    engine::RgbImage image;
    ASSERT_TRUE(renderer.ReadPixels(image, error)) << error;
    ASSERT_EQ(image.width, 400);
    ASSERT_EQ(image.height, 300);
    // The offscreen driver keeps its first surface size, so only pixels inside 320 x 240 are
    // drawn; the right half now starts at x = 200 (it started at 160 before).
    EXPECT_EQ(image.At(205, 150), kGreenPixel);
    // With the old width of 320 the green half began at 160 and would cover x = 180. Blue here
    // shows that the camera rectangles follow the new width.
    EXPECT_EQ(image.At(180, 150), kBluePixel);
}

TEST_F(WindowTest, TogglesFullscreenAndBack) {
    ASSERT_FALSE(window->fullscreen());
    // The result tells whether the switch worked, not which mode is now on: it is true in both
    // directions.
    EXPECT_TRUE(window->ToggleFullscreen());
    EXPECT_TRUE(window->fullscreen());
    EXPECT_TRUE(window->ToggleFullscreen());
    EXPECT_FALSE(window->fullscreen());
}

TEST_F(WindowTest, VsyncCanBeSwitched) {
    EXPECT_FALSE(window->vsync());  // the test window asks for none
    bool on = window->SetVsync(true);
    EXPECT_EQ(window->vsync(), on);
    // The offscreen driver's swap never waits, so the game paces those frames itself.
    if (std::string(window->videoDriver()) == "offscreen") {
        EXPECT_FALSE(on);
    }
    // True means the request took effect, so switching off returns true while vsync() becomes
    // false.
    EXPECT_TRUE(window->SetVsync(false));
    EXPECT_FALSE(window->vsync());
}

// Opening with a video driver that does not exist is an error string, not a crash.
TEST(WindowOpenTest, UnknownVideoDriverIsAClearError) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::string error;
    auto window = app::Window::Open({}, error);
    // Cleared before the expectations, so that a failure cannot leave the bad driver name behind
    // for later tests.
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("Cannot open a window"), std::string::npos) << error;
    EXPECT_NE(error.find("no-such-driver"), std::string::npos) << error;
    // A failed open must also shut the video subsystem down again. SDL picks its driver when that
    // subsystem starts, so one left running would hold back the next choice.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// The dummy driver has no OpenGL at all.
TEST(WindowOpenTest, DriverWithoutOpenGlIsAClearError) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    auto window = app::Window::Open({}, error);
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("OpenGL"), std::string::npos) << error;
    EXPECT_NE(error.find("dummy"), std::string::npos) << error;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// A null value means the variable is unset, an empty string that it is set but empty. Both must
// count as absent.
struct DisplayCase {
    const char* name;
    const char* driver;
    const char* display;
    const char* wayland;
    bool choosesOffscreen;
};

// Remembers each variable before changing it and restores it in the destructor, which also runs
// after a failed assertion. Set each name only once per test: values are restored in the order
// they were saved, so a second save would put the test's own value back last.
class OffscreenChoiceTest : public testing::TestWithParam<DisplayCase> {
protected:
    ~OffscreenChoiceTest() override {
        for (const auto& [name, value] : saved_) {
            if (value.empty())
                unsetenv(name);
            else
                setenv(name, value.c_str(), 1);
        }
    }
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string before the change, because setenv may invalidate
        // the pointer that getenv returned. The name is kept as a bare pointer and must outlive
        // the fixture, as literals do.
        saved_.push_back({name, old ? old : ""});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<const char*, std::string>> saved_;
};

TEST_P(OffscreenChoiceTest, ChoosesOffscreenOnlyWithNoDisplayAndNoDriver) {
    const DisplayCase& c = GetParam();
    Set("SDL_VIDEODRIVER", c.driver);
    Set("DISPLAY", c.display);
    Set("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(app::Window::UseOffscreenVideoWhenNoDisplay(), c.choosesOffscreen);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Choosing offscreen also writes the driver variable, even over an empty value. Otherwise it
    // stays as it was: "x11" remains although neither display is set.
    std::string expected = c.choosesOffscreen ? "offscreen" : (c.driver ? c.driver : "");
    EXPECT_EQ(driver ? driver : "", expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, OffscreenChoiceTest,
    testing::Values(DisplayCase{"Nothing", nullptr, nullptr, nullptr, true},
                    DisplayCase{"EmptyValues", "", "", "", true},
                    DisplayCase{"X", nullptr, ":0", nullptr, false},
                    DisplayCase{"Wayland", nullptr, nullptr, "wayland-0", false},
                    DisplayCase{"DriverChosen", "x11", nullptr, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
