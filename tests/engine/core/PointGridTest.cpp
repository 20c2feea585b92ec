// The neighbour search over points: what it reports is exactly what a look at every point would
// report, for small and large radii, far and odd points; only the cost differs.

#include "engine/core/PointGrid.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

std::vector<uint32_t> Found(const PointGrid& grid, const Vector3& centre, float radius) {
    std::vector<uint32_t> found;
    grid.ForEachWithin(centre, radius, [&](uint32_t index) { found.push_back(index); });
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<uint32_t> LookAtEveryPoint(const std::vector<Vector3>& points, const Vector3& centre,
                                       float radius) {
    std::vector<uint32_t> found;
    for (uint32_t i = 0; i < points.size(); ++i)
        if (glm::dot(points[i] - centre, points[i] - centre) <= radius * radius) found.push_back(i);
    return found;
}

struct SearchCase {
    float cellSize;
    float radius;
};

TEST(PointGridTest, FindsWhatALookAtEveryPointFinds) {
    RandomSource random(5);
    std::vector<Vector3> points;
    for (int i = 0; i < 2000; ++i)
        points.push_back(random.InsideUnitSphere() * 120.0f + Vector3{500, -40, 0});
    // Points on cell edges, doubled, and far beyond any level.
    points.push_back({0, 0, 0});
    points.push_back({0, 0, 0});
    points.push_back({510, -40, 0});
    points.push_back({1e9f, 0, -1e9f});
    const SearchCase cases[] = {{10, 10},  {10, 3}, {10, 0},    {10, 35},
                                {10, 250}, {4, 10}, {50, 1e10f}};
    for (const SearchCase& c : cases) {
        PointGrid grid;
        grid.Build(points, c.cellSize);
        for (int query = 0; query < 60; ++query) {
            Vector3 centre = query == 0 ? Vector3{0, 0, 0}
                             : query == 1
                                 ? Vector3{500, -40, 0}
                                 : random.InsideUnitSphere() * 150.0f + Vector3{500, -40, 0};
            ASSERT_EQ(Found(grid, centre, c.radius), LookAtEveryPoint(points, centre, c.radius))
                << "cells " << c.cellSize << ", radius " << c.radius << ", query " << query;
        }
    }
}

TEST(PointGridTest, ThePointAtTheEdgeCountsAndOddInputsFindNothingWrong) {
    PointGrid grid;
    std::vector<Vector3> points{{0, 0, 0}, {10, 0, 0}, {NAN, 0, 0}};
    grid.Build(points, 10);
    EXPECT_EQ(Found(grid, {0, 0, 0}, 10), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(Found(grid, {0, 0, 0}, -1), std::vector<uint32_t>{});
    EXPECT_EQ(Found(grid, {0, 0, 0}, NAN), std::vector<uint32_t>{});
    grid.Build(points, 0);  // a cell size that cannot be is taken as a metre
    EXPECT_EQ(Found(grid, {10, 0, 0}, 0.5f), std::vector<uint32_t>{1});
    grid.Build({}, 10);
    EXPECT_EQ(Found(grid, {0, 0, 0}, 100), std::vector<uint32_t>{});
}

}  // namespace
