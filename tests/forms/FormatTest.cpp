/*
 * Checks that the format actions on Form1 reach both document views, the safe-reading text bar
 * (Form3) and the Frame2 boxes, and that page buttons collapse on resize. Colours come from
 * answers queued on the fake dialogs, and a trigger with the queue empty changes nothing. Colours
 * are integers compared against QColor: 0x0000FF matches QColor(255, 0, 0), so red is held in the
 * low byte.
 */
#include "ProgramFixture.h"

#include "app/Lifecycle.h"
#include "platform/controls/Appearance.h"
#include "platform/controls/VbControls.h"
#include "reader/Form1.h"
#include "reader/SafeReadingPanel.h"
#include "safe_reading/Form3.h"
#include "safe_reading/SafeReading.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

class Format : public ProgramFixture {
  protected:
    void SetUp() override { lifecycle::Load(*program, QString()); }
    Form1& f() { return program->form1(); }
    Form3& textBar() { return program->safeReading().textBar(); }
};

// Two steps up reach 24, so steps are 3 from a start of 18: 18 + 3 + 3 = 24. Going down, seven
// steps reach 3, and the remaining three are refused.
TEST_F(Format, FontSizeStepsByThreeAndTheBarFollows) {
    f().ZFSIZE->trigger();
    f().ZFSIZE->trigger();
    EXPECT_DOUBLE_EQ(f().Text1->fontSize(), 24);
    EXPECT_DOUBLE_EQ(f().text12->fontSize(), 24);
    EXPECT_DOUBLE_EQ(textBar().Label2->font().pointSizeF(), 24);
    EXPECT_DOUBLE_EQ(textBar().Label1->font().pointSizeF(), 24);
    EXPECT_DOUBLE_EQ(textBar().Label4->font().pointSizeF(), 10.5); // the handle keeps its size

    for (int i = 0; i < 10; ++i)
        f().Xfsize->trigger();
    EXPECT_DOUBLE_EQ(f().Text1->fontSize(), 3); // 0 would be refused
}

// Each trigger flips the check, both views and the bar's labels together.
TEST_F(Format, BoldTogglesTheMarkTheViewsAndTheBar) {
    f().Fcuti->trigger();
    EXPECT_TRUE(f().Fcuti->isChecked());
    EXPECT_TRUE(f().Text1->bold());
    EXPECT_TRUE(f().text12->bold());
    EXPECT_TRUE(textBar().Label1->font().bold());
    f().Fcuti->trigger();
    EXPECT_FALSE(f().Fcuti->isChecked());
    EXPECT_FALSE(f().Text1->bold());
    EXPECT_FALSE(textBar().Label2->font().bold());
}

// With the large view showing, the colour applies to the whole text and not only to the selection
// at 1..2: offset 4 lies outside it and is green too. Text1 takes the same colour.
TEST_F(Format, TextColourGoesToTheVisibleViewAndEverySurface) {
    fake.dialogs.colorAnswers.enqueue(0x0000FF);
    f().Fcolor->trigger();
    EXPECT_EQ(f().Text1->foreColor(), 0x0000FF);
    EXPECT_EQ(textBar().Label4->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(f().Frame2->Text3->palette().color(QPalette::Text), QColor(255, 0, 0));

    // On a large document the whole text takes the colour too, and it is the one saved.
    f().text12->setText(QStringLiteral("abcdef"));
    f().text12->show();
    f().Text1->hide();
    f().text12->setSelStart(1);
    f().text12->setSelLength(2);
    fake.dialogs.colorAnswers.enqueue(0x00FF00);
    f().Fcolor->trigger();
    EXPECT_EQ(f().text12->foreColor(), 0x00FF00);
    EXPECT_EQ(f().Text1->foreColor(), 0x00FF00);
    f().text12->setSelStart(4);
    EXPECT_EQ(f().text12->selColor(), 0x00FF00);

    // The colour queue is empty now, which the fake treats as a cancelled dialog.
    f().Fcolor->trigger(); // cancelled: nothing changes
    EXPECT_EQ(f().Text1->foreColor(), 0x00FF00);
}

// 0xFF0000 appears as QColor(0, 0, 255) on the bar and the boxes.
TEST_F(Format, BackgroundReachesBothViewsTheBarAndTheBoxes) {
    fake.dialogs.colorAnswers.enqueue(0xFF0000); // blue
    f().Bcolor->trigger();
    EXPECT_EQ(f().Text1->backColor(), 0xFF0000);
    EXPECT_EQ(f().text12->backColor(), 0xFF0000);
    EXPECT_EQ(textBar().palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(f().Frame2->Text2->palette().color(QPalette::Base), QColor(0, 0, 255));
}

// A resize lays out the page buttons, and processEvents lets the queued resize events run first.
// Command1 sits 180 twips above the bottom of Text1, and Command2 sits on the same row, left of
// Command1 by Command1's width plus 190 twips.
TEST_F(Format, ResizingCollapsesThePageButtons) {
    f().Command1->setText(QStringLiteral("下一页"));
    f().resize(800, 600);
    f().resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(f().Command1->text(), QStringLiteral("~"));
    EXPECT_EQ(f().Command2->text(), QStringLiteral("~"));
    EXPECT_EQ(f().Command1->y(), f().Text1->height() - appearance::twips(180));
    EXPECT_EQ(f().Command1->y(), f().Command2->y());
    EXPECT_EQ(f().Command2->x(),
              f().Command1->x() - f().Command1->width() - appearance::twips(190));
}

} // namespace
