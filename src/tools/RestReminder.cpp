// Counting down the reading minutes each minute and telling the user to rest.
#include "RestReminder.h"

#include "platform/controls/VbControls.h"
#include "platform/controls/VbTimer.h"
#include "reader/Form1.h"
#include "shell/Rules.h"
#include "shell/Shared.h"

namespace rest_reminder {

void Tick(Form1& f) {
    const qint16 period = f.shared.m.ReminderMinutes;
    if (f.Timer2->enabled() || period == 0)
        return; // minutes of safe reading do not count
    // The countdown lives in the timer's Tag as decimal text.
    const double left = rules::numericPrefix(vb::tag(f.Timer4)) - 1;
    vb::setTag(f.Timer4, rules::decimalText(left));
    if (left >= 1)
        return;
    if (f.isVisible()) {
        Dialogs::Message rest{QStringLiteral("为了您的眼睛健康，休息一下吧"),
                              QStringLiteral("时间提醒"), Dialogs::Buttons::Ok, Dialogs::Icon::None,
                              Dialogs::Answer::Ok};
        rest.aboveAllWindows = true;
        f.shared.platform.dialogs.message(&f, rest);
    }
    vb::setTag(f.Timer4, QString::number(period));
}

} // namespace rest_reminder
