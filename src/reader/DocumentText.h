#pragma once

#include <QByteArray>

class DocumentView;

// A document's bytes into a view. A large one shows its first screens at once while the rest
// is decoded and indexed off the user-interface thread; the view waits for it wherever the
// whole text is needed, so nothing reads a partial document.
namespace document_text {

// Shows the decoded `bytes` in `view`, blanks removed from both ends when `trim`.
void show(DocumentView& view, const QByteArray& bytes, bool trim);

} // namespace document_text
