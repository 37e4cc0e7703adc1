// Applying font size, bold and colours to both views and every box that shows text.
#include "Format.h"

#include "app/Program.h"
#include "Form1.h"
#include "platform/controls/Appearance.h"
#include "platform/controls/VbControls.h"
#include "safe_reading/Form3.h"
#include "safe_reading/SafeReadingPanel.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QLineEdit>

namespace format {
namespace {

void colorBoxes(Form1& f, QPalette::ColorRole role, int color) {
    for (QLineEdit* box : {f.Frame2->Text2, f.Frame2->Text3})
        appearance::paint(box, role, color);
}

// The text bar and the safe-reading panel's boxes show text in the reader's colour.
void colorOtherSurfaces(Program& program, int color) {
    Form3& bar = program.form3();
    Form3::setTextColor({bar.Label1, bar.Label2, bar.Label3, bar.Label4}, color);
    colorBoxes(program.form1(), QPalette::Text, color);
}

} // namespace

void ChangeFontSize(Program& program, double step) {
    Form1& f = program.form1();
    f.Text1->setFontSize(f.Text1->fontSize() + step); // a size the view refuses leaves it
    f.text12->setFontSize(f.text12->fontSize() + step);
    Form3& bar = program.form3();
    Form3::setFontSize({bar.Label2, bar.Label1, bar.Label3}, f.Text1->fontSize());
}

void SetBold(Program& program, bool bold) {
    Form1& f = program.form1();
    f.Fcuti->setChecked(bold);
    f.Text1->setBold(bold);
    f.text12->setBold(bold);
    Form3& bar = program.form3();
    Form3::setBold({bar.Label1, bar.Label2, bar.Label3}, bold);
}

void ChooseTextColor(Program& program) {
    // Both views: a large novel's whole text takes the colour, and Text1's is the one saved.
    if (const std::optional<int> color = program.platform.dialogs.chooseColor(&program.form1()))
        SetTextColor(program, *color);
}

void ChooseBackColor(Program& program) {
    if (const std::optional<int> color = program.platform.dialogs.chooseColor(&program.form1()))
        SetBackColor(program, *color);
}

void SetTextColor(Program& program, int color) {
    Form1& f = program.form1();
    f.Text1->setForeColor(color);
    f.text12->setForeColor(color);
    colorOtherSurfaces(program, color);
}

void SetBackColor(Program& program, int color) {
    Form1& f = program.form1();
    f.Text1->setBackColor(color);
    f.text12->setBackColor(color);
    colorBoxes(f, QPalette::Base, color);
    program.form3().setBackColor(color);
}

} // namespace format
