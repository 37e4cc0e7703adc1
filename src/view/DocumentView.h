// The document view: a whole novel held once, laid out only near the screen, offsets exact.
#pragma once

#include "ColorRuns.h"
#include "EditHistory.h"
#include "IndexedText.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFuture>
#include <QInputMethodEvent>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;
class QTextLayout;

// A document view that keeps the text exactly as it was set: CR LF stays two characters,
// a lone LF or CR one, and caret offsets count in that text. The text is held once; only the
// paragraphs on screen (and a few around them) are laid out, so a novel of any size opens
// and scrolls at once. The scroll bar counts characters: its end is the document's end.
class DocumentView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit DocumentView(QWidget* parent = nullptr);
    ~DocumentView() override;

    QString text() const;
    void setText(const QString& text);
    // What reads the rest of a document off the user-interface thread: it hands each further
    // piece of text, indexed there, to `more`, with the share of the file read so far, and
    // stops when `more` answers false (the view took another text meanwhile). It answers
    // false when the file could not be read to its end. `spare` gives the storage of a piece
    // already added (empty when there is none) to decode the next one into.
    using More = std::function<bool(IndexedText piece, double read)>;
    using Spare = std::function<QString()>;
    using ReadRest = std::function<bool(const More& more, const Spare& spare)>;
    // Shows `head`, the first paragraphs of a document, at once and the rest as `readRest`
    // reads it, about `size` characters in all. Keys and clicks wait only for the text around
    // the caret and the page; a place not read yet is taken as soon as it is; a mark on the
    // page says the document is still being read. What needs the whole text waits for it.
    // Raises change() once, as setting the text does.
    void setText(IndexedText head, ReadRest readRest, qsizetype size);
    bool loading() const { return bool(incoming_); }
    int length() const; // of text(), without building it
    // Characters of the text read so far, without building it whole.
    QString mid(int from, int length) const { return doc_.mid(from, length); }
    // Changes with every change of the text, and never comes back: the same revision is the
    // same text.
    quint64 revision() const { return revision_; }
    // How a loaded document's file begins and ends beyond the text shown: the blanks left out
    // at either end, and whether its last line has no line break. The next setText forgets
    // them. fileText() is text() with the blanks in place, as the file holds it.
    struct FileEnds {
        qsizetype leadingBlanks = 0;
        qsizetype trailingBlanks = 0;
        bool lastLineOpen = false;
    };
    void setFileEnds(FileEnds ends) { fileEnds_ = ends; }
    const FileEnds& fileEnds() const { return fileEnds_; }
    QString fileText() const;

    // A text shown in place of the file's own (another script, empty lines pressed, paragraphs
    // indented): what maps its offsets to the file's text and back, and that text itself.
    struct MadeFrom {
        std::function<qsizetype(qsizetype)> toFile;
        std::function<qsizetype(qsizetype)> toShown;
        std::function<QString()> fileText; // the whole text, as fileText() gives it
    };
    // Marks the text just set as made from the file's: fileText() gives the file's own, and
    // edits are refused, raising editRefused(). The next setText forgets it.
    void setMadeFrom(MadeFrom from);
    bool showsMadeText() const { return madeFrom_.has_value(); }
    // Offsets of the text shown and of the file's text, the same while it shows the file's.
    int fileOffset(int shown) const;
    int shownOffset(int file) const;

    int selStart() const;
    void setSelStart(int offset); // collapses the selection
    int selLength() const;
    void setSelLength(int length); // selects from selStart() on
    QString selText() const;
    void setSelText(const QString& text); // line ends become the document's own

    // Replaces `length` characters at `at` as one undo step, line ends kept as given; false
    // when a made text refused it.
    bool replaceRange(int at, int length, const QString& text);
    void undo();
    void redo();

    // Where reading stands: the place at the top of the page (where the first line shown
    // starts, or the place put there), and whether the caret is on screen at all.
    int firstShownOffset() const;
    bool caretShown() const;
    // Puts the caret at the offset with its line at the top of the page, as a chapter starts.
    void showAtTop(int offset);
    // The line box of the character at the offset, in the viewport; empty when not on screen.
    QRect rectAt(int offset) const;
    // Moves the text by whole lines (down for positive), the caret staying where it is.
    void scrollBy(int lines);
    // Moves the text up by `pixels` for reading on by itself: a line goes as it passes the
    // top edge, and what is left shifts the page by part of a line. False at the last page.
    bool scrollSmoothly(qreal pixels);
    // Moves the text up by a page, as Page Down does, the caret staying; false at the last page.
    bool turnPage();

    bool locked() const { return locked_; }
    // A locked view still has a caret that the keys move, as the reader's paging needs.
    void setLocked(bool locked);

    double fontSize() const { return font().pointSizeF(); }
    bool setFontSize(double points); // refuses sizes the view cannot show
    bool bold() const { return font().bold(); }
    void setBold(bool bold);
    void setFontFamily(const QString& family);

    // Colours as 0x00BBGGRR values (or system colours); false when the value is refused.
    int foreColor() const { return foreColor_; }
    bool setForeColor(int color); // the whole text, runs of their own colour included
    int backColor() const { return backColor_; }
    bool setBackColor(int color);
    // The colour of the selected text, or of the text typed next at the caret.
    bool setSelColor(int color);
    int selColor() const; // at the start of the selection

    // The page: margins around the text (px), line spacing (1.0 to 2.5 times the font's
    // line height) and space after each paragraph (px). False when a value is refused.
    int pageMargins() const { return margins_; }
    bool setPageMargins(int pixels);
    double lineSpacing() const { return lineSpacing_; }
    bool setLineSpacing(double factor);
    int paragraphSpacing() const { return paragraphSpacing_; }
    bool setParagraphSpacing(int pixels);
    // The widest line, in characters of the font: on a wider page the text stands in a column
    // of that width in the middle. 0 for lines as wide as the page; false when refused.
    int maxLineChars() const { return maxLineChars_; }
    bool setMaxLineChars(int chars);

    // Files dragged from a file manager open as documents instead of being inserted as text.
    void setAcceptsFileDrops(bool accepts);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  signals:
    void change();
    // Text was replaced: `removed` characters at `at` by `inserted` ones (undo and redo too).
    void edited(qsizetype at, qsizetype removed, qsizetype inserted);
    void dblClick();
    void keyDown(int keyCode, Qt::KeyboardModifiers shift);
    void filesDropped(const QStringList& paths);
    // The rest of the document could not be read: the text shown is only its beginning.
    void readBrokenOff();
    // The reading of the rest ended, whole or broken off: loading() is over.
    void readEnded();
    // An edit was tried on a text made from the file's, and nothing changed.
    void editRefused();
    // Another line is now the first shown (scrolling, a resize, another text).
    void firstShownMoved();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    // Shows the caret and lets it blink again for a while: a caret blinking on and on would
    // wake the program twice a second for as long as a page is read.
    void wakeCaret();
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    friend class DocumentViewAccessible; // reads the caret where the selection ends

    // A visual line: line `line` of paragraph `paragraph`.
    struct Line {
        qsizetype paragraph = 0;
        int line = 0;
    };

    // Reading the rest of a document while it is shown (DocumentViewLoading.cpp).
    struct Incoming;
    // A place asked for before its text was read: the caret, and whether its line tops the page.
    struct Place {
        qsizetype offset = 0;
        bool atTop = false;
    };
    void settle() const;                   // waits for the whole document
    void readUpTo(qsizetype offset) const; // waits until the text reaches past `offset`
    void readWanted() const;               // waits for a place asked for before it was read
    void readAround();                     // waits for what a key or a click needs
    // A key that needs the whole text (Ctrl+End, select all) is kept while the rest is read,
    // with the keys after it, the window answering meanwhile; they are carried out once it is.
    bool keptForTheWholeText(QKeyEvent* event);
    void carryOutKeptKeys();
    void takeRead();
    void appendRead(const IndexedText& piece);
    void stopReading();
    void letReadingGo() const; // starts the reading: the head is on screen, or more is needed
    void paintLoadingMark(QPainter& painter) const;

    // The edit gaps brought to the caret while it rests, editing on (DocumentViewEditPlace.cpp).
    void followCaretForEdits() const;
    void moveEditPlaceAStep();

    // Text and editing (DocumentView.cpp).
    void resetDocument(IndexedText text);
    void goTo(Place place);
    void edit(qsizetype at, qsizetype removed, const QString& inserted, bool typed);
    bool editRefusedHere(); // says so when the text is not to be edited
    void replaceSelection(const QString& text, bool typed);
    void applyEdit(const TextEdit& edit);
    QString withDocumentLineEnds(const QString& text) const;
    qsizetype selFrom() const { return std::min(caret_, anchor_); }
    qsizetype selTo() const { return std::max(caret_, anchor_); }
    void moveCaret(qsizetype offset, bool keepAnchor);
    void copySelection() const;
    void applyColors();
    void lookChanged();
    void caretMoved(); // tells a screen reader

    // Layout, scrolling and painting (DocumentViewLayout.cpp).
    QTextLayout& layout(qsizetype paragraph) const;
    qreal paragraphHeight(qsizetype paragraph) const;
    qreal lineExtent(Line line) const; // from its top to the next line's top
    int lineCount(qsizetype paragraph) const;
    qsizetype lineStart(Line line) const;
    Line lineOf(qsizetype offset) const;
    bool nextLine(Line& line) const;
    bool previousLine(Line& line) const;
    // The top margin shows above the first line only; a page scrolling by itself is moved up.
    qreal textTop() const;
    // Left and right of the text: the margins, or more to keep the column to its width.
    qreal sideMargin() const;
    qreal pageHeight() const;
    qsizetype maxTop() const;
    void setTop(qsizetype offset);
    void placeTop(); // the line of wantedTop_ at the top, within the last page
    void scrollLines(int lines);
    int linesOnPage() const;
    void ensureCaretVisible();
    qsizetype offsetAt(QPointF point) const;
    QRectF caretRect() const { return rectOf(caret_); }
    QRectF rectOf(qsizetype offset) const;
    void syncScrollBar();
    void scrollBarAction(int action);
    void scrollBarMoved(int value);
    void dropLayouts() const;
    // After an edit of the old paragraphs [first, last] that ended at `editEnd` (its old
    // offset) and added `paragraphs` paragraphs and `characters` characters.
    void relayoutEdited(qsizetype first, qsizetype last, qsizetype paragraphs, qsizetype editEnd,
                        qsizetype characters) const;
    void trimLayouts(qsizetype keepFrom, qsizetype keepTo) const;

    // Keys and the mouse (DocumentViewInput.cpp).
    bool navigate(QKeyEvent* event);
    bool editKey(QKeyEvent* event);
    void moveVertically(int lines, bool keepAnchor);
    qsizetype nextCaretPlace(qsizetype offset, int direction, bool word) const;
    void selectWordAt(qsizetype offset);
    // Accepts or refuses a drag of files; false when the drag carries no files.
    bool fileDrag(QDropEvent* event);

    mutable IndexedText doc_;
    std::shared_ptr<Incoming> incoming_; // while the rest is being read
    QFuture<void> reading_;
    mutable std::function<void()> startReading_; // until the head is painted or more is needed
    double readShare_ = 0;
    std::optional<Place> wanted_;
    std::vector<std::unique_ptr<QKeyEvent>> keptKeys_; // waiting for the whole text
    FileEnds fileEnds_;
    std::optional<MadeFrom> madeFrom_;
    quint64 revision_ = 0;

    qsizetype caret_ = 0;
    qsizetype anchor_ = 0;
    qreal desiredX_ = -1; // kept while moving up and down
    EditHistory history_;
    ColorRuns colors_;
    std::optional<int> typingColor_;
    QString preedit_;
    QList<QInputMethodEvent::Attribute> preeditAttributes_;

    bool locked_ = false;
    bool acceptsFileDrops_ = false;
    int foreColor_ = 0xFFFFFF;
    int backColor_ = 0x000000;
    int margins_ = 4;
    double lineSpacing_ = 1.0;
    int paragraphSpacing_ = 0;
    int maxLineChars_ = 0;

    qsizetype top_ = 0; // where the first line on screen starts
    qreal shift_ = 0;   // pixels of that line gone above the edge while the text scrolls by itself
    // The place asked to be at the top: its line shows there at any width, font or spacing, so
    // the page stays put through a resize instead of drifting back a line each time.
    qsizetype wantedTop_ = 0;
    mutable std::optional<qsizetype> maxTop_;
    mutable std::unordered_map<qsizetype, std::unique_ptr<QTextLayout>> layouts_;
    mutable std::unordered_map<qsizetype, qreal> heights_;
    mutable qreal layoutWidth_ = -1;

    bool mouseSelecting_ = false;
    int wheelDelta_ = 0; // eighths of a degree not yet scrolled
    bool caretShown_ = true;
    qsizetype reportedTop_ = -1; // the first line shown as firstShownMoved last told it
    int blinksLeft_ = 0;         // before the caret rests, shown, until the next key or click
    QBasicTimer blink_;
    mutable QBasicTimer editPlaceTimer_;
};
