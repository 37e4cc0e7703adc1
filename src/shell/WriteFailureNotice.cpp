// Saying a write failure when the reader is in sight, else waiting for the next round.
#include "WriteFailureNotice.h"

#include "Messages.h"
#include "platform/Dialogs.h"

void WriteFailureNotice::report(fs::Failure failure) {
    if (failure == fs::Failure::None || told_ || !readerInSight_)
        return;
    QWidget* reader = readerInSight_();
    if (!reader)
        return;
    told_ = true;
    dialogs_.message(
        reader, notice(QStringLiteral("设置和阅读记录无法保存：%1。\n"
                                      "原来的设置文件保持不变；腾出空间后，下次保存时会一并写入。")
                           .arg(failureText(failure))));
}
