/*
 * Groups points by the cube they lie in and finds a cube's points through a hash table. Build
 * packs each point's three cell numbers into one 64-bit key, sorts by it and records each run of
 * equal keys as a cell. Find looks up such a key, so both must get it from KeyOf.
 */
#include "engine/core/PointGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Cells far past any level's size fold onto the edge ones; nothing is lost, only slower to find.
constexpr int64_t kCellLimit = (int64_t{1} << 20) - 1;

uint64_t Mixed(uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return key;
}
}  // namespace

void PointGrid::Build(const std::vector<Vector3>& points, float cellSize) {
    cellSize_ = cellSize > 1e-3f && std::isfinite(cellSize) ? cellSize : 1;
    points_ = points;
    std::vector<std::pair<uint64_t, uint32_t>> keyed(points_.size());
    for (uint32_t i = 0; i < points_.size(); ++i)
        keyed[i] = {KeyOf(points_[i]), i};
    // Pairs compare by key and then by index, so a cell's points end up side by side, lowest index
    // first.
    std::sort(keyed.begin(), keyed.end());
    order_.resize(keyed.size());
    cells_.clear();
    for (uint32_t i = 0; i < keyed.size(); ++i) {
        order_[i] = keyed[i].second;
        if (cells_.empty() || cells_.back().key != keyed[i].first)
            cells_.push_back({keyed[i].first, i, 0});
        ++cells_.back().count;
    }
    // At least two slots per cell: 20 cells give 64 slots. The slots left empty are what ends the
    // probing in Find.
    size_t length = 16;
    while (length < cells_.size() * 2)
        length *= 2;
    table_.assign(length, -1);
    for (size_t c = 0; c < cells_.size(); ++c) {
        size_t slot = Mixed(cells_[c].key) & (length - 1);
        while (table_[slot] >= 0)
            slot = (slot + 1) & (length - 1);
        table_[slot] = static_cast<int32_t>(c);
    }
}

int64_t PointGrid::CellIndex(float coordinate) const {
    float cell = std::floor(coordinate / cellSize_);
    if (!(cell > -kCellLimit)) return -kCellLimit;  // also a point that is not a number
    if (cell > kCellLimit) return kCellLimit;
    return static_cast<int64_t>(cell);
}

uint64_t PointGrid::KeyOf(const Vector3& point) const {
    return KeyOf(CellIndex(point.x), CellIndex(point.y), CellIndex(point.z));
}

uint64_t PointGrid::KeyOf(int64_t x, int64_t y, int64_t z) {
    // Adding the limit turns cell numbers into 0 to 2^21 - 2, so none spills into its neighbour's
    // 21 bits; cell -1 becomes 1048574.
    auto bits = [](int64_t value) { return static_cast<uint64_t>(value + kCellLimit) & 0x1fffff; };
    return bits(x) << 42 | bits(y) << 21 | bits(z);
}

const PointGrid::Cell* PointGrid::Find(uint64_t key) const {
    size_t mask = table_.size() - 1;
    for (size_t slot = Mixed(key) & mask;; slot = (slot + 1) & mask) {
        int32_t cell = table_[slot];
        if (cell < 0) return nullptr;
        if (cells_[cell].key == key) return &cells_[cell];
    }
}

}  // namespace engine
