// The forms' fonts, colours and twips, turned into Qt's fonts, colours and pixels.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include <optional>

// Fonts, colours and lengths as the forms are designed: "宋体", 0x00BBGGRR colours, twips.
namespace appearance {

inline constexpr double kMinFontSize = 1;
inline constexpr double kMaxFontSize = 500;

// "宋体" or the first installed family that shows Chinese as well.
QFont songti(double points, bool bold);

// A 0x00BBGGRR colour, or a system colour (0x800000nn); nullopt for anything else.
std::optional<QColor> toQColor(int color);

// Gives a widget's palette role a 0x00BBGGRR colour (a refused value changes nothing).
void paint(QWidget* widget, QPalette::ColorRole role, int color);

// Twips (1/1440 inch) of the forms' design to pixels at the screen's logical resolution.
int twips(int value);
// A geometry given in twips.
QRect twipsRect(int left, int top, int width, int height);
// Puts a control where the form's design has it, in twips; returns the control.
template <typename W> W* place(W* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsRect(left, top, width, height));
    return widget;
}

} // namespace appearance
