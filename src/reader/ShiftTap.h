// Telling a lone Shift tap, which hides the reader, from Shift used with another key.
#pragma once

// A lone Shift tap: Shift pressed and released with no other key or click in between. The
// reader hides on it; Shift used for a capital, a "《" or a selection never hides it. The
// same event may come twice (from a view, then from the window): a tap is reported once.
class ShiftTap final {
  public:
    void press(bool shift) { armed_ = shift; }
    void interrupt() { armed_ = false; }
    // True when this release ends a lone tap.
    bool release(bool shift) {
        const bool tap = armed_ && shift;
        armed_ = false;
        return tap;
    }

  private:
    bool armed_ = false;
};
