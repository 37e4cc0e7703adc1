// Telling the user once a run, while the reader is in sight, that settings were not written.
#pragma once

#include "platform/FileSystem.h"

class Program;

// The settings, the reading history or qingdengge.ini could not be written (a full disk): the
// user hears of it once a run, while the reader is in sight, rather than once a write.
class WriteFailureNotice final {
  public:
    explicit WriteFailureNotice(Program& program) : program_(program) {}

    // One round of writes ended with `failure` (None when every file was written). Out of
    // sight (hidden, safe reading, a dialog open) it waits for a later round that fails.
    void report(fs::Failure failure);

  private:
    bool readerInSight() const;

    Program& program_;
    bool told_ = false;
};
