// Where the reader stands in a view: the place kept for next time, and the place right now.
#pragma once

class DocumentView;

// Where the reader stands in a view.
namespace reading_place {

// The place kept for the next time: the top of the page, as an offset in the book's own text
// (not in a text shown in its place). It brings the same page back, at whatever size the
// window then has and whatever the text is shown as.
int Position(const DocumentView& view);

// Where the reader is now, for the chapter, a bookmark and the status line: the caret while it
// is on screen; after reading on with the wheel or the scroll bar, the top of the page.
int Here(const DocumentView& view);

} // namespace reading_place
