// The window that sets the file's text beside its kept copy, differing lines marked.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

// The document as its file holds it beside the copy of changes kept for it, the lines that
// differ marked in both, so the user can tell which to keep.
class CopyComparison final : public QDialog {
    Q_OBJECT
  public:
    CopyComparison(const QString& fileText, const QString& copyText, QWidget* owner);

    QLabel* summary;
    QPlainTextEdit* fileSide;
    QPlainTextEdit* copySide;
};
