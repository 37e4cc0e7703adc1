// Keys, the mouse, input methods and drops of the document view. A locked view moves its
// caret and selects and copies, but changes nothing.
#include "DocumentView.h"

#include "platform/controls/VbControls.h"
#include "platform/FileNames.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>

namespace {

QStringList localFiles(const QMimeData* mime) {
    QStringList paths;
    if (mime && mime->hasUrls())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile()) // its bytes, so that a GBK name is found
                paths.append(file_names::decode(
                    QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())));
    return paths;
}

// Keys that take the caret elsewhere (or say never mind): pressed while only places wait for
// the whole text, they drop those instead of waiting behind them.
bool movesOn(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// Select all and Ctrl+End reach to the end of the text. While loading() holds, they are kept,
// never answered at once.
bool needsWholeText(const QKeyEvent* event) {
    return event->matches(QKeySequence::SelectAll) ||
           (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier));
}

// A kept key that does more than choose a place (a copy, an edit): dropping it would lose
// what the user asked for.
bool acts(const QKeyEvent* event) {
    // Modifier keys pressed alone do nothing. Select all and Ctrl+End only choose a place, so
    // dropping them loses no action.
    switch (event->key()) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return false;
    default:
        return !needsWholeText(event);
    }
}

// Empty text, or text with any control character other than a tab, is not typed. This keeps
// Escape, Backspace and similar keys from inserting anything.
bool printable(const QString& text) {
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(),
                                          [](QChar c) { return c.isPrint() || c == u'\t'; });
}

} // namespace

// The caret is woken, the edit gaps are told to follow it, and keyDown is emitted before any
// handling, so listeners see even keys that end up kept. readAround comes before navigate and
// editKey act.
void DocumentView::keyPressEvent(QKeyEvent* event) {
    wakeCaret();
    followCaretForEdits();
    emit keyDown(vb::keyCode(event), event->modifiers());
    event->accept(); // the window's own key handling is for keys the views never see
    if (keptForTheWholeText(event))
        return;
    readAround();
    if (!navigate(event))
        editKey(event);
}

bool DocumentView::keptForTheWholeText(QKeyEvent* event) {
    // The keys after a kept one wait behind it, in turn: a copy copies the selection still to
    // come, a character goes where the caret is to be. A key that moves on drops the kept ones
    // while they only choose a place; behind a copy or an edit it waits too.
    const bool dropsKept =
        movesOn(event) && std::none_of(keptKeys_.cbegin(), keptKeys_.cend(),
                                       [](const auto& kept) { return acts(kept.get()); });
    // While loading, a key is handled now only if it neither needs the whole text nor has to wait,
    // because nothing is kept or it drops what is kept. In every other case it joins the queue.
    // For example, Ctrl+End then Left drops the Ctrl+End, but Ctrl+End then Ctrl+C keeps both.
    if (!loading() || (!needsWholeText(event) && (keptKeys_.empty() || dropsKept))) {
        keptKeys_.clear();
        return false;
    }
    // Qt owns the event and it ends with this handler, so a clone is stored to be replayed later.
    keptKeys_.push_back(std::unique_ptr<QKeyEvent>(event->clone()));
    letReadingGo();
    viewport()->update(); // the mark says what is waited for
    return true;
}

// Kept keys are replayed in arrival order through the same navigate-then-editKey path as live
// keys. std::exchange empties the queue before the replay starts.
void DocumentView::carryOutKeptKeys() {
    if (loading())
        return;
    for (const std::unique_ptr<QKeyEvent>& key : std::exchange(keptKeys_, {}))
        if (!navigate(key.get()))
            editKey(key.get());
}

bool DocumentView::navigate(QKeyEvent* event) {
    // Select all and Copy are handled here and not in editKey, so they still work on a locked
    // view, where editKey does nothing.
    if (event == QKeySequence::SelectAll) {
        anchor_ = 0;
        caret_ = doc_.size();
        viewport()->update();
        return true;
    }
    if (event == QKeySequence::Copy) {
        copySelection();
        return true;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool selection = caret_ != anchor_;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        moveVertically(event->key() == Qt::Key_Up ? -1 : 1, shift);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // After the wheel or the scroll bar, paging goes on from the page shown, not from
        // the caret's page far behind.
        if (!caretShown() && !shift) {
            // The caret jumps to the top line shown only when it is off screen and the selection
            // is not being extended. desiredX_ is reset so the column is measured again there.
            caret_ = anchor_ = top_;
            desiredX_ = -1;
        }
        // The text moves by a screen, and the caret with it, to the same place on the screen.
        const int lines = linesOnPage() * (event->key() == Qt::Key_PageUp ? -1 : 1);
        scrollLines(lines);
        moveVertically(lines, shift);
        return true;
    }
    default:
        break;
    }
    qsizetype target = -1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int direction = event->key() == Qt::Key_Left ? -1 : 1;
        // With a selection and no Shift, Left collapses it to its start and Right to its end,
        // without stepping further.
        if (selection && !shift)
            target = direction < 0 ? selFrom() : selTo();
        else
            target = nextCaretPlace(caret_, direction, ctrl);
        break;
    }
    case Qt::Key_Home:
        // Without Ctrl, Home goes to the start of the visual line, which may be a wrapped line
        // inside a paragraph.
        target = ctrl ? 0 : lineStart(lineOf(caret_));
        break;
    case Qt::Key_End:
        if (ctrl) {
            target = doc_.size();
        } else {
            const Line line = lineOf(caret_);
            const QTextLine l = layout(line.paragraph).lineAt(line.line);
            // On a wrapped line that is not the paragraph's last, End stops after that line's
            // text. On the last line, it goes to the paragraph end, before the line end.
            target = line.line + 1 < lineCount(line.paragraph)
                         ? doc_.paragraphStart(line.paragraph) + l.textStart() + l.textLength()
                         : doc_.paragraphEnd(line.paragraph);
        }
        break;
    default:
        return false;
    }
    // The remembered column is dropped, so the next Up or Down measures from the caret's new
    // place.
    desiredX_ = -1;
    moveCaret(target, shift);
    return true;
}

bool DocumentView::editKey(QKeyEvent* event) {
    // A locked view ignores every edit key. Returning false lets keyPressEvent treat the key as
    // unhandled.
    if (locked_)
        return false;
    if (event == QKeySequence::Undo) {
        undo();
    } else if (event == QKeySequence::Redo ||
               event->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y) ||
               event->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)) {
        redo();
    } else if (event == QKeySequence::Cut) {
        copySelection();
        replaceSelection(QString(), false);
    } else if (event == QKeySequence::Paste) {
        setSelText(QGuiApplication::clipboard()->text());
    } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        // With no selection, the caret first steps one place or, with Ctrl, one word, so the
        // selection covers what is to be deleted. Replacing it with nothing then deletes it.
        if (caret_ == anchor_)
            caret_ = nextCaretPlace(caret_, event->key() == Qt::Key_Backspace ? -1 : 1,
                                    event->modifiers() & Qt::ControlModifier);
        replaceSelection(QString(), false);
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        replaceSelection(doc_.firstLineEnd(), false); // a new line begins an undo step
    } else if (printable(event->text()) && !(event->modifiers() & Qt::ControlModifier)) {
        replaceSelection(event->text(), true);
    } else {
        return false;
    }
    return true;
}

// desiredX_ is measured only when it is unset. It stays across a run of Up and Down presses, so a
// caret passing through a short line comes back to its column on a longer one.
void DocumentView::moveVertically(int lines, bool keepAnchor) {
    Line line = lineOf(caret_);
    if (desiredX_ < 0)
        desiredX_ = layout(line.paragraph)
                        .lineAt(line.line)
                        .cursorToX(int(caret_ - doc_.paragraphStart(line.paragraph)));
    // The loops stop early at the first or last line. Any lines left over are dropped.
    for (; lines > 0 && nextLine(line); --lines) {
    }
    for (; lines < 0 && previousLine(line); ++lines) {
    }
    const int column = layout(line.paragraph).lineAt(line.line).xToCursor(desiredX_);
    const qreal keptX = desiredX_;
    moveCaret(doc_.paragraphStart(line.paragraph) + column, keepAnchor);
    // desiredX_ is restored after moveCaret, which runs between the measure and this line, so the
    // remembered column survives for the next vertical move.
    desiredX_ = keptX;
}

// At the end of a paragraph, moving forward jumps to the next paragraph's start, over a line end
// of any length. At the end of the text, the offset stays where it is. Moving backward from offset
// 0 stays at 0.
qsizetype DocumentView::nextCaretPlace(qsizetype offset, int direction, bool word) const {
    const qsizetype p = doc_.paragraphAt(offset);
    const qsizetype start = doc_.paragraphStart(p);
    const qsizetype end = doc_.paragraphEnd(p);
    const QTextLayout::CursorMode mode =
        word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
    if (direction > 0) {
        if (offset >= end) // over the line end, whatever its length
            return p + 1 < doc_.paragraphCount() ? doc_.paragraphStart(p + 1) : offset;
        return start + layout(p).nextCursorPosition(int(offset - start), mode);
    }
    if (offset > start)
        return start + layout(p).previousCursorPosition(int(offset - start), mode);
    if (p == 0)
        return 0;
    const qsizetype previousEnd = doc_.paragraphEnd(p - 1);
    // When the previous paragraph ends before this one starts, a line end lies between them, and
    // the caret lands just before it. When the ends meet, both are pieces of one long paragraph
    // with no separator.
    if (previousEnd < start) // over the line end, whatever its length
        return previousEnd;
    // A piece of a long paragraph: step back within the piece before.
    const qsizetype previousStart = doc_.paragraphStart(p - 1);
    return previousStart +
           layout(p - 1).previousCursorPosition(int(previousEnd - previousStart), mode);
}

// For example, in "hello world", a double-click at column 7 is not on a boundary, so from is the
// previous boundary, 6, and to is the next, 11, which selects "world". At column 5, a boundary, it
// selects the space from 5 to 6. A missing boundary (-1) falls back to the paragraph's ends.
void DocumentView::selectWordAt(qsizetype offset) {
    const qsizetype p = doc_.paragraphAt(offset);
    const qsizetype start = doc_.paragraphStart(p);
    const QString paragraph = doc_.paragraph(p).toString();
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, paragraph);
    words.setPosition(int(offset - start));
    const qsizetype column = offset - start;
    qsizetype from = words.isAtBoundary() ? column : words.toPreviousBoundary();
    words.setPosition(int(column));
    qsizetype to = words.toNextBoundary();
    if (from < 0)
        from = 0;
    if (to < 0)
        to = paragraph.size();
    anchor_ = start + from;
    caret_ = start + to;
    viewport()->update();
}

// Any button wakes the caret and reads around, but only the left one moves the caret. Shift
// extends from the old anchor. Clearing keptKeys_ makes the click win over any waiting keys.
void DocumentView::mousePressEvent(QMouseEvent* event) {
    wakeCaret();
    followCaretForEdits();
    readAround();
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    desiredX_ = -1;
    keptKeys_.clear(); // the place clicked wins over a jump still waiting
    moveCaret(offsetAt(event->position()), event->modifiers() & Qt::ShiftModifier);
    mouseSelecting_ = true;
}

void DocumentView::mouseMoveEvent(QMouseEvent* event) {
    if (!mouseSelecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    // Dragging past an edge carries the text along.
    if (event->position().y() < 0)
        scrollLines(-1);
    else if (event->position().y() > viewport()->height())
        scrollLines(1);
    // Only the caret follows the drag; the anchor stays where the press left it. Past an edge, the
    // text scrolls one line per move event.
    caret_ = offsetAt(event->position());
    viewport()->update();
}

void DocumentView::mouseReleaseEvent(QMouseEvent* event) {
    mouseSelecting_ = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The selection clipboard is filled only where the platform has one, and only when a
    // left-button release leaves a non-empty selection.
    if (event->button() == Qt::LeftButton && caret_ != anchor_ && clipboard->supportsSelection())
        clipboard->setText(withLineFeeds(selText()), QClipboard::Selection);
}

// The word is selected only for the left button, but dblClick is emitted for any button.
void DocumentView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        selectWordAt(offsetAt(event->position()));
    emit dblClick();
}

void DocumentView::wheelEvent(QWheelEvent* event) {
    readAround();
    // Angle deltas add up until they make a 120-unit notch, and the rest carries over. For
    // example, three events of 40 make one notch. A total of -130 gives -1 notch, because integer
    // division truncates toward zero, and -10 remains. Turning the wheel away (positive) scrolls
    // toward the start.
    wheelDelta_ += event->angleDelta().y();
    const int notches = wheelDelta_ / 120;
    wheelDelta_ -= notches * 120;
    if (notches != 0)
        scrollLines(-notches * QGuiApplication::styleHints()->wheelScrollLines());
    event->accept();
}

void DocumentView::contextMenuEvent(QContextMenuEvent* event) {
    readAround();
    QMenu menu(this);
    const bool selection = caret_ != anchor_;
    auto add = [&](const QString& caption, bool enabled, auto action) {
        menu.addAction(caption, this, action)->setEnabled(enabled);
    };
    // On a locked view, only Copy and Select all appear. Cut, Copy and Delete are disabled without
    // a selection, and Select all is disabled on an empty text.
    if (!locked_) {
        add(QStringLiteral("撤销"), true, [this] { undo(); });
        add(QStringLiteral("剪切"), selection, [this] {
            copySelection();
            replaceSelection(QString(), false);
        });
    }
    add(QStringLiteral("复制"), selection, [this] { copySelection(); });
    if (!locked_) {
        add(QStringLiteral("粘贴"), true,
            [this] { setSelText(QGuiApplication::clipboard()->text()); });
        add(QStringLiteral("删除"), selection, [this] { replaceSelection(QString(), false); });
    }
    menu.addSeparator();
    add(QStringLiteral("全选"), doc_.size() > 0, [this] {
        anchor_ = 0;
        caret_ = doc_.size();
        viewport()->update();
    });
    menu.exec(event->globalPos());
}

void DocumentView::inputMethodEvent(QInputMethodEvent* event) {
    if (locked_) {
        event->ignore();
        return;
    }
    readAround();
    // replacementStart is relative to the caret. Both ends are snapped by the document before the
    // span becomes the selection that the commit string replaces.
    if (event->replacementLength() > 0) {
        anchor_ = doc_.snap(caret_ + event->replacementStart());
        caret_ = doc_.snap(anchor_ + event->replacementLength());
    }
    if (!event->commitString().isEmpty() || event->replacementLength() > 0)
        replaceSelection(withDocumentLineEnds(event->commitString()), true);
    // Storing the preedit and dropping the layouts lets the uncommitted text be laid out and drawn
    // at the caret.
    preedit_ = event->preeditString();
    preeditAttributes_ = event->attributes();
    dropLayouts();
    ensureCaretVisible();
    viewport()->update();
    event->accept();
}

QVariant DocumentView::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The input method sees only the caret's paragraph, so positions are relative to its start.
    // The anchor is clamped into that paragraph.
    const qsizetype p = doc_.paragraphAt(caret_);
    const qsizetype start = doc_.paragraphStart(p);
    switch (query) {
    case Qt::ImEnabled:
        return !locked_;
    case Qt::ImCursorRectangle:
        return caretRect().translated(viewport()->pos()).toAlignedRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(caret_ - start);
    case Qt::ImAnchorPosition:
        return int(std::clamp(anchor_, start, doc_.paragraphEnd(p)) - start);
    case Qt::ImSurroundingText:
        return doc_.paragraph(p).toString();
    case Qt::ImCurrentSelection:
        // A selection of 4096 characters or more is reported as empty, so a huge selection is
        // never copied for the input method.
        return selTo() - selFrom() < 4096 ? doc_.mid(selFrom(), selTo() - selFrom()) : QString();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void DocumentView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    wakeCaret();
    followCaretForEdits();
    viewport()->update();
}

void DocumentView::wakeCaret() {
    caretShown_ = true;
    // For example, with a flash time of 1000 ms, the caret toggles every 500 ms and gets 20
    // toggles. A flash time of 0 or less, or no focus, leaves the caret shown without blinking.
    constexpr int kBlinkingMs = 10000; // as long as other desktop programs blink
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash <= 0 || !hasFocus())
        return;
    blinksLeft_ = kBlinkingMs / (flash / 2);
    blink_.start(flash / 2, this);
}

void DocumentView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    viewport()->update();
}

void DocumentView::timerEvent(QTimerEvent* event) {
    // One handler serves two timers: the edit-place steps and the caret blink. Any other timer
    // goes to the base class.
    if (event->timerId() == editPlaceTimer_.timerId())
        return moveEditPlaceAStep();
    if (event->timerId() != blink_.timerId())
        return QAbstractScrollArea::timerEvent(event);
    caretShown_ = !caretShown_;
    // Blinking stops only on a toggle that shows the caret. The repaint covers the caret's
    // rectangle widened by 2 pixels on each side.
    if (--blinksLeft_ <= 0 && caretShown_)
        blink_.stop(); // rests shown
    viewport()->update(caretRect().toAlignedRect().adjusted(-2, 0, 2, 0));
}

// Returns true whenever the drag carries local files, accepted or not, so text handling is skipped
// even when file drops are refused.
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
    dragMoveEvent(event);
}

void DocumentView::dragMoveEvent(QDragMoveEvent* event) {
    if (fileDrag(event))
        return;
    if (!locked_ && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

// Local files take priority over any text in the same drop. Text is inserted at the drop point:
// the caret moves there without keeping the anchor, then the text replaces the selection with line
// ends converted for the document.
void DocumentView::dropEvent(QDropEvent* event) {
    const QStringList files = localFiles(event->mimeData());
    if (!files.isEmpty()) {
        if (!acceptsFileDrops_)
            return event->ignore();
        event->acceptProposedAction();
        emit filesDropped(files);
        return;
    }
    if (locked_ || !event->mimeData()->hasText())
        return event->ignore();
    readAround();
    event->acceptProposedAction();
    moveCaret(offsetAt(event->position()), false);
    replaceSelection(withDocumentLineEnds(event->mimeData()->text()), false);
}
