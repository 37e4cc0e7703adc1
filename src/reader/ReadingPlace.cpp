// The top of the page, or the caret while it is on screen, as the reader's place.
#include "ReadingPlace.h"

#include "view/DocumentView.h"

namespace reading_place {

int Position(const DocumentView& view) {
    return view.fileOffset(view.firstShownOffset());
}

int Here(const DocumentView& view) {
    return view.caretShown() ? view.selStart() : view.firstShownOffset();
}

} // namespace reading_place
