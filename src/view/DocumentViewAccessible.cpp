// Answering screen readers from the text around an offset, never copying the whole novel.
#include "DocumentViewAccessible.h"

#include "DocumentView.h"

#include <algorithm>

namespace {

// The text around an offset, where words, sentences, lines and paragraphs are looked for:
// the answers of Qt's own boundary rules, without handing them the whole novel.
constexpr int kAround = 4096;

// A read-only text interface over a copied slice: only text() and characterCount() answer, and the
// other members are inert. It does not override textBeforeOffset, textAfterOffset or textAtOffset,
// so Qt's base implementations of these run over the slice alone.
class TextPiece final : public QAccessibleTextInterface {
  public:
    TextPiece(QString text) : text_(std::move(text)) {}

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Offsets here are relative to the slice. boundaryText shifts the answers back into whole-text
    // offsets.
    QString text(int start, int end) const override { return text_.mid(start, end - start); }
    int characterCount() const override { return int(text_.size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = *end = 0;
        return {};
    }

  private:
    QString text_;
};

// Answers only for widgets whose class name is DocumentView. Any other class gets nullptr, so Qt
// goes on to its other factories. isWidgetType is checked before the static_cast, because a
// matching name alone does not prove the type.
QAccessibleInterface* documentViewFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("DocumentView") && object && object->isWidgetType())
        return new DocumentViewAccessible(static_cast<DocumentView*>(object));
    return nullptr;
}

using Boundary = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*,
                                                       int*) const;

// Asks Qt's rules on the text around the offset and gives the answer in the whole text's offsets.
QString boundaryText(const DocumentView& view, Boundary ask, int offset,
                     QAccessible::TextBoundaryType type, int* start, int* end) {
    const int length = view.length();
    // This is the one case that copies the whole text: a NoBoundary request asks for all of it.
    if (type == QAccessible::NoBoundary) {
        *start = 0;
        *end = length;
        return view.text();
    }
    // The window reaches kAround characters on each side of the offset, cut at the ends. For
    // example, with length 10000 and offset 9000, from is 4904 and to is 10000, and Qt's rules see
    // offset 4096 in a piece of 5096 characters.
    offset = std::clamp(offset, 0, length);
    const int from = std::max(0, offset - kAround);
    const int to = std::min(length, offset + kAround);
    const TextPiece piece(view.text().mid(from, to - from));
    // The member pointer dispatches virtually. TextPiece does not override these three methods, so
    // the base class's boundary search runs on the piece.
    const QString found = (piece.*ask)(offset - from, type, start, end);
    // A negative start means no match was found, and it is passed on unshifted. Only real
    // positions are moved back by from.
    if (*start >= 0) {
        *start += from;
        *end += from;
    }
    return found;
}

} // namespace

// The EditableText role, together with the text interface below, lets a screen reader treat the
// view as a text field.
DocumentViewAccessible::DocumentViewAccessible(DocumentView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

void DocumentViewAccessible::install() {
    // The function-local static runs installFactory only on the first call. Later calls to
    // install() do not add the factory again.
    static const bool installed = (QAccessible::installFactory(documentViewFactory), true);
    Q_UNUSED(installed);
}

// When no assistive technology is listening, no events are built. The cursor event goes first,
// then the selection event, which carries the caret as well.
void DocumentViewAccessible::caretMoved(DocumentView* view, int caret, int selFrom, int selTo) {
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent moved(view, caret);
    QAccessible::updateAccessibility(&moved);
    QAccessibleTextSelectionEvent selected(view, selFrom, selTo);
    selected.setCursorPosition(caret);
    QAccessible::updateAccessibility(&selected);
}

DocumentView* DocumentViewAccessible::view() const {
    return static_cast<DocumentView*>(widget());
}

// With multiple inheritance, the QAccessibleTextInterface subobject has its own address. The
// explicit cast returns that address, not the QAccessibleWidget one.
void* DocumentViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// editable and readOnly are always opposite, both following view()->locked().
QAccessible::State DocumentViewAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.editable = !view()->locked();
    s.readOnly = view()->locked();
    s.selectableText = true;
    return s;
}

// There is at most one selection, with index 0. Any other index, or an empty selection, reports
// the range 0..0.
void DocumentViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || view()->selLength() == 0)
        return;
    *startOffset = int(view()->selFrom());
    *endOffset = int(view()->selTo());
}

int DocumentViewAccessible::selectionCount() const {
    return view()->selLength() > 0 ? 1 : 0;
}

void DocumentViewAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void DocumentViewAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        view()->setSelLength(0);
}

// startOffset goes to setSelStart as given. endOffset is clamped to 0..characterCount() and
// snapped by the document before the caret moves there with the anchor kept.
void DocumentViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    // The caret goes to the end given last, as a selection made with the keys leaves it.
    view()->setSelStart(startOffset);
    view()->moveCaret(view()->doc_.snap(std::clamp(endOffset, 0, characterCount())), true);
}

int DocumentViewAccessible::cursorPosition() const {
    return int(view()->caret_);
}

void DocumentViewAccessible::setCursorPosition(int position) {
    view()->setSelStart(position);
}

QString DocumentViewAccessible::text(QAccessible::Text t) const {
    // The name and the description are the widget's; the value would be the whole novel.
    return t == QAccessible::Value ? QString() : QAccessibleWidget::text(t);
}

// A negative endOffset means up to the end. For example, (5, -1) on 20 characters gives 5..20. An
// end before the start is raised to the start, which gives an empty string.
QString DocumentViewAccessible::text(int startOffset, int endOffset) const {
    const int from = std::clamp(startOffset, 0, characterCount());
    const int to = std::clamp(endOffset < 0 ? characterCount() : endOffset, from, characterCount());
    return view()->text().mid(from, to - from);
}

int DocumentViewAccessible::characterCount() const {
    return view()->length();
}

QRect DocumentViewAccessible::characterRect(int) const {
    return {}; // not known for text off the page; the caret's place goes with the focus
}

int DocumentViewAccessible::offsetAtPoint(const QPoint&) const {
    return -1;
}

// Only the start is used: the view shows startIndex at its top, and endIndex is ignored.
void DocumentViewAccessible::scrollToSubstring(int startIndex, int) {
    view()->showAtTop(startIndex);
}

QString DocumentViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset; // one look for the whole text: nothing to tell
    return {};
}

// The three boundary queries share boundaryText. They differ only in which base-class search runs
// on the piece.
QString DocumentViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type,
                                                 int* startOffset, int* endOffset) const {
    return boundaryText(*view(), &QAccessibleTextInterface::textBeforeOffset, offset, type,
                        startOffset, endOffset);
}

QString DocumentViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type,
                                                int* startOffset, int* endOffset) const {
    return boundaryText(*view(), &QAccessibleTextInterface::textAfterOffset, offset, type,
                        startOffset, endOffset);
}

QString DocumentViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type,
                                             int* startOffset, int* endOffset) const {
    return boundaryText(*view(), &QAccessibleTextInterface::textAtOffset, offset, type,
                        startOffset, endOffset);
}
