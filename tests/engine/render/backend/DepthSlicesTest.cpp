// The slices of the depth range that cameras take in turn between clears of the depth buffer.

#include "engine/render/backend/DepthSlices.h"

#include <gtest/gtest.h>

#include <vector>

using engine::gl::DepthSlices;

namespace {

struct Camera {
    bool startsAfresh = true;
    bool wholeBuffer = true;
};

struct Expected {
    bool clear;
    float nearDepth, farDepth;
};

struct SlicesCase {
    const char* name;
    int count;
    std::vector<Camera> cameras;
    std::vector<Expected> steps;
};

class DepthSlicesTest : public testing::TestWithParam<SlicesCase> {};

TEST_P(DepthSlicesTest, EachFreshStartIsNearerOrClears) {
    const SlicesCase& c = GetParam();
    DepthSlices slices(c.count);
    ASSERT_EQ(c.cameras.size(), c.steps.size());
    for (size_t i = 0; i < c.cameras.size(); ++i) {
        DepthSlices::Step step = slices.Begin(c.cameras[i].startsAfresh, c.cameras[i].wholeBuffer);
        EXPECT_EQ(step.clear, c.steps[i].clear) << "camera " << i;
        EXPECT_EQ(step.nearDepth, c.steps[i].nearDepth) << "camera " << i;
        EXPECT_EQ(step.farDepth, c.steps[i].farDepth) << "camera " << i;
    }
}

constexpr Camera kFresh{true, true};
constexpr Camera kKeeps{false, true};
constexpr Camera kPartOfTheBuffer{true, false};

INSTANTIATE_TEST_SUITE_P(
    Cameras, DepthSlicesTest,
    testing::Values(
        SlicesCase{"OneSliceClearsEveryTime",
                   1,
                   {kFresh, kFresh, kKeeps, kFresh},
                   {{true, 0, 1}, {true, 0, 1}, {false, 0, 1}, {true, 0, 1}}},
        SlicesCase{"FourSlicesClearOnceInFour",
                   4,
                   {kFresh, kFresh, kFresh, kFresh, kFresh, kFresh},
                   {{true, 0.75f, 1},
                    {false, 0.5f, 0.75f},
                    {false, 0.25f, 0.5f},
                    {false, 0, 0.25f},
                    {true, 0.75f, 1},
                    {false, 0.5f, 0.75f}}},
        // A camera that keeps the depth draws against what the one before it left.
        SlicesCase{
            "KeepingTheDepthStaysInTheSlice",
            4,
            {kFresh, kKeeps, kFresh, kKeeps},
            {{true, 0.75f, 1}, {false, 0.75f, 1}, {false, 0.5f, 0.75f}, {false, 0.5f, 0.75f}}},
        // Outside a viewport the buffer must stay as it was, so only a clear will do.
        SlicesCase{
            "PartOfTheBufferClearsForRealInTheSameSlice",
            4,
            {kFresh, kFresh, kPartOfTheBuffer, kFresh},
            {{true, 0.75f, 1}, {false, 0.5f, 0.75f}, {true, 0.5f, 0.75f}, {false, 0.25f, 0.5f}}},
        // Nothing is known of a new buffer, so the first camera clears it even when it keeps
        // depth or draws into part of it.
        SlicesCase{"ANewBufferIsClearedByTheFirstWholeFreshStart",
                   4,
                   {kKeeps, kPartOfTheBuffer, kFresh, kFresh},
                   {{false, 0.75f, 1}, {true, 0.75f, 1}, {true, 0.75f, 1}, {false, 0.5f, 0.75f}}},
        SlicesCase{"ThreeSlicesMeetEdgeToEdge",
                   3,
                   {kFresh, kFresh, kFresh, kFresh},
                   {{true, 1.0f - 1.0f / 3.0f, 1},
                    {false, 1.0f - 2.0f / 3.0f, 1.0f - 1.0f / 3.0f},
                    {false, 0, 1.0f - 2.0f / 3.0f},
                    {true, 1.0f - 1.0f / 3.0f, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DepthSlicesForgetTest, AForgottenBufferIsClearedAtTheNextFreshStart) {
    DepthSlices slices(4);
    EXPECT_TRUE(slices.Begin(true, true).clear);
    EXPECT_FALSE(slices.Begin(true, true).clear);
    slices.Forget();
    DepthSlices::Step kept = slices.Begin(false, true);
    EXPECT_FALSE(kept.clear);
    DepthSlices::Step fresh = slices.Begin(true, true);
    EXPECT_TRUE(fresh.clear);
    EXPECT_EQ(fresh.farDepth, 1.0f);
}

TEST(DepthSlicesCountTest, ACountBelowOneIsOne) {
    EXPECT_EQ(DepthSlices(0).count(), 1);
    EXPECT_EQ(DepthSlices(-3).count(), 1);
}

}  // namespace
