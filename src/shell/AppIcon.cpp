// Rendering the lamp drawing into pictures, and the window icon made of all its sizes.
#include "AppIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace app_icon {

namespace {

const QString kDrawing = QStringLiteral(":/icons/qingdengge.svg");

QImage rendered(QSvgRenderer& drawing, int size) {
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    drawing.render(&painter);
    return picture;
}

} // namespace

QImage image(int size) {
    QSvgRenderer drawing(kDrawing);
    return rendered(drawing, size);
}

QIcon upTo(const QIcon& icon, int largest) {
    QIcon smaller;
    for (const QSize& size : icon.availableSizes())
        if (size.width() <= largest && size.height() <= largest)
            smaller.addPixmap(icon.pixmap(size));
    return smaller;
}

} // namespace app_icon

QIcon builtInIcon() {
    QSvgRenderer drawing(app_icon::kDrawing); // read once for all sizes, at every start
    QIcon icon;
    for (int size : app_icon::kSizes)
        icon.addPixmap(QPixmap::fromImage(app_icon::rendered(drawing, size)));
    return icon;
}
