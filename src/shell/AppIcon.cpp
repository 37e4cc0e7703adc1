// Rendering the lamp drawing into pictures, and the window icon made of all its sizes.
#include "AppIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace app_icon {

QImage image(int size) {
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QSvgRenderer drawing(QStringLiteral(":/icons/qingdengge.svg"));
    QPainter painter(&picture);
    drawing.render(&painter);
    return picture;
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
    QIcon icon;
    for (int size : app_icon::kSizes)
        icon.addPixmap(QPixmap::fromImage(app_icon::image(size)));
    return icon;
}
