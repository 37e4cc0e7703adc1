#include "AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap lamp(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 38, 34));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    // glow
    QRadialGradient glow(QPointF(32, 24), 22);
    glow.setColorAt(0, QColor(170, 255, 200, 150));
    glow.setColorAt(1, QColor(170, 255, 200, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(32, 24), 22, 22);

    // flame
    QPainterPath flame;
    flame.moveTo(32, 8);
    flame.cubicTo(40, 18, 38, 30, 32, 32);
    flame.cubicTo(26, 30, 24, 18, 32, 8);
    QLinearGradient fg(32, 8, 32, 32);
    fg.setColorAt(0, QColor(230, 255, 235));
    fg.setColorAt(1, QColor(60, 190, 120));
    p.setBrush(fg);
    p.drawPath(flame);

    // bowl and stand
    p.setBrush(QColor(196, 160, 92));
    QPainterPath bowl;
    bowl.moveTo(14, 34);
    bowl.lineTo(50, 34);
    bowl.cubicTo(48, 44, 40, 46, 32, 46);
    bowl.cubicTo(24, 46, 16, 44, 14, 34);
    p.drawPath(bowl);
    p.drawRect(QRectF(29, 46, 6, 8));
    p.drawRoundedRect(QRectF(20, 53, 24, 5), 2, 2);
    return pm;
}

} // namespace

QIcon builtInIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(lamp(size));
    return icon;
}
