// Noting the chapter and share read per book in qingdengge.ini, and reading them back.
#include "ReadingProgress.h"

#include "ChapterCommands.h"
#include "Form1.h"
#include "platform/FileSystem.h"
#include "shell/Rules.h"
#include "shell/Shared.h"
#include "view/DocumentView.h"

#include <QStringList>

namespace reading_progress {
namespace {

const QString kGroup = QStringLiteral("progress");

} // namespace

QString percentText(int position, int length) {
    const double percent = length > 0 ? 100.0 * position / length : 0;
    return QString::number(percent, 'f', 1) + u'%';
}

void Note(Form1& form1) {
    const QString path = rules::trimBlanks(form1.shared.m.CurrentFile);
    if (!fs::isRegularFile(path))
        return;
    const DocumentView& view = *form1.activeView();
    if (view.loading())
        return; // the chapter would wait for the whole book: noted once it is read
    const QStringList noted = {percentText(view.firstShownOffset(), view.length()),
                               chapter_commands::CurrentTitle(form1)};
    const QString key = ExtraSettings::fileKey(kGroup, path);
    // Written every few seconds while reading: only a change goes to disk.
    if (form1.shared.extra().value(key).toStringList() != noted)
        form1.shared.extra().setValue(key, noted);
}

std::optional<Progress> Of(Form1& form1, const QString& path) {
    const QStringList noted = form1.shared.extra()
                                  .value(ExtraSettings::fileKey(kGroup, rules::trimBlanks(path)))
                                  .toStringList();
    if (noted.size() != 2)
        return std::nullopt;
    return Progress{noted[1], noted[0]};
}

void ForgetAll(Form1& form1) {
    form1.shared.extra().remove(kGroup);
}

} // namespace reading_progress
