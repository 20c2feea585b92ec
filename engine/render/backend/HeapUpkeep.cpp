/*
 * Measures the heap's free bytes and trims once they reach a threshold, through two functions that
 * a caller can replace.
 */
#include "engine/render/backend/HeapUpkeep.h"

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {

size_t LibraryFreeBytes() {
#if defined(__GLIBC__)
    return mallinfo2().fordblks;
#else
    // Zero is under kTrimAbove, so here Check never trims.
    return 0;
#endif
}

void LibraryTrim() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

HeapUpkeep::HeapUpkeep() : HeapUpkeep(LibraryFreeBytes, LibraryTrim) {}

HeapUpkeep::HeapUpkeep(std::function<size_t()> freeBytes, std::function<void()> trim)
    : freeBytes_(std::move(freeBytes)), trim_(std::move(trim)) {}

void HeapUpkeep::Check() {
    if (freeBytes_() >= kTrimAbove) Trim();
}

void HeapUpkeep::Trim() {
    trim_();
    // Counts calls, even where LibraryTrim does nothing.
    ++trims_;
}

}  // namespace engine
