// The event channels: order, double subscription, removal, raises with nobody listening, and
// subscriptions that end with their component.

#include "game/core/EventChannel.h"
#include "game/core/UIEventsPublisher.h"

#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <thread>

using namespace engine;
using testing::ElementsAre;

namespace {

// Plain listeners and one scene component are bound to static event channels, and their handlers
// append names to one shared list. Each test subscribes, raises through the owning class and
// compares that list, which shows both which handlers ran and in what order. The channels outlive
// any single test and hold the addresses of listeners that are locals of the test. The Horn tests
// therefore take off what they subscribed before they end, and the component does so when it is
// disabled.
std::vector<std::string> calls;

// Declared ahead of its body because the alias below names it and the class then holds a member of
// that alias type.
class Horn;
using HornChannel = EventChannel<Horn>;

class Horn {
public:
    // Defining the member here instantiates the channel while Horn is still incomplete, so the
    // channel's class body must not need Horn's size or members.
    static inline HornChannel OnHonk{"Horn.OnHonk"};
    static void Honk() { OnHonk.Raise(); }
};

struct Listener {
    std::string name;
    void Hear() { calls.push_back(name); }
    // A second method on the same target, so a test can tell whether removal compares the method
    // as well as the object.
    void Other() { calls.push_back(name + " other"); }
};

class EventChannelTest : public testing_support::EngineTest {
protected:
    // The list is global and keeps what the previous test wrote, so it is emptied before each
    // test.
    EventChannelTest() { calls.clear(); }
};

TEST_F(EventChannelTest, RaiseWithNoSubscribersDoesNothing) {
    EXPECT_FALSE(Horn::OnHonk.HasSubscribers());
    Horn::Honk();
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventChannelTest, HandlersRunInSubscriptionOrder) {
    Listener a{"a"}, b{"b"}, c{"c"};
    // The order b, a, c matches neither the names nor the declarations, so a channel that sorted
    // its handlers would fail here.
    Horn::OnHonk.Subscribe({&b, &Listener::Hear});
    Horn::OnHonk.Subscribe({&a, &Listener::Hear});
    Horn::OnHonk.Subscribe({&c, &Listener::Hear});
    Horn::Honk();
    EXPECT_THAT(calls, ElementsAre("b", "a", "c"));
    // The listeners die with this scope while the channel lives on, so their addresses must come
    // out of it first.
    for (Listener* l : {&a, &b, &c}) Horn::OnHonk.Unsubscribe({l, &Listener::Hear});
}

TEST_F(EventChannelTest, DoubleSubscriptionRunsTwiceAndUnsubscribeTakesTheLastMatch) {
    Listener a{"a"}, b{"b"};
    Horn::OnHonk.Subscribe({&a, &Listener::Hear});
    Horn::OnHonk.Subscribe({&b, &Listener::Hear});
    Horn::OnHonk.Subscribe({&a, &Listener::Hear});
    Horn::Honk();
    EXPECT_THAT(calls, ElementsAre("a", "b", "a"));
    calls.clear();
    // The list is a, b, a. Taking off the last match leaves a, b; taking off the first would leave
    // b, a, which the next check would catch.
    Horn::OnHonk.Unsubscribe({&a, &Listener::Hear});
    Horn::Honk();
    EXPECT_THAT(calls, ElementsAre("a", "b"));
    // One subscription of a is still there: two were made and one call removes one.
    Horn::OnHonk.Unsubscribe({&a, &Listener::Hear});
    Horn::OnHonk.Unsubscribe({&b, &Listener::Hear});
}

TEST_F(EventChannelTest, UnsubscribingWhatWasNeverSubscribedChangesNothing) {
    Listener a{"a"};
    Horn::OnHonk.Subscribe({&a, &Listener::Hear});
    Horn::OnHonk.Unsubscribe({&a, &Listener::Other});  // same target, other method
    // It carries the same name as the subscribed listener, so only its address tells the two
    // apart.
    Listener stranger{"a"};
    Horn::OnHonk.Unsubscribe({&stranger, &Listener::Hear});  // same method, other target
    EXPECT_EQ(Horn::OnHonk.Count(), 1u);
    Horn::OnHonk.Unsubscribe({&a, &Listener::Hear});
    EXPECT_FALSE(Horn::OnHonk.HasSubscribers());
}

TEST_F(EventChannelTest, ARaiseWorksOnTheListItRead) {
    // One handler adds a listener and removes another during the raise.
    struct Meddler {
        Listener* added;
        Listener* removed;
        void Hear() {
            calls.push_back("meddler");
            // The raise under way started with meddler, doomed. These two calls turn the stored
            // list into meddler, late, but the running raise still calls doomed and does not reach
            // late.
            Horn::OnHonk.Subscribe({added, &Listener::Hear});
            Horn::OnHonk.Unsubscribe({removed, &Listener::Hear});
        }
    };
    Listener late{"late"}, doomed{"doomed"};
    Meddler meddler{&late, &doomed};
    Horn::OnHonk.Subscribe({&meddler, &Meddler::Hear});
    Horn::OnHonk.Subscribe({&doomed, &Listener::Hear});
    Horn::Honk();
    EXPECT_THAT(calls, ElementsAre("meddler", "doomed"));
    // Left subscribed, the meddler would log itself again and add late a second time during the
    // next raise.
    Horn::OnHonk.Unsubscribe({&meddler, &Meddler::Hear});
    calls.clear();
    Horn::Honk();
    EXPECT_THAT(calls, ElementsAre("late"));
    Horn::OnHonk.Unsubscribe({&late, &Listener::Hear});
}

TEST_F(EventChannelTest, SubscriptionsFromManyThreadsAreAllKept) {
    // Sized in full before a thread starts, so the vector never moves the listeners whose
    // addresses are handed out.
    std::vector<Listener> listeners(400);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The counter t is captured by value because the loop changes it while earlier threads may
        // still be starting.
        threads.emplace_back([&, t] {
            // Each thread takes every fourth listener: thread 1 takes 1, 5, up to 397. The four
            // shares of 100 don't overlap, so a count below 400 means that a subscription was
            // lost.
            for (int i = t; i < 400; i += 4) Horn::OnHonk.Subscribe({&listeners[i], &Listener::Hear});
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(Horn::OnHonk.Count(), 400u);
    for (auto& l : listeners) Horn::OnHonk.Unsubscribe({&l, &Listener::Hear});
    EXPECT_EQ(Horn::OnHonk.Count(), 0u);
}

// A virtual handler bound through the base runs the most derived override.
struct BaseHandler {
    virtual ~BaseHandler() = default;
    virtual void Hear() { calls.push_back("base"); }
};
struct DerivedHandler : BaseHandler {
    void Hear() override { calls.push_back("derived"); }
};

TEST_F(EventChannelTest, BindingAVirtualCallsTheMostDerivedOverride) {
    DerivedHandler handler;
    BaseHandler* base = &handler;
    // Target and method are both given through the base type, so only virtual dispatch at the time
    // of the call can reach the override.
    Horn::OnHonk.Subscribe({base, &BaseHandler::Hear});
    Horn::Honk();
    Horn::OnHonk.Unsubscribe({base, &BaseHandler::Hear});
    EXPECT_THAT(calls, ElementsAre("derived"));
}

// A component of a scene that listens to Play while enabled.
class PlayListener : public Behaviour {
public:
    void OnEnable() override { UIEventsPublisher::OnPlayEvent.Subscribe({this, &PlayListener::OnPlay}); }
    void OnDisable() override {
        // Must name the same target and method as OnEnable, since removal matches on both.
        UIEventsPublisher::OnPlayEvent.Unsubscribe({this, &PlayListener::OnPlay});
    }
    void OnPlay() { calls.push_back(gameObject().name()); }
};

TEST_F(EventChannelTest, NoHandlerOfAnUnloadedSceneRuns) {
    WriteFile("content/build.json", R"({"scenes": ["One", "Two"]})");
    WriteFile("content/scenes/One.json", R"({"objects": [{"name": "Start Menu"}]})");
    WriteFile("content/scenes/Two.json", R"({"objects": []})");
    engine->scenes().SetContent(TempDir() / "content");
    engine->types().Add<UIEventsPublisher>("UIEventsPublisher");
    engine->scenes().LoadNow("One");
    // The raise below comes with no frame in between, so the component has to be subscribed as
    // soon as it is added.
    GameObject::Find("Start Menu")->AddComponent<PlayListener>();
    GameObject* publisherObject = Create("Play Button");
    // The publisher has to outlive scene One, because it raises the event again after that scene
    // is gone.
    DontDestroyOnLoad(publisherObject);
    auto* publisher = publisherObject->AddComponent<UIEventsPublisher>();
    publisher->PublishPlay();
    EXPECT_THAT(calls, ElementsAre("Start Menu"));
    calls.clear();
    SceneManager::LoadScene("Two");
    // LoadScene is only a request here; the frame carries out the change, which disables the
    // listener of the old scene.
    Step(1);
    publisher->PublishPlay();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(UIEventsPublisher::OnPlayEvent.HasSubscribers());
}

TEST_F(EventChannelTest, ShutdownReportsASubscriptionLeftBehind) {
    Listener forgetful{"forgetful"};
    UIEventsPublisher::OnPlayEvent.Subscribe({&forgetful, &Listener::Hear});
    // Ends the engine inside the test, while the log can still be read for what shutdown wrote.
    engine.reset();
    EXPECT_TRUE(log.Contains("Left behind at shutdown: UIEventsPublisher.OnPlayEvent"));
    EXPECT_FALSE(UIEventsPublisher::OnPlayEvent.HasSubscribers());
}

}  // namespace
