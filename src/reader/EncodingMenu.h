#pragma once

#include "platform/codec/Encoding.h"

#include <QString>

class Program;

// The "编码" submenu of the Format menu: the document's encoding checked, and reopening the
// document in another one.
namespace encoding_menu {

QString caption(codec::Encoding encoding);
// Checks the document's encoding; run as the submenu opens.
void ShowChecks(Program& program);
// Reopens the document in `encoding` (asking first about unsaved edits) and remembers the
// choice for its file. An untitled text is saved in it.
void Choose(Program& program, codec::Encoding encoding);

} // namespace encoding_menu
