// The page's margins, line and paragraph spacing, line width and font, kept in qingdengge.ini.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Form1;

// The page beyond the colours and the size: margins, line and paragraph spacing, the font
// family. Kept in qingdengge.ini and given to both views alike.
namespace page_look {

struct Choice {
    QString caption;
    double value;
};

const QList<Choice>& marginChoices();           // pixels around the text
const QList<Choice>& lineSpacingChoices();      // times the font's line height
const QList<Choice>& paragraphSpacingChoices(); // pixels after each paragraph
const QList<Choice>& maxLineCharsChoices();     // characters a line at most, 0 for any

// Families that show Chinese first, each group in alphabetical order.
QStringList fontFamilies();

// The saved page, applied to both views at start-up.
void Restore(Form1& form1);
void SetMargins(Form1& form1, int pixels);
void SetLineSpacing(Form1& form1, double factor);
void SetParagraphSpacing(Form1& form1, int pixels);
void SetMaxLineChars(Form1& form1, int chars);
void SetFontFamily(Form1& form1, const QString& family);

} // namespace page_look
