// Large pages through madvise, the allocator's threshold for mapping blocks of their own, and a
// memmove in two halves.
#include "Memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

namespace memory {
namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
constexpr int kLargeBlock = 1 << 20;
// Below this a move takes about a millisecond, less than starting a thread is worth.
constexpr std::size_t kSharedMove = std::size_t(16) << 20;
// An overlapping move sets as many bytes aside as it moves them by: at most this many, else the
// move is left whole.
constexpr std::size_t kMostSetAside = std::size_t(4) << 20;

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

void move(void* to, const void* from, std::size_t bytes) {
    auto* const out = static_cast<char*>(to);
    const auto* const in = static_cast<const char*>(from);
    const std::size_t distance = out > in ? std::size_t(out - in) : std::size_t(in - out);
    const bool overlap = distance < bytes;
    if (bytes < kSharedMove || distance == 0 || (overlap && distance > kMostSetAside)) {
        std::memmove(out, in, bytes);
        return;
    }
    // Where the ranges overlap, the `distance` bytes from the middle on are copied aside and
    // put in place last: moved with either half, they would be written over, or write over
    // bytes not yet moved, while the other half moves.
    const std::size_t half = bytes / 2;
    const std::size_t aside = overlap ? distance : 0;
    const std::unique_ptr<char[]> kept(new char[aside]);
    std::memcpy(kept.get(), in + half, aside);
    const std::size_t upper = half + aside;
    try {
        std::thread upperHalf([=] { std::memmove(out + upper, in + upper, bytes - upper); });
        std::memmove(out, in, half);
        upperHalf.join();
    } catch (const std::system_error&) { // no thread to be had: the upper half is still unmoved
        std::memmove(out, in, half);
        std::memmove(out + upper, in + upper, bytes - upper);
    }
    std::memcpy(out + half, kept.get(), aside);
}

} // namespace memory
