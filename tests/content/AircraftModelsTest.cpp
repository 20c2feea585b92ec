// The five aircraft are described once: the menu's display model of each, with nothing that
// flies, sounds or collides, is the very model the level's aircraft is built on.

#include "app/BuildPaths.h"
#include "tests/support/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/ModelRenderer.h"

#include <gmock/gmock.h>

#include <string>

namespace {

// Loads the display prefab and the flying prefab of each aircraft from the game's real content and
// compares the parts their renderers draw. PartsOf pulls those parts out of the Model and
// Propeller children in a fixed order, so two aircraft can be compared as plain JSON lists. The
// test also checks that the display prefab carries nothing but renderers.
class AircraftModels : public testing_support::GameTest {
protected:
    AircraftModels() : GameTest({}, app::build::ContentDir()) {}

    static std::vector<engine::Json> PartsOf(const engine::GameObject& aircraft) {
        std::vector<engine::Json> parts;
        for (const char* child : {"Model", "Propeller"}) {
            engine::Transform* found = aircraft.transform().Find(child);
            // A missing child or renderer gives an empty list instead of a partial one, so the
            // caller can tell by the size alone.
            if (!found) return {};
            auto* model = found->gameObject().GetComponent<engine::ModelRenderer>();
            if (!model) return {};
            parts.push_back(GetField(*model, "parts"));
        }
        return parts;
    }
};

TEST_F(AircraftModels, EachDisplayModelIsTheFlyingAircraftsModelAlone) {
    for (int n = 1; n <= 5; ++n) {
        std::string name = "plane" + std::to_string(n);
        SCOPED_TRACE(name);
        engine::GameObject* shown = engine::InstantiatePrefab("prefabs/models/" + name + ".json");
        engine::GameObject* flying = engine::InstantiatePrefab("prefabs/" + name + ".json");
        ASSERT_TRUE(shown && flying);
        EXPECT_EQ(shown->name(), name);
        EXPECT_TRUE(shown->components().empty()) << "no body, take-off detector or engine hum";
        for (engine::Transform* child : shown->transform().children())
            for (const auto& component : child->gameObject().components())
                EXPECT_THAT(component->typeName(),
                            testing::AnyOf("ModelRenderer", "MeshRenderer"))
                    << child->gameObject().name() << " draws and nothing else";
        std::vector<engine::Json> parts = PartsOf(*shown);
        // Without this check, two aircraft that both lack their parts would give two empty lists
        // and compare as equal.
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts, PartsOf(*flying));
    }
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
