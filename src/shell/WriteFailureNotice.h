// Telling the user once a run, while the reader is in sight, that settings were not written.
#pragma once

#include "platform/FileSystem.h"

#include <functional>

class Dialogs;
class QWidget;

// The settings, the reading history or qingdengge.ini could not be written (a full disk): the
// user hears of it once a run, while the reader is in sight, rather than once a write.
class WriteFailureNotice final {
  public:
    // The reader window when it is in sight, else null: a message over a hidden reader would
    // give the reading away.
    using ReaderInSight = std::function<QWidget*()>;

    explicit WriteFailureNotice(Dialogs& dialogs) : dialogs_(dialogs) {}
    void setReaderInSight(ReaderInSight readerInSight) {
        readerInSight_ = std::move(readerInSight);
    }

    // One round of writes ended with `failure` (None when every file was written). Out of
    // sight (hidden, safe reading, a dialog open) it waits for a later round that fails.
    void report(fs::Failure failure);

  private:
    Dialogs& dialogs_;
    ReaderInSight readerInSight_;
    bool told_ = false;
};
