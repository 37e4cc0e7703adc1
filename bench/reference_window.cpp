// The floor that start-up is measured against (bench/start_up): a bare Qt Widgets program
// showing one line of a novel, in a window of the reader's size, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel line(
        QStringLiteral("第1章　夜深了，青灯下的书页翻了又翻，窗外的风吹过竹林，沙沙作响。"));
    line.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line.setWindowTitle(QStringLiteral("参照窗口"));
    line.resize(QGuiApplication::primaryScreen()->size() * 3 / 5);
    line.show();
    return app.exec();
}
