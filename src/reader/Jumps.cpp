// Showing a jump's place and keeping the page it left.
#include "Jumps.h"

#include "ReadingPlace.h"
#include "view/DocumentView.h"

#include <utility>

void Jumps::jump(DocumentView& view, const QString& book, int offset) {
    from_ = reading_place::Position(view);
    book_ = book;
    view.showAtTop(offset);
}

bool Jumps::back(DocumentView& view, const QString& book) {
    if (!from_ || book != book_)
        return false; // another book is shown: its jumps are not this one's
    const int here = reading_place::Position(view);
    view.showAtTop(view.shownOffset(std::exchange(*from_, here)));
    return true;
}
