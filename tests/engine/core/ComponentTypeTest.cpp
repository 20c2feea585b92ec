// A module's list of self-registered component types, handed to a registry: each class after the
// class it derives from (so it inherits that class's fields and methods) whatever order the
// program initialised the source files in, and a clear error for a name given twice or a base
// class nobody registered.

#include "engine/core/ComponentType.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;
using testing::HasSubstr;

namespace {

class Vehicle : public Behaviour {
public:
    float speed = 3.0f;
    void Honk() {}
    static void Reflect(TypeBuilder<Vehicle>& type) {
        type.Field("speed", &Vehicle::speed).Method("Honk", &Vehicle::Honk);
    }
};

class Glider : public Vehicle {
public:
    int wings = 2;
    static void Reflect(TypeBuilder<Glider>& type) { type.Field("wings", &Glider::wings); }
};

class Kite : public Glider {};

// The message of the logic_error that registering `list` throws, empty when none.
std::string RegistrationError(const ComponentTypeList& list, TypeRegistry& types) {
    try {
        list.AddTo(types);
    } catch (const std::logic_error& error) {
        return error.what();
    }
    return "";
}

TEST(ComponentTypeTest, EachTypeIsRegisteredAfterItsBaseWhateverTheListOrder) {
    // The derived classes' source files happen to be initialised first.
    ComponentTypeList list("test");
    const ComponentType<Kite, Glider> kite(list, "Kite");
    const ComponentType<Glider, Vehicle> glider(list, "Glider");
    const ComponentType<Vehicle> vehicle(list, "Vehicle");

    TypeRegistry types;
    list.AddTo(types);

    const TypeInfo* kiteType = types.Find("Kite");
    ASSERT_NE(kiteType, nullptr);
    EXPECT_EQ(kiteType->base, types.Find("Glider"));
    EXPECT_EQ(types.Find("Glider")->base, types.Find("Vehicle"));
    EXPECT_EQ(types.Find("Vehicle")->base, nullptr);
    EXPECT_EQ(types.Find<Kite>(), kiteType);
    // Inherited through the chain: what a scene sets on a Kite.
    ASSERT_NE(kiteType->FindField("speed"), nullptr);
    EXPECT_EQ(kiteType->FindField("speed")->defaultValue, 3.0f);
    EXPECT_NE(kiteType->FindField("wings"), nullptr);
    EXPECT_NE(kiteType->FindMethod("Honk"), nullptr);
    EXPECT_NE(kiteType->create, nullptr);
}

TEST(ComponentTypeTest, ABaseFromAnotherListAlreadyRegisteredIsFound) {
    // A game class deriving from an engine class: the engine's list goes first.
    ComponentTypeList engineList("engine");
    const ComponentType<Vehicle> vehicle(engineList, "Vehicle");
    ComponentTypeList gameList("game");
    const ComponentType<Glider, Vehicle> glider(gameList, "Glider");

    TypeRegistry types;
    engineList.AddTo(types);
    gameList.AddTo(types);
    EXPECT_EQ(types.Find("Glider")->base, types.Find("Vehicle"));
}

TEST(ComponentTypeTest, ANameGivenTwiceOrAnUnregisteredBaseIsRefusedByName) {
    ComponentTypeList twice("render");
    const ComponentType<Vehicle> first(twice, "Vehicle");
    const ComponentType<Glider> second(twice, "Vehicle");
    TypeRegistry types;
    EXPECT_EQ(RegistrationError(twice, types), "the render type Vehicle is registered twice");

    ComponentTypeList orphan("game");
    const ComponentType<Glider, Vehicle> glider(orphan, "Glider");
    TypeRegistry empty;
    EXPECT_EQ(RegistrationError(orphan, empty),
              "the game type Glider derives from a class that is not registered");
    EXPECT_EQ(empty.Find("Glider"), nullptr);
}

}  // namespace
