#pragma once
// Points sorted into cubic cells, so that the points near one are found by looking in the few
// cells a sphere touches rather than at every point: a neighbour search whose cost grows with
// the neighbours, not with the number of points. Built anew whenever the points have moved
// (once a frame for a flock of birds), which costs a sort of the points.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class PointGrid {
public:
    // Sorts the points into cells `cellSize` metres across (searches are quickest with a
    // radius near it). Their indices are what searches report.
    void Build(const std::vector<Vector3>& points, float cellSize);

    // Calls visit(index) for each point within `radius` of `centre` (the edge included), in
    // no set order. A radius far larger than the cells walks the filled cells instead of
    // every cell the sphere touches.
    template <class Visit>
    void ForEachWithin(const Vector3& centre, float radius, Visit&& visit) const;

    size_t size() const { return points_.size(); }
    float cellSize() const { return cellSize_; }

private:
    struct Cell {
        uint64_t key;
        uint32_t first, count;  // in order_
    };

    uint64_t KeyOf(const Vector3& point) const;
    static uint64_t KeyOf(int64_t x, int64_t y, int64_t z);
    // The cell of `key`, or nullptr when it holds no point.
    const Cell* Find(uint64_t key) const;
    int64_t CellIndex(float coordinate) const;

    float cellSize_ = 1;
    std::vector<Vector3> points_;
    std::vector<uint32_t> order_;  // point indices, cell by cell
    std::vector<Cell> cells_;      // by key
    // Open addressing over the cells, a power of two long.
    std::vector<int32_t> table_;
};

template <class Visit>
void PointGrid::ForEachWithin(const Vector3& centre, float radius, Visit&& visit) const {
    if (points_.empty() || !(radius >= 0)) return;
    float radiusSquared = radius * radius;
    auto visitCell = [&](const Cell& cell) {
        for (uint32_t i = cell.first; i < cell.first + cell.count; ++i) {
            uint32_t index = order_[i];
            Vector3 offset = points_[index] - centre;
            if (glm::dot(offset, offset) <= radiusSquared) visit(index);
        }
    };
    int64_t lowX = CellIndex(centre.x - radius), highX = CellIndex(centre.x + radius);
    int64_t lowY = CellIndex(centre.y - radius), highY = CellIndex(centre.y + radius);
    int64_t lowZ = CellIndex(centre.z - radius), highZ = CellIndex(centre.z + radius);
    double touched = double(highX - lowX + 1) * double(highY - lowY + 1) * double(highZ - lowZ + 1);
    if (touched > double(cells_.size())) {
        for (const Cell& cell : cells_)
            visitCell(cell);
        return;
    }
    for (int64_t x = lowX; x <= highX; ++x)
        for (int64_t y = lowY; y <= highY; ++y)
            for (int64_t z = lowZ; z <= highZ; ++z)
                if (const Cell* cell = Find(KeyOf(x, y, z))) visitCell(*cell);
}

}  // namespace engine
