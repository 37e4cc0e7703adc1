// Building the text bar, giving it the reader's look, sizing its labels and placing it.
#include "Form3.h"

#include "platform/controls/Appearance.h"
#include "platform/controls/VbControls.h"
#include "reader/Form1.h"
#include "reader/SafeReadingPanel.h"
#include "shell/Shared.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <utility>

using appearance::twips;

Form3::Form3(Form1& form1)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      form1_(form1) {
    // The bar never takes the focus: the window in front stays the one the steps go to.
    // Nor does it belong to the reader, or a window manager would minimise it with it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    form1.shared.platform.windows.makeBystander(winId());
    setWindowIcon(form1.windowIcon());
    setAutoFillBackground(true);
    auto label = [this](const QString& caption, double points) {
        auto* l = new VbLabel(caption, this);
        l->setFont(appearance::songti(points, false));
        l->adjustSize();
        l->installEventFilter(this);
        return l;
    };
    Label1 = label(QStringLiteral("‖"), 14.25);
    Label2 = label(QStringLiteral("欢迎使用本软件!"), 12);
    Label3 = label(QStringLiteral("欢迎使用本软件！"), 12);
    Label4 = label(QStringLiteral("※"), 10.5);
    Label4->setCursor(Qt::SizeAllCursor);
    Label4->hide();
    installEventFilter(this);

    Label2->move(Label1->width(), 0);
    Label1->move(0, 0);
    Label3->move(Label2->x(), Label2->height());
    Label4->setGeometry(twips(20), Label1->height() + twips(50), Label1->width(), Label1->height());

    connect(Label2, &VbLabel::change, this, &Form3::label2Changed);
    connect(Label3, &VbLabel::change, this, &Form3::label3Changed);
}

bool Form3::doubleLine() const {
    return form1_.Frame2->LineOptions->value(1);
}

void Form3::applyLook(double fontSize, bool bold, int foreColor, int backColor) {
    setTextColor({Label2, Label1, Label3, Label4}, foreColor);
    setBold({Label2, Label3}, bold);
    setFontSize({Label2, Label1, Label3, Label4}, fontSize);
    setBackColor(backColor);
}

namespace {

// Changes the labels' fonts; each label then takes the size its caption needs.
template <typename Change> void changeFont(std::initializer_list<VbLabel*> labels, Change change) {
    for (VbLabel* l : labels) {
        QFont f = l->font();
        change(f);
        l->setFont(f);
        l->adjustSize();
    }
}

} // namespace

void Form3::setFontSize(std::initializer_list<VbLabel*> labels, double points) {
    changeFont(labels, [points](QFont& f) { f.setPointSizeF(points); });
}

void Form3::setBold(std::initializer_list<VbLabel*> labels, bool bold) {
    changeFont(labels, [bold](QFont& f) { f.setBold(bold); });
}

void Form3::setTextColor(std::initializer_list<VbLabel*> labels, int color) {
    for (VbLabel* l : labels)
        appearance::paint(l, QPalette::WindowText, color);
}

void Form3::setBackColor(int color) {
    appearance::paint(this, QPalette::Window, color);
}

void Form3::showTextBar(bool doubleLine) {
    show();
    resize(Label1->width() + Label2->width(), height());
    PlaceBar();
    Label2->show();
    Label4->hide();
    if (!doubleLine) {
        resize(width(), Label2->height());
        Label3->hide();
        return;
    }
    resize(width(), Label2->height() + Label3->height());
    Label3->move(Label3->x(), Label2->height());
    Label3->show();
}

void Form3::showCompactBar() {
    resize(width(), Label1->height());
    Label2->hide();
    Label3->hide();
    Label4->show();
    Label4->move(Label1->width(), twips(10));
    resize(Label4->x() + Label4->width() + twips(50), height());
    show();
    PlaceBar();
}

void Form3::PlaceBar() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    move(area.x() + area.width() / 3, area.y() + area.height() - height() - area.height() / 13);
}

void Form3::label2Changed() {
    resize(width(), Label2->height());
    Label1->move(Label1->x(), Label2->y());
    Label2->move(Label1->x() + Label1->width(), Label2->y());
    Label1->resize(Label1->width(), Label2->height());
    Label3->move(Label2->x(), Label2->height() + twips(30));
    Label4->setGeometry(Label4->x(), Label3->y(), Label1->width(), Label4->height());
    if (doubleLine())
        resize(width(), Label2->height() + Label3->height() + twips(30));
    else
        resize(Label2->width(), Label2->height()); // the last stretch lies past the right edge
}

void Form3::label3Changed() {
    resize(Label1->width() + std::max(Label2->width(), Label3->width()),
           Label2->height() + Label3->height() + twips(30));
}

void Form3::singleLineChosen() {
    Label3->hide();
    Label4->hide();
}

void Form3::doubleLineChosen() {
    Label3->show();
    Label4->hide();
}

bool Form3::eventFilter(QObject* watched, QEvent* event) {
    const bool draggable = watched == this || watched == Label2 || watched == Label4;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            break;
        pressedAt_ = e->globalPosition().toPoint();
        dragging_ = false;
        if (watched == Label2)
            Label2->setCursor(Qt::SizeAllCursor);
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A press that moves drags the bar; one that does not is a click.
        if (draggable && !dragging_ && (e->buttons() & Qt::LeftButton) &&
            (e->globalPosition().toPoint() - pressedAt_).manhattanLength() >=
                QApplication::startDragDistance()) {
            dragging_ = true;
            if (windowHandle())
                windowHandle()->startSystemMove();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        if (std::exchange(afterDoubleClick_, false))
            return true; // the double-click did its work: no pause toggle, no restore
        if (watched == Label2)
            Label2->unsetCursor();
        if (watched == Label4)
            emit handleReleased();
        if (!dragging_ && (watched == this || watched == Label1 || watched == Label2))
            emit pauseClicked();
        dragging_ = false;
        return true;
    }
    case QEvent::MouseButtonDblClick:
        afterDoubleClick_ = true;
        if (watched == Label2 || watched == Label3 || watched == Label4)
            emit stopRequested();
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Form3::closeEvent(QCloseEvent* event) {
    // Closed by the window manager: a stop from the bar, which hides it; it stays loaded.
    event->ignore();
    if (isVisible())
        emit stopRequested();
}

void Form3::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    form1_.shared.platform.windows.keepOffTaskbar(winId(), true);
    shownSince_.start();
}

void Form3::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    keepPlace(*event);
}

void Form3::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    keepPlace(*event);
}

// Mapped again after the boss key hid it, the bar is placed by some window managers (i3) as a
// new window, at their smallest size for it and below a title bar, further down at every
// press: it goes back where it was, once. Later moves are the user's, dragging it.
void Form3::keepPlace(const QEvent& event) {
    constexpr qint64 kPlacedByManagerMs = 1000;
    const bool placedByManager = event.spontaneous() && shownSince_.isValid() &&
                                 shownSince_.elapsed() < kPlacedByManagerMs;
    if (!placedByManager) {
        place_ = geometry();
        return;
    }
    shownSince_.invalidate();
    if (geometry() != place_)
        setGeometry(place_);
}
