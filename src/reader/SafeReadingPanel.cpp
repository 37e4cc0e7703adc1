// Laying out the safe-reading panel's boxes, buttons and options, and its notes.
#include "SafeReadingPanel.h"

#include "platform/controls/Appearance.h"
#include "platform/controls/VbControls.h"

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComplex>

using appearance::place;

namespace {

// Places the label at its design position, then sizes it to its own caption, so the text never
// clips whatever width the font gives it.
QLabel* autoSizedLabel(const QString& caption, QWidget* parent, int left, int top) {
    auto* label = new QLabel(caption, parent);
    label->move(appearance::twips(left), appearance::twips(top));
    label->adjustSize();
    return label;
}

// The caller sets the position and size through place(). This only fixes the look: right-aligned
// digits in bold Songti 14.25 with dark red text.
QLineEdit* numberBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setAlignment(Qt::AlignRight);
    box->setFont(appearance::songti(14.25, true));
    QPalette p = box->palette();
    p.setColor(QPalette::Text, QColor(64, 0, 0));
    box->setPalette(p);
    return box;
}

// The panel's caption starts with blanks and hyphens: the room the "×" button covers. Fonts
// differ in width from where that room was measured, so the caption is placed for its words
// to begin right after the button.
class CaptionAfterButtonStyle final : public QProxyStyle {
  public:
    CaptionAfterButtonStyle(const QWidget* button, const QString& lead)
        : QProxyStyle(QApplication::style()->name()), button_(button), lead_(lead) {}

    // Only the group box's caption rectangle is changed. The leading blanks and hyphens (lead_)
    // are measured in the caption's font, and the rectangle is moved so the text after them starts
    // one pixel past the button's right edge. std::max never moves it left of where the base style
    // put it. Example: right edge 40 and lead width 30 give a left of at least 11. A base left of
    // 8 becomes 11, so the lead ends at 41.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        if (control == CC_GroupBox && part == SC_GroupBoxLabel) {
            const int leadWidth = option->fontMetrics.horizontalAdvance(lead_);
            rect.moveLeft(std::max(rect.left(), button_->geometry().right() + 1 - leadWidth));
        }
        return rect;
    }

  private:
    // Read on every layout, not owned. It must be the placed "×" button, or the caption follows
    // some other widget.
    const QWidget* button_;
    QString lead_;
};

} // namespace

// Every position and size is in design units turned into pixels by appearance::twips. The panel
// starts hidden.
SafeReadingPanel::SafeReadingPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("   --安全模式"), parent), Option1(new OptionGroup(this)),
      LineOptions(new OptionGroup(this)) {
    setFont(appearance::songti(10.5, false));
    setAutoFillBackground(true); // it lies over the text, which must not show through
    resize(appearance::twips(3735), appearance::twips(2355));

    Command5 = place(new QPushButton(QStringLiteral("×"), this), 0, 0, 615, 315);
    Command5->setFont(appearance::songti(14.25, true));
    Command5->setToolTip(QStringLiteral("隐藏控制面板"));
    // The lead passed here must equal the caption's leading "   --". Otherwise the words start too
    // early or too late after the button.
    auto* captionStyle = new CaptionAfterButtonStyle(Command5, QStringLiteral("   --"));
    // setStyle does not take ownership of the style, so parenting it to the panel deletes it
    // together with the panel.
    captionStyle->setParent(this);
    setStyle(captionStyle);

    Label2[0] = autoSizedLabel(QStringLiteral("每次更换字数："), this, 240, 360);
    Text2 = place(numberBox(this), 1560, 240, 615, 375);
    Command3 = place(new QPushButton(QStringLiteral("开始"), this), 2400, 240, 1215, 375);

    Label2[1] = autoSizedLabel(QStringLiteral("文字变换时间："), this, 240, 840);
    Text3 = place(numberBox(this), 1560, 720, 615, 375);
    Text3->setReadOnly(true);
    Label2[0]->setBuddy(Text2); // a screen reader names each box by its caption
    Label2[1]->setBuddy(Text3);
    Command6 = place(new QPushButton(QStringLiteral("↓"), this), 2280, 780, 255, 315);
    Command7 = place(new QPushButton(QStringLiteral("↑"), this), 2520, 780, 255, 315);
    Command4 = place(new QPushButton(QStringLiteral("停止"), this), 2880, 720, 735, 375);

    Frame3 = place(new QGroupBox(QStringLiteral("显示位置"), this), 120, 1140, 3495, 1095);
    Option1Buttons = {
        place(new QRadioButton(QStringLiteral("焦点窗口标题栏"), Frame3), 120, 240, 1695, 255),
        place(new QRadioButton(QStringLiteral("指定窗口标题栏"), Frame3), 1800, 240, 1575, 255),
        place(new QRadioButton(QStringLiteral("文字显示条"), Frame3), 120, 600, 1215, 255)};
    Option1Buttons[0]->setToolTip(QStringLiteral("把文字发送到焦点窗口标题栏上"));
    Option1Buttons[1]->setToolTip(QStringLiteral("把文字发送到指定窗口标题栏上"));
    Option1Buttons[2]->setToolTip(QStringLiteral("独立文字显示条，文字格式随主窗体变化"));
    // Option1's indexes follow this order: 0 focus window, 1 chosen window, 2 text bar.
    for (QRadioButton* b : Option1Buttons)
        Option1->add(b);

    Frame4 = place(new QWidget(Frame3), 1440, 450, 1995, 555);
    // The line-count buttons start hidden, so Frame4 is only seen when something else shows it.
    Frame4->hide();
    Option2 = place(new QPushButton(QStringLiteral("单行"), Frame4), 180, 120, 735, 350);
    Option3 = place(new QPushButton(QStringLiteral("双行"), Frame4), 1080, 120, 735, 350);
    // LineOptions index 0 is Option2 and index 1 is Option3, in the order they were added.
    LineOptions->add(Option2);
    LineOptions->add(Option3);

    // No geometry yet: setNotes places and sizes it each time the lines change.
    Notes = new QLabel(this);
    Notes->setWordWrap(true);
    Notes->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0)"));
    Notes->hide();

    hide();
}

void SafeReadingPanel::setNotes(const QStringList& lines) {
    // The area starts 60 units above the design bottom and keeps 120 units of margin on each side.
    // The height comes from heightForWidth, so every wrapped line fits.
    const int designHeight = appearance::twips(2355);
    const QRect area(appearance::twips(120), designHeight - appearance::twips(60),
                     width() - appearance::twips(240), 0);
    Notes->setText(lines.join(u'\n'));
    Notes->setVisible(!lines.isEmpty());
    Notes->setGeometry(area.x(), area.y(), area.width(), Notes->heightForWidth(area.width()));
    // With no lines the panel returns to its design height. Otherwise it grows to 120 units below
    // the notes' bottom edge.
    resize(width(),
           lines.isEmpty() ? designHeight : Notes->geometry().bottom() + appearance::twips(120));
}
