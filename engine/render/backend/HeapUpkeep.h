#pragma once
// Hands freed heap pages back to the system once enough of them have piled up. The driver
// compiles code for each new kind of draw as it is first met, and its compiler's working memory,
// megabytes for one draw, is freed into the heap, where the C library keeps the pages resident
// until asked to give them back. Internal to engine/render.
//
//     HeapUpkeep heap;  // glibc's own counts and trim
//     heap.Check();     // every two seconds: trims when there is enough to give back
//
// Pages given back still count as free, and the heap takes them up again as it needs, so the
// check cannot tell those from new ones: it trims whenever the free bytes are enough. A trim
// costs a fraction of a millisecond.

#include <cstddef>
#include <functional>

namespace engine {

class HeapUpkeep {
public:
    // Free bytes that are worth a trim.
    static constexpr size_t kTrimAbove = 2u << 20;

    // The C library's heap: its free bytes, and its trim (nothing where it has neither).
    HeapUpkeep();
    HeapUpkeep(std::function<size_t()> freeBytes, std::function<void()> trim);

    // Gives the free pages back when the heap holds kTrimAbove free bytes or more.
    void Check();
    // Gives the free pages back now (after a large block of its own was freed).
    void Trim();
    int trims() const { return trims_; }

private:
    std::function<size_t()> freeBytes_;
    std::function<void()> trim_;
    int trims_ = 0;
};

}  // namespace engine
