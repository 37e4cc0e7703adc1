// Jumps within a book, and the way back to where the last one started.
#pragma once

#include <QString>

#include <optional>

class DocumentView;

// A jump (Ctrl+G, the chapter list, a bookmark) shows its place at the top of the page and
// remembers the page it left; "跳回" (Alt+←) goes back there, and again back to the jump.
class Jumps final {
  public:
    void jump(DocumentView& view, const QString& book, int offset);
    // False when there is nothing to go back to in this book.
    bool back(DocumentView& view, const QString& book);

  private:
    std::optional<int> from_;
    QString book_;
};
