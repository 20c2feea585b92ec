#pragma once
// Slices of the depth range that the cameras drawing into one depth buffer take in turn, so that
// the buffer is cleared for real only once in so many fresh starts. Each camera that starts its
// depth afresh draws into a slice nearer than every slice before it, so whatever earlier cameras
// and frames left in the buffer lies behind anything it draws, as after a clear.
//
// On a software renderer the colour and depth clears are about a seventh of a frame's work, and
// four slices spare three depth clears in four for two bits of depth precision. A GPU clears for
// next to nothing, a tiled one counts on the clear to skip loading the old depth, and a driver may
// drop the depth buffer at the swap, so elsewhere the count is 1: every fresh start clears.
// Internal to engine/render.

namespace engine::gl {

class DepthSlices {
public:
    explicit DepthSlices(int count = 1);

    struct Step {
        bool clear = false;      // clear the depth buffer, within the camera's viewport
        float nearDepth = 0.0f;  // the slice of the depth range to draw into (glDepthRange)
        float farDepth = 1.0f;
    };
    // A camera about to draw. `startsAfresh`: its clear flags clear depth; `wholeBuffer`: its
    // viewport covers all of the buffer. A viewport's part is cleared for real, since what lies
    // outside it must stay as it was; cleared, it is the farthest there is in any slice.
    Step Begin(bool startsAfresh, bool wholeBuffer);
    // What the buffer holds is not known (new, resized, drawn into by another renderer): the
    // next fresh start clears for real.
    void Forget() { known_ = false; }

    int count() const { return count_; }

private:
    int count_;
    int slice_ = 0;  // 0 is the farthest
    bool known_ = false;
};

}  // namespace engine::gl
