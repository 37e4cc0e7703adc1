// The Format menu: font size, bold, and text and background colours on every surface.
#pragma once

class Program;

// The Format menu: font size, bold, text and background colours of every reading surface.
namespace format {

void ChangeFontSize(Program& program, double step); // "字体增大" +3, "字体减小" -3
// "粗体": `bold` is the check mark's new state (the menu item toggles it when clicked).
void SetBold(Program& program, bool bold);
void ChooseTextColor(Program& program);
void ChooseBackColor(Program& program);
// A colour for every reading surface at once, both views included (the themes).
void SetTextColor(Program& program, int color);
void SetBackColor(Program& program, int color);

} // namespace format
