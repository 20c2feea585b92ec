// Cameras and mesh renderers as components: which ones the renderer finds, and how scenes set
// them up. No drawing here.

#include "engine/render/BlobShadow.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NoiseAndScratches.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Terrain.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/backend/GlRenderer.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace engine;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

namespace {

// Checks how the static lists of renderers and cameras follow the state of their components, and
// how scene files fill in components and renderer settings. The fixture registers the render types
// with the engine, so scene text can name them as component types. The tests then either build
// objects in code or write JSON to a file, load it and read the components back. The lists are
// reached through the classes and not through an engine, so they are shared by whatever runs in
// the process. Where a renderer module takes part it is never initialised, so no window or context
// is needed.
class RenderComponentsTest : public testing_support::EngineTest {
protected:
    // The base class has already made the engine when this body runs, so the types are known
    // before a test loads a scene.
    RenderComponentsTest() { RegisterRenderTypes(engine->types()); }

    // The new renderer is active and enabled, so it is listed without a further call.
    MeshRenderer* AddRenderer(const std::string& name) {
        return Create(name)->AddComponent<MeshRenderer>();
    }
};

TEST_F(RenderComponentsTest, RendererListFollowsEnablingActivationAndDestruction) {
    MeshRenderer* a = AddRenderer("A");
    MeshRenderer* b = AddRenderer("B");
    MeshRenderer* c = AddRenderer("C");
    MeshRenderer* d = AddRenderer("D");
    EXPECT_THAT(MeshRenderer::allRenderers(), UnorderedElementsAre(a, b, c, d));

    a->SetEnabled(false);  // the first goes: the last moves into its place
    EXPECT_THAT(MeshRenderer::allRenderers(), UnorderedElementsAre(b, c, d));
    // Deactivating the object takes the renderer out although its own enabled flag stays true;
    // that is why SetActive(true) alone brings it back further down.
    c->gameObject().SetActive(false);
    EXPECT_THAT(MeshRenderer::allRenderers(), UnorderedElementsAre(b, d));
    a->SetEnabled(true);
    a->SetEnabled(true);  // twice is once
    EXPECT_THAT(MeshRenderer::allRenderers(), UnorderedElementsAre(a, b, d));
    Destroy(&d->gameObject());
    // The list is read only after a frame has run, so the test does not demand that Destroy
    // removes the entry at once.
    Step();
    EXPECT_THAT(MeshRenderer::allRenderers(), UnorderedElementsAre(a, b));
    c->gameObject().SetActive(true);
    b->SetEnabled(false);
    EXPECT_THAT(MeshRenderer::allRenderers(), UnorderedElementsAre(a, c));
}

// Many enables and disables in a pseudo-random order keep the list equal to the truth.
TEST_F(RenderComponentsTest, RendererListStaysExactUnderChurn) {
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 20; ++i)
        renderers.push_back(AddRenderer("R" + std::to_string(i)));
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    uint32_t state = 12345;
    for (int step = 0; step < 500; ++step) {
        // Unsigned arithmetic wraps at 32 bits, which is well defined. The first step gives
        // 87628868: shifted by 8 it is 342300, which modulo 20 picks R0, and bit 20 is set, so R0
        // has its enabled flag flipped.
        state = state * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after short cycles, so the target and the
        // choice of switch are taken from higher ones.
        MeshRenderer* target = renderers[(state >> 8) % renderers.size()];
        if ((state >> 20) & 1)
            target->SetEnabled(!target->enabled());
        else
            target->gameObject().SetActive(!target->gameObject().activeSelf());
    }
    // The two switches flip independently, so a renderer can be both disabled and on an inactive
    // object; turning one back on must not list it. The expected set is therefore worked out
    // afresh from both flags.
    std::vector<MeshRenderer*> expected;
    for (MeshRenderer* r : renderers)
        if (r->isActiveAndEnabled()) expected.push_back(r);
    EXPECT_THAT(MeshRenderer::allRenderers(), UnorderedElementsAreArray(expected));
}

TEST_F(RenderComponentsTest, ObjectsOfAnEndedEngineLeaveNoEntries) {
    AddRenderer("A");
    Create("Camera")->AddComponent<Camera>();
    // Ends the engine while the test is still running. The lists outlive it, so an entry left
    // behind would point to a destroyed component.
    engine.reset();
    EXPECT_TRUE(MeshRenderer::allRenderers().empty());
    EXPECT_TRUE(Camera::allCameras().empty());
}

TEST_F(RenderComponentsTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
    Camera* other = Create("Other")->AddComponent<Camera>();
    // An enabled camera without the tag does not count as the main one.
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* object = Create("Main");
    object->SetTag("MainCamera");
    Camera* tagged = object->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    // There is no falling back to the other camera, though it is still enabled and listed.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_THAT(Camera::allCameras(), UnorderedElementsAre(other));
}

TEST_F(RenderComponentsTest, SceneFileSetsFieldsAndTheLook) {
    GlRenderer renderer;  // never initialised: it only takes up the scene's settings here
    // Added before the load, so that it is in place when the scene's settings arrive.
    engine->AddModule(renderer);
    auto file = WriteFile("Look.json", R"({
        "settings": {"fogColor": "#ff0000", "sunIntensity": 0.5},
        "objects": [
            {"id": 1, "name": "Camera", "position": [0, 1, -5], "components": [
                {"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.5,
                 "farClipPlane": 300, "clearFlags": "SolidColor",
                 "backgroundColor": "#102030", "depth": 2, "rect": [0, 0, 0.5, 1]}]},
            {"id": 2, "name": "Ball", "components": [
                {"type": "MeshRenderer", "mesh": "Sphere", "color": [1, 0, 0, 0.5],
                 "emissiveColor": [0, 0.2, 0], "transparent": true}]},
            {"id": 3, "name": "Hidden", "components": [
                {"type": "MeshRenderer", "enabled": false}]}
        ]})");
    engine->scenes().LoadFileNow(file);
    // Stops here on failure, because the lines below dereference what they find. The message is
    // evaluated only when the check fails, so front() is not called on an empty list.
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();

    auto* camera = GameObject::Find("Camera")->GetComponent<Camera>();
    EXPECT_EQ(camera->fieldOfView, 40.0f);
    EXPECT_EQ(camera->nearClipPlane, 0.5f);
    EXPECT_EQ(camera->farClipPlane, 300.0f);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
    // Blue is the last pair of hex digits: 0x30 is 48, and 48 / 255 is about 0.188.
    EXPECT_NEAR(camera->backgroundColor.b, 0x30 / 255.0f, 1e-4f);
    EXPECT_EQ(camera->depth, 2.0f);
    EXPECT_EQ(camera->rect, (Vector4{0, 0, 0.5f, 1}));

    auto* ball = GameObject::Find("Ball")->GetComponent<MeshRenderer>();
    EXPECT_EQ(ball->mesh, MeshShape::Sphere);
    EXPECT_EQ(ball->color, (Color{1, 0, 0, 0.5f}));
    // A colour given as three numbers gets an alpha of 1; the four-number one above keeps its 0.5.
    EXPECT_EQ(ball->emissiveColor, (Color{0, 0.2f, 0, 1}));
    EXPECT_TRUE(ball->transparent);
    // "Hidden" was loaded with enabled false, so it exists but is not listed.
    EXPECT_THAT(MeshRenderer::allRenderers(), UnorderedElementsAre(ball));

    EXPECT_EQ(renderer.settings().fogColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(renderer.settings().sunIntensity, 0.5f);
    // A setting the file leaves out keeps its default, compared with fresh settings so that no
    // number is repeated here.
    EXPECT_EQ(renderer.settings().fogEnd, RenderSettings{}.fogEnd);
    engine->RemoveModule(renderer);
}

TEST_F(RenderComponentsTest, SceneFileSetsTheEffectsFields) {
    // The terrain's four heights match its 2 x 2 samples; a wrong count would be logged as an
    // error and fail the check after loading.
    auto file = WriteFile("Effects.json", R"({"objects": [
        {"id": 1, "name": "Camera", "components": [
            {"type": "Camera"},
            {"type": "Bloom", "intensity": 1.5, "threshold": 0.4, "blurIterations": 2},
            {"type": "ColorCorrection", "saturation": 0},
            {"type": "NoiseAndScratches", "enabled": false, "grainIntensity": 0.3,
             "scratchIntensity": 0.1}]},
        {"id": 2, "name": "Aircraft", "components": [
            {"type": "MeshRenderer", "mesh": "Disc", "texture": "Checker", "textureScale": 4},
            {"type": "BlobShadow", "radius": 3, "opacity": 0.7, "maxDistance": 40,
             "layerMask": 1},
            {"type": "TrailRenderer", "time": 2, "startWidth": 0.5, "endWidth": 0.1,
             "startColor": "#ffffff", "endColor": [1, 1, 1, 0], "minVertexDistance": 0.2,
             "emitting": false}]},
        {"id": 3, "name": "Ground", "components": [
            {"type": "Terrain", "samplesX": 2, "samplesZ": 2, "size": [10, 0, 10],
             "heights": [0, 1, 2, 3], "sandHeight": 0.5, "rockHeight": 2, "snowHeight": 2.5,
             "rockSlope": 30, "snowColor": "#ffffff"}]}]})");
    engine->scenes().LoadFileNow(file);
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    GameObject* camera = GameObject::Find("Camera");
    EXPECT_EQ(camera->GetComponent<Bloom>()->intensity, 1.5f);
    EXPECT_EQ(camera->GetComponent<Bloom>()->blurIterations, 2);
    EXPECT_EQ(camera->GetComponent<ColorCorrection>()->saturation, 0);
    // A disabled component is still attached, so GetComponent finds it.
    EXPECT_FALSE(camera->GetComponent<NoiseAndScratches>()->enabled());
    GameObject* aircraft = GameObject::Find("Aircraft");
    auto* shape = aircraft->GetComponent<MeshRenderer>();
    EXPECT_EQ(shape->mesh, MeshShape::Disc);
    EXPECT_EQ(shape->texture, ProceduralTexture::Checker);
    EXPECT_EQ(aircraft->GetComponent<BlobShadow>()->layerMask, 1);
    EXPECT_FALSE(aircraft->GetComponent<TrailRenderer>()->emitting);
    EXPECT_EQ(aircraft->GetComponent<TrailRenderer>()->endColor, (Color{1, 1, 1, 0}));
    auto* terrain = GameObject::Find("Ground")->GetComponent<Terrain>();
    EXPECT_EQ(terrain->heights, (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(terrain->rockSlope, 30);
}

TEST_F(RenderComponentsTest, UnknownMeshNameIsAContentError) {
    auto file = WriteFile("Bad.json", R"({"objects": [{"id": 1, "name": "Thing", "components": [
        {"type": "MeshRenderer", "mesh": "Teapot"}]}]})");
    // Caught by hand because the exception's field and object are examined, not just its type.
    try {
        engine->scenes().LoadFileNow(file);
        FAIL() << "the scene loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.field(), "mesh");
        EXPECT_NE(e.object().find("Thing"), std::string::npos) << e.object();
    }
    // The failed load must not leave a half-made renderer in the list.
    EXPECT_TRUE(MeshRenderer::allRenderers().empty());
}

TEST_F(RenderComponentsTest, UninitialisedRendererDrawsNothingAndSaysWhy) {
    GlRenderer renderer;
    engine->AddModule(renderer);
    Create("Camera")->AddComponent<Camera>();
    AddRenderer("Box");
    // A camera and a shape are both present, so zero draw calls cannot be put down to an empty
    // scene.
    Step();
    EXPECT_EQ(renderer.lastFrame().drawCalls, 0);
    RgbImage image;
    std::string error;
    EXPECT_FALSE(renderer.ReadPixels(image, error));
    EXPECT_NE(error.find("not been initialised"), std::string::npos) << error;
    // The renderer is a local and goes before the fixture's engine does, so it is taken out of the
    // engine first.
    engine->RemoveModule(renderer);
}

// Needs no engine, hence no fixture. No window is opened, so Initialize finds no current context,
// returns false and gives the reason in error.
TEST(GlRendererSetupTest, InitialisingWithoutAContextFails) {
    GlRenderer renderer;
    std::string error;
    EXPECT_FALSE(renderer.Initialize(error));
    EXPECT_FALSE(renderer.initialized());
    EXPECT_NE(error.find("No OpenGL context"), std::string::npos) << error;
}

}  // namespace
