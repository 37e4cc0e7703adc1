// Finding the stretch of lines where file and copy differ, and marking it on both sides.
#include "CopyComparison.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

namespace {

constexpr int kContext = 20; // unchanged lines shown before and after the changed ones

// The lines from the first that differs to the last that differs, on each side: the same
// lines before and after them are left out. Cheap enough for a whole novel.
struct Changed {
    int first = 0;
    int endFile = 0; // one past the last changed line of the file's side
    int endCopy = 0;
    bool any() const { return first < endFile || first < endCopy; }
};

Changed changedLines(const QStringList& file, const QStringList& copy) {
    Changed c;
    const int shorter = int(std::min(file.size(), copy.size()));
    while (c.first < shorter && file[c.first] == copy[c.first])
        ++c.first;
    int same = 0;
    while (same < shorter - c.first && file[file.size() - 1 - same] == copy[copy.size() - 1 - same])
        ++same;
    c.endFile = int(file.size()) - same;
    c.endCopy = int(copy.size()) - same;
    return c;
}

void mark(QPlainTextEdit* side, int first, int end) {
    QTextCursor cursor(side->document()->findBlockByNumber(first));
    if (end > first) {
        QTextEdit::ExtraSelection changed;
        changed.format.setBackground(QColor(255, 230, 150));
        changed.format.setProperty(QTextFormat::FullWidthSelection, true);
        QTextCursor span = cursor;
        span.setPosition(side->document()->findBlockByNumber(end - 1).position(),
                         QTextCursor::KeepAnchor);
        span.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        changed.cursor = span;
        side->setExtraSelections({changed});
    }
    side->setTextCursor(cursor);
    side->centerCursor();
}

QStringList lines(const QString& text) {
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return unified.split(u'\n');
}

} // namespace

CopyComparison::CopyComparison(const QString& fileText, const QString& copyText, QWidget* owner)
    : QDialog(owner) {
    setWindowTitle(QStringLiteral("比较"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QStringList fileLines = lines(fileText);
    const QStringList copyLines = lines(copyText);
    const Changed c = changedLines(fileLines, copyLines);
    summary = new QLabel(
        c.any() ? QStringLiteral("从第%1行起不同：文件中%2行，副本中%3行。")
                      .arg(c.first + 1)
                      .arg(c.endFile - c.first)
                      .arg(c.endCopy - c.first)
                : QStringLiteral("副本与文件中的文字相同。"),
        this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(summary, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("文件中的文字"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("留存的副本"), this), 1, 1);
    int column = 0;
    for (QPlainTextEdit** side : {&fileSide, &copySide}) {
        *side = new QPlainTextEdit(this);
        (*side)->setReadOnly(true);
        grid->addWidget(*side, 2, column++);
    }
    // Only the changed lines with some around them: a whole novel twice would take long to lay out.
    const int from = std::max(0, c.first - kContext);
    fileSide->setPlainText(fileLines.mid(from, c.endFile + kContext - from).join(u'\n'));
    copySide->setPlainText(copyLines.mid(from, c.endCopy + kContext - from).join(u'\n'));
    mark(fileSide, c.first - from, c.endFile - from);
    mark(copySide, c.first - from, c.endCopy - from);
    resize(900, 600);
}
