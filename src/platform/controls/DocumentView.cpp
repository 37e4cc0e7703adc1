/*
 * A QPlainTextEdit that shows every line end as a paragraph break while reporting text, length and
 * caret offsets in the exact text, with its CR LF, LF, CR or U+2029 endings. setText records each
 * break's ending. When all endings match, only defaultEnding_ is kept and offsets convert by
 * arithmetic on block numbers. When they differ, each block whose ending is not the default holds
 * its ending's index as its user state, and the conversions walk the blocks. Colours are held as
 * 0x00BBGGRR ints and applied through the palette. Keys, double-clicks and dropped files are
 * reported through signals.
 */
#include "DocumentView.h"

#include "Appearance.h"
#include "VbControls.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QUrl>

namespace {

// Paragraph states: which line end closed the paragraph. -1 (never set) is the default one.
const QString kEndings[] = {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r"),
                            QString(QChar::ParagraphSeparator)};

int endingIndex(QStringView e) {
    for (int i = 0; i < 4; ++i)
        if (kEndings[i] == e)
            return i;
    return -1;
}

// Only local-file URLs count. A null mime object or remote URLs give an empty list, which the drag
// handlers take to mean "not a file drag".
QStringList localFiles(const QMimeData* mime) {
    QStringList paths;
    if (mime && mime->hasUrls())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
    return paths;
}

// Length of the line end starting at i, or 0 when none starts there.
int endingLength(const QString& t, qsizetype i) {
    // CR LF counts as one ending of two units, so setText makes one paragraph break for it, not
    // two.
    const QChar c = t[i];
    if (c == u'\r')
        return (i + 1 < t.size() && t[i + 1] == u'\n') ? 2 : 1;
    return (c == u'\n' || c == QChar::ParagraphSeparator) ? 1 : 0;
}

} // namespace

// The colours come from the field defaults, text 0xFFFFFF on 0x000000.
DocumentView::DocumentView(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(appearance::songti(18, false));
    applyColors();
    connect(this, &QPlainTextEdit::textChanged, this, &DocumentView::change);
}

// Example: "a\r\nb\nc" shows as "a\nb\nc" with endings [1, 0]. The default becomes "\r\n", the
// endings are mixed, and the second block gets state 0. Text with no line end defaults to "\r\n".
void DocumentView::setText(const QString& text) {
    QString display;
    display.reserve(text.size());
    QList<int> endings;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int len = endingLength(text, i);
        if (len == 0) {
            display.append(text[i]);
            continue;
        }
        endings.append(endingIndex(QStringView(text).mid(i, len)));
        display.append(u'\n');
        i += len - 1;
    }
    const int first = endings.isEmpty() ? 1 : endings.first();
    defaultEnding_ = kEndings[first];
    mixedEndings_ =
        std::any_of(endings.cbegin(), endings.cend(), [first](int e) { return e != first; });
    setPlainText(display);
    // Blocks left at state -1 read back as the default through endingOf. endings has one entry per
    // break, one fewer than the blocks, so the last block never gets a state.
    if (mixedEndings_) {
        QTextBlock block = document()->firstBlock();
        for (int e : endings) {
            if (e != first)
                block.setUserState(e);
            block = block.next();
        }
    }
}

QString DocumentView::endingOf(const QTextBlock& block) const {
    const int state = block.userState();
    return state >= 0 && state < 4 ? kEndings[state] : defaultEnding_;
}

QString DocumentView::text() const {
    if (!mixedEndings_) {
        // The raw text holds U+2029 at each paragraph break, which is replaced by the default
        // ending unless the default is U+2029 itself.
        QString raw = document()->toRawText();
        return defaultEnding_.size() == 1 && defaultEnding_[0] == QChar::ParagraphSeparator
                   ? raw
                   : raw.replace(QChar::ParagraphSeparator, defaultEnding_);
    }
    QString out;
    for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next()) {
        out += b.text();
        if (b.next().isValid())
            out += endingOf(b);
    }
    return out;
}

int DocumentView::length() const {
    // characterCount includes the final paragraph's terminator, hence the -1.
    return toExact(document()->characterCount() - 1);
}

// Adds the extra length that multi-unit endings take before the block. Example: with a "\r\n"
// default, position 7 in block 2 gives 7 + 2 × 1 = 9.
int DocumentView::toExact(int position) const {
    const QTextBlock block = document()->findBlock(position);
    if (!mixedEndings_)
        return position + block.blockNumber() * (int(defaultEnding_.size()) - 1);
    int extra = 0;
    for (QTextBlock b = document()->firstBlock(); b.isValid() && b != block; b = b.next())
        extra += int(endingOf(b).size()) - 1;
    return position + extra;
}

int DocumentView::toDisplay(int offset) const {
    offset = std::max(offset, 0);
    // Offsets below 0 become 0. Example: blocks "ab" and "cd" joined by "\r\n". Offset 3, between
    // CR and LF, falls in block 0 with exact start 0, so min(3, 2) = 2 puts the caret at the end
    // of "ab". An offset inside a line end snaps to the end of its paragraph.
    const int extraPerBlock = int(defaultEnding_.size()) - 1;
    QTextBlock block;
    int exactStart = 0;
    if (!mixedEndings_) {
        // The exact start of block n is its position plus n times the extra length.
        int lo = 0, hi = document()->blockCount() - 1;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            const QTextBlock b = document()->findBlockByNumber(mid);
            if (b.position() + mid * extraPerBlock <= offset)
                lo = mid;
            else
                hi = mid - 1;
        }
        block = document()->findBlockByNumber(lo);
        exactStart = block.position() + lo * extraPerBlock;
    } else {
        block = document()->firstBlock();
        for (QTextBlock next = block.next(); next.isValid(); next = next.next()) {
            // block.length() counts the paragraph terminator, so length - 1 is the text, and the
            // real ending's size is added on top.
            const int nextStart = exactStart + block.length() - 1 + int(endingOf(block).size());
            if (nextStart > offset)
                break;
            exactStart = nextStart;
            block = next;
        }
    }
    return block.position() + std::min(offset - exactStart, block.length() - 1);
}

int DocumentView::selStart() const {
    return toExact(textCursor().selectionStart());
}

void DocumentView::setSelStart(int offset) {
    QTextCursor c = textCursor();
    // setPosition's default move also clears any selection.
    c.setPosition(toDisplay(offset));
    setTextCursor(c);
}

QString DocumentView::selText() const {
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return {};
    if (!mixedEndings_) // paragraph breaks come back as U+2029; give them their line end
        return c.selectedText().replace(QChar::ParagraphSeparator, defaultEnding_);
    // With mixed endings the whole exact text is built to take the slice.
    const int start = toExact(c.selectionStart());
    return text().mid(start, toExact(c.selectionEnd()) - start);
}

void DocumentView::setSelText(const QString& text) {
    textCursor().insertText(text);
}

// The flags are set after setReadOnly, so they are the ones that stay. Selection by keyboard keeps
// a caret the keys can move.
void DocumentView::setLocked(bool locked) {
    setReadOnly(locked);
    if (locked)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

bool DocumentView::setSelColor(int color) {
    const std::optional<QColor> c = appearance::toQColor(color);
    if (!c)
        return false;
    QTextCharFormat format;
    format.setForeground(*c);
    // Applies to the selection if there is one, otherwise to the text typed next at the caret.
    mergeCurrentCharFormat(format);
    return true;
}

bool DocumentView::setFontSize(double points) {
    // Written as a negation so that NaN is refused too.
    if (!(points >= appearance::kMinFontSize && points <= appearance::kMaxFontSize))
        return false;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
    return true;
}

void DocumentView::setBold(bool bold) {
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

bool DocumentView::setForeColor(int color) {
    if (!appearance::toQColor(color))
        return false;
    foreColor_ = color;
    applyColors();
    return true;
}

bool DocumentView::setBackColor(int color) {
    if (!appearance::toQColor(color))
        return false;
    backColor_ = color;
    applyColors();
    return true;
}

void DocumentView::applyColors() {
    QPalette p = palette();
    // The unchecked dereferences rely on the fields only ever holding values that the setters
    // accepted.
    p.setColor(QPalette::Text, *appearance::toQColor(foreColor_));
    p.setColor(QPalette::Base, *appearance::toQColor(backColor_));
    setPalette(p);
}

void DocumentView::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit dblClick();
}

void DocumentView::keyPressEvent(QKeyEvent* event) {
    // The signal is emitted before the base class handles the key, so listeners see the key before
    // the text changes.
    emit keyDown(vb::keyCode(event), event->modifiers());
    QPlainTextEdit::keyPressEvent(event);
    event->accept(); // the window's own key handling is for keys the views never see
}

// Turning drops off only clears the flag; fileDrag and dropEvent then refuse file drags.
void DocumentView::setAcceptsFileDrops(bool accepts) {
    acceptsFileDrops_ = accepts;
    if (accepts)
        viewport()->setAcceptDrops(true); // also while read-only
}

// Serves both drag-enter and drag-move, since both event types derive from QDropEvent.
bool DocumentView::fileDrag(QDropEvent* event) {
    if (localFiles(event->mimeData()).isEmpty())
        return false;
    if (acceptsFileDrops_)
        event->acceptProposedAction();
    else
        event->ignore();
    return true;
}

void DocumentView::dragEnterEvent(QDragEnterEvent* event) {
    if (!fileDrag(event))
        QPlainTextEdit::dragEnterEvent(event);
}

void DocumentView::dragMoveEvent(QDragMoveEvent* event) {
    if (!fileDrag(event))
        QPlainTextEdit::dragMoveEvent(event);
}

void DocumentView::dropEvent(QDropEvent* event) {
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty())
        return QPlainTextEdit::dropEvent(event);
    if (!acceptsFileDrops_)
        return event->ignore();
    event->acceptProposedAction();
    emit filesDropped(files);
}
