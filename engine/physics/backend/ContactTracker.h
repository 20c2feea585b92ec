#pragma once
// Private to engine/physics: which pairs of colliders touch from one step to the next, and the
// enter and exit reports that follow from it. A pair that keeps touching reports nothing more.
//
// Order of reports after a step: every enter (collision or trigger), then every exit, each
// group in the order the colliders were enabled; for each pair the side enabled first hears
// first. A side hears an exit only after it heard the enter. When a collider leaves the world
// (disabled, deactivated, destroyed) the colliders still touching it hear the exit at once.

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <map>
#include <vector>

namespace engine {

class Collider;
class Component;
class Rigidbody;

class ContactTracker {
public:
    // Reads the touching pairs out of Bullet's contact manifolds and reports the changes.
    void AfterStep(PhysicsWorld::Impl& world);

    // A collider is about to leave the world: its pairs are dropped. Call before its record
    // goes, then Deliver the result once the world is consistent again.
    struct Departure;
    Departure Forget(Collider& collider, const PhysicsWorld::Impl& world);
    void Deliver(const Departure& departure);

    void Clear() {
        touching_.clear();
        spare_.clear();
    }
    size_t touchingCount() const { return touching_.size(); }

private:
    struct PairKey {
        uint64_t low = 0;
        uint64_t high = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    struct TouchingPair {
        Collider* a = nullptr;  // the collider enabled first
        Collider* b = nullptr;
        bool trigger = false;
        bool enteredA = false;  // the side has heard the enter
        bool enteredB = false;
        uint64_t seenStep = 0;
    };
    // A pair found touching this step that was not touching before.
    struct Fresh {
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        std::vector<ContactPoint> contacts;  // as seen from a
        Vector3 impulseOnA{0, 0, 0};
        Vector3 velocityA{0, 0, 0};
        Vector3 velocityB{0, 0, 0};
    };

public:
    // `self` hears that its contact with `other` ended.
    struct ExitReport {
        Collider* self = nullptr;
        Collider* other = nullptr;
        Rigidbody* otherBody = nullptr;
        bool trigger = false;
        Vector3 relativeVelocity{0, 0, 0};
    };
    struct Departure {
        std::vector<ExitReport> exits;
    };

private:
    using TouchingMap = std::map<PairKey, TouchingPair>;
    using FreshMap = std::map<PairKey, Fresh>;

    void Scan(PhysicsWorld::Impl& world);
    void CollectExits(const PhysicsWorld::Impl& world);
    void ReportEnter(const PairKey& key, const Fresh& fresh);
    static void ReportExit(const ExitReport& exit);
    static Collision Describe(Collider& other, Rigidbody* otherBody);
    void StartTouching(const PairKey& key, const TouchingPair& pair);
    TouchingMap::iterator StopTouching(TouchingMap::iterator pair);
    Fresh& FreshEntry(const PairKey& key);

    TouchingMap touching_;
    uint64_t stamp_ = 0;
    // What a step found and what ended, and the map entries of pairs that ended, kept from step
    // to step so that contacts coming and going take nothing from the heap once play has begun.
    FreshMap fresh_;
    std::vector<ExitReport> exits_;
    std::vector<TouchingMap::node_type> spare_;
    std::vector<FreshMap::node_type> spareFresh_;
};

}  // namespace engine
