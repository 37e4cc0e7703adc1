#pragma once

#include <QPlainTextEdit>

// A document view that keeps the text exactly as it was set: CR LF stays two characters,
// a lone LF or CR one, and caret offsets count in that text. The editor underneath knows
// only paragraphs, so each paragraph remembers the line end that closed it.
class DocumentView : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit DocumentView(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    int length() const; // of text(), without building it

    int selStart() const;
    void setSelStart(int offset);
    QString selText() const;
    void setSelText(const QString& text);

    bool locked() const { return isReadOnly(); }
    // A locked view still has a caret that the keys move, as the reader's paging needs.
    void setLocked(bool locked);

    double fontSize() const { return font().pointSizeF(); }
    bool setFontSize(double points); // refuses sizes the view cannot show
    bool bold() const { return font().bold(); }
    void setBold(bool bold);

    // Colours as 0x00BBGGRR values (or system colours); false when the value is refused.
    int foreColor() const { return foreColor_; }
    bool setForeColor(int color);
    int backColor() const { return backColor_; }
    bool setBackColor(int color);
    // The colour of the selected text, or of the text typed next at the caret.
    bool setSelColor(int color);

    // Files dragged from a file manager open as documents instead of being inserted as text.
    void setAcceptsFileDrops(bool accepts);

  signals:
    void change();
    void dblClick();
    void keyDown(int keyCode, Qt::KeyboardModifiers shift);
    void filesDropped(const QStringList& paths);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    int toExact(int position) const;
    int toDisplay(int offset) const;
    QString endingOf(const QTextBlock& block) const;
    void applyColors();
    // Accepts or refuses a drag of files; false when the drag carries no files.
    bool fileDrag(QDropEvent* event);

    QString defaultEnding_ = QStringLiteral("\r\n");
    bool mixedEndings_ = false;
    bool acceptsFileDrops_ = false;
    int foreColor_ = 0xFFFFFF;
    int backColor_ = 0x000000;
};
