// Paging up and down, opening the next file at the end, raising and lowering the buttons.
#include "Paging.h"

#include "Form1.h"
#include "NextFile.h"
#include "platform/controls/Appearance.h"
#include "platform/controls/VbControls.h"
#include "shell/Shared.h"
#include "view/DocumentView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <optional>

namespace paging {
namespace {

constexpr int kCollapsedShowing = 180; // twips of a collapsed button above the bottom edge

// The view carries the key out as its own once this handler has returned.
void sendKey(DocumentView* view, Qt::Key key) {
    view->setFocus();
    QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// The paging memo: the caret from which the last page-down did not move, as text; empty
// when the last step moved, was a page-up, or the document changed since.
void remember(Form1& f, std::optional<int> stuckAt) {
    vb::setTag(f.Command2, stuckAt ? QString::number(*stuckAt) : QString());
}

} // namespace

void ForgetPageStep(Form1& f) {
    remember(f, std::nullopt);
}

void PageDown(Form1& f) {
    DocumentView* view = f.activeView();
    view->setFocus();
    const int caret = view->selStart();
    // A book still being read has more to come: its end is not reached, nor waited for.
    const bool atEnd = !view->loading() && caret > view->length() - 2;
    const bool stuck = QString::number(caret) == vb::tag(f.Command2);
    if (f.shared.m.SmartNextFile && (atEnd || stuck)) {
        next_file::StepNumberedFile(f, +1);
        return;
    }
    sendKey(view, Qt::Key_PageDown);
    // Queued behind the key: the caret is read once the view has carried the step out.
    QMetaObject::invokeMethod(
        &f,
        [&f, view, caret] {
            remember(f, view->selStart() == caret ? std::optional<int>(caret) : std::nullopt);
        },
        Qt::QueuedConnection);
}

void PageUp(Form1& f) {
    sendKey(f.activeView(), Qt::Key_PageUp);
    ForgetPageStep(f);
}

void Raise(Form1& f, QPushButton* button) {
    if (f.Command1->y() != f.Command2->y())
        return;
    button->move(button->x(), f.Text1->height() - f.Command1->height());
    button->setText(button == f.Command1 ? QStringLiteral("下一页") : QStringLiteral("上一页"));
}

void Collapse(Form1& f) {
    if (f.Command1->y() == f.Command2->y())
        return;
    const int top = f.Text1->height() - appearance::twips(kCollapsedShowing);
    for (QPushButton* b : {f.Command1, f.Command2}) {
        b->move(b->x(), top);
        b->setText(QStringLiteral("~"));
    }
}

} // namespace paging
