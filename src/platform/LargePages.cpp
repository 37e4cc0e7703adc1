// Large pages through madvise, for the 2 MiB aligned inside of a buffer.
#include "LargePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace large_pages {
namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;

} // namespace

void advise(const void* data, qsizetype bytes) {
    if (bytes < qsizetype(kLargePage))
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t from = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t to = (start + std::uintptr_t(bytes)) & ~(kLargePage - 1);
    if (to > from) // refused where the kernel has no large pages: the buffer works as it is
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

} // namespace large_pages
