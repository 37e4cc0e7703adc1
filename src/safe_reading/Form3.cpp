#include "Form3.h"

#include "platform/controls/Appearance.h"
#include "platform/controls/VbControls.h"

Form3::Form3(const QIcon& icon)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowIcon(icon);
    auto label = [this](const QString& caption, double points) {
        auto* l = new VbLabel(caption, this);
        l->setFont(appearance::songti(points, false));
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->adjustSize();
        return l;
    };
    Label1 = label(QStringLiteral("‖"), 14.25);
    Label1->move(0, appearance::twips(180));
    Label2 = label(QStringLiteral("欢迎使用本软件!"), 12);
    Label3 = label(QStringLiteral("欢迎使用本软件！"), 12);
    Label4 = label(QStringLiteral("※"), 10.5);
    Label4->setCursor(Qt::SizeAllCursor);
    Label4->hide();
}
