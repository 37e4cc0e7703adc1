// The message with the program's name, version and folders.
#include "AboutBox.h"

#include "reader/Form1.h"
#include "shell/ExtraSettings.h"
#include "shell/Shared.h"

#include <QCoreApplication>
#include <QDir>

namespace about_box {

// Builds one message with the program's name and version, the program folder, both settings files,
// the reading history and the help file, then shows it with only an OK button.
void Show(Form1& form1) {
    // Each listed file's path comes from the shared state's programFile and is shown with the
    // platform's native separators.
    const auto path = [&](const QString& name) {
        return QDir::toNativeSeparators(form1.shared.programFile(name));
    };
    const QString text =
        QStringLiteral("青灯阁 %1\n纯文本小说阅读器\n\n").arg(QStringLiteral(QDG_VERSION)) +
        QStringLiteral("程序文件夹：") +
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) +
        QStringLiteral("\n设置：") + path(QStringLiteral("Options.ini")) + QStringLiteral("、") +
        path(ExtraSettings::kFileName) + QStringLiteral("\n阅读历史：") +
        path(QStringLiteral("Lishi.ly")) + QStringLiteral("\n帮助文件：") +
        QDir::toNativeSeparators(form1.shared.helpFile()) + QStringLiteral("（帮助→内容）");
    // The answer is ignored, because the message only informs.
    form1.shared.platform.dialogs.message(&form1,
                                          {text, QStringLiteral("关于青灯阁"), Dialogs::Buttons::Ok,
                                           Dialogs::Icon::Information, Dialogs::Answer::Ok});
}

} // namespace about_box
