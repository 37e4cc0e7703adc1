// Saying a write failure when the reader is in sight, else waiting for the next round.
#include "WriteFailureNotice.h"

#include "Program.h"
#include "reader/Form1.h"
#include "safe_reading/SafeReading.h"
#include "shell/Messages.h"

#include <QApplication>

void WriteFailureNotice::report(fs::Failure failure) {
    if (failure == fs::Failure::None || told_ || !readerInSight())
        return;
    told_ = true;
    program_.platform.dialogs.message(
        &program_.form1(),
        notice(QStringLiteral("设置和阅读记录无法保存：%1。\n"
                              "原来的设置文件保持不变；腾出空间后，下次保存时会一并写入。")
                   .arg(failureText(failure))));
}

bool WriteFailureNotice::readerInSight() const {
    const Form1& f = program_.form1();
    // A message over a hidden reader would give the reading away.
    return f.isVisible() && !f.isMinimized() && !program_.safeReading().inProgress() &&
           !QApplication::activeModalWidget();
}
