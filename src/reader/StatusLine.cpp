// Showing or hiding the status line, and composing its chapter, share, time and encoding.
#include "StatusLine.h"

#include "ChapterCommands.h"
#include "Form1.h"
#include "platform/codec/Encoding.h"
#include "platform/controls/Appearance.h"
#include "ReadingPlace.h"
#include "ReadingProgress.h"
#include "shell/Shared.h"
#include "view/DocumentView.h"

#include <QLabel>
#include <QStatusBar>
#include <QTime>
#include <QToolButton>

namespace {

const QString kShownKey = QStringLiteral("reader/statusLine");

} // namespace

StatusLine::StatusLine(Form1& form1) : QObject(&form1), form1_(form1) {
    QStatusBar* bar = form1.statusBar();
    bar->setSizeGripEnabled(false);
    label_ = new QLabel(bar);
    bar->addWidget(label_, 1);
    encoding_ = new QToolButton(bar);
    encoding_->setAutoRaise(true);
    encoding_->setMenu(form1.Bianma);
    encoding_->setPopupMode(QToolButton::InstantPopup);
    encoding_->setToolTip(QStringLiteral("文档的编码：点此改用其他编码"));
    bar->addPermanentWidget(encoding_);
    bar->hide();
    timer_.setInterval(1000); // the time of day and a caret moved by safe reading or the keys
    connect(&timer_, &QTimer::timeout, this, &StatusLine::refresh);
    // Made with the reader window, before the program can answer for it: the first
    // refresh waits for the event loop.
    if (form1.shared.extra().value(kShownKey, false).toBool()) {
        bar->show();
        timer_.start();
        QTimer::singleShot(0, this, &StatusLine::refresh);
    }
}

bool StatusLine::shown() const {
    return !form1_.statusBar()->isHidden();
}

void StatusLine::setShown(bool shown) {
    shownForEncoding_ = false;
    form1_.statusBar()->setVisible(shown);
    if (shown) {
        refresh();
        timer_.start();
    } else {
        timer_.stop();
    }
    if (form1_.shared.extra().value(kShownKey, false).toBool() != shown)
        form1_.shared.extra().setValue(kShownKey, shown);
}

void StatusLine::noteDetection(bool sure) {
    unsure_ = !sure;
    const bool shownByUser = form1_.shared.extra().value(kShownKey, false).toBool();
    if (unsure_ && !shownByUser && !shown()) {
        shownForEncoding_ = true;
        form1_.statusBar()->show();
        timer_.start();
    } else if (!unsure_ && shownForEncoding_) {
        shownForEncoding_ = false;
        form1_.statusBar()->hide();
        timer_.stop();
    }
    refresh();
}

QString StatusLine::text() const {
    return label_->text();
}

void StatusLine::refresh() {
    Form1& f = form1_;
    const DocumentView* view = f.activeView();
    // The chapter and the share read wait for the whole book; the page says it is being read.
    const bool whole = !view->loading();
    const QString chapter = whole ? chapter_commands::CurrentTitle(form1_) : QString();
    const QString percent =
        whole ? reading_progress::percentText(reading_place::Here(*view), view->length())
              : QString();
    const QString parts[] = {chapter, percent,
                             QTime::currentTime().toString(QStringLiteral("HH:mm"))};
    QStringList shown;
    for (const QString& part : parts)
        if (!part.isEmpty())
            shown.append(part);
    label_->setText(shown.join(QStringLiteral("　　")));
    const bool document = !form1_.shared.m.CurrentFile.isEmpty();
    encoding_->setVisible(document);
    encoding_->setText(codec::name(form1_.shared.m.CurrentEncoding.encoding) +
                       (unsure_ ? QStringLiteral("（自动识别，可能不对）") : QString()));
    // The line wears the page's colours, so a theme covers the whole window.
    appearance::paint(f.statusBar(), QPalette::Window, view->backColor());
    appearance::paint(label_, QPalette::WindowText, view->foreColor());
    f.statusBar()->setAutoFillBackground(true);
}
