/*
 * Keeps the enabled birds in one process-wide list and answers searches from a snapshot of their
 * poses sorted into a grid. Add and Remove change the list and mark the snapshot stale; Current
 * rebuilds it at the next search, or at the first search of a new frame. Birds that move after the
 * build are therefore still found where they stood at the build.
 */
#include "game/presentation/BirdNeighbours.h"

#include "game/presentation/BoidUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace {

class Flocks final : public engine::ProcessState {
public:
    void Reset() override {
        units.clear();
        frame = -1;
        stale = true;
        widestLastFrame = widestThisFrame = 0;
    }
    bool IsClean() const override { return units.empty(); }
    std::string Describe() const override { return std::to_string(units.size()) + " birds"; }

    std::vector<BoidUnit*> units;
    std::vector<engine::Vector3> positions;
    int64_t frame = -1;  // of the last search
    bool stale = true;   // the grid is to be built before the next search
    float widestLastFrame = 0, widestThisFrame = 0;
};

Flocks flocks;

}  // namespace

void BirdNeighbours::Add(BoidUnit& unit) {
    // A bird listed twice would be visited twice by a search, so a second Add leaves the list
    // alone.
    if (std::find(flocks.units.begin(), flocks.units.end(), &unit) == flocks.units.end())
        flocks.units.push_back(&unit);
    flocks.stale = true;
}

void BirdNeighbours::Remove(BoidUnit& unit) {
    auto found = std::find(flocks.units.begin(), flocks.units.end(), &unit);
    // An unlisted bird is ignored. A listed one is overwritten by the last, so removal does not
    // keep the list's order.
    if (found == flocks.units.end()) return;
    *found = flocks.units.back();
    flocks.units.pop_back();
    flocks.stale = true;
}

const BirdNeighbours::Frame& BirdNeighbours::Current(float radius) {
    // Holds only what the last build put in; every engine starts with a build pending.
    static Frame frame;
    int64_t now = engine::Time::frameCount();
    if (flocks.frame != now) {
        flocks.widestLastFrame = flocks.widestThisFrame;
        flocks.widestThisFrame = 0;
        flocks.frame = now;
        flocks.stale = true;
    }
    if (flocks.stale) {
        frame.birds.clear();
        frame.layerBits.clear();
        flocks.positions.clear();
        for (BoidUnit* unit : flocks.units) {
            const engine::Transform& pose = unit->transform();
            frame.birds.push_back({unit, pose.position(), pose.forward()});
            frame.layerBits.push_back(int32_t(1u << (unit->gameObject().layer() & 31)));
            flocks.positions.push_back(frame.birds.back().position);
        }
        // With radius 10 both last frame and now, cells are 20 wide; the floor of 1 keeps them at
        // least 2 wide.
        frame.grid.Build(flocks.positions, 2 * std::max({flocks.widestLastFrame, radius, 1.0f}));
        flocks.stale = false;
    }
    flocks.widestThisFrame = std::max(flocks.widestThisFrame, radius);
    return frame;
}
