// The HUD's count of collected pickups.

#include "tests/support/GameTest.h"

#include "game/level/CollectibleCounter.h"

#include "engine/ui/Text.h"

#include <gmock/gmock.h>

using namespace Skylark;
using engine::Json;

namespace {

class CollectibleCounterTest : public testing_support::GameTest {
protected:
    // Takes the fields by value since it adds the type itself. The text and the counter share the
    // object with id 1, so a test binds them with "counterText": 1, or leaves that out to get a
    // counter without its text.
    CollectibleCounter* LoadCounter(Json fields) {
        fields["type"] = "CollectibleCounter";
        Json object = {{"id", 1},
                       {"name", "Counter"},
                       {"components", Json::array({{{"type", "Text"}, {"text", "-"}}, fields})}};
        LoadSceneText(Json{{"objects", Json::array({object})}}.dump());
        Step(1);
        return engine::GameObject::Find("Counter")->GetComponent<CollectibleCounter>();
    }
    std::string Shown() {
        return engine::GameObject::Find("Counter")->GetComponent<engine::Text>()->text;
    }
};

TEST_F(CollectibleCounterTest, CountsFromZeroBetweenPrefixAndPostfix) {
    CollectibleCounter* counter =
        LoadCounter({{"counterText", 1}, {"prefix", "x"}, {"postfix", " stars"}, {"count", 9}});
    // The 9 stored in the scene is dropped: the count begins at 0 when the counter starts.
    EXPECT_EQ(Shown(), "x0 stars");
    EXPECT_EQ(counter->GetValue(), 0);
    for (int i = 0; i < 12; ++i)
        counter->OnCollected();
    EXPECT_EQ(Shown(), "x12 stars");
    EXPECT_EQ(counter->GetValue(), 12);
    counter->Reset();
    EXPECT_EQ(Shown(), "x0 stars");
    EXPECT_EQ(counter->GetValue(), 0);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(CollectibleCounterTest, WithoutItsTextItOnlyReportsTheMissingReference) {
    CollectibleCounter* counter = LoadCounter({{"count", 4}});
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Counter Text Reference cannot be Null"));
    counter->OnCollected();
    counter->Reset();
    // One report comes from the start and one each from OnCollected and Reset. None of them
    // touches the count, so the scene's 4 and the text's "-" both survive.
    EXPECT_EQ(log.Count("Counter Text Reference cannot be Null"), 3);
    EXPECT_EQ(counter->GetValue(), 4);
    EXPECT_EQ(Shown(), "-");
}

}  // namespace
