// A carousel model's item data: stepping through its colour variants, its renderer and size.

#include "tests/support/GameTest.h"

#include "game/menu/ItemsManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

using namespace testing_support;

namespace {

class ItemsManagerTest : public GameTest {
protected:
    ItemsManagerTest() {
        model = Create("Model");
        item = model->AddComponent<ItemsManager>();
        item->Materials = {
            {engine::Color{1, 0, 0, 1}}, {engine::Color{0, 1, 0, 1}}, {engine::Color{0, 0, 1, 1}}};
        engine::GameObject* body = Create("Body");
        body->SetParent(model);
        renderer = body->AddComponent<engine::MeshRenderer>();
    }
    int Chosen() { return GetField(*item, "materialSelected").get<int>(); }

    engine::GameObject* model;
    ItemsManager* item;
    engine::MeshRenderer* renderer;
};

// Up from the start takes the first variant and goes round; down goes round the other way,
// and from the start (nothing chosen yet) takes the last, never an index outside the list.
TEST_F(ItemsManagerTest, ColourVariantsGoRoundBothWays) {
    struct Case {
        bool up;
        int expected;
    };
    const std::vector<std::vector<Case>> walks = {
        {{true, 0}, {true, 1}, {true, 2}, {true, 0}},
        {{false, 2}, {false, 1}, {false, 0}, {false, 2}},
        {{true, 0}, {false, 2}, {true, 0}},
    };
    for (const auto& walk : walks) {
        SetField(*item, "materialSelected", -1);
        for (const Case& step : walk) {
            item->SetNewMaterial(step.up);
            EXPECT_EQ(Chosen(), step.expected);
            EXPECT_EQ(renderer->color, item->Materials[step.expected].color);
        }
    }
}

TEST_F(ItemsManagerTest, WithoutVariantsOrARendererLittleHappens) {
    renderer->gameObject().SetActive(false);
    engine::Destroy(&renderer->gameObject());
    Step();
    ASSERT_EQ(item->ItemMesh(), nullptr);
    item->SetNewMaterial(true);
    EXPECT_TRUE(log.Contains("No Renderer Found"));
    EXPECT_EQ(Chosen(), 0) << "the index has moved all the same";
    item->Materials.clear();
    item->SetNewMaterial(true);
    EXPECT_EQ(Chosen(), 0);
}

// The renderer and the size come from the first child that has one, else from the model.
TEST_F(ItemsManagerTest, FindsItsRendererAndSizeOnTheFirstChildThatHasThem) {
    EXPECT_EQ(item->ItemMesh(), renderer);
    EXPECT_EQ(item->BoundingBox(), engine::Vec3::zero) << "no collider yet";
    auto* own = model->AddComponent<engine::BoxCollider>();
    own->size = {3, 3, 3};
    EXPECT_EQ(item->BoundingBox(), engine::Vector3(3, 3, 3));
    engine::GameObject* wing = Create("Wing");
    wing->SetParent(model);
    wing->AddComponent<engine::BoxCollider>()->size = {8, 0.2f, 1};
    EXPECT_EQ(item->BoundingBox(), engine::Vector3(8, 0.2f, 1));
    auto* rootRenderer = model->AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(item->ItemMesh(), renderer) << "a child's comes first";
    engine::Destroy(&renderer->gameObject());
    Step();
    EXPECT_EQ(item->ItemMesh(), rootRenderer);
}

}  // namespace
