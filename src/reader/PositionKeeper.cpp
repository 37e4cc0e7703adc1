// The once-a-second tick that writes the position once it settles, and each minute anyway.
#include "PositionKeeper.h"

#include "app/Program.h"
#include "app/SettingsStore.h"
#include "Form1.h"
#include "History.h"
#include "platform/controls/MenuArray.h"
#include "platform/controls/VbTimer.h"
#include "ReadingPlace.h"
#include "WindowPlace.h"

PositionKeeper::PositionKeeper(Program& program, QObject* parent)
    : QObject(parent), program_(program), timer_(new VbTimer(1000, false, this)) {
    connect(timer_, &VbTimer::tick, this, &PositionKeeper::tick);
}

void PositionKeeper::start() {
    timer_->setEnabled(true);
}

void PositionKeeper::stop() {
    timer_->setEnabled(false);
}

void PositionKeeper::tick() {
    const QString file = program_.m.CurrentFile;
    const int position = reading_place::Position(*program_.form1().activeView());
    if (file != seenFile_ || position != seenPosition_) {
        seenFile_ = file;
        seenPosition_ = position;
        stillTicks_ = 0;
    } else {
        ++stillTicks_;
    }
    ++ticksSinceWrite_;
    const bool moved = file != writtenFile_ || position != writtenPosition_;
    // Writing rebuilds the history menu: never while the user is choosing from it, where an
    // entry whose file has gone would hand its place to the next one under the pointer.
    if (program_.form1().Lishi->shown())
        return;
    if ((moved && stillTicks_ >= kSettleTicks) || ticksSinceWrite_ >= kEveryTicks)
        write();
}

void PositionKeeper::write() {
    writtenFile_ = seenFile_;
    writtenPosition_ = seenPosition_;
    ticksSinceWrite_ = 0;
    const fs::Failure settingsFailure = settings::WriteSettings(program_, seenPosition_);
    const fs::Failure historyFailure = history::SaveHistory(program_);
    history::LoadHistory(program_);
    window_place::Save(program_);
    program_.writeFailures().report(
        fs::firstFailure({settingsFailure, historyFailure, program_.extra().takeWriteFailure()}));
}
