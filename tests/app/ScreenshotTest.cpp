// The interface as a player sees it: the real program draws the test level on SDL's offscreen
// driver and writes a screenshot, and the test looks for colours and text ink where the layout
// puts each element. The regions come from the same layout, computed headless at the
// screenshot's size, so they follow the interface prefabs.

#include "app/BuildPaths.h"
#include "app/Runtime.h"

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Rows from the top, as the PNG stores them.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;

    Rgb At(int x, int y) const {
        const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

bool ReadPng(const std::string& path, Picture& picture) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!data) return false;
    picture.pixels.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 3);
    stbi_image_free(data);
    return true;
}

// A region of the picture in its own pixels (top left origin).
struct Region {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int area() const { return (x1 - x0) * (y1 - y0); }
};

std::ostream& operator<<(std::ostream& out, const Region& r) {
    return out << "[" << r.x0 << ", " << r.y0 << " .. " << r.x1 << ", " << r.y1 << "]";
}

enum class Look {
    Colour,    // at least `amount` of the region (a fraction) is close to `colour`
    NoColour,  // at most `amount` of the region is close to `colour`
    Ink,       // at least `amount` pixels are bright text or art on the darker panels
};

// A part of the screen in fractions of its width and height from the top left, for what the
// layout does not place (the edge marker goes where the pickup lies).
struct Band {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Expectation {
    const char* element;  // a path of names from a root object, or what `band` holds
    Look look;
    double amount;
    Rgb colour;
    std::optional<Band> band = std::nullopt;
};

int Luminance(Rgb c) {
    return (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

int CountIn(const Picture& picture, const Region& region, const Expectation& expected) {
    int count = 0;
    for (int y = region.y0; y < region.y1; ++y)
        for (int x = region.x0; x < region.x1; ++x) {
            Rgb c = picture.At(x, y);
            if (expected.look == Look::Ink ? Luminance(c) > 110 : Near(c, expected.colour, 40))
                ++count;
        }
    return count;
}

struct Shot {
    const char* name;
    const char* script;  // in content/scripts; empty for none
    double at;
    int width, height;
    std::vector<Expectation> expectations;
    const char* scene = "TestLevel";
};

// Test names say which case it is.
void PrintTo(const Shot& value, std::ostream* out) {
    *out << value.name;
}

std::filesystem::path ContentDir() {
    return app::build::ContentDir();
}

// A folder of its own for a test's runs of the real program on SDL's offscreen driver: the
// program's store, shader cache, screenshot and output stay in it, and it goes with the test.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("skylark-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ProgramFolder() { std::filesystem::remove_all(path_); }

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Runs the program with these arguments after the content and the store; returns its exit
    // code.
    int Run(const std::string& arguments) const {
        std::ostringstream command;
        command << "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_CACHE_HOME="
                << (path_ / "cache").string() << " " << app::build::GameProgram() << " --content "
                << ContentDir().string() << " --prefs " << (path_ / "prefs.db").string() << " "
                << arguments << " >" << (path_ / "out.txt").string() << " 2>&1";
        int status = std::system(command.str().c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Output() const {
        std::ifstream in(path_ / "out.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path path_;
};

// Where the layout puts each element at the screenshot's size.
class Layout {
public:
    Layout(const std::filesystem::path& folder, int width, int height,
           const std::string& scene = "TestLevel") {
        app::RuntimeOptions options;
        options.contentDir = ContentDir().string();
        options.scene = scene;
        options.prefsFile = (folder / "layout.db").string();
        options.terminalLog = false;
        runtime_ = std::make_unique<app::Runtime>(options);
        runtime_->Start();
        runtime_->input().SetScreenSize(width, height);
        runtime_->Frame(1.0 / 60.0);
        height_ = height;
    }

    // The middle of the element, in pixels from the bottom left as touches and the pointer have it.
    engine::Vector2 Centre(const std::string& path) const {
        size_t slash = path.find('/');
        engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
        engine::Transform* child = root ? root->transform().Find(path.substr(slash + 1)) : nullptr;
        return child ? engine::RectTransform::ScreenRectOf(child->gameObject()).center()
                     : engine::Vector2{-1, -1};
    }

    // The element's rectangle, shrunk by a few pixels so that edges and rounded corners stay out.
    bool Find(const std::string& path, Region& region) const {
        engine::GameObject* object = Object(path);
        if (!object) return false;
        engine::Rect rect = engine::RectTransform::ScreenRectOf(*object);
        const int inset = 4;
        region = {static_cast<int>(rect.x) + inset,
                  height_ - static_cast<int>(rect.y + rect.height) + inset,
                  static_cast<int>(rect.x + rect.width) - inset,
                  height_ - static_cast<int>(rect.y) - inset};
        return true;
    }

    // Where the main camera draws the centre of a model's rendered bounds, in the picture's
    // pixels (top left origin).
    bool FindModelCentre(const std::string& path, int& x, int& y) const {
        engine::GameObject* object = Object(path);
        std::optional<engine::Bounds> bounds =
            object ? engine::RenderedBoundsIn(*object) : std::nullopt;
        engine::Camera* camera = engine::Camera::main();
        if (!bounds || !camera) return false;
        engine::Vector3 centre = object->transform().TransformPoint(bounds->center);
        engine::Vector3 screen = camera->WorldToScreenPoint(centre);
        x = static_cast<int>(screen.x);
        y = height_ - static_cast<int>(screen.y);
        return screen.z > 0;
    }

private:
    static engine::GameObject* Object(const std::string& path) {
        size_t slash = path.find('/');
        engine::GameObject* object = engine::GameObject::Find(path.substr(0, slash));
        if (object && slash != std::string::npos) {
            engine::Transform* child = object->transform().Find(path.substr(slash + 1));
            object = child ? &child->gameObject() : nullptr;
        }
        return object;
    }

    std::unique_ptr<app::Runtime> runtime_;
    int height_ = 0;
};

class ScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    // Runs the program for one screenshot; returns its exit code.
    int TakeScreenshot(const Shot& shot, const std::string& png) {
        std::ostringstream arguments;
        arguments << "--scene " << shot.scene << " --width " << shot.width << " --height "
                  << shot.height << " --at " << shot.at << " --screenshot " << png;
        if (*shot.script)
            arguments << " --input " << (ContentDir() / "scripts" / shot.script).string();
        return folder_.Run(arguments.str());
    }
    std::string Output() const { return folder_.Output(); }

    ProgramFolder folder_{std::string("shot-") + GetParam().name};
};

TEST_P(ScreenshotTest, ShowsEachElementWhereTheLayoutPutsIt) {
    const Shot& shot = GetParam();
    std::string png = (folder_ / "shot.png").string();
    ASSERT_EQ(TakeScreenshot(shot, png), 0) << Output();
    Picture picture;
    ASSERT_TRUE(ReadPng(png, picture)) << png;
    ASSERT_EQ(picture.width, shot.width);
    ASSERT_EQ(picture.height, shot.height);

    Layout layout(folder_.path(), shot.width, shot.height);
    for (const Expectation& expected : shot.expectations) {
        Region region;
        if (expected.band)
            region = {static_cast<int>(expected.band->x0 * shot.width),
                      static_cast<int>(expected.band->y0 * shot.height),
                      static_cast<int>(expected.band->x1 * shot.width),
                      static_cast<int>(expected.band->y1 * shot.height)};
        else
            ASSERT_TRUE(layout.Find(expected.element, region)) << expected.element;
        ASSERT_GT(region.area(), 0) << expected.element;
        int count = CountIn(picture, region, expected);
        if (expected.look == Look::NoColour)
            EXPECT_LE(count, expected.amount * region.area())
                << expected.element << " " << region << ": " << count << " of " << region.area()
                << " pixels near the colour";
        else if (expected.look == Look::Colour)
            EXPECT_GE(count, expected.amount * region.area())
                << expected.element << " " << region << ": " << count << " of " << region.area()
                << " pixels near the colour";
        else
            EXPECT_GE(count, expected.amount)
                << expected.element << " " << region << ": " << count << " ink pixels";
    }
}

const Rgb kOrange{0xff, 0x8a, 0x3d};
const Rgb kFuelGreen{0x8e, 0xe0, 0x4a};
const Rgb kWhite{0xff, 0xff, 0xff};
const Rgb kGold{0xff, 0xd2, 0x3f};
const Rgb kTeal{0x1f, 0xa8, 0x98};
const Rgb kWarningRed{0xb3, 0x26, 0x1e};
const Rgb kPanelBlue{0x1b, 0x2d, 0x4f};
const Rgb kFailedPink{0xff, 0x8f, 0x8f};
const Rgb kCauseYellow{0xff, 0xd2, 0x7a};

INSTANTIATE_TEST_SUITE_P(
    TestLevel, ScreenshotTest,
    ::testing::Values(
        // The start menu waits a few seconds before it shows anything.
        Shot{.name = "StartMenuBeforeItsFadeIn",
             .script = "",
             .at = 2.0,
             .width = 1280,
             .height = 720,
             .expectations = {{"StartMenu/MainMenu/Play", Look::NoColour, 0.02, kOrange},
                              {"StartMenu/MainMenu/Logo", Look::NoColour, 0.005, kWhite}}},
        // The start menu once its timetable has run: the logo, then the Play button; drawn at
        // full HD, scaled up from the layout for 1280 x 720.
        Shot{.name = "StartMenu",
             .script = "",
             .at = 8.0,
             .width = 1920,
             .height = 1080,
             .expectations = {{"StartMenu/MainMenu/Logo", Look::Colour, 0.04, kWhite},
                              {"StartMenu/MainMenu/Play", Look::Colour, 0.55, kOrange},
                              {"StartMenu/MainMenu/Play/Label", Look::Ink, 600, {}},
                              {"StartMenu/MainMenu/Controls/Button", Look::Ink, 300, {}}}},
        // Play pressed at 5.4 s, before the Controls button's turn to fade in: the start menu
        // fades out and nothing of it comes back while the aircraft rolls.
        Shot{.name = "StartMenuGoneAfterAnEarlyPlay",
             .script = "TestLevelComplete.txt",
             .at = 7.0,
             .width = 1280,
             .height = 720,
             .expectations = {{"StartMenu/MainMenu/Play", Look::NoColour, 0.02, kOrange},
                              {"StartMenu/MainMenu/Controls/Button", Look::NoColour, 0.02, kTeal}}},
        // After take-off and three pickups: the full ring of the fuel gauge, the score and the
        // pickup counter fading in.
        Shot{.name = "FlightHud",
             .script = "TestLevelComplete.txt",
             .at = 9.5,
             .width = 1280,
             .height = 720,
             .expectations = {{"FuelGauge/Fuel/Full", Look::Colour, 0.2, kFuelGreen},
                              {"HUD/Score/ScoreText", Look::Ink, 150, {}},
                              {"HUD/Score/Item/PickupsCurrent", Look::Ink, 20, {}},
                              {"HUD/Totals/Stars", Look::Ink, 20, {}}}},
        // The completed level: the header, the level score and the total score, the buttons.
        Shot{.name = "EndPopup",
             .script = "TestLevelComplete.txt",
             .at = 12.0,
             .width = 1280,
             .height = 720,
             .expectations = {{"EndPopup/Popup/Card/Completed", Look::Colour, 0.08, kGold},
                              {"EndPopup/Popup/Card/LevelScore/Value", Look::Ink, 150, {}},
                              {"EndPopup/Popup/Card/TotalScore/Value", Look::Ink, 150, {}},
                              {"EndPopup/Popup/Card/CompletedButtons/Next", Look::Colour, 0.5,
                               kOrange}}},
        // Level1 flown the wrong way: every pickup behind, the gold arrow at the top edge shows
        // the way back, and the red "TURN BACK" stands under the score; wide and upright.
        Shot{.name = "WayBack",
             .script = "Level1WayBack.txt",
             .at = 17.0,
             .width = 1280,
             .height = 720,
             .expectations = {{"HUD/Messages/TurnBack", Look::Colour, 0.3, kWarningRed},
                              {"HUD/Messages/TurnBack/Label", Look::Ink, 150, {}},
                              {"the marker along the top edge", Look::Colour, 0.002, kGold,
                               Band{0, 0, 1, 0.2}}},
             .scene = "Level1"},
        Shot{.name = "WayBackUpright",
             .script = "Level1WayBack.txt",
             .at = 17.0,
             .width = 720,
             .height = 1280,
             .expectations = {{"HUD/Messages/TurnBack", Look::Colour, 0.3, kWarningRed},
                              {"HUD/Messages/TurnBack/Label", Look::Ink, 150, {}},
                              {"the marker along the top edge", Look::Colour, 0.002, kGold,
                               Band{0, 0, 1, 0.15}}},
             .scene = "Level1"},
        // A crash's reset: why the life went and the lives left.
        Shot{.name = "CrashMessage",
             .script = "TestLevelGiveUp.txt",
             .at = 10.0,
             .width = 1280,
             .height = 720,
             .expectations = {{"HUD/Messages/LifeLost", Look::Colour, 0.5, kPanelBlue},
                              {"HUD/Messages/LifeLost/Text", Look::Ink, 400, {}}}},
        Shot{.name = "CrashMessageUpright",
             .script = "TestLevelGiveUp.txt",
             .at = 10.0,
             .width = 720,
             .height = 1280,
             .expectations = {{"HUD/Messages/LifeLost", Look::Colour, 0.5, kPanelBlue},
                              {"HUD/Messages/LifeLost/Text", Look::Ink, 250, {}}}},
        // The failed level's end popup: its header, the cause, the pickups and the best score.
        Shot{.name = "FailedEndPopup",
             .script = "TestLevelGiveUp.txt",
             .at = 29.0,
             .width = 1280,
             .height = 720,
             .expectations = {{"EndPopup/Popup/Card/Failed", Look::Colour, 0.05, kFailedPink},
                              {"EndPopup/Popup/Card/Cause", Look::Colour, 0.04, kCauseYellow},
                              {"EndPopup/Popup/Card/Summary/Pickups", Look::Ink, 100, {}},
                              {"EndPopup/Popup/Card/Summary/Best", Look::Ink, 100, {}}}},
        Shot{.name = "FailedEndPopupUpright",
             .script = "TestLevelGiveUp.txt",
             .at = 29.0,
             .width = 720,
             .height = 1280,
             .expectations = {{"EndPopup/Popup/Card/Failed", Look::Colour, 0.05, kFailedPink},
                              {"EndPopup/Popup/Card/Cause", Look::Colour, 0.04, kCauseYellow},
                              {"EndPopup/Popup/Card/Summary/Pickups", Look::Ink, 50, {}},
                              {"EndPopup/Popup/Card/Summary/Best", Look::Ink, 50, {}}}},
        // The revive's video on the desktop: the network, the countdown and whether the video
        // is personalised, each on its own line above Close.
        Shot{.name = "RewardedVideo",
             .script = "TestLevelVideo.txt",
             .at = 3.0,
             .width = 1280,
             .height = 720,
             .expectations = {{"DesktopOverlays/Video/Card/Title", Look::Colour, 0.05, kGold},
                              {"DesktopOverlays/Video/Card/Network", Look::Ink, 300, {}},
                              {"DesktopOverlays/Video/Card/Countdown", Look::Ink, 150, {}},
                              {"DesktopOverlays/Video/Card/Consent", Look::Ink, 200, {}}}}),
    [](const ::testing::TestParamInfo<Shot>& info) { return info.param.name; });

// The consent form of a window in a region that needs consent: drawn over the startup scene,
// answered by a click on Accept, and not shown again on the next start.
class ConsentFormShotTest : public ::testing::Test {
protected:
    // Starts the game at its startup scene and takes a 1280 x 720 screenshot at `at` seconds;
    // returns the exit code. The store stays from run to run.
    int Run(double at, const std::string& script = "") {
        std::ostringstream arguments;
        arguments << "--platform consent_region=eea --width 1280 --height 720 --at " << at
                  << " --screenshot " << (folder_ / "shot.png").string();
        if (!script.empty()) {
            std::ofstream(folder_ / "click.txt") << script;
            arguments << " --input " << (folder_ / "click.txt").string();
        }
        return folder_.Run(arguments.str());
    }
    std::string Output() const { return folder_.Output(); }

    // The share of the element's pixels near the colour.
    double ShareOf(const Layout& layout, const std::string& element, Rgb colour) {
        Picture picture;
        EXPECT_TRUE(ReadPng((folder_ / "shot.png").string(), picture));
        Region region;
        if (!layout.Find(element, region) || region.area() <= 0) return -1;
        Expectation expected{element.c_str(), Look::Colour, 0, colour};
        return static_cast<double>(CountIn(picture, region, expected)) / region.area();
    }

    int InkIn(const Layout& layout, const std::string& element) {
        Picture picture;
        EXPECT_TRUE(ReadPng((folder_ / "shot.png").string(), picture));
        Region region;
        if (!layout.Find(element, region)) return -1;
        return CountIn(picture, region, {element.c_str(), Look::Ink, 0, {}});
    }

    ProgramFolder folder_{"consent-shot"};
};

TEST_F(ConsentFormShotTest, IsDrawnAnsweredByAClickAndRemembered) {
    const Rgb kCard{0x1f, 0x3a, 0x66};
    ASSERT_EQ(Run(3.6), 0) << Output();
    Layout layout(folder_.path(), 1280, 720);
    EXPECT_GE(ShareOf(layout, "DesktopOverlays/Consent/Card/Accept", kOrange), 0.6);
    EXPECT_GE(ShareOf(layout, "DesktopOverlays/Consent/Card/Reject", kTeal), 0.6);
    EXPECT_GE(ShareOf(layout, "DesktopOverlays/Consent/Card/Title", kGold), 0.05);
    EXPECT_GE(ShareOf(layout, "DesktopOverlays/Consent/Card/Body", kCard), 0.5);
    EXPECT_GE(InkIn(layout, "DesktopOverlays/Consent/Card/Body"), 3000);
    EXPECT_GE(InkIn(layout, "DesktopOverlays/Consent/Card/More"), 300);

    engine::Vector2 accept = layout.Centre("DesktopOverlays/Consent/Card/Accept");
    std::string click = "3.8 mouse to " + std::to_string(accept.x) + " " +
                        std::to_string(accept.y) + "\n3.85 mouse down 0\n3.9 mouse up 0\n";
    ASSERT_EQ(Run(4.6, click), 0) << Output();
    EXPECT_THAT(Output(), testing::HasSubstr("Consent form answered: accepted"));
    EXPECT_THAT(Output(), testing::HasSubstr("Advertisement consent: True"));
    EXPECT_LE(ShareOf(layout, "DesktopOverlays/Consent/Card/Accept", kOrange), 0.02);
    EXPECT_LE(ShareOf(layout, "DesktopOverlays/Consent/Card/Title", kGold), 0.01);

    ASSERT_EQ(Run(3.6), 0) << Output();
    EXPECT_THAT(Output(), testing::HasSubstr("OnLoadConsentForm:  Obtained"));
    EXPECT_THAT(Output(), testing::Not(testing::HasSubstr("Consent form shown")));
    EXPECT_LE(ShareOf(layout, "DesktopOverlays/Consent/Card/Accept", kOrange), 0.02);
    EXPECT_LE(ShareOf(layout, "DesktopOverlays/Consent/Card/Title", kGold), 0.01);
}

// The garage as the program draws it at the three sizes it must read at: the selected aircraft
// in the middle of the picture on the turntable, Start under it; and, stepped on to the second
// aircraft, which is locked, the Unlock button with its price in place of Start.
struct MenuShot {
    const char* name;
    int width, height;
    bool stepToLocked;
};

void PrintTo(const MenuShot& value, std::ostream* out) {
    *out << value.name;
}

class MenuShotTest : public ::testing::TestWithParam<MenuShot> {
protected:
    int TakeScreenshot(const MenuShot& shot, const std::string& png) {
        std::ostringstream arguments;
        arguments << "--scene Menu --width " << shot.width << " --height " << shot.height
                  << " --at 2.5 --screenshot " << png;
        if (shot.stepToLocked) {
            std::ofstream(folder_ / "step.txt") << "0.5 key down right\n0.55 key up right\n";
            arguments << " --input " << (folder_ / "step.txt").string();
        }
        return folder_.Run(arguments.str());
    }
    std::string Output() const { return folder_.Output(); }

    static double Share(const Picture& picture, const Region& region, const Expectation& look) {
        return region.area() > 0
                   ? static_cast<double>(CountIn(picture, region, look)) / region.area()
                   : 0;
    }

    ProgramFolder folder_{std::string("menu-shot-") + GetParam().name};
};

// The first aircraft's red paint (lit or in shade), which the hangar around it does not have.
int RedPaintIn(const Picture& picture, const Region& region) {
    int count = 0;
    for (int y = std::max(region.y0, 0); y < std::min(region.y1, picture.height); ++y)
        for (int x = std::max(region.x0, 0); x < std::min(region.x1, picture.width); ++x) {
            Rgb c = picture.At(x, y);
            if (c.r > 120 && c.r - std::max(c.g, c.b) > 70) ++count;
        }
    return count;
}

TEST_P(MenuShotTest, ShowsTheSelectedAircraftAndItsButton) {
    const MenuShot& shot = GetParam();
    std::string png = (folder_ / "shot.png").string();
    ASSERT_EQ(TakeScreenshot(shot, png), 0) << Output();
    Picture picture;
    ASSERT_TRUE(ReadPng(png, picture)) << png;
    ASSERT_EQ(picture.width, shot.width);
    ASSERT_EQ(picture.height, shot.height);

    Layout layout(folder_.path(), shot.width, shot.height, "Menu");
    Region start, unlock, price;
    ASSERT_TRUE(layout.Find("CanvasSelector/Start", start));
    ASSERT_TRUE(layout.Find("CanvasSelector/Unlock", unlock));
    ASSERT_TRUE(layout.Find("CanvasSelector/Unlock/Price", price));
    if (shot.stepToLocked) {
        EXPECT_LE(Share(picture, start, {"Start", Look::NoColour, 0, kOrange}), 0.02);
        EXPECT_GE(Share(picture, unlock, {"Unlock", Look::Colour, 0, kTeal}), 0.4);
        EXPECT_GE(CountIn(picture, price, {"Price", Look::Ink, 0, {}}), 60) << price;
        return;
    }
    EXPECT_GE(Share(picture, start, {"Start", Look::Colour, 0, kOrange}), 0.5);
    EXPECT_GE(CountIn(picture, start, {"Start", Look::Ink, 0, {}}), 300);
    // The selected aircraft, where the layout's camera draws it: in the middle of the picture
    // across, and its paint there in the picture.
    int x = 0, y = 0;
    ASSERT_TRUE(layout.FindModelCentre("Carousel/plane1", x, y));
    EXPECT_NEAR(x, shot.width / 2.0, shot.width * 0.03);
    Region middle{x - shot.width / 10, y - shot.height / 16, x + shot.width / 10,
                  y + shot.height / 16};
    EXPECT_GE(RedPaintIn(picture, middle), middle.area() / 10) << middle;
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuShotTest,
                         ::testing::Values(MenuShot{"Wide", 1280, 720, false},
                                           MenuShot{"FullHd", 1920, 1080, false},
                                           MenuShot{"Upright", 720, 1280, false},
                                           MenuShot{"LockedAircraft", 1280, 720, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
