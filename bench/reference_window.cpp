// The floor that start-up is measured against (bench/start_up): a bare Qt Widgets program
// showing one line of a novel, in a window of the reader's size, and nothing else.
// Usage: reference_window LINE.txt, a UTF-8 file whose first line it shows.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QFile file(argc > 1 ? QFile::decodeName(argv[1]) : QString());
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("usage: reference_window LINE.txt");
        return 2;
    }
    QLabel line(QString::fromUtf8(file.readLine()).trimmed());
    // The page's face and size as the reader has them by default: showing Chinese means
    // loading a CJK face, which is part of the floor.
    QFont face;
    face.setFamilies({QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei")});
    face.setPointSizeF(18);
    line.setFont(face);
    line.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line.setWindowTitle(QStringLiteral("参照窗口"));
    line.resize(QGuiApplication::primaryScreen()->size() * 3 / 5);
    line.show();
    return app.exec();
}
