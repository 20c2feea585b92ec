#include "engine/render/backend/DepthSlices.h"

#include <algorithm>

namespace engine::gl {

DepthSlices::DepthSlices(int count) : count_(std::max(count, 1)) {}

DepthSlices::Step DepthSlices::Begin(bool startsAfresh, bool wholeBuffer) {
    Step step;
    if (startsAfresh && !wholeBuffer) {
        step.clear = true;
    } else if (startsAfresh) {
        if (known_ && slice_ + 1 < count_) {
            ++slice_;
        } else {
            step.clear = true;
            slice_ = 0;
            known_ = true;
        }
    }
    // Worked out alike for both ends, so that a slice's near end is the next one's far end.
    auto edge = [this](int slice) {
        return slice >= count_ ? 0.0f
                               : 1.0f - static_cast<float>(slice) / static_cast<float>(count_);
    };
    step.farDepth = edge(slice_);
    step.nearDepth = edge(slice_ + 1);
    return step;
}

}  // namespace engine::gl
