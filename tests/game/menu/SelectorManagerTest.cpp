// The vehicle selector on a small garage: ownership and prices, diamond unlocks kept in the
// store, the saved choice, stepping by keys, taps and drags with the index wrapping, the
// carousel coming to rest, and a carousel of fewer than five models.

#include "tests/game/menu/MenuFixture.h"

#include "game/menu/ItemsManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PrefsStore.h"

using namespace testing_support;
using engine::KeyCode;

namespace {

class SelectorTest : public MenuFixture {};

// A fresh store owns the first aircraft only; every other one shows Unlock with its price.
TEST_F(SelectorTest, AFreshStoreOwnsOnlyTheFirstAndPricesTheRest) {
    OpenGarage();
    const char* prices[] = {"", "5", "10", "20", "30"};
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Index(), index);
        EXPECT_EQ(Shown("Start"), index == 0);
        EXPECT_EQ(Shown("Unlock"), index != 0);
        if (index != 0) EXPECT_EQ(Price(), prices[index]);
        selector()->SelectNext();
    }
    EXPECT_EQ(Named("Diamonds")->GetComponent<engine::Text>()->text, "0");
    EXPECT_EQ(Named("Stars")->GetComponent<engine::Text>()->text, "0");
}

struct UnlockCase {
    const char* name;
    int diamonds;
    int index;
    bool bought;
};

class UnlockTest : public MenuFixture, public testing::WithParamInterface<UnlockCase> {};

// Buying spends the price and stores the balance and the ownership at once; too few diamonds
// changes nothing and sounds the refusal. An exact balance is enough.
TEST_P(UnlockTest, BuysWithDiamondsAndKeepsItInTheStore) {
    const UnlockCase& c = GetParam();
    engine::Prefs::SetInt("TOTAL_DIAMOND", c.diamonds);
    engine::Prefs::Save();
    OpenGarage();
    for (int i = 0; i < c.index; ++i)
        selector()->SelectNext();
    Tap("Unlock");
    std::string key = "CAR_ARRAY" + std::to_string(c.index);
    int left = c.bought ? c.diamonds - SelectorManager::PriceOf(c.index) : c.diamonds;
    EXPECT_EQ(engine::Prefs::GetInt("TOTAL_DIAMOND"), left);
    EXPECT_EQ(engine::Prefs::GetInt(key), c.bought ? 1 : 0);
    EXPECT_EQ(Named("Diamonds")->GetComponent<engine::Text>()->text,
              std::to_string(c.bought ? left : c.diamonds));
    EXPECT_EQ(Shown("Start"), c.bought);
    EXPECT_EQ(Shown("Unlock"), !c.bought);
    auto* sound = Named("GameManager")->GetComponent<engine::AudioSource>();
    EXPECT_EQ(sound->clip(), c.bought ? "unlock" : "locked");
    EXPECT_EQ(log.Contains("NOT ENOUGH COINS !"), !c.bought);
    EXPECT_FALSE(engine::Prefs::Installed()->hasUnsavedChanges()) << "saved at once";

    Restart({});
    EXPECT_EQ(engine::Prefs::GetInt("TOTAL_DIAMOND"), left);
    EXPECT_EQ(engine::Prefs::GetInt(key), c.bought ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Diamonds, UnlockTest,
                         testing::Values(UnlockCase{"TwelveBuyTheThird", 12, 2, true},
                                         UnlockCase{"NineDoNot", 9, 2, false},
                                         UnlockCase{"ThirtyBuyTheLast", 30, 4, true},
                                         UnlockCase{"TwentyNineDoNot", 29, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Start saves the choice at once, so a game killed during the level still flies it next time,
// and hides the main menu.
TEST_F(SelectorTest, StartSavesTheChoiceAtOnce) {
    engine::Prefs::SetInt("CAR_ARRAY3", 1);
    engine::Prefs::Save();
    OpenGarage();
    for (int i = 0; i < 3; ++i)
        Key(KeyCode::RightArrow);
    ASSERT_TRUE(Shown("Start"));
    Tap("Start");
    EXPECT_EQ(engine::Prefs::GetInt("SELECTED_CAR"), 3);
    EXPECT_FALSE(engine::Prefs::Installed()->hasUnsavedChanges());
    EXPECT_FALSE(Shown("MainMenu"));
    EXPECT_EQ(Named("GameManager")->GetComponent<engine::AudioSource>()->clip(), "start");
}

// Back in the menu the carousel is first placed at the first model, then turns to the saved
// choice, whose ownership the buttons show.
TEST_F(SelectorTest, TheSavedChoiceIsWhereTheCarouselComesToRest) {
    engine::Prefs::SetInt("SELECTED_CAR", 3);
    engine::Prefs::SetInt("CAR_ARRAY3", 1);
    OpenGarage();
    EXPECT_EQ(Index(), 3);
    EXPECT_GT(std::abs(engine::Mathf::DeltaAngle(CarouselYaw(), 216)), 1)
        << "turning from the first model";
    EXPECT_TRUE(Shown("Start"));
    Settle();
    EXPECT_NEAR(CarouselYaw(), 216, 0.01f);
}

struct KeyCase {
    const char* name;
    KeyCode key;
    int step;
};

class StepKeyTest : public MenuFixture, public testing::WithParamInterface<KeyCase> {};

// The arrow keys and the d-pad's left and right step the carousel, wrapping at both ends.
TEST_P(StepKeyTest, StepsAndWraps) {
    const KeyCase& c = GetParam();
    OpenGarage();
    Key(c.key);
    EXPECT_EQ(Index(), c.step > 0 ? 1 : 4);
    Key(c.key);
    EXPECT_EQ(Index(), c.step > 0 ? 2 : 3);
    for (int i = 0; i < 3; ++i)
        Key(c.key);
    EXPECT_EQ(Index(), 0) << "five steps go round once";
}

INSTANTIATE_TEST_SUITE_P(Keys, StepKeyTest,
                         testing::Values(KeyCase{"Right", KeyCode::RightArrow, 1},
                                         KeyCase{"Left", KeyCode::LeftArrow, -1},
                                         KeyCase{"Up", KeyCode::UpArrow, 1},
                                         KeyCase{"Down", KeyCode::DownArrow, -1},
                                         KeyCase{"PadRight", KeyCode::PadRight, 1},
                                         KeyCase{"PadLeft", KeyCode::PadLeft, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stepping from the last model to the first turns the short way on, through 360, and comes to
// rest there (its yaw reads 0 again, not 359.99).
TEST_F(SelectorTest, TheCarouselComesToRestPastTheLastModel) {
    OpenGarage();
    Settle();
    selector()->SelectNext();
    int oneStep = Settle();
    for (int i = 0; i < 3; ++i)
        selector()->SelectNext();
    Settle();
    EXPECT_NEAR(CarouselYaw(), 288, 0.01f);
    selector()->SelectNext();
    Step(10);
    EXPECT_GT(CarouselYaw(), 288) << "on through 360, not back through 144";
    int lastToFirst = 10 + Settle();
    EXPECT_FALSE(GetField(*selector(), "pressed").get<bool>()) << "it arrived";
    EXPECT_LE(lastToFirst, oneStep + 2) << "as soon as any other step does";
    EXPECT_NEAR(engine::Mathf::DeltaAngle(CarouselYaw(), 0), 0, 0.01f);
    selector()->SelectPrev();
    Settle();
    EXPECT_FALSE(GetField(*selector(), "pressed").get<bool>());
    EXPECT_NEAR(CarouselYaw(), 288, 0.01f);
}

// A tap on a model that is not selected selects it; a tap on the selected one re-colours it;
// a tap on nothing steps toward the side of the screen it was on.
TEST_F(SelectorTest, TapsSelectModelsAndStepBySides) {
    OpenGarage();
    Settle();
    TapAt(ScreenPointOf("car1"));
    EXPECT_EQ(Index(), 1);
    Settle();
    auto* body =
        Named("car1")->transform().Find("Body")->gameObject().GetComponent<engine::MeshRenderer>();
    TapAt(ScreenPointOf("car1"));
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(body->color, (engine::Color{1, 0, 0, 1})) << "the first colour variant";
    TapAt(ScreenPointOf("car4"));
    EXPECT_EQ(Index(), 4);
    Settle();
    TapAt({1200, 650});  // the sky on the right
    EXPECT_EQ(Index(), 0);
    TapAt({80, 650});  // the sky on the left
    EXPECT_EQ(Index(), 4);
}

// A tap on Start or Unlock presses the button only: the carousel behind it neither steps nor
// takes the model under it.
TEST_F(SelectorTest, ATapOnAButtonLeavesTheCarouselAlone) {
    engine::Prefs::SetInt("TOTAL_DIAMOND", 3);
    OpenGarage();
    Settle();
    Tap("Start");
    EXPECT_EQ(Index(), 0);
    selector()->SelectNext();
    Settle();
    Tap("Unlock");
    EXPECT_TRUE(log.Contains("NOT ENOUGH COINS !")) << "the button was pressed";
    EXPECT_EQ(Index(), 1);
    // A drag that starts on a button does not turn the carousel either.
    float yaw = CarouselYaw();
    Drag(engine::RectTransform::ScreenRectOf(*Named("Unlock")).center(), 300);
    EXPECT_NEAR(CarouselYaw(), yaw, 1e-3f);
    EXPECT_EQ(Index(), 1);
}

// A drag turns the carousel with the finger and lets go at the nearest model, wrapping past
// the last and before the first.
TEST_F(SelectorTest, DragsTurnTheCarouselAndWrap) {
    OpenGarage();
    Settle();
    // 0.02 s × 20 × 180 px = 72°: one model.
    Drag({640, 600}, -180);
    EXPECT_EQ(Index(), 1);
    Settle();
    Drag({640, 600}, 180);
    Drag({640, 600}, 180);
    EXPECT_EQ(Index(), 4) << "before the first comes the last";
    Settle();
    Drag({640, 600}, -170);
    EXPECT_EQ(Index(), 0) << "after the last comes the first";
    Settle();
    EXPECT_NEAR(engine::Mathf::DeltaAngle(CarouselYaw(), 0), 0, 0.01f);
}

// With three models the index wraps at three: no step reaches an empty slot, and the garage
// can take every model.
TEST_F(SelectorTest, AShortCarouselWrapsAtItsModels) {
    GarageOptions options;
    options.models = 3;
    OpenGarage(options);
    EXPECT_EQ(editor()->Items.size(), 5u) << "five slots, two of them empty";
    EXPECT_EQ(selector()->ItemCount(), 3);
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(Index(), 2);
    Key(KeyCode::RightArrow);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Index(), 1);
    Key(KeyCode::RightArrow);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Index(), 0);
    Settle();
    Drag({640, 600}, 240);  // 96° back: the last of three models is 120° round
    EXPECT_EQ(Index(), 2);
    engine::GameObject* carousel = Named("Carousel");
    SelectorManager* chooser = selector();
    for (int i = 0; i < 3; ++i) {
        chooser->Select();
        EXPECT_TRUE(garage()->ItemSelected);
        carousel->SetActive(true);
        chooser->SelectNext();
        Step();
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Select takes the model to the garage display: the carousel and its interface go, the next
// screen shows. A model the coin lock holds is refused with a message, also with no label to
// show it on.
TEST_F(SelectorTest, SelectShowsTheModelInTheGarageUnlessItIsLocked) {
    OpenGarage();
    selector()->SelectNext();
    Named("car1")->GetComponent<ItemsManager>()->Locked = true;
    selector()->Select();
    EXPECT_TRUE(log.Contains("ItemData: Unlock first"));
    EXPECT_TRUE(Shown("Carousel"));
    selector()->SelectNext();
    selector()->Select();
    EXPECT_FALSE(Shown("Carousel"));
    EXPECT_FALSE(Shown("CanvasSelector"));
    EXPECT_TRUE(Shown("LevelMap"));
    engine::GameObject* shown = garage()->ItemSelected.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parent(), Named("GameManager"));
    EXPECT_EQ(shown->name().rfind("car2", 0), 0u) << shown->name();
}

// The coin mechanism of the item data, in memory only: buying unlocks and re-colours, too few
// coins or an owned model only say so.
TEST_F(SelectorTest, CoinPurchasesUnlockTheItemData) {
    OpenGarage();
    auto* model = Named("car0")->GetComponent<ItemsManager>();
    model->Locked = true;
    model->value = 30;
    garage()->Coins = 25;
    selector()->Purchase();
    EXPECT_TRUE(log.Contains("ItemData: Not enough coins"));
    EXPECT_TRUE(model->Locked);
    garage()->Coins = 40;
    selector()->Purchase();
    EXPECT_FALSE(model->Locked);
    EXPECT_EQ(garage()->Coins, 10);
    garage()->Coins = 100;
    selector()->Purchase();
    EXPECT_TRUE(log.Contains("ItemData: Already Owned"));
    model->AvailableAtLvl = 2;
    selector()->ResetPurchase();
    EXPECT_EQ(garage()->Coins, 130) << "the 30 spent come back";
    EXPECT_TRUE(model->Locked) << "above the player's level";
    EXPECT_FALSE(Named("car1")->GetComponent<ItemsManager>()->Locked);
}

}  // namespace
