#pragma once
// The neighbour search of the bird flocks: every bird of the scene, as it stood when the
// frame's first search came, sorted into a grid so that a bird finds those near it without
// looking at them all. The grid's cells are twice as wide as the widest search of the frame
// before, so that a search looks into eight cells at most.

#include "engine/core/Math.h"
#include "engine/core/PointGrid.h"

#include <cstdint>
#include <vector>

class BoidUnit;

class BirdNeighbours {
public:
    struct Bird {
        BoidUnit* unit;
        engine::Vector3 position;
        engine::Vector3 forward;
    };

    // A bird is searchable while it is enabled.
    static void Add(BoidUnit& unit);
    static void Remove(BoidUnit& unit);

    // Calls visit(bird) for each bird within `radius` of `centre` whose object is on one of the
    // layers of `layerMask`, the searching bird itself included.
    template <class Visit>
    static void ForEachWithin(const engine::Vector3& centre, float radius, int32_t layerMask,
                              Visit&& visit);

private:
    struct Frame {
        std::vector<Bird> birds;
        std::vector<int32_t> layerBits;
        engine::PointGrid grid;
    };
    // This frame's grid, built on its first use in the frame.
    static const Frame& Current(float radius);
};

template <class Visit>
void BirdNeighbours::ForEachWithin(const engine::Vector3& centre, float radius, int32_t layerMask,
                                   Visit&& visit) {
    if (layerMask == 0) return;
    const Frame& frame = Current(radius);
    frame.grid.ForEachWithin(centre, radius, [&](uint32_t index) {
        if (frame.layerBits[index] & layerMask) visit(frame.birds[index]);
    });
}
