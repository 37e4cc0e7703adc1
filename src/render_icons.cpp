// Build step: writes the program's icon as PNG pictures for the desktop's icon theme,
// FOLDER/<size>x<size>/apps/qingdengge.png, from the same drawing the window shows.
#include "shell/AppIcon.h"

#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_icons FOLDER\n");
        return 2;
    }
    for (int size : app_icon::kSizes) {
        const QString folder =
            QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        const QString file = folder + QStringLiteral("/qingdengge.png");
        if (!QDir().mkpath(folder) || !app_icon::image(size).save(file)) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
