// The document view's text, caret and selection, its edits and undo, its fonts and colours.
#include "DocumentView.h"

#include "DocumentViewAccessible.h"
#include "platform/controls/Appearance.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTextLayout>

#include <atomic>

namespace {

// One counter serves every view in the process, and it is atomic, so no two texts ever get the
// same revision.
quint64 nextRevision() {
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

DocumentView::DocumentView(QWidget* parent) : QAbstractScrollArea(parent) {
    // The vertical scroll bar is always shown and the horizontal one never is.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    DocumentViewAccessible::install();
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    viewport()->setAcceptDrops(true);
    setFont(appearance::songti(18, false));
    // Sets the palette from the default colours, 0xFFFFFF text on 0x000000.
    applyColors();
    // Bar actions go to scrollBarAction, and every change of the bar's value goes to
    // scrollBarMoved.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            &DocumentView::scrollBarAction);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &DocumentView::scrollBarMoved);
}

DocumentView::~DocumentView() {
    // Any reading of the rest still under way is stopped as the view goes.
    stopReading();
}

QString DocumentView::text() const {
    // settle() waits for the whole document, so text() is complete even while loading.
    settle();
    return doc_.text();
}

void DocumentView::setText(const QString& text) {
    resetDocument(IndexedText(text));
    emit change();
}

// A made text gives back the file's own text. Otherwise the left-out blanks return as spaces, so
// leadingBlanks 2 and trailingBlanks 1 turn "ab" into "  ab ".
QString DocumentView::fileText() const {
    if (madeFrom_)
        return madeFrom_->fileText();
    if (fileEnds_.leadingBlanks == 0 && fileEnds_.trailingBlanks == 0)
        return text();
    return QString(fileEnds_.leadingBlanks, u' ') + text() +
           QString(fileEnds_.trailingBlanks, u' ');
}

void DocumentView::setMadeFrom(MadeFrom from) {
    madeFrom_ = std::move(from);
}

// Without a made text, shown offsets and file offsets are the same.
int DocumentView::fileOffset(int shown) const {
    return madeFrom_ ? int(madeFrom_->toFile(shown)) : shown;
}

int DocumentView::shownOffset(int file) const {
    return madeFrom_ ? int(madeFrom_->toShown(file)) : file;
}

// Refuses only while a made text is shown, and raises editRefused() for the caller.
bool DocumentView::editRefusedHere() {
    if (!madeFrom_)
        return false;
    emit editRefused();
    return true;
}

// Reading of the old text stops before doc_ is replaced. The new revision and the cleared history
// and colours leave nothing of the old text for undo to reach, and the layouts are dropped before
// the scroll bar is sized for the new text.
void DocumentView::resetDocument(IndexedText text) {
    fileEnds_ = FileEnds();
    madeFrom_.reset();
    stopReading();
    doc_ = std::move(text);
    revision_ = nextRevision();
    caret_ = anchor_ = top_ = wantedTop_ = 0;
    shift_ = 0;
    desiredX_ = -1;
    history_.clear();
    colors_.clear();
    typingColor_.reset();
    preedit_.clear();
    dropLayouts();
    syncScrollBar();
    viewport()->update();
}

int DocumentView::length() const {
    settle();
    return int(doc_.size());
}

// A place asked for before its text is read stands for the caret and the page meanwhile, so
// that the reading place kept for the next run is not lost.
int DocumentView::selStart() const {
    return int(wanted_ ? wanted_->offset : selFrom());
}

int DocumentView::firstShownOffset() const {
    if (wanted_)
        return int(wanted_->offset);
    // While top_ is the start of wantedTop_'s line, wantedTop_ itself is given. With a line
    // starting at 100 and wantedTop_ at 105, the answer is 105, not 100.
    return int(lineStart(lineOf(wantedTop_)) == top_ ? wantedTop_ : top_);
}

void DocumentView::showAtTop(int offset) {
    goTo({offset, true});
}

void DocumentView::goTo(Place place) {
    wanted_.reset();
    keptKeys_.clear(); // a place asked for wins over a key still waiting
    // A place past the text read so far is kept in wanted_ only while loading. Otherwise it is
    // snapped into the text at once.
    if (place.offset > doc_.size() && loading()) {
        wanted_ = place; // taken as soon as its text is read
        viewport()->update();
        return;
    }
    moveCaret(doc_.snap(place.offset), false);
    if (place.atTop)
        setTop(caret_);
}

bool DocumentView::caretShown() const {
    // A place still pending counts as shown.
    if (wanted_)
        return true;
    return !caretRect().isEmpty(); // empty when the caret lies off the page
}

QRect DocumentView::rectAt(int offset) const {
    settle();
    // Out-of-range offsets are clamped, so -5 gives the rect of offset 0.
    return rectOf(std::clamp<qsizetype>(offset, 0, doc_.size())).toAlignedRect();
}

void DocumentView::scrollBy(int lines) {
    scrollLines(lines);
}

void DocumentView::setSelStart(int offset) {
    goTo({offset, false});
}

int DocumentView::selLength() const {
    return wanted_ ? 0 : int(selTo() - selFrom());
}

void DocumentView::setSelLength(int length) {
    // The pending place becomes the caret first, so the selection starts where it was asked for.
    // Text past what has been read is waited for, and a negative length selects nothing.
    readWanted();
    const qsizetype from = selFrom();
    if (from + length > doc_.size())
        readUpTo(from + length);
    anchor_ = from;
    caret_ = doc_.snap(from + std::max(length, 0));
    caretMoved();
    viewport()->update();
}

QString DocumentView::selText() const {
    // Nothing counts as selected while a place is still pending.
    if (wanted_)
        return QString();
    return doc_.mid(selFrom(), selTo() - selFrom());
}

void DocumentView::setSelText(const QString& text) {
    readWanted(); // the text goes where the caret is to be
    replaceSelection(withDocumentLineEnds(text), false);
}

QString DocumentView::withDocumentLineEnds(const QString& text) const {
    return withLineEnds(text, doc_.firstLineEnd());
}

void DocumentView::replaceSelection(const QString& text, bool typed) {
    if (editRefusedHere())
        return;
    const qsizetype from = selFrom();
    edit(from, selTo() - from, text, typed);
    // A colour chosen with no selection goes to the text that replaces it and is then forgotten.
    if (typingColor_) {
        colors_.set(from, from + text.size(), *typingColor_);
        typingColor_.reset();
    }
}

void DocumentView::edit(qsizetype at, qsizetype removed, const QString& inserted, bool typed) {
    // An empty edit records nothing, so it leaves no undo step.
    if (removed == 0 && inserted.isEmpty())
        return;
    // The removed text is taken from the document before the change, so undo can put it back.
    TextEdit change{at, doc_.mid(at, removed), inserted};
    applyEdit(change);
    history_.record(std::move(change), typed);
}

void DocumentView::applyEdit(const TextEdit& e) {
    // Only the paragraphs the edit touched are laid out again; the ones after it keep their
    // layouts under their new numbers.
    const qsizetype firstTouched = doc_.paragraphAt(e.at);
    // Both paragraph numbers are taken before the replace, because relayoutEdited() expects the
    // old numbers.
    const qsizetype lastTouched = doc_.paragraphAt(e.at + e.removed.size());
    const qsizetype paragraphsBefore = doc_.paragraphCount();
    doc_.replace(e.at, e.removed.size(), e.inserted);
    revision_ = nextRevision();
    colors_.replace(e.at, e.removed.size(), e.inserted.size());
    relayoutEdited(firstTouched, lastTouched, doc_.paragraphCount() - paragraphsBefore,
                   e.at + e.removed.size(), e.inserted.size() - e.removed.size());
    // The caret and the anchor collapse at the end of the inserted text.
    caret_ = anchor_ = e.at + e.inserted.size();
    desiredX_ = -1;
    // The page follows the text it shows when text before it changed.
    const qsizetype removedEnd = e.at + e.removed.size();
    // For example, a wantedTop_ of 50 with an edit at 10 that removes 5 and inserts 2 moves to 47.
    // A wantedTop_ of 12, inside the removed text, goes to 10.
    if (wantedTop_ >= removedEnd)
        wantedTop_ += e.inserted.size() - e.removed.size();
    else if (wantedTop_ > e.at)
        wantedTop_ = e.at;
    placeTop();
    ensureCaretVisible();
    syncScrollBar();
    caretMoved();
    viewport()->update();
    emit edited(e.at, e.removed.size(), e.inserted.size());
    emit change();
}

bool DocumentView::replaceRange(int at, int length, const QString& text) {
    if (editRefusedHere())
        return false;
    settle();
    // The arguments are clamped into the text, so at 100 with length 50 in 120 characters replaces
    // 20.
    const qsizetype from = std::clamp<qsizetype>(at, 0, doc_.size());
    edit(from, std::clamp<qsizetype>(length, 0, doc_.size() - from), text, false);
    return true;
}

void DocumentView::undo() {
    // Undo applies the recorded edit reversed: what was removed goes back in place of what was
    // inserted.
    if (std::optional<TextEdit> e = history_.undo())
        applyEdit({e->at, e->inserted, e->removed});
}

void DocumentView::redo() {
    if (std::optional<TextEdit> e = history_.redo())
        applyEdit(*e);
}

void DocumentView::moveCaret(qsizetype offset, bool keepAnchor) {
    caret_ = offset;
    if (!keepAnchor)
        anchor_ = offset;
    // A pending typing colour is dropped when the caret moves, so it colours only text typed where
    // it was chosen.
    typingColor_.reset();
    wakeCaret();
    ensureCaretVisible();
    caretMoved();
    viewport()->update();
}

void DocumentView::caretMoved() {
    DocumentViewAccessible::caretMoved(this, int(caret_), int(selFrom()), int(selTo()));
}

void DocumentView::copySelection() const {
    // An empty selection leaves the clipboard as it was.
    if (selTo() > selFrom())
        QGuiApplication::clipboard()->setText(withLineFeeds(selText()));
}

void DocumentView::setLocked(bool locked) {
    locked_ = locked;
    // A locked view takes no input-method text.
    setAttribute(Qt::WA_InputMethodEnabled, !locked);
    followCaretForEdits();
}

bool DocumentView::setSelColor(int color) {
    if (!appearance::toQColor(color))
        return false;
    // With an empty selection, the colour is kept for the next text typed at the caret.
    if (selTo() == selFrom()) {
        typingColor_ = color;
        return true;
    }
    colors_.set(selFrom(), selTo(), color);
    dropLayouts();
    viewport()->update();
    return true;
}

int DocumentView::selColor() const {
    const int own = colors_.at(selFrom());
    // Text without a colour of its own reports the view's text colour.
    return own >= 0 ? own : foreColor_;
}

bool DocumentView::setFontSize(double points) {
    // The range test is negated so that NaN is refused too.
    if (!(points >= appearance::kMinFontSize && points <= appearance::kMaxFontSize))
        return false;
    QFont f = font();
    f.setPointSizeF(points);
    // setFont raises a FontChange event, which changeEvent() turns into a relayout.
    setFont(f);
    return true;
}

void DocumentView::setBold(bool bold) {
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void DocumentView::setFontFamily(const QString& family) {
    QFont f = font();
    f.setFamilies({family});
    setFont(f);
}

bool DocumentView::setForeColor(int color) {
    if (!appearance::toQColor(color))
        return false;
    foreColor_ = color;
    // Runs with a colour of their own are cleared, so the whole text takes the new colour.
    colors_.clear();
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
    p.setColor(QPalette::Text, *appearance::toQColor(foreColor_));
    p.setColor(QPalette::Base, *appearance::toQColor(backColor_));
    setPalette(p);
    dropLayouts();
    viewport()->update();
}

bool DocumentView::setPageMargins(int pixels) {
    if (pixels < 0 || pixels > 400)
        return false;
    margins_ = pixels;
    lookChanged();
    return true;
}

bool DocumentView::setLineSpacing(double factor) {
    // Written like the font size test, so NaN is refused as well.
    if (!(factor >= 1.0 && factor <= 2.5))
        return false;
    lineSpacing_ = factor;
    lookChanged();
    return true;
}

bool DocumentView::setParagraphSpacing(int pixels) {
    if (pixels < 0 || pixels > 200)
        return false;
    paragraphSpacing_ = pixels;
    lookChanged();
    return true;
}

bool DocumentView::setMaxLineChars(int chars) {
    // 0 turns the limit off. Otherwise the value must be 10 to 400 characters, so 5 is refused.
    if (chars != 0 && (chars < 10 || chars > 400))
        return false;
    maxLineChars_ = chars;
    lookChanged();
    return true;
}

// Every change to the page's look drops the layouts, puts wantedTop_'s line back at the top and
// resizes the scroll bar.
void DocumentView::lookChanged() {
    dropLayouts();
    placeTop();
    syncScrollBar();
    viewport()->update();
}

void DocumentView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Font changes made through setFontSize, setBold and setFontFamily all arrive here.
    if (event->type() == QEvent::FontChange)
        lookChanged();
}

void DocumentView::setAcceptsFileDrops(bool accepts) {
    acceptsFileDrops_ = accepts;
}
