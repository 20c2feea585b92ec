// The garage display: the model shown on the turntable, centred on its marker and spinning, the
// in-memory coins, the menu's one-shot sounds and the hub it wakes.

#include "tests/game/menu/MenuFixture.h"

#include "game/core/MainManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"

using namespace testing_support;

namespace {

class GameManagerTest : public MenuFixture {};

engine::Vector3 CentreOf(engine::GameObject& model) {
    engine::Transform* body = model.transform().Find("Body");
    return body->gameObject().GetComponent<engine::MeshRenderer>()->bounds().center;
}

// Starting, the garage puts a centred copy of its model in place of the one it was given, and
// the copy is what it shows from then on.
TEST_F(GameManagerTest, ShowsACentredCopyOfItsFirstModel) {
    OpenGarage();
    Step();
    engine::Transform& garageObject = Named("GameManager")->transform();
    ASSERT_EQ(garageObject.childCount(), 1) << "the given model is gone";
    engine::GameObject* shown = garage()->ItemSelected.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(&garageObject.GetChild(0)->gameObject(), shown);
    engine::Vector3 marker = Named("Marker")->transform().position();
    EXPECT_LT(glm::distance(CentreOf(*shown), marker), 1e-4f) << "its centre, not its pivot";
}

// The model the selector hands over replaces the one shown, turned as the marker is.
TEST_F(GameManagerTest, TakesTheSelectedModelOntoTheMarker) {
    OpenGarage();
    Named("Marker")->transform().SetEulerAngles({0, 30, 0});
    garage()->SelectedCharacter(*Named("car3"));
    Step();
    engine::GameObject* shown = garage()->ItemSelected.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Named("GameManager")->transform().childCount(), 1);
    EXPECT_NEAR(shown->transform().eulerAngles().y, 30, 1e-3f);
    EXPECT_LT(glm::distance(CentreOf(*shown), Named("Marker")->transform().position()), 1e-4f);
    EXPECT_TRUE(Shown("car3")) << "the carousel's model stays where it is";
}

// Speed 10 turns the shown model 100° a second about its own centre: a whole turn in 3.6 s.
TEST_F(GameManagerTest, TheTurntableSpinsTheModelAboutItsCentre) {
    OpenGarage();
    garage()->SelectedCharacter(*Named("car1"));
    garage()->TurnTable = true;
    Step();
    engine::GameObject* shown = garage()->ItemSelected.get();
    float start = shown->transform().eulerAngles().y;
    engine::Vector3 centre = CentreOf(*shown);
    StepSeconds(0.9);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(start, shown->transform().eulerAngles().y), 90, 0.5f);
    EXPECT_LT(glm::distance(CentreOf(*shown), centre), 1e-3f);
    StepSeconds(2.7);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(start, shown->transform().eulerAngles().y), 0, 0.5f);
    garage()->TurnTable = false;
    float still = shown->transform().eulerAngles().y;
    Step(10);
    EXPECT_EQ(shown->transform().eulerAngles().y, still);
}

TEST_F(GameManagerTest, CoinsAreSpentOnlyWhenThereAreEnoughAndCanBeRefunded) {
    OpenGarage();
    struct Case {
        int coins, price, left, spent;
    };
    for (const Case& c : {Case{25, 30, 25, 0}, Case{40, 30, 10, 30}, Case{30, 30, 0, 30}}) {
        garage()->Coins = c.coins;
        garage()->CoinsSpent = 0;
        garage()->Purchase(c.price);
        EXPECT_EQ(garage()->Coins, c.left);
        EXPECT_EQ(garage()->CoinsSpent, c.spent);
        garage()->ResetPurshase();
        EXPECT_EQ(garage()->Coins, c.coins);
        EXPECT_EQ(garage()->CoinsSpent, 0);
    }
}

// A sound asked for while another plays takes the clip but does not cut the one playing.
TEST_F(GameManagerTest, OneShotSoundsDoNotCutEachOther) {
    OpenGarage();
    auto* source = Named("GameManager")->GetComponent<engine::AudioSource>();
    garage()->PlaySfx("unlock");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->loop());
    garage()->PlaySfx("locked");
    EXPECT_EQ(source->clip(), "locked");
    StepSeconds(3);
    EXPECT_FALSE(source->isPlaying());
    garage()->PlaySfx("start");
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(GameManagerTest, ChildrenShowsAndHidesTheModel) {
    OpenGarage();
    Step();
    engine::GameObject* shown = garage()->ItemSelected.get();
    garage()->Children(1);
    EXPECT_TRUE(shown->activeSelf());
    garage()->Children(0);
    EXPECT_FALSE(shown->activeSelf());
}

// The menu is where the game state hub first wakes: it exists, survives the load of a level
// and is the same one there.
TEST_F(GameManagerTest, TheMenuWakesTheHub) {
    OpenGarage();
    engine::GameObject* hub = engine::GameObject::Find("Main Manager");
    ASSERT_NE(hub, nullptr);
    MainManager* manager = hub->GetComponent<MainManager>();
    garage()->ChangeToScene("Level1");
    Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Level1");
    EXPECT_EQ(MainManager::Instance(), manager);
}

}  // namespace
