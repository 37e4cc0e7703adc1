// Large pages through madvise, and the allocator's threshold for mapping blocks of their own.
#include "Memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace memory {
namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
constexpr int kLargeBlock = 1 << 20;

} // namespace

void adviseLargePages(const void* data, qsizetype bytes) {
    if (bytes < qsizetype(kLargePage))
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t from = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t to = (start + std::uintptr_t(bytes)) & ~(kLargePage - 1);
    if (to > from) // refused where the kernel has no large pages: the buffer works as it is
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void giveBackLargeBlocks() {
    // A fixed threshold: glibc's own rises to the largest block freed so far, after which
    // blocks of that size come from its pools and stay there when freed.
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
}

} // namespace memory
