// The document view as a screen reader sees it: text, caret and selection, read in pieces.
#pragma once

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>

class DocumentView;

// What a screen reader sees of a document view: its text, the caret and the selection, read
// in pieces, so a novel of any size is never copied whole for it.
class DocumentViewAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit DocumentViewAccessible(DocumentView* view);

    // Makes Qt's accessibility ask this class for every document view.
    static void install();
    // The caret or the selection moved: a screen reader listening is told.
    static void caretMoved(DocumentView* view, int caret, int selFrom, int selTo);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(QAccessible::Text t) const override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                         int* startOffset, int* endOffset) const override;

  private:
    DocumentView* view() const;
};
