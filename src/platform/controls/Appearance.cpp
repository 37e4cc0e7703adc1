// Finding a Song face for Chinese, mapping BGR and system colours, and scaling twips.
#include "Appearance.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QRect>
#include <QScreen>

namespace appearance {

QFont songti(double points, bool bold) {
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* name :
             {"SimSun", "Noto Serif CJK SC", "Noto Sans CJK SC", "WenQuanYi Zen Hei"})
            if (installed.contains(QLatin1String(name), Qt::CaseInsensitive))
                return QString::fromLatin1(name);
        return QString();
    }();
    QFont f;
    if (!family.isEmpty())
        f.setFamily(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

std::optional<QColor> toQColor(int color) {
    if (color >= 0 && color <= 0xFFFFFF)
        return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    const unsigned u = static_cast<unsigned>(color);
    if ((u & 0xFFFFFF00u) != 0x80000000u)
        return std::nullopt;
    // The system colours a text box may carry; the rest fall back to the window colour.
    const QPalette p = QApplication::palette();
    switch (u & 0xFF) {
    case 5:
        return p.color(QPalette::Base); // window background
    case 8:
        return p.color(QPalette::Text); // window text
    case 13:
        return p.color(QPalette::Highlight); // highlight
    case 14:
        return p.color(QPalette::HighlightedText); // highlighted text
    case 18:
        return p.color(QPalette::ButtonText); // button text
    case 15:
        return p.color(QPalette::Button); // button face
    default:
        return p.color(QPalette::Window);
    }
}

void paint(QWidget* widget, QPalette::ColorRole role, int color) {
    const std::optional<QColor> c = toQColor(color);
    if (!c)
        return;
    QPalette p = widget->palette();
    p.setColor(role, *c);
    widget->setPalette(p);
}

int twips(int value) {
    // The forms were laid out for narrower option marks and button margins than Qt's
    // styles draw; a quarter more room keeps the design's proportions without clipping.
    constexpr double kRoom = 1.25;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return qRound(value * dpi / 1440.0 * kRoom);
}

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace appearance
