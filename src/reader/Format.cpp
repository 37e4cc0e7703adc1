// Applying font size, bold and colours to both views and every box that shows text.
#include "Format.h"

#include "Form1.h"
#include "platform/controls/Appearance.h"
#include "platform/controls/VbControls.h"
#include "reader/SafeReadingPanel.h"
#include "shell/Shared.h"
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
void colorOtherSurfaces(Form1& f, int color) {
    emit f.textColorChosen(color);
    colorBoxes(f, QPalette::Text, color);
}

} // namespace

void ChangeFontSize(Form1& f, double step) {
    f.Text1->setFontSize(f.Text1->fontSize() + step); // a size the view refuses leaves it
    f.text12->setFontSize(f.text12->fontSize() + step);
    emit f.fontSizeChosen(f.Text1->fontSize());
}

void SetBold(Form1& f, bool bold) {
    f.Fcuti->setChecked(bold);
    f.Text1->setBold(bold);
    f.text12->setBold(bold);
    emit f.boldChosen(bold);
}

void ChooseTextColor(Form1& form1) {
    // Both views: a large novel's whole text takes the colour, and Text1's is the one saved.
    if (const std::optional<int> color = form1.shared.platform.dialogs.chooseColor(&form1))
        SetTextColor(form1, *color);
}

void ChooseBackColor(Form1& form1) {
    if (const std::optional<int> color = form1.shared.platform.dialogs.chooseColor(&form1))
        SetBackColor(form1, *color);
}

void SetTextColor(Form1& f, int color) {
    f.Text1->setForeColor(color);
    f.text12->setForeColor(color);
    colorOtherSurfaces(f, color);
}

void SetBackColor(Form1& f, int color) {
    f.Text1->setBackColor(color);
    f.text12->setBackColor(color);
    colorBoxes(f, QPalette::Base, color);
    emit f.backColorChosen(color);
}

} // namespace format
