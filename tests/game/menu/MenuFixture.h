/*
 * Gives each menu test its own content folder on disk and a running engine with the garage loaded
 * from it. The constructor writes the folder before the engine starts, and OpenGarage then
 * replaces the placeholder garage with one built from the options, loads it and runs a frame.
 * Tests drive the scene through simulated keys and touches or by calling the components, and read
 * the result through the small lookup helpers. The objects refer to one another by the ids in
 * garage_ids. Most helpers need OpenGarage to have run first.
 */
#pragma once
// A small garage as the menu builds one: a camera, a carousel of box models with its layout,
// selector and pointer, the garage display with its marker and the first model on it, and the
// interface the selector drives (Start, Unlock with its price, the balances, the main menu and
// the level map), in a content folder whose build list also holds a level and "_Drone_VR".

#include "tests/support/GameTest.h"

#include "game/menu/GameManager.h"
#include "game/menu/SelectorEditor.h"
#include "game/menu/SelectorManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/store/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

namespace garage_ids {
// Model ids count up from kFirstModel and the next id in use is 30, so more than twenty models
// would give two objects the same id.
constexpr int kCamera = 1, kCarousel = 2, kFirstModel = 10;
constexpr int kGameManager = 30, kMarker = 31, kShown = 32;
constexpr int kCanvas = 40, kStart = 41, kUnlock = 42, kPrice = 43, kDiamonds = 44, kStars = 45,
              kMainMenu = 46, kLevelMap = 47;
}  // namespace garage_ids

struct GarageOptions {
    int models = 5;
    bool managerFirst = false;  // the selector listed before the layout on the carousel
    bool editorEnabled = true;
    std::string type = "Circular";
    // The direction of the row for the type "Linear": {0, 0, 1} stands the models along z, half a
    // kRadius apart.
    engine::Vector3 line{1, 0, 0};
    float selectionSpeed = 8;
};

class MenuFixture : public GameTest {
protected:
    // Shared by the layout's radius and the marker's position, so the marker stays over the first
    // model's point on the circle, and by the tests that work out where models should be.
    static constexpr float kRadius = 10;

    // MakeContent runs as an argument to the base constructor, before the fixture's own part
    // exists, so it and ContentDir have to be static.
    MenuFixture() : GameTest({}, MakeContent()) {}
    ~MenuFixture() override {
        // The runtime belongs to the base class and would outlive this body; it is let go first so
        // that the folder is not deleted under a running engine.
        runtime.reset();
        std::filesystem::remove_all(ContentDir());
    }

    // Worked out afresh on each call, yet the same throughout a test, so the destructor removes
    // the folder the constructor made. The process id keeps test processes running side by side
    // apart. Parameterised tests have slashes in their names, which would otherwise make nested
    // folders.
    static std::filesystem::path ContentDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return std::filesystem::temp_directory_path() /
               ("skylark-menu-" + std::to_string(::getpid()) + "-" + name);
    }

    static std::string MakeContent() {
        auto dir = ContentDir();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json") << R"({"scenes": ["Garage", "Level1", "_Drone_VR"]})";
        // Each scene holds one object with the scene's own name, enough to load; the Garage one is
        // overwritten by OpenGarage.
        for (const char* scene : {"Garage", "Level1", "_Drone_VR"})
            std::ofstream(dir / "scenes" / (std::string(scene) + ".json"))
                << R"({"objects": [{"name": ")" << scene << R"("}]})";
        return dir.string();
    }

    static engine::Json Rect(engine::Json anchor, engine::Json position, engine::Json size) {
        return {{"type", "RectTransform"},
                {"anchorMin", anchor},
                {"anchorMax", anchor},
                {"anchoredPosition", position},
                {"sizeDelta", size}};
    }
    static engine::Json Button(int id, const std::string& name, engine::Json position,
                               const std::string& method) {
        // The click is bound by strings, so the method has to be spelt as SelectorManager knows
        // it, such as "OnStartClick".
        engine::Json call = {{"target", garage_ids::kCarousel},
                             {"component", "SelectorManager"},
                             {"method", method}};
        return {{"id", id},
                {"name", name},
                {"components",
                 {Rect({0.5, 0}, position, {300, 90}),
                  {{"type", "Image"}},
                  {{"type", "Button"},
                   {"navigation", "Vertical"},
                   {"keyboardArrows", false},
                   {"onClick", {call}}}}}};
    }
    static engine::Json Label(int id, const std::string& name) {
        // The price label lies inside the Unlock button, so it is no raycast target and leaves
        // taps to the button.
        return {
            {"id", id},
            {"name", name},
            {"components",
             {Rect({0, 1}, {100, -40}, {120, 40}), {{"type", "Text"}, {"raycastTarget", false}}}}};
    }
    // A box model whose body stands on the ground, as the aircraft do, in colour variants.
    static engine::Json Model(int id, const std::string& name) {
        // "Body" is the name ScreenPointOf and the collider tests look up. The variants' order
        // matters too: the first tap on a selected model is expected to turn it red.
        return {{"id", id},
                {"name", name},
                {"components",
                 {{{"type", "ItemsManager"},
                   {"Materials",
                    {{{"color", "#ff0000"}}, {{"color", "#00ff00"}}, {{"color", "#0000ff"}}}}}}},
                {"children",
                 {{{"name", "Body"},
                   {"position", {0, 1, 0}},
                   {"scale", {2, 1, 4}},
                   {"components", {{{"type", "MeshRenderer"}}}}}}}};
    }

    static engine::Json GarageScene(const GarageOptions& options) {
        using namespace garage_ids;
        // The camera stands 16 units out from the front model at x = 10. Its rotation is not the
        // final world angle: {8, 0, 0} comes out as {8, 270, 0}, looking back along -x.
        engine::Json editor = {{"type", "SelectorEditor"},    {"enabled", options.editorEnabled},
                               {"MenuCamera", kCamera},       {"Radius", kRadius},
                               {"CameraOffset", 0},           {"CameraPosition", {26, 3, 0}},
                               {"CameraRotation", {8, 0, 0}}, {"Type", options.type},
                               {"LinearX", options.line.x},   {"LinearY", options.line.y},
                               {"LinearZ", options.line.z}};
        // A drag turns the carousel 0.02 × 20 = 0.4° per pixel, so 240 pixels make 96°. The drag
        // tests' distances depend on this value.
        engine::Json selector = {{"type", "SelectorManager"},
                                 {"GlobalVariables", kGameManager},
                                 {"Menu", kLevelMap},
                                 {"SelectionSpeed", options.selectionSpeed},
                                 {"DragSpeed", 20}};
        engine::Json carouselParts = options.managerFirst ? engine::Json::array({selector, editor})
                                                          : engine::Json::array({editor, selector});
        carouselParts.push_back({{"type", "SelectorPointerInput"}});
        engine::Json carousel = {
            {"id", kCarousel}, {"name", "Carousel"}, {"components", carouselParts}};
        // Child order is item order: the model at child i is "car" plus i, which is how tests
        // match an index to a name.
        for (int i = 0; i < options.models; ++i)
            carousel["children"].push_back(Model(kFirstModel + i, "car" + std::to_string(i)));

        engine::Json garage = {{"id", kGameManager},
                               {"name", "GameManager"},
                               {"components",
                                {{{"type", "AudioSource"}, {"playOnAwake", false}},
                                 {{"type", "GameManager"},
                                  {"PosInMainScreen", kMarker},
                                  {"startButton", kStart},
                                  {"unlockButton", kUnlock},
                                  {"diamondText", kPrice},
                                  {"myDiamondText", kDiamonds},
                                  {"myStarText", kStars},
                                  {"mainmenu", kMainMenu},
                                  {"sndUnlock", "unlock"},
                                  {"sndLocked", "locked"},
                                  {"sndStart", "start"}}}},
                               {"children", {Model(kShown, "Shown")}}};
        // Model has no parameter for this, so the flag is set on the finished object, the only
        // child here.
        garage["children"][0]["active"] = false;

        // Unlock takes the very place of Start. Only one of them is meant to show at a time, so a
        // tap there meets whichever fits the selected model.
        engine::Json unlock = Button(kUnlock, "Unlock", {0, 80}, "Unlock");
        // As a child the price hides along with its button, and Price() finds it from there.
        unlock["children"] = {Label(kPrice, "Price")};
        engine::Json canvas = {{"id", kCanvas},
                               {"name", "CanvasSelector"},
                               {"components",
                                {{{"type", "Canvas"},
                                  {"scaleMode", "ScaleWithScreenSize"},
                                  {"referenceResolution", {1280, 720}},
                                  {"screenMatchMode", "Expand"}}}},
                               {"children",
                                {Button(kStart, "Start", {0, 80}, "OnStartClick"),
                                 unlock,
                                 Label(kDiamonds, "Diamonds"),
                                 Label(kStars, "Stars"),
                                 {{"id", kMainMenu}, {"name", "MainMenu"}}}}};

        // The level map stands outside both the carousel and the canvas, so it can show once
        // Select has hidden those two.
        return {{"objects",
                 {{{"id", kCamera},
                   {"name", "Main Camera"},
                   {"tag", "MainCamera"},
                   {"components", {{{"type", "Camera"}}}}},
                  carousel,
                  garage,
                  {{"id", kMarker}, {"name", "Marker"}, {"position", {kRadius, 1.5, 0}}},
                  canvas,
                  {{"id", kLevelMap}, {"name", "LevelMap"}, {"active", false}}}}};
    }

    // Loads the garage and runs its first frame (every Start).
    void OpenGarage(const GarageOptions& options = {}) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before LoadNow reads it.
        std::ofstream(ContentDir() / "scenes/Garage.json") << GarageScene(options).dump(2);
        engine().scenes().LoadNow("Garage");
        Step(1);
    }

    engine::GameObject* Named(const std::string& name) { return engine::GameObject::Find(name); }
    // This and the next two use what Named returns unchecked, so the object must be there to find.
    // The short carousel test fetches its pointers before Select hides the carousel.
    SelectorManager* selector() { return Named("Carousel")->GetComponent<SelectorManager>(); }
    SelectorEditor* editor() { return Named("Carousel")->GetComponent<SelectorEditor>(); }
    GameManager* garage() { return Named("GameManager")->GetComponent<GameManager>(); }
    int Index() { return GetField(*selector(), "IndexSelected").get<int>(); }
    // False for a name that is not found as well as for an object hidden by itself or by a parent.
    bool Shown(const std::string& name) {
        engine::GameObject* object = Named(name);
        return object && object->activeInHierarchy();
    }
    std::string Price() {
        engine::Transform* price = Named("Unlock")->transform().Find("Price");
        return price->gameObject().GetComponent<engine::Text>()->text;
    }
    // Wraps at 360, so near the first model compare it through Mathf::DeltaAngle rather than
    // directly.
    float CarouselYaw() { return Named("Carousel")->transform().eulerAngles().y; }
    // Runs frames until the carousel has come to rest at the selected model (at most five
    // seconds); returns how many it took.
    int Settle() {
        // The flag "pressed" stays set while the carousel is turning. At rest already, this
        // returns 0; if the carousel never arrives it returns 300 without failing, so a test that
        // cares checks the flag afterwards.
        int frame = 0;
        for (; frame < 300 && GetField(*selector(), "pressed").get<bool>(); ++frame)
            Step();
        return frame;
    }

    void Key(engine::KeyCode key) {
        runtime->input().KeyDown(key);
        // The frame between press and release lets the game see the key held; the one after lets
        // it see the key up before the next press.
        Step();
        runtime->input().KeyUp(key);
        Step();
    }
    void TapAt(engine::Vector2 at) {
        runtime->input().TouchDown(0, at.x, at.y);
        Step();
        runtime->input().TouchUp(0, at.x, at.y);
        Step();
    }
    void Tap(const std::string& name) {
        // Aims at the centre of the object's rectangle as laid out on the screen, so the tap takes
        // the same path as a finger and can be caught by whatever lies on top.
        TapAt(engine::RectTransform::ScreenRectOf(*Named(name)).center());
    }
    // A finger drag from `from`, `dx` pixels across, in ten steps.
    void Drag(engine::Vector2 from, float dx) {
        runtime->input().TouchDown(0, from.x, from.y);
        Step();
        for (int i = 1; i <= 10; ++i) {
            // The tenth move already reaches the end, so lifting the finger adds no travel: a dx
            // of -180 from 640 goes 622, 604 and so on to 460, and is released at 460.
            runtime->input().TouchMove(0, from.x + dx * static_cast<float>(i) / 10, from.y);
            Step();
        }
        runtime->input().TouchUp(0, from.x + dx, from.y);
        Step();
    }
    // Where the body of a model shows on the screen.
    engine::Vector2 ScreenPointOf(const std::string& model) {
        // Follows the carousel as it turns, so call Settle first if the point is to be tapped.
        engine::Transform* body = Named(model)->transform().Find("Body");
        engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(body->position());
        return {at.x, at.y};
    }
};

}  // namespace testing_support
