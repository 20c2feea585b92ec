// Meshes built in code: the builder, composite models from content, batching of identical
// shapes, patterns and see-through discs.

#include "engine/core/Instantiate.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/art/Mesh.h"
#include "tests/engine/render/RenderFixture.h"

#include <algorithm>

using namespace engine;
using namespace render_testing;

namespace {

// Checks the path from a list of shapes to pixels: MeshBuilder gathers vertices and hands them
// over as a Mesh, ModelRenderer turns its parts into meshes on a MeshRenderer, and the renderer
// draws them in batches. The plain tests need no engine, those on ModelRendererTest use one with
// the render types registered, and those on RenderTest draw frames and read pixels or counters. A
// model's mesh is built when its object becomes active or when Rebuild is called, so the tests
// that set parts in code do that first and then one or the other. Expected vertex counts come from
// SharedMeshShape, so they follow the shapes if their cuts change.
TEST(MeshBuilderTest, PlacesShapesAndKeepsTheirFacesOutwardEvenMirrored) {
    MeshBuilder builder;
    builder.AddShape(MeshShape::Box, {10, 0, 0}, {0, 45, 0}, {2, 1, 1}, {1, 0, 0, 1});
    // A scale of -1 along x turns the winding of every triangle around, so the builder has to
    // reverse the vertex order to keep the faces outward.
    builder.AddShape(MeshShape::Sphere, glm::scale(glm::mat4(1.0f), Vector3{-1, 1, 1}),
                     {0, 1, 0, 1}, {0.5f, 0, 0, 1});
    // With no width along x the cone has no volume and adds nothing: the vertex count below is the
    // box and the sphere alone.
    builder.AddShape(MeshShape::Cone, {0, 0, 0}, {0, 0, 0}, {0, 1, 1}, {1, 1, 1, 1});  // flat
    std::shared_ptr<const Mesh> mesh = builder.Build();
    EXPECT_EQ(builder.vertexCount(), 0u) << "the builder starts again";
    size_t boxVertices = SharedMeshShape(MeshShape::Box).size();
    ASSERT_EQ(mesh->vertices().size(), boxVertices + SharedMeshShape(MeshShape::Sphere).size());
    // Vertices come three to a triangle with no index list, so each step of three is one face.
    for (size_t i = 0; i < mesh->vertices().size(); i += 3) {
        const MeshVertex* v = &mesh->vertices()[i];
        // Shapes keep the order they were added in, so an index below boxVertices belongs to the
        // box around x = 10 and the rest to the sphere at the origin.
        Vector3 centre = i < boxVertices ? Vector3{10, 0, 0} : Vector3{0, 0, 0};
        Vector3 wound = glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
        Vector3 middle = (v[0].position + v[1].position + v[2].position) / 3.0f - centre;
        // Two separate rules: the winding must agree with the stored normal, and the normal must
        // point away from the shape's centre. Either could fail alone, for instance if mirroring
        // flipped the normals but not the vertex order.
        EXPECT_GT(glm::dot(wound, v[0].normal), 0) << "triangle " << i / 3;
        EXPECT_GT(glm::dot(middle, v[0].normal), 0) << "triangle " << i / 3;
    }
    EXPECT_EQ(mesh->vertices().front().color, (Color32{255, 0, 0, 255}));
    // Colours are stored as bytes: 0.5 of 255 is 127.5, rounded up to 128.
    EXPECT_EQ(mesh->vertices().back().emissive, (Color32{128, 0, 0, 255}));
    // The box has half sizes 1 and 0.5 in x and z. Turned by 45 degrees it reaches (1 + 0.5) *
    // 0.7071 = 1.06 along x, which is sqrt(2) * 0.75, so the edge lies near 11.06.
    EXPECT_NEAR(mesh->boundsMax().x, 10 + std::sqrt(2.0f) * 0.75f, 0.01f);
    EXPECT_GT(mesh->boundsRadius(), 5);
}

// The two meshes hold equal vertices, so the id has to tell meshes apart by identity and not by
// content. Using one builder twice also shows that nothing is left over from the first Build.
TEST(MeshBuilderTest, EveryMeshHasItsOwnId) {
    MeshBuilder builder;
    auto a = builder.AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1, 1}).Build();
    auto b = builder.AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1, 1}).Build();
    EXPECT_NE(a->id(), b->id());
    // The edges from the first corner are (0, 1, 0) and (1, 0, 0); their cross product is (0, 0,
    // -1), so the corner order alone decides which way the face looks.
    EXPECT_EQ(a->vertices()[0].normal, (Vector3{0, 0, -1})) << "clockwise as seen from -Z";
}

// A piece is a run of vertices, given by first and count, with a bounding sphere of its own. Runs
// must join without gaps, and StartPiece must never leave an empty one, wherever it is called.
TEST(MeshBuilderTest, PiecesCoverTheVerticesInOrderEachWithItsOwnBounds) {
    MeshBuilder builder;
    EXPECT_TRUE(builder.AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1, 1})
                    .Build()
                    ->pieces()
                    .empty())
        << "one piece unless asked for more";

    builder.StartPiece();  // before anything: no empty piece
    builder.AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1, 1});
    builder.StartPiece();
    builder.AddTriangle({100, 0, 0}, {100, 1, 0}, {101, 0, 0}, {1, 1, 1, 1});
    builder.AddTriangle({100, 0, 2}, {100, 1, 2}, {101, 0, 2}, {1, 1, 1, 1});
    builder.StartPiece();  // after everything: nothing follows
    auto mesh = builder.Build();
    ASSERT_EQ(mesh->pieces().size(), 2u);
    const MeshPiece &near = mesh->pieces()[0], &far = mesh->pieces()[1];
    // The first triangle is vertices 0 to 2; the two after the second StartPiece are vertices 3 to
    // 8, so that piece starts at 3 and counts 6.
    EXPECT_EQ(near.first, 0);
    EXPECT_EQ(near.count, 3);
    EXPECT_EQ(far.first, 3);
    EXPECT_EQ(far.count, 6);
    // Each corner must lie within its piece's sphere; the small allowance covers rounding for
    // corners that lie right on the surface.
    for (const MeshPiece& piece : mesh->pieces())
        for (int i = piece.first; i < piece.first + piece.count; ++i)
            EXPECT_LE(glm::distance(mesh->vertices()[i].position, piece.centre),
                      piece.radius + 1e-4f);
    // The far corners span 1 by 1 by 2, a diagonal of about 2.45, so a sphere around them needs a
    // radius of only about 1.22.
    EXPECT_LT(far.radius, 2) << "around its own corners, not the whole mesh's";
    // The whole mesh runs from x = 0 to x = 101, so half its length is already 50.5.
    EXPECT_GT(mesh->boundsRadius(), 50);
}

// Scene files name components by strings such as "ModelRenderer", so the render types are
// registered in the constructor, before a test body can load a file.
class ModelRendererTest : public testing_support::EngineTest {
protected:
    ModelRendererTest() { RegisterRenderTypes(engine->types()); }
};

// Leaves keys out of each part on purpose, so that the load also shows defaults being filled in,
// and mixes the two ways to write a colour: a hex string and a list of numbers.
TEST_F(ModelRendererTest, SceneFileDescribesAModelAsParts) {
    auto file = WriteFile("Plane.json", R"({"objects": [{"id": 1, "name": "Plane", "components": [
        {"type": "ModelRenderer", "parts": [
            {"shape": "Capsule", "rotation": [90, 0, 0], "scale": [1.2, 6, 1.2],
             "color": "#d93b30"},
            {"shape": "Box", "position": [0, 0.2, 0.5], "scale": [8, 0.15, 1.4]},
            {"shape": "Disc", "position": [0, 0, 3], "rotation": [90, 0, 0],
             "emissiveColor": [1, 1, 0]}]}]}]})");
    engine->scenes().LoadFileNow(file);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    auto* model = GameObject::Find("Plane")->GetComponent<ModelRenderer>();
    ASSERT_EQ(model->parts.size(), 3u);
    EXPECT_EQ(model->parts[2].shape, MeshShape::Disc);
    EXPECT_EQ(model->parts[1].color, (Color{1, 1, 1, 1})) << "left out: the default";
    // The file lists no MeshRenderer: the model brings its own and puts the built mesh on it.
    auto* renderer = model->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->sharedMesh);
    // Parts are merged into one mesh, so its size is the sum of the three shapes, each in its full
    // cut.
    size_t expected = SharedMeshShape(MeshShape::Capsule).size() +
                      SharedMeshShape(MeshShape::Box).size() +
                      SharedMeshShape(MeshShape::Disc).size();
    EXPECT_EQ(renderer->sharedMesh->vertices().size(), expected);
}

// A misspelt key must stop the load instead of leaving the part in its default colour unnoticed.
TEST_F(ModelRendererTest, APartWithAnUnknownKeyIsAContentError) {
    auto file = WriteFile("Bad.json", R"({"objects": [{"id": 1, "name": "Rock", "components": [
        {"type": "ModelRenderer", "parts": [{"shape": "Box", "colour": "#ff0000"}]}]}]})");
    try {
        engine->scenes().LoadFileNow(file);
        // Reached only if the load returns normally; without it a load that accepts the bad key
        // would pass the test.
        FAIL() << "the scene loaded";
    } catch (const ContentError& e) {
        // The field is the component's own, "parts"; the key inside the part is found only in the
        // message text.
        EXPECT_EQ(e.field(), "parts");
        EXPECT_NE(std::string(e.what()).find("colour"), std::string::npos) << e.what();
    }
}

// Copies of one model share its mesh, so that the renderer keeps one copy of the vertices and
// draws them in one batch; a model changed in code gets a mesh of its own.
TEST_F(ModelRendererTest, CopiesOfAModelShareItsMeshUntilOneIsChanged) {
    GameObject* object = Create("Rock");
    // The object is inactive while its parts are listed, so that switching it on builds the mesh
    // from the full list. On an active object the parts would need a Rebuild, as in the bounds
    // test below.
    object->SetActive(false);
    ModelPart ball{MeshShape::Sphere};
    object->AddComponent<ModelRenderer>()->parts = {ModelPart{}, ball};
    object->SetActive(true);
    GameObject* copy = Instantiate(*object);
    auto* original = object->GetComponent<MeshRenderer>();
    auto* copied = copy->GetComponent<MeshRenderer>();
    ASSERT_TRUE(copied && copied->sharedMesh);
    // Compares pointers, not contents: equal vertices in two meshes would still fail here.
    EXPECT_EQ(copied->sharedMesh, original->sharedMesh);
    EXPECT_EQ(copied->distantMesh, original->distantMesh);

    auto* model = copy->GetComponent<ModelRenderer>();
    model->parts[1].color = kRed;
    // Parts are plain data, so the edit above reaches the mesh only through this call. It must
    // give the copy a new mesh and leave the shared one alone, since the original still draws with
    // it.
    model->Rebuild();
    EXPECT_NE(copied->sharedMesh, original->sharedMesh);
    // The changed ball is the last part, so its vertices end the mesh; the original's last vertex
    // must still be white.
    EXPECT_EQ(copied->sharedMesh->vertices().back().color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(original->sharedMesh->vertices().back().color, (Color32{255, 255, 255, 255}));
}

// Only round shapes have a coarse cut. A model of boxes would get a second, equal mesh, so its
// distantMesh stays null and the near mesh serves at every distance.
TEST_F(ModelRendererTest, OnlyAModelWithRoundPartsHasACoarserCut) {
    auto build = [this](MeshShape shape) {
        GameObject* object = Create("Model");
        object->SetActive(false);
        object->AddComponent<ModelRenderer>()->parts = {ModelPart{}, ModelPart{shape}};
        object->SetActive(true);
        return object->GetComponent<MeshRenderer>();
    };
    EXPECT_EQ(build(MeshShape::Box)->distantMesh, nullptr);
    for (MeshShape round :
         {MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Cone, MeshShape::Capsule}) {
        MeshRenderer* renderer = build(round);
        ASSERT_NE(renderer->distantMesh, nullptr) << static_cast<int>(round);
        // The distant mesh is the whole model again, not just its round parts: the default part is
        // a box, which keeps its one cut, and the round part is added in the coarse cut.
        EXPECT_EQ(renderer->distantMesh->vertices().size(),
                  SharedMeshShape(MeshShape::Box).size() +
                      SharedMeshShape(round, MeshDetail::Coarse).size());
        EXPECT_LT(renderer->distantMesh->vertices().size(),
                  renderer->sharedMesh->vertices().size());
    }
}

// A runway light or a buoy's top: too small for the finer cut to show even near.
TEST_F(ModelRendererTest, ASmallRoundPartIsAlwaysCutCoarse) {
    GameObject* object = Create("Lights");
    object->SetActive(false);
    ModelPart light{MeshShape::Sphere};
    // The size that counts is the part's own scale; the same sphere at the default scale gets the
    // full cut in the test above.
    light.scale = {0.35f, 0.35f, 0.35f};
    object->AddComponent<ModelRenderer>()->parts = {ModelPart{}, light};
    object->SetActive(true);
    auto* renderer = object->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->sharedMesh->vertices().size(),
              SharedMeshShape(MeshShape::Box).size() +
                  SharedMeshShape(MeshShape::Sphere, MeshDetail::Coarse).size());
    EXPECT_EQ(renderer->distantMesh, nullptr) << "nothing left to cut coarser";
}

// Clouds: the coarse cut near as well as far, and no other cut kept; the same parts cut finely
// elsewhere keep their own meshes.
TEST_F(ModelRendererTest, ACoarseModelCutsEveryRoundPartCoarse) {
    auto build = [this](bool coarse) {
        GameObject* object = Create("Cloud");
        object->SetActive(false);
        auto* model = object->AddComponent<ModelRenderer>();
        model->parts = {ModelPart{}, ModelPart{MeshShape::Sphere}};
        // Set before activation like the parts, because the mesh is built at that point.
        model->coarse = coarse;
        object->SetActive(true);
        return object->GetComponent<MeshRenderer>();
    };
    // Both objects have the same parts and differ only in the flag. Sharing meshes by parts alone
    // would hand the second object the first one's coarse mesh.
    MeshRenderer* coarse = build(true);
    MeshRenderer* fine = build(false);
    EXPECT_EQ(coarse->sharedMesh->vertices().size(),
              SharedMeshShape(MeshShape::Box).size() +
                  SharedMeshShape(MeshShape::Sphere, MeshDetail::Coarse).size());
    EXPECT_EQ(coarse->distantMesh, nullptr);
    EXPECT_NE(fine->sharedMesh, coarse->sharedMesh);
    EXPECT_EQ(fine->sharedMesh->vertices().size(),
              SharedMeshShape(MeshShape::Box).size() + SharedMeshShape(MeshShape::Sphere).size());
}

// The box around a model: in its own axes, in the world as it stands, and around a whole
// object with its parts, which is what a collider fitted to the model takes.
TEST_F(ModelRendererTest, BoundsHoldWhatIsDrawnAsItIsPlaced) {
    GameObject* plane = Create("Plane");
    plane->transform().SetPosition({10, 0, 0});
    plane->transform().SetEulerAngles({0, 90, 0});
    GameObject* body = Create("Body");
    body->SetParent(plane, false);
    body->transform().SetLocalPosition({0, 1, 0});
    ModelPart fuselage{MeshShape::Box, {0, 0, 0.5f}, {0, 0, 0}, {1, 1, 4}};
    ModelPart wing{MeshShape::Box, {0, 0.5f, 0}, {0, 0, 0}, {8, 0.2f, 1}};
    auto* parts = body->AddComponent<ModelRenderer>();
    parts->parts = {fuselage, wing};
    // The object was already active when the component was added, so the parts assigned afterwards
    // need an explicit build.
    parts->Rebuild();
    auto* model = body->GetComponent<MeshRenderer>();
    Bounds own = model->localBounds();
    // The fuselage gives y from -0.5 and z from 0.5 - 2 = -1.5 to 2.5; the wing gives x from -4 to
    // 4 and the top at 0.5 + 0.1 = 0.6.
    EXPECT_EQ(own.min(), Vector3(-4, -0.5f, -1.5f));
    EXPECT_EQ(own.max(), Vector3(4, 0.6f, 2.5f));
    Bounds world = model->bounds();  // turned a quarter: the wings lie along z
    // The quarter turn puts the model's z along world x: 10 - 1.5 = 8.5 and 10 + 2.5 = 12.5.
    // Extents are half sizes, so the wings' 8 m give 4 along z, and the body's height of 1 lifts
    // its underside from -0.5 to 0.5.
    EXPECT_NEAR(world.min().x, 8.5f, 1e-4f);
    EXPECT_NEAR(world.max().x, 12.5f, 1e-4f);
    EXPECT_NEAR(world.extents.z, 4, 1e-4f);
    EXPECT_NEAR(world.min().y, 0.5f, 1e-4f);

    GameObject* propeller = Create("Propeller");
    propeller->SetParent(plane, false);
    propeller->transform().SetLocalPosition({0, 1, 3});
    propeller->transform().SetLocalScale({2, 2, 0.2f});
    propeller->AddComponent<MeshRenderer>();
    // This object and the next sit 50 m above and below the plane, so counting either would
    // stretch the box far past the limits checked. One is an inactive object, the other a disabled
    // renderer on an active object.
    GameObject* hidden = Create("Hidden");
    hidden->SetParent(plane, false);
    hidden->transform().SetLocalPosition({0, 50, 0});
    hidden->AddComponent<MeshRenderer>();
    hidden->SetActive(false);
    GameObject* off = Create("Off");
    off->SetParent(plane, false);
    off->transform().SetLocalPosition({0, -50, 0});
    off->AddComponent<MeshRenderer>()->SetEnabled(false);

    std::optional<Bounds> whole = RenderedBoundsIn(*plane);
    ASSERT_TRUE(whole.has_value());
    // The lowest y is the propeller's, 1 - 1 = 0, below the body's 0.5; x and z come from the wing
    // and the tail end of the fuselage.
    EXPECT_LT(glm::distance(whole->min(), Vector3(-4, 0, -1.5f)), 1e-5f)
        << "in the plane's own axes, not turned";
    // The propeller is centred at z = 3 and 0.2 thick, so it ends at 3.1, past the fuselage's 2.5.
    // Its top is 1 + 1 = 2.
    EXPECT_NEAR(whole->max().z, 3.1f, 1e-5f) << "the propeller reaches furthest forward";
    EXPECT_NEAR(whole->max().y, 2, 1e-5f);
    // With nothing drawn there is no box at all, rather than one of zero size at the origin, so
    // callers must check before they read it.
    EXPECT_FALSE(RenderedBoundsIn(*Create("Empty")).has_value());
}

// Exists only to carry a list of materials, so that content can be read into a component field of
// that type.
struct Holder : Component {
    std::vector<Material> variants;
    static void Reflect(TypeBuilder<Holder>& type) { type.Field("variants", &Holder::variants); }
};

// A material is the renderer's surface settings as one value: listed in content, put on a
// renderer and read back.
TEST_F(ModelRendererTest, MaterialsAreReadFromContentAndSwappedOntoARenderer) {
    // The fixture registers only the render types, so this one has to be added before the file
    // that names it is loaded.
    engine->types().Add<Holder>("Holder");
    auto file = WriteFile("Paints.json", R"({"objects": [{"name": "Paints", "components": [
        {"type": "Holder", "variants": [
            {"color": "#ff0000"},
            {"color": [0, 0, 1, 0.5], "transparent": true, "texture": "Stripes", "textureScale": 3,
             "emissiveColor": "#202020"}]}]}]})");
    engine->scenes().LoadFileNow(file);
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    const auto& variants = GameObject::Find("Paints")->GetComponent<Holder>()->variants;
    ASSERT_EQ(variants.size(), 2u);
    EXPECT_EQ(variants[0].color, kRed);
    EXPECT_EQ(variants[0].texture, ProceduralTexture::None) << "left out: the default";
    EXPECT_EQ(variants[1].texture, ProceduralTexture::Stripes);

    auto* renderer = Create("Box")->AddComponent<MeshRenderer>();
    renderer->SetMaterial(variants[1]);
    EXPECT_TRUE(renderer->transparent);
    EXPECT_EQ(renderer->textureScale, 3);
    EXPECT_EQ(renderer->color, (Color{0, 0, 1, 0.5f}));
    // Comparing the whole value also covers settings not checked one by one above, such as the
    // pattern and the glow.
    EXPECT_EQ(renderer->material(), variants[1]);

    // The same wrong key one level down in another component: the strict check belongs to reading
    // nested values and is not special to model parts.
    auto bad = WriteFile("Bad.json", R"({"objects": [{"name": "Paints", "components": [
        {"type": "Holder", "variants": [{"colour": "#ff0000"}]}]}]})");
    try {
        engine->scenes().LoadFileNow(bad);
        FAIL() << "the scene loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("colour"), std::string::npos) << e.what();
    }
}

// A mesh from a recipe is measured once and holds its vertices only while asked for them.
TEST(MeshRecipeTest, KeepsItsBoundsAndMakesTheSameVerticesWhenAsked) {
    // The recipe captures nothing and depends only on the builder it is given, so each run yields
    // the same vertices. A mesh that remakes its vertices on demand relies on that.
    auto recipe = [](MeshBuilder& builder) {
        builder.AddShape(MeshShape::Box, {10, 0, 0}, {0, 45, 0}, {2, 1, 1}, {1, 0, 0, 1});
        builder.StartPiece();
        builder.AddShape(MeshShape::Sphere, {-5, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 1, 0, 1});
    };
    MeshBuilder direct;
    // Running the recipe by hand gives a reference mesh that keeps its vertices, to compare the
    // other one with.
    recipe(direct);
    std::shared_ptr<const Mesh> built = direct.Build();
    std::shared_ptr<const Mesh> mesh = Mesh::FromRecipe(recipe);

    EXPECT_FALSE(mesh->holdsVertices()) << "nothing held until asked for";
    EXPECT_EQ(mesh->vertexCount(), built->vertexCount());
    EXPECT_EQ(mesh->boundsMin(), built->boundsMin());
    EXPECT_EQ(mesh->boundsMax(), built->boundsMax());
    ASSERT_EQ(mesh->pieces().size(), 2u);
    EXPECT_EQ(mesh->pieces()[1].first, built->pieces()[1].first);
    auto same = [](const MeshVertex& a, const MeshVertex& b) {
        return a.position == b.position && a.normal == b.normal && a.color == b.color &&
               a.emissive == b.emissive;
    };
    // The second round is the one that matters: by then the vertices were let go once and have to
    // be made again, equal to the first.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(mesh->vertices().size(), built->vertices().size());
        EXPECT_TRUE(std::equal(mesh->vertices().begin(), mesh->vertices().end(),
                               built->vertices().begin(), same));
        EXPECT_TRUE(mesh->holdsVertices());
        mesh->LetGoOfVertices();
        EXPECT_FALSE(mesh->holdsVertices());
        // Asked while no vertices are held, so the count must not depend on them being there.
        EXPECT_EQ(mesh->triangleCount(), built->triangleCount());
    }
    // Vertices handed over by Build could not be made again, so for such a mesh the call does
    // nothing.
    built->LetGoOfVertices();
    EXPECT_TRUE(built->holdsVertices()) << "a mesh with no recipe keeps what it was given";
}

// Far enough away the difference is a pixel or two; near, the full cut shows. A round built-in
// shape drawn by a mesh renderer of its own is cut alike.
TEST_F(RenderTest, RoundShapesFarAwayAreDrawnInTheirCoarseCut) {
    renderer.settings().fog = false;
    AddCamera();
    GameObject* model = Create("Ball");
    model->SetActive(false);
    model->AddComponent<ModelRenderer>()->parts = {ModelPart{MeshShape::Sphere}};
    GameObject* plain = &AddShape(MeshShape::Sphere)->gameObject();
    struct Case {
        float distance;
        MeshDetail detail;
    };
    for (GameObject* shown : {model, plain}) {
        // Only one of the two balls is active at a time, since the frame's vertex count adds up
        // everything drawn.
        model->SetActive(shown == model);
        plain->SetActive(shown == plain);
        for (Case c : {Case{5, MeshDetail::Full}, Case{200, MeshDetail::Coarse}}) {
            shown->transform().SetPosition({0, 0, c.distance});
            DrawFrame();
            // The cut is told by the count alone, which works because the coarse sphere has fewer
            // vertices than the full one.
            EXPECT_EQ(renderer.lastFrame().meshVertices,
                      static_cast<int>(SharedMeshShape(MeshShape::Sphere, c.detail).size()))
                << shown->name() << " at " << c.distance << " m";
        }
    }
}

class ModelDrawingTest : public RenderTest {
protected:
    // In front of an unfogged camera: a red part of the given shape on the left, a green box on
    // the right.
    GameObject* AddRedAndGreenModel(MeshShape left) {
        // Fog would mix its own colour into the parts and blur the colour checks.
        renderer.settings().fog = false;
        AddCamera();
        GameObject* object = Create("Model");
        object->SetActive(false);
        object->AddComponent<ModelRenderer>()->parts = {
            {left, {-1, 0, 0}, {0, 0, 0}, {1.5f, 1.5f, 1.5f}, kRed, {0, 0, 0, 1}},
            {MeshShape::Box, {1, 0, 0}, {0, 0, 0}, {1.5f, 1.5f, 1}, kGreen, {0, 0, 0, 1}}};
        object->SetActive(true);
        return object;
    }
};

// Once the driver holds a model's vertices, the mesh lets go of its own; another renderer
// drawing it later has them made again and draws the same.
TEST_F(ModelDrawingTest, AModelsMeshIsLetGoOnceUploadedAndAnotherRendererDrawsItTheSame) {
    GameObject* object = AddRedAndGreenModel(MeshShape::Sphere);
    // Holds on to the mesh itself, so the same one can be examined before and after each renderer
    // draws it.
    std::shared_ptr<const Mesh> mesh = object->GetComponent<MeshRenderer>()->sharedMesh;
    EXPECT_FALSE(mesh->holdsVertices()) << "nothing held before it is drawn";
    RgbImage first = DrawFrame();
    EXPECT_FALSE(mesh->holdsVertices()) << "the driver's copy is the only one";
    EXPECT_TRUE(IsReddish(first.At(kWidth / 2 - 40, kHeight / 2)));

    // The first renderer is taken out before the second goes in, so that only one draws the frame
    // stepped below.
    engine->RemoveModule(renderer);
    GlRenderer another;
    std::string error;
    ASSERT_TRUE(another.Initialize(error)) << error;
    // Settings and size belong to each renderer, so they are repeated here; otherwise the two
    // images could not match byte for byte.
    another.settings().fog = false;
    another.SetFramebufferSize(kWidth, kHeight);
    engine->AddModule(another);
    Step(1);
    RgbImage second;
    ASSERT_TRUE(another.ReadPixels(second, error)) << error;
    // The second renderer is a local variable and must leave the engine before it is destroyed;
    // the fixture's own then takes its place again.
    engine->RemoveModule(another);
    engine->AddModule(renderer);
    EXPECT_EQ(second.rgb, first.rgb);
    EXPECT_FALSE(mesh->holdsVertices());
}

// Colours are baked into the vertices of the merged mesh, which is why parts of different colours
// need no draw call each.
TEST_F(ModelDrawingTest, ModelPartsShowTheirColoursInOneDrawCall) {
    AddRedAndGreenModel(MeshShape::Box);
    RgbImage image = DrawFrame();
    EXPECT_TRUE(IsReddish(image.At(kWidth / 2 - 40, kHeight / 2)));
    Rgb right = image.At(kWidth / 2 + 40, kHeight / 2);
    EXPECT_TRUE(right.g > 2 * right.r && right.g > 2 * right.b) << testing::PrintToString(right);
    EXPECT_EQ(renderer.lastFrame().drawCalls, 1);
}

// Many shapes of one kind and pattern go in one draw call; each kind or pattern is another.
TEST_F(RenderTest, IdenticalShapesAreDrawnTogether) {
    AddCamera(CameraClearFlags::SolidColor, kBlue, {0, 0, -30});
    // Makes five rows of eight, x from -4 to 3 and y from -2 to 2.
    for (int i = 0; i < 40; ++i)
        AddShape(MeshShape::Box, {static_cast<float>(i % 8 - 4), static_cast<float>(i / 8 - 2), 0});
    for (int i = 0; i < 5; ++i)
        AddShape(MeshShape::Sphere, {static_cast<float>(i), 4, 0});
    for (int i = 0; i < 3; ++i)
        AddShape(MeshShape::Box, {static_cast<float>(i), -5, 0})->texture =
            ProceduralTexture::Noise;
    DrawFrame();
    // 40 plain boxes, 5 spheres and 3 patterned boxes make 48 shapes but three groups: the pattern
    // splits the boxes in two, while position does not split them.
    EXPECT_EQ(renderer.lastFrame().shapes, 48);
    EXPECT_EQ(renderer.lastFrame().drawCalls, 3);
}

// The patterned programs, and the patterns, are made when the first patterned shape is drawn.
TEST_F(RenderTest, CheckerPatternShowsTwoShadesOfTheColour) {
    RenderSettings& look = renderer.settings();
    // With no sun, the white ambient light set below is the only light, so any difference in shade
    // across the quad comes from the pattern.
    look.sunIntensity = 0;
    look.ambientSkyColor = look.ambientGroundColor = Color{0, 0, 0, 1};
    AddCamera(CameraClearFlags::SolidColor, kBlue, {0, 0, -2});
    // A glowing-only quad would hide the pattern: light it by ambient alone.
    look.ambientSkyColor = look.ambientGroundColor = Color{1, 1, 1, 1};
    MeshRenderer* quad = AddShape(MeshShape::Quad, {0, 0, 0}, {1, 1, 1, 1});
    quad->transform().SetLocalScale({2, 2, 1});
    // Drawn once without a pattern, so the count of programs can be seen to rise only when a
    // pattern is first used.
    DrawFrame();
    EXPECT_EQ(renderer.meshProgramsBuilt(), 1) << "plain shapes only, so far";
    quad->texture = ProceduralTexture::Checker;
    quad->textureScale = 1;  // one 2 x 2 checker across the quad
    RgbImage image = DrawFrame();
    EXPECT_EQ(renderer.meshProgramsBuilt(), 2);
    // The samples lie in three quarters of the quad: a upper left, b upper right, c lower right.
    // Neighbours a and b must differ, while a and c, across the diagonal, must match.
    Rgb a = image.At(kWidth / 2 - 30, kHeight / 2 - 30),
        b = image.At(kWidth / 2 + 30, kHeight / 2 - 30);
    Rgb c = image.At(kWidth / 2 + 30, kHeight / 2 + 30);
    EXPECT_GT(std::abs(a.r - b.r), 80) << testing::PrintToString(a) << testing::PrintToString(b);
    EXPECT_TRUE(IsNear(a, c, 6)) << "diagonal squares alike";
    EXPECT_NEAR(a.r, a.b, 2) << "the pattern is grey: the colour stays white";
}

// A propeller's blur: a see-through disc lets what is behind show, tinted.
TEST_F(RenderTest, TranslucentDiscShowsWhatIsBehind) {
    AddCamera(CameraClearFlags::SolidColor, Color{0, 0, 0, 1});
    // The base colour is black and the white comes from the glow set below, so scene light does
    // not shift the result; only the alpha of 0.4 decides the mix.
    MeshRenderer* disc = AddShape(MeshShape::Disc, {0, 0, 0}, {0, 0, 0, 0.4f});
    disc->transform().SetEulerAngles({90, 0, 0});  // facing the camera
    disc->transform().SetLocalScale({3, 3, 3});
    disc->transparent = true;
    disc->emissiveColor = {1, 1, 1, 1};
    MeshRenderer* behind = AddShape(MeshShape::Box, {0, 0, 3}, {0, 0, 0, 1});
    // Black with a red glow for the same reason: what lies behind the disc is plain red, whatever
    // the light.
    behind->emissiveColor = kRed;
    behind->transform().SetLocalScale({4, 4, 1});
    Rgb centre = Centre(DrawFrame());
    // 0.4 of white over red: (255, 102, 102).
    EXPECT_TRUE(IsNear(centre, Rgb{255, 102, 102}, 8)) << testing::PrintToString(centre);
}

}  // namespace
