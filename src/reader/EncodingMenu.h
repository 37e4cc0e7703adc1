// The encoding submenu: the document's encoding checked, reopening or saving in another.
#pragma once

#include "platform/codec/Encoding.h"

#include <QString>

class Form1;

// The "编码" submenu of the Format menu: the document's encoding checked, reopening the
// document in another one, and saving a copy in another one.
namespace encoding_menu {

QString caption(codec::Encoding encoding);
// Checks the document's encoding; run as the submenu opens.
void ShowChecks(Form1& form1);
// Reopens the document in `encoding` (asking first about unsaved edits) and remembers the
// choice for its file. An untitled text is saved in it.
void Choose(Form1& form1, codec::Encoding encoding);
// "另存为其他编码…": the text into a file the user names, in `encoding`, the document staying
// as it is. As with every save no character becomes "?": a text the encoding cannot hold is
// written in UTF-8 instead. Bytes the document's encoding could not read become U+FFFD in
// another encoding. The reader says what it wrote.
void SaveCopy(Form1& form1, codec::Encoding encoding);

} // namespace encoding_menu
