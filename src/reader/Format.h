// The Format menu: font size, bold, and text and background colours on every surface.
#pragma once

class Form1;

// The Format menu: font size, bold, text and background colours of every reading surface.
namespace format {

void ChangeFontSize(Form1& form1, double step); // "字体增大" +3, "字体减小" -3
// "粗体": `bold` is the check mark's new state (the menu item toggles it when clicked).
void SetBold(Form1& form1, bool bold);
void ChooseTextColor(Form1& form1);
void ChooseBackColor(Form1& form1);
// A colour for every reading surface at once, both views included (the themes).
void SetTextColor(Form1& form1, int color);
void SetBackColor(Form1& form1, int color);

} // namespace format
