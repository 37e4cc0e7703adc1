#pragma once

#include <cstddef>
#include <cstdint>

// Takes a fuzz input apart a byte at a time: the next small number, then what is left.
class FuzzInput final {
  public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    // The next byte (0 once the input is used up).
    uint8_t next() { return empty() ? 0 : data_[at_++]; }
    // A number from 0 to `limit` inclusive.
    size_t upTo(size_t limit) {
        const size_t wide = size_t(next()) << 8 | next();
        return limit == 0 ? 0 : wide % (limit + 1);
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};
