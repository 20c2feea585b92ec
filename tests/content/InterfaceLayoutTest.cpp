// The interface on the screens it is made for: with every screen of it shown at once and the
// longest texts the game writes into it, nothing leaves the screen and every label fits its
// rectangle at its full size, from a 4:3 tablet to a 20:9 phone, held either way.

#include "tests/content/FlowFixture.h"

#include "engine/core/World.h"
#include "engine/render/art/FontAtlas.h"
#include "engine/render/backend/UiTextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

using namespace testing_support;

namespace {

struct Screen {
    int width, height;
};

// Test names say which case it is.
void PrintTo(const Screen& value, std::ostream* out) {
    *out << value.width << " x " << value.height;
}

// Texts as long as the game makes them: totals of a few hundred pickups, scores of several
// levels, a full leaderboard.
const std::vector<std::pair<std::string, std::string>> kLongestTexts = {
    {"HUD/Totals/Stars", "999"},
    {"HUD/Totals/Diamonds", "999"},
    {"HUD/Score/ScoreText", "SCORE: 99999"},
    {"HUD/Score/Item/PickupsCurrent", "99"},
    {"HUD/Score/Item/PickupsTotal", "99"},
    {"EndPopup/Popup/Card/LevelScore/Value", "99999"},
    {"EndPopup/Popup/Card/TotalScore/Value", "9999999"},
    {"DesktopOverlays/Video/Card/Network", "A rewarded video from OrreryAds"},
    {"DesktopOverlays/Video/Card/Countdown", "Reward in 30 s"},
    {"DesktopOverlays/Leaderboard/Card/Row10", "10.  Pilot  99999999"},
    {"DesktopOverlays/Video/Card/Consent", "Personalised for you, with your consent"},
};

const char* const kInterfaceRoots[] = {"HUD",       "FuelGauge",     "FlightControls",
                                       "StartMenu", "ControlsPanel", "PausePanel",
                                       "FailMenu",  "EndPopup",      "DesktopOverlays"};

class InterfaceLayoutTest : public FlowFixture, public ::testing::WithParamInterface<Screen> {
protected:
    InterfaceLayoutTest() {
        std::string error;
        fontsLoaded_ = fonts_.AddSystemFonts(error);
        EXPECT_TRUE(fontsLoaded_) << error;
    }

    void ShowEverything(engine::GameObject& object) {
        object.SetActive(true);
        for (const auto& component : object.components()) {
            if (auto* group = dynamic_cast<engine::CanvasGroup*>(component.get())) group->alpha = 1;
            if (auto* text = dynamic_cast<engine::Text*>(component.get())) text->SetEnabled(true);
        }
        for (engine::Transform* child : object.transform().children())
            ShowEverything(child->gameObject());
    }

    void ShowInterface(const Screen& screen) {
        runtime->input().SetScreenSize(screen.width, screen.height);
        for (const char* root : kInterfaceRoots) {
            engine::GameObject* object = At(root);
            ASSERT_NE(object, nullptr) << root;
            ShowEverything(*object);
        }
        for (const auto& [path, text] : kLongestTexts) {
            engine::GameObject* object = At(path);
            ASSERT_NE(object, nullptr) << path;
            object->GetComponent<engine::Text>()->text = text;
        }
    }

    static std::string PathOf(const engine::GameObject& object) {
        std::string path = object.name();
        for (engine::Transform* up = object.transform().parent(); up; up = up->parent())
            path = up->gameObject().name() + "/" + path;
        return path;
    }

    static const engine::Canvas* CanvasOf(const engine::GameObject& object) {
        for (const engine::Transform* at = &object.transform(); at; at = at->parent())
            if (auto* canvas = at->gameObject().GetComponent<engine::Canvas>()) return canvas;
        return nullptr;
    }

    void ExpectOnScreen(const Screen& screen) {
        for (auto* element : engine::FindObjectsOfType<engine::RectTransform>()) {
            engine::Rect rect = element->ScreenRect();
            std::string where =
                fmt::format("{} at {:.0f}, {:.0f} size {:.0f} x {:.0f}",
                            PathOf(element->gameObject()), rect.x, rect.y, rect.width, rect.height);
            EXPECT_GE(rect.x, -0.5f) << where;
            EXPECT_GE(rect.y, -0.5f) << where;
            EXPECT_LE(rect.x + rect.width, screen.width + 0.5f) << where;
            EXPECT_LE(rect.y + rect.height, screen.height + 0.5f) << where;
        }
    }

    // The pieces along the top of the flying screen sit side by side, on any screen.
    void ExpectHudPiecesApart() {
        const char* pieces[] = {"HUD/Totals", "HUD/Lives", "HUD/Score", "HUD/Pause",
                                "FuelGauge/Fuel"};
        for (size_t i = 0; i < std::size(pieces); ++i) {
            for (size_t j = i + 1; j < std::size(pieces); ++j) {
                engine::Rect a = engine::RectTransform::ScreenRectOf(*At(pieces[i]));
                engine::Rect b = engine::RectTransform::ScreenRectOf(*At(pieces[j]));
                float across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
                float up = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
                EXPECT_FALSE(across > 0.5f && up > 0.5f) << pieces[i] << " overlaps " << pieces[j];
            }
        }
    }

    void ExpectLabelsFit() {
        for (auto* text : engine::FindObjectsOfType<engine::Text>()) {
            if (text->text.empty()) continue;
            const engine::Canvas* canvas = CanvasOf(text->gameObject());
            ASSERT_NE(canvas, nullptr) << PathOf(text->gameObject());
            float pixels = text->fontSize * canvas->ScaleFactor();
            engine::UiTextLayout layout;
            layout.Layout(fonts_,
                          {text->text, engine::RectTransform::ScreenRectOf(text->gameObject()),
                           pixels, text->alignment, text->font});
            std::string what = PathOf(text->gameObject()) + " \"" + text->text + "\"";
            EXPECT_EQ(layout.pixelsPerEm(), static_cast<int>(std::lround(pixels)))
                << what << " is drawn smaller";
            EXPECT_FALSE(layout.clipped()) << what << " is cut off";
        }
    }

    engine::FontAtlas fonts_;
    bool fontsLoaded_ = false;
};

TEST_P(InterfaceLayoutTest, TheLevelInterfaceStaysOnScreenAndItsLabelsFit) {
    LoadLevel();
    Step();
    ShowInterface(GetParam());
    Step();
    ExpectOnScreen(GetParam());
    ExpectHudPiecesApart();
    if (fontsLoaded_) ExpectLabelsFit();
}

TEST_P(InterfaceLayoutTest, TheMenuStaysOnScreenAndItsLabelsFit) {
    LoadLevel("Menu");
    Step();
    runtime->input().SetScreenSize(GetParam().width, GetParam().height);
    Step();
    ExpectOnScreen(GetParam());
    if (fontsLoaded_) ExpectLabelsFit();
}

INSTANTIATE_TEST_SUITE_P(Screens, InterfaceLayoutTest,
                         ::testing::Values(Screen{1280, 720}, Screen{1920, 1080},
                                           Screen{2400, 1080}, Screen{1024, 768},
                                           // a window made tall, or a phone held upright
                                           Screen{720, 1280}, Screen{1080, 2400}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
