// The interface on the screens it is made for: with every screen of it shown at once and the
// longest texts the game writes into it, nothing leaves the screen and every label fits its
// rectangle at its full size, from a 4:3 tablet to a 20:9 phone, held either way.

#include "tests/content/FlowFixture.h"

#include "game/options/ControlBindings.h"
#include "game/options/ControlsPage.h"
#include "game/options/Localization.h"
#include "game/options/Options.h"

#include "engine/core/World.h"
#include "engine/render/art/FontAtlas.h"
#include "engine/render/backend/UiTextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

using namespace testing_support;

namespace {

// Puts the interface on a screen of a given size, lets the game step so the layout follows, then
// measures it. A shared fixture opens panels and writes long texts into them, and its checks
// compare element rectangles with the screen and lay each label out again with real fonts. The
// level, menu and options tests differ in what they load and show, but each sets the size, steps,
// and only then measures. The label check runs only where the system fonts loaded, while the
// rectangle checks need no fonts.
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

// ShowInterface asserts that each root exists, so a renamed one fails the test instead of dropping
// out of it. Every path in kLongestTexts starts at one of these roots, and a new text must too, or
// it would be written into a screen that was not opened.
const char* const kInterfaceRoots[] = {"HUD",       "FuelGauge",     "FlightControls",
                                       "StartMenu", "ControlsPanel", "PausePanel",
                                       "FailMenu",  "EndPopup",      "DesktopOverlays"};

// Takes the screen size as an argument and knows nothing of test parameters, so suites with
// different parameter types can share it by adding their own WithParamInterface.
class LayoutChecks : public FlowFixture {
protected:
    // GoogleTest allows no ASSERT in a constructor. A failed font load therefore marks the test as
    // failed but lets its body run, and fontsLoaded_ tells the body to leave out the label check.
    LayoutChecks() {
        std::string error;
        fontsLoaded_ = fonts_.AddSystemFonts(error);
        EXPECT_TRUE(fontsLoaded_) << error;
    }

    // Works from the parent down: the object is activated, its own components are made visible,
    // then the same is done for each child. Activation alone is not enough, as a faded group or a
    // disabled text would stay unseen on an active object.
    void ShowEverything(engine::GameObject& object) {
        object.SetActive(true);
        for (const auto& component : object.components()) {
            if (auto* group = dynamic_cast<engine::CanvasGroup*>(component.get())) group->alpha = 1;
            if (auto* text = dynamic_cast<engine::Text*>(component.get())) text->SetEnabled(true);
        }
        for (engine::Transform* child : object.transform().children())
            ShowEverything(child->gameObject());
    }

    // An ASSERT here leaves only this helper; the calling test is marked failed and goes on. The
    // caller has to step once afterwards, before it measures.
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
            // The path must name the object that carries the Text itself, not the card or button
            // around it.
            object->GetComponent<engine::Text>()->text = text;
        }
    }

    // Climbs to the root and puts each parent's name in front, so "Label" becomes "Row 1/Label"
    // and so on. The result has the same form as the paths given to At.
    static std::string PathOf(const engine::GameObject& object) {
        std::string path = object.name();
        for (engine::Transform* up = object.transform().parent(); up; up = up->parent())
            path = up->gameObject().name() + "/" + path;
        return path;
    }

    // The search starts at the object itself and stops at the nearest canvas above it, whose scale
    // applies to the label. Null means no canvas up to the root.
    static const engine::Canvas* CanvasOf(const engine::GameObject& object) {
        for (const engine::Transform* at = &object.transform(); at; at = at->parent())
            if (auto* canvas = at->gameObject().GetComponent<engine::Canvas>()) return canvas;
        return nullptr;
    }

    // Covers every RectTransform found in the world, not just the roots listed above. EXPECT lets
    // one run report all the elements that stick out.
    void ExpectOnScreen(const Screen& screen) {
        for (auto* element : engine::FindObjectsOfType<engine::RectTransform>()) {
            engine::Rect rect = element->ScreenRect();
            std::string where =
                fmt::format("{} at {:.0f}, {:.0f} size {:.0f} x {:.0f}",
                            PathOf(element->gameObject()), rect.x, rect.y, rect.width, rect.height);
            // Half a pixel is allowed for rounding on each side: an edge at -0.4 passes and one at
            // -0.6 fails, and on a screen 1280 wide the right edge may reach 1280.5.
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
            // Starting at i + 1 compares each pair once and no piece with itself: five pieces make
            // ten pairs.
            for (size_t j = i + 1; j < std::size(pieces); ++j) {
                engine::Rect a = engine::RectTransform::ScreenRectOf(*At(pieces[i]));
                engine::Rect b = engine::RectTransform::ScreenRectOf(*At(pieces[j]));
                // The shared length on one axis, negative where there is a gap. Spans 0 to 100 and
                // 90 to 200 give 100 - 90 = 10; spans 0 to 100 and 120 to 200 give 100 - 120 =
                // -20. Pieces overlap only if both axes share more than half a pixel.
                float across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
                float up = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
                EXPECT_FALSE(across > 0.5f && up > 0.5f) << pieces[i] << " overlaps " << pieces[j];
            }
        }
    }

    // Lays each text out in its own rectangle and compares the size the layout settled on with the
    // size asked for.
    void ExpectLabelsFit() {
        for (auto* text : engine::FindObjectsOfType<engine::Text>()) {
            if (text->text.empty()) continue;
            const engine::Canvas* canvas = CanvasOf(text->gameObject());
            ASSERT_NE(canvas, nullptr) << PathOf(text->gameObject());
            // Font sizes are in canvas units; a size of 24 on a canvas scaled by 1.5 asks for 36
            // pixels.
            float pixels = text->fontSize * canvas->ScaleFactor();
            engine::UiTextLayout layout;
            layout.Layout(fonts_,
                          {text->text, engine::RectTransform::ScreenRectOf(text->gameObject()),
                           pixels, text->alignment, text->font});
            std::string what = PathOf(text->gameObject()) + " \"" + text->text + "\"";
            // The layout reports whole pixels, so the wanted size is rounded first: 31.2 is
            // expected as 31. A lower number means the text was shrunk to fit.
            EXPECT_EQ(layout.pixelsPerEm(), static_cast<int>(std::lround(pixels)))
                << what << " is drawn smaller";
            EXPECT_FALSE(layout.clipped()) << what << " is cut off";
        }
    }

    engine::FontAtlas fonts_;
    bool fontsLoaded_ = false;
};

// Six screens and two tests make twelve cases.
class InterfaceLayoutTest : public LayoutChecks, public ::testing::WithParamInterface<Screen> {};

TEST_P(InterfaceLayoutTest, TheLevelInterfaceStaysOnScreenAndItsLabelsFit) {
    LoadLevel();
    Step();
    ShowInterface(GetParam());
    // Lets the new size, the opened panels and the texts take effect before anything is measured.
    Step();
    ExpectOnScreen(GetParam());
    ExpectHudPiecesApart();
    if (fontsLoaded_) ExpectLabelsFit();
}

// The menu is measured as it opens, without ShowEverything or the long texts, whose paths belong
// to the level.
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
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name, so this gives "1280x720" without the spaces PrintTo uses.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// The options screen in each language the game speaks, at the window's usual size and held
// upright: every page at once, the controls page with its longest words.
struct OptionsCase {
    // Must equal what Localization::Language() reports once the choice is set. It also goes into
    // the test name, so it may hold no spaces.
    const char* language;
    Skylark::LanguageChoice choice;
    Screen screen;
};

void PrintTo(const OptionsCase& value, std::ostream* out) {
    *out << value.language << " " << value.screen.width << " x " << value.screen.height;
}

class OptionsLayoutTest : public LayoutChecks, public ::testing::WithParamInterface<OptionsCase> {
protected:
    // Translates first and compares afterwards, so the answer depends on the language in effect at
    // the call. Length is counted in bytes, and the first of equal labels is kept.
    static std::string LongestActionLabel() {
        std::string longest;
        for (const Skylark::ControlAction& action : Skylark::ControlBindings::Actions()) {
            std::string label = Skylark::Localization::Translate(action.label);
            if (label.size() > longest.size()) longest = label;
        }
        return longest;
    }
    // The English line with its tokens is the key for the translation, so it is looked up before
    // the tokens are filled. Each token is searched for by itself, which lets a translation put
    // them in either order; one that is absent changes nothing.
    static std::string Filled(const std::string& english, const std::string& input) {
        std::string line = Skylark::Localization::Translate(english);
        for (const auto& [token, value] :
             {std::pair<std::string, std::string>{"{action}", LongestActionLabel()},
              {"{input}", input}})
            if (size_t at = line.find(token); at != std::string::npos)
                line.replace(at, token.size(), value);
        return line;
    }
};

TEST_P(OptionsLayoutTest, EveryPageStaysOnScreenAndItsLabelsFit) {
    const OptionsCase& c = GetParam();
    LoadLevel();
    Step();
    // The language comes before the page is opened and before any text is made, since both Filled
    // and DescribeTranslated use the current one.
    Skylark::Options::Set(Skylark::Option::Language, static_cast<int>(c.choice));
    // Without this, a choice that did not take effect would have the wrong language measured under
    // this case's name.
    ASSERT_EQ(Skylark::Localization::Language(), c.language);
    runtime->input().SetScreenSize(c.screen.width, c.screen.height);
    engine::GameObject* options = At("DesktopOverlays/OptionsPanel");
    ASSERT_NE(options, nullptr);
    // The controls page builds its rows when first shown, with the drone's twelve.
    At("DesktopOverlays/OptionsPanel/Panel")->SetActive(true);
    At("DesktopOverlays/OptionsPanel/Panel/Card/Controls")->SetActive(true);
    Step();
    engine::FindObjectOfType<Skylark::ControlsPage>()->ShowVehicle(1);
    // Comes after the rows are there, so that they are opened too, along with the other pages and
    // the conflict question.
    ShowEverything(*options);
    const std::string page = "DesktopOverlays/OptionsPanel/Panel/Card/Controls/";
    std::string stick = Skylark::ControlBindings::DescribeTranslated(
        Skylark::ControlInput::Stick(engine::StickAxis::RightX, -1));
    At(page + "Status")->GetComponent<engine::Text>()->text =
        Filled("Press a button or push a stick for {action}. A key cancels.", stick);
    At(page + "Conflict/Box/Question")->GetComponent<engine::Text>()->text =
        Filled("{input} is already {action}. Swap them?", stick);
    At(page + "Row 1/Pad2/Label")->GetComponent<engine::Text>()->text = stick;
    At(page + "Row 1/Key2/Label")->GetComponent<engine::Text>()->text = "Right Shift";
    Step();
    ExpectOnScreen(c.screen);
    if (fontsLoaded_) ExpectLabelsFit();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, OptionsLayoutTest,
    ::testing::Values(OptionsCase{"English", Skylark::LanguageChoice::English, {1280, 720}},
                      OptionsCase{"English", Skylark::LanguageChoice::English, {720, 1280}},
                      OptionsCase{"Japanese", Skylark::LanguageChoice::Japanese, {1280, 720}},
                      OptionsCase{"Japanese", Skylark::LanguageChoice::Japanese, {720, 1280}},
                      OptionsCase{"Turkish", Skylark::LanguageChoice::Turkish, {1280, 720}},
                      OptionsCase{"Turkish", Skylark::LanguageChoice::Turkish, {720, 1280}}),
    [](const ::testing::TestParamInfo<OptionsCase>& info) {
        // Gives names such as "Japanese_720x1280", so the two sizes of a language stay distinct.
        return std::string(info.param.language) + "_" + std::to_string(info.param.screen.width) +
               "x" + std::to_string(info.param.screen.height);
    });

}  // namespace
