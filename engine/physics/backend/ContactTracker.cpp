/*
 * Turns Bullet's contact manifolds into enter and exit reports by comparing each step with the
 * pairs already known to touch. AfterStep scans the manifolds, stamps the known pairs it meets,
 * gathers the new ones, takes the pairs left without the current stamp as ended, and only then
 * calls any component. Pairs are keyed by the serials of the two records, lower first, so a
 * manifold finds its pair whichever way round its bodies are. A collider that leaves the world
 * goes through Forget, whose result Deliver sends on. Map entries of ended pairs are kept as
 * spares and filled again.
 */
#include "engine/physics/backend/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/backend/PhysicsBackend.h"

#include <array>
#include <iterator>
#include <utility>

namespace engine {

namespace {

Rigidbody* BodyOf(const Collider& collider) {
    ColliderRecord* record = collider.record();
    return record && record->body ? record->body->owner : nullptr;
}

// Whether this manifold point begins a contact: a trigger needs real overlap, a solid pair
// overlap or a push from the solver.
bool Touches(const btManifoldPoint& point, bool trigger) {
    if (trigger) return point.getDistance() < 0;
    return point.getDistance() <= 0 || point.getAppliedImpulse() > 0;
}

// The impulse the solver applied to the manifold's first body at this point.
btVector3 ImpulseOnFirst(const btManifoldPoint& point) {
    // The normal points from the second body to the first, so a positive impulse along it pushes
    // the first. Friction adds its share along two directions across the normal.
    return point.m_normalWorldOnB * point.getAppliedImpulse() +
           point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
           point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2;
}

ContactPoint Flipped(ContactPoint contact) {
    std::swap(contact.thisCollider, contact.otherCollider);
    contact.normal = -contact.normal;
    return contact;
}

// The components that hear a report: those of the collider's object, then those of its rigid
// body's object when that is another one. Taken before any of them runs, so that a report adding
// components is safe; most objects have a few, which fit without taking from the heap.
class Receivers {
public:
    explicit Receivers(Collider& self) {
        for (const auto& component : self.gameObject().components())
            Add(component.get());
        Rigidbody* body = BodyOf(self);
        if (body && &body->gameObject() != &self.gameObject())
            for (const auto& component : body->gameObject().components())
                Add(component.get());
    }
    Component* const* begin() const { return more_.empty() ? few_.data() : more_.data(); }
    Component* const* end() const { return begin() + count_; }

private:
    void Add(Component* component) {
        if (count_ < few_.size() && more_.empty()) {
            few_[count_++] = component;
            return;
        }
        // The 17th component copies the first 16 over, and from then on more_ holds the whole list
        // in one run for begin and end.
        if (more_.empty()) more_.assign(few_.begin(), few_.begin() + static_cast<long>(count_));
        more_.push_back(component);
        ++count_;
    }

    std::array<Component*, 16> few_{};
    size_t count_ = 0;
    std::vector<Component*> more_;
};

}  // namespace

void ContactTracker::AfterStep(PhysicsWorld::Impl& world) {
    ++stamp_;
    for (auto it = fresh_.begin(); it != fresh_.end();)
        spareFresh_.push_back(fresh_.extract(it++));
    exits_.clear();
    // Scan has to stamp before CollectExits looks for old stamps, and both come before the new
    // pairs go in. A pair whose trigger flag changed can be in both lists: Scan leaves its stamp
    // old and finds it anew, so its old entry must be ended before the new one takes the key.
    Scan(world);
    CollectExits(world);
    // All new pairs are entered before the first report, so when a report removes a collider
    // Forget can drop them, and ReportEnter then finds them gone.
    for (auto& [key, found] : fresh_) {
        TouchingPair pair;
        pair.a = found.a;
        pair.b = found.b;
        pair.trigger = found.trigger;
        pair.seenStep = stamp_;
        StartTouching(key, pair);
    }
    // Reports may enable, disable and destroy colliders: what they change is looked up again.
    for (const auto& [key, found] : fresh_)
        ReportEnter(key, found);
    for (const ExitReport& exit : exits_)
        ReportExit(exit);
}

void ContactTracker::StartTouching(const PairKey& key, const TouchingPair& pair) {
    if (auto known = touching_.find(key); known != touching_.end()) {
        known->second = pair;
        return;
    }
    if (spare_.empty()) {
        touching_.emplace(key, pair);
        return;
    }
    TouchingMap::node_type node = std::move(spare_.back());
    spare_.pop_back();
    node.key() = key;
    node.mapped() = pair;
    touching_.insert(std::move(node));
}

ContactTracker::TouchingMap::iterator ContactTracker::StopTouching(TouchingMap::iterator pair) {
    auto next = std::next(pair);
    spare_.push_back(touching_.extract(pair));
    return next;
}

ContactTracker::Fresh& ContactTracker::FreshEntry(const PairKey& key) {
    if (auto known = fresh_.find(key); known != fresh_.end()) return known->second;
    if (spareFresh_.empty()) return fresh_[key];
    FreshMap::node_type node = std::move(spareFresh_.back());
    spareFresh_.pop_back();
    node.key() = key;
    // The contact list is set aside while the rest of the entry is reset, so impulses from an
    // earlier pair do not add up with the new ones.
    std::vector<ContactPoint> contacts = std::move(node.mapped().contacts);
    contacts.clear();  // its room is kept
    node.mapped() = Fresh{};
    node.mapped().contacts = std::move(contacts);
    return fresh_.insert(std::move(node)).position->second;
}

void ContactTracker::Scan(PhysicsWorld::Impl& world) {
    int manifolds = world.dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = world.dispatcher.getManifoldByIndexInternal(m);
        Actor* first = ActorOf(manifold->getBody0());
        Actor* second = ActorOf(manifold->getBody1());
        if (!first || !second) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // One manifold between two bodies of several parts can hold points of different
            // colliders, so the pair and its layers are worked out for each point.
            Collider* c0 = first->ColliderAt(point.m_index0);
            Collider* c1 = second->ColliderAt(point.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->record() || !c1->record()) continue;
            const ColliderRecord& r0 = *c0->record();
            const ColliderRecord& r1 = *c1->record();
            bool trigger = r0.trigger() || r1.trigger();
            if (!world.LayersCollide(r0.key.layer, r1.key.layer)) continue;
            bool firstIsLow = r0.serial < r1.serial;
            // Serials 7 and 3 give the key {3, 7}, and a is the collider with serial 3, whichever
            // body Bullet put first.
            PairKey key{std::min(r0.serial, r1.serial), std::max(r0.serial, r1.serial)};
            // Once touching, a pair stays so while Bullet keeps any point for it (a couple of
            // centimetres apart at most): resting contacts do not flicker.
            auto known = touching_.find(key);
            if (known != touching_.end() && known->second.trigger == trigger) {
                known->second.seenStep = stamp_;
                continue;
            }
            if (!Touches(point, trigger)) continue;
            Fresh& entry = FreshEntry(key);
            entry.a = firstIsLow ? c0 : c1;
            entry.b = firstIsLow ? c1 : c0;
            entry.trigger = trigger;
            if (trigger) continue;
            // The solver has already changed the velocities by now; the reports want the speed of
            // the approach, from before the step.
            entry.velocityA = world.VelocityOf(*entry.a, true);
            entry.velocityB = world.VelocityOf(*entry.b, true);
            ContactPoint contact;
            contact.point =
                ToVector((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            contact.normal = ToVector(point.m_normalWorldOnB);  // towards the manifold's first body
            contact.separation = point.getDistance();
            contact.thisCollider = c0;
            contact.otherCollider = c1;
            Vector3 impulse = ToVector(ImpulseOnFirst(point));
            // The entry is told from a's side. If the manifold's first body is b's, an impulse of
            // (0, 5, 0) on it is (0, -5, 0) on a.
            if (!firstIsLow) {
                contact = Flipped(contact);
                impulse = -impulse;
            }
            entry.contacts.push_back(contact);
            entry.impulseOnA += impulse;
        }
    }
}

void ContactTracker::CollectExits(const PhysicsWorld::Impl& world) {
    std::vector<ExitReport>& exits = exits_;
    for (auto it = touching_.begin(); it != touching_.end();) {
        const TouchingPair& pair = it->second;
        if (pair.seenStep == stamp_) {
            ++it;
            continue;
        }
        // The other's velocity minus one's own, as seen from a; b gets the negative. A side that
        // has not heard the enter gets no exit.
        Vector3 relative = world.VelocityOf(*pair.b) - world.VelocityOf(*pair.a);
        if (pair.enteredA)
            exits.push_back({pair.a, pair.b, BodyOf(*pair.b), pair.trigger, relative});
        if (pair.enteredB)
            exits.push_back({pair.b, pair.a, BodyOf(*pair.a), pair.trigger, -relative});
        it = StopTouching(it);
    }
}

void ContactTracker::ReportEnter(const PairKey& key, const Fresh& fresh) {
    for (int side = 0; side < 2; ++side) {
        // Looked up again for each side, since the receivers of the first may have removed a
        // collider and with it the pair.
        auto pair = touching_.find(key);
        if (pair == touching_.end()) return;  // one of them left during an earlier report
        // The side is marked before its receivers run: if one of them removes the other collider,
        // Forget sees the mark and lists an exit for this side.
        bool sideA = side == 0;
        (sideA ? pair->second.enteredA : pair->second.enteredB) = true;
        Collider& self = *(sideA ? fresh.a : fresh.b);
        Collider& other = *(sideA ? fresh.b : fresh.a);
        if (fresh.trigger) {
            for (Component* receiver : Receivers(self))
                if (receiver->isActiveAndEnabled() && !receiver->IsDestroyRequested())
                    receiver->OnTriggerEnter(other);
            continue;
        }
        Collision collision = Describe(other, BodyOf(other));
        collision.impulse = sideA ? fresh.impulseOnA : -fresh.impulseOnA;
        // If a falls at -3 onto a resting b, a hears 0 - (-3) = 3 and b hears -3.
        collision.relativeVelocity =
            sideA ? fresh.velocityB - fresh.velocityA : fresh.velocityA - fresh.velocityB;
        collision.contacts.reserve(fresh.contacts.size());
        for (const ContactPoint& contact : fresh.contacts)
            collision.contacts.push_back(sideA ? contact : Flipped(contact));
        for (Component* receiver : Receivers(self))
            if (receiver->isActiveAndEnabled() && !receiver->IsDestroyRequested())
                receiver->OnCollisionEnter(collision);
    }
}

void ContactTracker::ReportExit(const ExitReport& exit) {
    Collision collision;
    if (!exit.trigger) {
        // The body comes from the report and not from BodyOf, because a collider that left may
        // have no record by the time Deliver runs.
        collision = Describe(*exit.other, exit.otherBody);
        collision.relativeVelocity = exit.relativeVelocity;
    }
    for (Component* receiver : Receivers(*exit.self)) {
        if (!receiver->isActiveAndEnabled() || receiver->IsDestroyRequested()) continue;
        if (exit.trigger)
            receiver->OnTriggerExit(*exit.other);
        else
            receiver->OnCollisionExit(collision);
    }
}

ContactTracker::Departure ContactTracker::Forget(Collider& collider,
                                                 const PhysicsWorld::Impl& world) {
    // The exits go into a list of their own: Forget can run inside a report while AfterStep still
    // walks exits_.
    Departure departure;
    Rigidbody* leavingBody = BodyOf(collider);
    for (auto it = touching_.begin(); it != touching_.end();) {
        const TouchingPair& pair = it->second;
        bool isA = pair.a == &collider;
        if (!isA && pair.b != &collider) {
            ++it;
            continue;
        }
        Collider* stays = isA ? pair.b : pair.a;
        // Only the collider that stays is told, and only if it heard the enter; the one leaving
        // gets no report.
        if (isA ? pair.enteredB : pair.enteredA) {
            Vector3 relative = world.VelocityOf(collider) - world.VelocityOf(*stays);
            departure.exits.push_back({stays, &collider, leavingBody, pair.trigger, relative});
        }
        it = StopTouching(it);
    }
    return departure;
}

void ContactTracker::Deliver(const Departure& departure) {
    for (const ExitReport& exit : departure.exits)
        ReportExit(exit);
}

Collision ContactTracker::Describe(Collider& other, Rigidbody* otherBody) {
    Collision collision;
    collision.collider = &other;
    collision.gameObject = &other.gameObject();
    collision.rigidbody = otherBody;
    // With a body the transform is that of the body's object, while gameObject stays the
    // collider's own.
    collision.transform = otherBody ? &otherBody->transform() : &other.transform();
    return collision;
}

}  // namespace engine
