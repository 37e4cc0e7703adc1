// The once-a-second tick that writes the position once it settles, or each minute it moves on.
#include "PositionKeeper.h"

#include "Form1.h"
#include "History.h"
#include "platform/controls/MenuArray.h"
#include "platform/controls/VbTimer.h"
#include "reader/SettingsStore.h"
#include "ReaderSync.h"
#include "ReadingPlace.h"
#include "shell/Shared.h"
#include "view/DocumentView.h"
#include "WindowPlace.h"

PositionKeeper::PositionKeeper(Form1& form1, QObject* parent)
    : QObject(parent), form1_(form1), timer_(new VbTimer(1000, false, this)) {
    connect(timer_, &VbTimer::tick, this, &PositionKeeper::tick);
    for (DocumentView* view : {form1.Text1, form1.text12}) {
        connect(view, &DocumentView::firstShownMoved, this, &PositionKeeper::nudge);
        connect(view, &DocumentView::change, this, &PositionKeeper::nudge);
    }
}

void PositionKeeper::start() {
    started_ = true;
    timer_->setEnabled(true);
}

void PositionKeeper::stop() {
    started_ = false;
    timer_->setEnabled(false);
}

bool PositionKeeper::ticking() const {
    return timer_->enabled();
}

void PositionKeeper::nudge() {
    if (!started_ || timer_->enabled())
        return;
    look(); // the seconds of stillness count from the move, not from the first tick after it
    timer_->setEnabled(true);
}

bool PositionKeeper::look() {
    const QString file = form1_.shared.m.CurrentFile;
    const int position = reading_place::Position(*form1_.activeView());
    if (file == seenFile_ && position == seenPosition_)
        return false;
    seenFile_ = file;
    seenPosition_ = position;
    stillTicks_ = 0;
    return true;
}

void PositionKeeper::tick() {
    if (!look())
        ++stillTicks_;
    ++ticksSinceWrite_;
    const bool moved = seenFile_ != writtenFile_ || seenPosition_ != writtenPosition_;
    // Writing rebuilds the history menu: never while the user is choosing from it, where an
    // entry whose file has gone would hand its place to the next one under the pointer.
    if (form1_.Lishi->shown())
        return;
    if (moved && (stillTicks_ >= kSettleTicks || ticksSinceWrite_ >= kEveryTicks))
        write();
    if (seenFile_ == writtenFile_ && seenPosition_ == writtenPosition_)
        timer_->setEnabled(false); // nothing to write until a nudge: the program sleeps
}

void PositionKeeper::write() {
    writtenFile_ = seenFile_;
    writtenPosition_ = seenPosition_;
    ticksSinceWrite_ = 0;
    const fs::Failure settingsFailure = settings::WriteSettings(form1_, seenPosition_);
    const fs::Failure historyFailure = history::SaveHistory(form1_);
    form1_.readerSync->note();
    history::LoadHistory(form1_);
    window_place::Save(form1_);
    form1_.shared.writeFailures().report(fs::firstFailure(
        {settingsFailure, historyFailure, form1_.shared.extra().takeWriteFailure()}));
}
