// A document file into a view: a large one shows its start while the rest reads behind it.
#pragma once

#include "book/DocumentFile.h"
#include "platform/codec/Encoding.h"

#include <QString>

#include <functional>
#include <optional>

class DocumentView;

// A document file into a view. A large one shows its first screens at once while the rest
// is read, decoded and indexed off the user-interface thread, a block at a time so that its
// bytes are never all in memory; the view waits for it wherever the whole text is needed,
// so nothing reads a partial document.
namespace document_text {

// Why `path` cannot be opened as a document, in the user's words ("没有读取权限" …); "" when
// it can. A shorter text than the file holds is never shown instead.
QString whyNotReadable(const QString& path);

// The start of a document file, read and its encoding found once for all that opening it
// asks: the whole file when it is read at once, else its first bytes.
struct FileStart {
    QByteArray bytes;
    bool whole = true;
    bool unreadable = false; // a folder, or a file that could not be read: no bytes
    codec::DocumentEncoding encoding;
    bool sure = true; // false where another encoding was nearly as likely
};
// `chosen` when the user chose an encoding for the file, else the one its bytes show (those of
// a large file looked at over its whole length). A folder or a file that cannot be read gives
// an empty start.
FileStart readStart(const QString& path, std::optional<codec::Encoding> chosen);

// Reads `path` into the view that `viewFor` picks for its length in bytes, blanks removed
// from both ends when `trim` (the view keeps them for saving), decoded in the encoding of
// `start`, which was read from it; returns the encoding. Nullopt, no view asked for, when
// the file cannot be read whole.
std::optional<codec::DocumentEncoding> open(const QString& path, const FileStart& start,
                                            bool trim,
                                            const std::function<DocumentView*(qint64)>& viewFor);
// The same, the start read here.
std::optional<codec::DocumentEncoding> open(const QString& path,
                                            std::optional<codec::Encoding> chosen, bool trim,
                                            const std::function<DocumentView*(qint64)>& viewFor);

// The view's document into a file as `document_file::write` writes it, with the blanks left
// out of the view, its last line left open where the file read into the view had it so.
std::optional<document_file::Written> save(const QString& path, const DocumentView& view,
                                           codec::DocumentEncoding encoding);

// Whether the file's start, decoded as `open` would, is rather a program, a picture or an
// archive than text.
bool looksBinary(const FileStart& start);

} // namespace document_text
