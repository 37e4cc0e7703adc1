// Reading X11 COMPOUND_TEXT window titles into Unicode.
#pragma once

#include <QByteArray>
#include <QString>

// Decodes an X11 COMPOUND_TEXT title: ASCII and Latin-1, UTF-8 segments (ESC % G) and
// GB2312 in the right half (ESC $ ) A). Segments in other character sets are left out.
QString decodeCompoundText(const QByteArray& bytes);
