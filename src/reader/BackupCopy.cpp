// Writing the auto-save copy from a snapshot in the background, and waiting for it to finish.
#include "BackupCopy.h"

#include "book/DocumentFile.h"
#include "view/DocumentView.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

constexpr qsizetype kWrittenAtOnce = 1 << 20; // characters; smaller copies take no time

} // namespace

BackupCopy::~BackupCopy() {
    wait();
}

void BackupCopy::write(const QString& path, const DocumentView& view,
                       codec::DocumentEncoding encoding) {
    if (path == copiedPath_ && view.revision() == copiedRevision_)
        return;
    if (writing_.isRunning())
        return; // the next tick copies what changed meanwhile
    copiedPath_ = path;
    copiedRevision_ = view.revision();
    QString text = view.fileText(); // shares the view's text until it changes again
    const bool closeLastLine = !view.fileEnds().lastLineOpen;
    if (text.size() < kWrittenAtOnce) {
        document_file::write(path, text, encoding, closeLastLine);
        return;
    }
    writing_ = QtConcurrent::run([path, text = std::move(text), encoding, closeLastLine] {
        document_file::write(path, text, encoding, closeLastLine);
    });
}

void BackupCopy::wait() {
    writing_.waitForFinished();
}
