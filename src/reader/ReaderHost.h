// What the reading window asks of the program that holds it and its other windows.
#pragma once

// The reader window's questions to the program that assembled it: the windows above the
// reader (safe reading, text management, tools) answer through it, so the reader needs none
// of them.
class ReaderHost {
  public:
    virtual ~ReaderHost() = default;

    // The boss key hid the program's windows: they come back with it, not from a tray icon.
    virtual bool concealed() const = 0;
    virtual bool safeReadingInProgress() const = 0;
    // Offers to save a changed text, saves settings and history and closes every window;
    // false when the user kept the program running.
    virtual bool unload() = 0;
    // The desktop session ends: nothing can be asked, everything is kept.
    virtual void endSession() = 0;
};
