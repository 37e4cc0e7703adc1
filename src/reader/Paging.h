// The two paging buttons at the bottom right, which rise under the pointer.
#pragma once

class Form1;
class Form1;
class QPushButton;

// The two paging buttons at the bottom right: "下一页" pages down, or at the end of the
// document opens the next numbered file; "上一页" pages up. They rest mostly below the
// bottom edge ("~") and rise while the pointer is over them.
namespace paging {

// "下一页" opens the next file when the last page-down from this very caret did not move.
void PageDown(Form1& form1);
void PageUp(Form1& form1);
void Raise(Form1& form1, QPushButton* button); // the pointer is over the button
void Collapse(Form1& form1);                   // the pointer is over the text
void ForgetPageStep(Form1& f);                 // another document is shown

} // namespace paging
