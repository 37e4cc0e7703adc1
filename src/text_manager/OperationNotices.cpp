// The messages, questions and failure lines of text management, and refreshing its lists.
#include "OperationNotices.h"

#include "BrowserLists.h"
#include "Form2.h"
#include "reader/Form1.h"
#include "shell/Messages.h"
#include "shell/Shared.h"

#include <QStringList>

namespace text_ops {

void tell(Form2& f2, const QString& text) {
    f2.form1.shared.platform.dialogs.message(&f2, notice(text));
}

bool confirmed(Form2& f2, const QString& title, const QString& question) {
    // The dialog's default answer is No, so only an explicit Yes returns true; every other answer
    // counts as refusal.
    return f2.form1.shared.platform.dialogs.message(
               &f2, {question, title, Dialogs::Buttons::YesNo, Dialogs::Icon::Warning,
                     Dialogs::Answer::No}) == Dialogs::Answer::Yes;
}

void done(Form2& f2, const QString& text) {
    Dialogs::Message m = notice(text);
    // The same notice that tell shows, only flagged to stay above all windows.
    m.aboveAllWindows = true;
    f2.form1.shared.platform.dialogs.message(&f2, m);
}

QString nameOf(const QString& path) {
    // Everything after the last separator; with no separator lastIndexOf gives -1, so mid(0)
    // returns the whole path, and a path ending in a separator gives an empty name.
    return path.mid(path.lastIndexOf(fs::kSeparator) + 1);
}

QString quoted(const QString& name) {
    return u'“' + name + u'”';
}

QString failureLines(const QList<std::pair<QString, fs::Failure>>& failed) {
    QStringList lines;
    // Each pair becomes one line, e.g. a path ending in a.txt gives “a.txt” followed by its
    // failure text in full-width brackets.
    for (const auto& [path, failure] : failed)
        lines.append(quoted(nameOf(path)) + u'（' + failureText(failure) + u'）');
    return lines.join(u'\n');
}

QString replacedNotice(const QList<merging::Replaced>& replaced) {
    if (replaced.isEmpty())
        return {};
    QStringList lines;
    for (const merging::Replaced& r : replaced)
        lines.append(quoted(r.name) + QStringLiteral("（%1处）").arg(r.count));
    return QStringLiteral("\n\n以下文件中有无法识别的字节，转换时已换成“\uFFFD”：\n") +
           lines.join(u'\n');
}

void refresh(Form2& f2) {
    // Dir1 is given the path it already holds, and only then is File1 refreshed.
    f2.Dir1->setPath(f2.Dir1->path());
    f2.File1->refresh();
}

} // namespace text_ops
