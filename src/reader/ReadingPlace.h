#pragma once

class DocumentView;

// Where the reader stands in a view.
namespace reading_place {

// The caret while it is on screen; after reading on with the wheel or the scroll bar, the
// first character shown.
int Position(const DocumentView& view);

} // namespace reading_place
