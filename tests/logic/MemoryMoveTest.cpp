#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Bytes that differ from their neighbours far around, so that any byte put out of place shows.
std::vector<unsigned char> numbered(std::size_t size) {
    std::vector<unsigned char> bytes(size);
    std::uint32_t x = 2463534242u;
    for (auto& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<unsigned char>(x);
    }
    return bytes;
}

} // namespace

// Large enough to be shared between two threads, the ranges overlapping or not, up or down,
// and moves left whole (too short, or too much to set aside); each must leave the buffer as
// memmove does.
TEST(MemoryMove, LeavesTheBufferAsMemmoveDoes) {
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    const struct {
        std::size_t bytes, distance;
    } cases[] = {
        {40 * kMiB, 1},              // an odd distance, heavily overlapping
        {40 * kMiB + 3, 32 * 1024},  // an odd length, an edit gap's width
        {40 * kMiB, 4 * kMiB},       // the most set aside
        {40 * kMiB, 4 * kMiB + 2},   // more: left whole
        {20 * kMiB, 20 * kMiB},      // just not overlapping
        {17 * kMiB, 30 * kMiB + 7},  // far apart
        {1000, 10},                  // too short to share
    };
    // One buffer for all: fresh memory costs more than the moves.
    const std::vector<unsigned char> original = numbered(48 * kMiB);
    std::vector<unsigned char> expected(original.size()), moved(original.size());
    for (const auto& c : cases) {
        for (const bool up : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.bytes << " bytes by " << c.distance
                                            << (up ? " up" : " down"));
            const std::size_t size = c.bytes + c.distance;
            std::memcpy(expected.data(), original.data(), size);
            std::memcpy(moved.data(), original.data(), size);
            const std::size_t from = up ? 0 : c.distance, to = up ? c.distance : 0;
            std::memmove(expected.data() + to, expected.data() + from, c.bytes);
            memory::move(moved.data() + to, moved.data() + from, c.bytes);
            EXPECT_EQ(std::memcmp(moved.data(), expected.data(), size), 0);
        }
    }
}
