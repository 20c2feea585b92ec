// The carousel's layout at load time: models on the circle or the line with their visual
// centres on the layout points, the camera placed, the item list and the colliders a tap finds
// the models by, all in place before the selector reads them whatever the components' order;
// and the item data of each model.

#include "tests/game/menu/MenuFixture.h"

#include "game/menu/ItemsManager.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"

using namespace testing_support;

namespace {

void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected,
                float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct OrderCase {
    const char* name;
    bool managerFirst;
    bool editorEnabled;
};

class LayoutOrderTest : public MenuFixture, public testing::WithParamInterface<OrderCase> {};

// Whichever of the two components comes first on the carousel, and with the layout switched
// off in the scene, the selector starts on a laid-out carousel: five items, each on its point
// of the circle with its item data and collider, and the layout is off afterwards.
TEST_P(LayoutOrderTest, TheSelectorReadsALaidOutCarousel) {
    const OrderCase& c = GetParam();
    GarageOptions options;
    options.managerFirst = c.managerFirst;
    options.editorEnabled = c.editorEnabled;
    OpenGarage(options);
    EXPECT_TRUE(log.Contains("ITEMS COUNT: 5"));
    EXPECT_EQ(selector()->ItemCount(), 5);
    EXPECT_FALSE(editor()->enabled());
    engine::Transform& carousel = Named("Carousel")->transform();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        engine::GameObject& model = carousel.GetChild(i)->gameObject();
        EXPECT_EQ(editor()->Items[i].get(), &model);
        float radians = 72.0f * static_cast<float>(i) * engine::Mathf::Deg2Rad;
        ExpectNear(model.transform().localPosition(),
                   {kRadius * std::cos(radians), 0, kRadius * std::sin(radians)});
        EXPECT_NE(model.GetComponent<ItemsManager>(), nullptr);
        EXPECT_NE(model.GetComponent<engine::BoxCollider>(), nullptr);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Orders, LayoutOrderTest,
                         testing::Values(OrderCase{"LayoutFirst", false, true},
                                         OrderCase{"SelectorFirst", true, true},
                                         OrderCase{"LayoutSwitchedOff", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The camera stands off the carousel looking back along -x, turned by the scene's angles.
TEST_F(MenuFixture, TheCameraLooksAtTheFrontModel) {
    OpenGarage();
    engine::Transform& camera = engine::Camera::main()->transform();
    ExpectNear(camera.position(), {26, 3, 0});
    ExpectNear(camera.eulerAngles(), {8, 270, 0});
    engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint({kRadius, 1, 0});
    EXPECT_NEAR(screen.x, 640, 1) << "the front model is in the middle";
}

// Each model's box collider fits what it draws: the body's own box, and one round the whole
// model on the model; a body that has a collider already keeps it alone.
TEST_F(MenuFixture, TheModelsGetCollidersThatFitThem) {
    OpenGarage();
    engine::GameObject* model = Named("car2");
    auto* body = model->transform().Find("Body")->gameObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(body, nullptr);
    ExpectNear(body->bounds().size(), {2, 1, 4});
    auto* whole = model->GetComponent<engine::BoxCollider>();
    ASSERT_NE(whole, nullptr);
    ExpectNear(whole->bounds().center, model->transform().Find("Body")->position());
    ExpectNear(model->GetComponent<ItemsManager>()->BoundingBox(), {2, 1, 4});

    editor()->AddItemScript();
    EXPECT_EQ(model->GetComponents<engine::BoxCollider>().size(), 1u) << "added once";
}

// Seven models are spaced by 360 divided by 7 in whole degrees, and only the first five are
// items.
TEST_F(MenuFixture, SevenModelsAreSpacedInWholeDegreesAndFiveAreItems) {
    GarageOptions options;
    options.models = 7;
    OpenGarage(options);
    EXPECT_EQ(GetField(*selector(), "angle").get<float>(), 51);
    ASSERT_EQ(editor()->Items.size(), 5u);
    EXPECT_EQ(editor()->Items[4].get(), Named("car4"));
    engine::Vector3 sixth = Named("car6")->transform().localPosition();
    float radians = 51.0f * 6 * engine::Mathf::Deg2Rad;
    ExpectNear(sixth, {kRadius * std::cos(radians), 0, kRadius * std::sin(radians)});
    Key(engine::KeyCode::LeftArrow);
    EXPECT_EQ(Index(), 4) << "the sixth and seventh are never selected";
}

// A model drawn one unit above its pivot has its visual centre, not its pivot, on the layout
// point.
TEST_F(MenuFixture, AModelsVisualCentreGoesOnItsPoint) {
    engine::GameObject* carousel = Create("Carousel");
    auto* layout = carousel->AddComponent<SelectorEditor>();
    layout->Radius = 4;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* model = Create("Model");
        model->SetParent(carousel);
        auto* parts = model->AddComponent<engine::ModelRenderer>();
        parts->parts = {engine::ModelPart{engine::MeshShape::Box, {0, 1, 0}}};
        parts->Rebuild();
    }
    layout->ItemsLocation();
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& model = carousel->transform().GetChild(i)->gameObject();
        engine::Vector3 point = i == 0 ? engine::Vector3{4, 0, 0} : engine::Vector3{-4, 0, 0};
        ExpectNear(model.GetComponent<engine::MeshRenderer>()->bounds().center, point);
        ExpectNear(model.transform().position(), point - engine::Vector3{0, 1, 0});
    }
}

// On a line the models stand half a radius apart and the carousel slides to bring the selected
// one to the origin.
TEST_F(MenuFixture, OnALineTheCarouselSlides) {
    GarageOptions options;
    options.type = "Linear";
    options.line = {0, 0, 1};
    OpenGarage(options);
    for (int i = 0; i < 5; ++i)
        ExpectNear(Named("car" + std::to_string(i))->transform().localPosition(),
                   {0, 0, kRadius * 0.5f * static_cast<float>(i)});
    Key(engine::KeyCode::RightArrow);
    Key(engine::KeyCode::RightArrow);
    Settle();
    ExpectNear(Named("Carousel")->transform().position(), {0, 0, -kRadius});
    Drag({640, 600}, -1000);  // far past the end of the line
    EXPECT_EQ(Index(), 4) << "held at the last model";
    ExpectNear(Named("Carousel")->transform().position(), {0, 0, -2 * kRadius});
    Drag({640, 600}, 1000);
    EXPECT_EQ(Index(), 0) << "and the other way at the first";
    ExpectNear(Named("Carousel")->transform().position(), {0, 0, 0});
}

}  // namespace
