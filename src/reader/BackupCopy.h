// The document's auto-save copy, written only after a change and off the UI thread when large.
#pragma once

#include "platform/codec/Encoding.h"

#include <QFuture>
#include <QObject>
#include <QString>

class DocumentView;

// The auto-save copy of the document, written only when the text changed since the copy
// before it; a large text is written off the user-interface thread, from a snapshot taken
// at once, so that the reader never stops for it.
class BackupCopy final : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    ~BackupCopy() override; // a copy being written is finished first

    void write(const QString& path, const DocumentView& view, codec::DocumentEncoding encoding);
    // Returns once no copy is being written, so that it can be removed.
    void wait();

  private:
    QString copiedPath_;
    quint64 copiedRevision_ = 0;
    QFuture<void> writing_;
};
