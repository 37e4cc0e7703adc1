// Message boxes, file dialogs and the colour chooser, built on Qt's non-native dialogs.
#include "QtDialogs.h"

#include "platform/FileFilter.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon toQt(Dialogs::Icon icon) {
    switch (icon) {
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    case Dialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Qt's own file and colour dialogs: a desktop's native one (GTK's, on GNOME) would speak the
// session's language instead of Chinese.
constexpr QFileDialog::Options kFileOptions = QFileDialog::DontUseNativeDialog;

QString filterOf(const Dialogs::FileRequest& r) {
    return fileDialogFilter(r.filterDescription, r.filterPattern);
}

} // namespace

Dialogs::Answer QtDialogs::message(QWidget* owner, const Message& m) {
    QMessageBox box(toQt(m.icon), m.title, m.text, QMessageBox::NoButton, owner);
    struct Choice {
        Answer answer;
        QString caption;
        QMessageBox::ButtonRole role;
    };
    QList<Choice> choices;
    switch (m.buttons) {
    case Buttons::Ok:
        choices = {{Answer::Ok, QStringLiteral("确定"), QMessageBox::AcceptRole}};
        break;
    case Buttons::OkCancel:
        choices = {{Answer::Ok, QStringLiteral("确定"), QMessageBox::AcceptRole},
                   {Answer::Cancel, QStringLiteral("取消"), QMessageBox::RejectRole}};
        break;
    case Buttons::YesNo:
        choices = {{Answer::Yes, QStringLiteral("是(&Y)"), QMessageBox::YesRole},
                   {Answer::No, QStringLiteral("否(&N)"), QMessageBox::NoRole}};
        break;
    case Buttons::YesNoCancel:
        choices = {{Answer::Yes, QStringLiteral("是(&Y)"), QMessageBox::YesRole},
                   {Answer::No, QStringLiteral("否(&N)"), QMessageBox::NoRole},
                   {Answer::Cancel, QStringLiteral("取消"), QMessageBox::RejectRole}};
        break;
    }
    // Over a window kept on top (the find dialog) the box must be kept on top too, or a window
    // manager may stack it behind that window while it holds the keys.
    if (m.aboveAllWindows ||
        (owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint)))
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    QHash<QAbstractButton*, Answer> answers;
    for (const Choice& c : choices) {
        QPushButton* b = box.addButton(c.caption, c.role);
        answers.insert(b, c.answer);
        if (c.answer == m.defaultAnswer)
            box.setDefaultButton(b);
    }
    box.exec();
    // Closing the box without a button is Cancel where there is one, otherwise the last button.
    if (auto it = answers.find(box.clickedButton()); it != answers.end())
        return *it;
    return choices.back().answer;
}

std::optional<QString> QtDialogs::openFile(QWidget* owner, const FileRequest& r) {
    const QString path = QFileDialog::getOpenFileName(owner, r.title, r.initialFolder, filterOf(r),
                                                      nullptr, kFileOptions);
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

std::optional<QString> QtDialogs::saveFile(QWidget* owner, const FileRequest& r) {
    // The dialog itself would ask about the name as typed, and leaves a dotted name such as
    // "第1.5章" without ".txt": the suffix is added here and the question asked about the file
    // that will really be written.
    QString start = r.initialFolder;
    for (;;) {
        QFileDialog dialog(owner, r.title, start, filterOf(r));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOptions(kFileOptions | QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() ||
            dialog.selectedFiles().constFirst().isEmpty())
            return std::nullopt;
        const QString path =
            withDefaultSuffix(dialog.selectedFiles().constFirst(), r.defaultSuffix);
        if (!QFileInfo::exists(path) ||
            message(owner, {QFileInfo(path).fileName() + QStringLiteral(" 已存在。\n要替换它吗？"),
                            r.title, Buttons::YesNo, Icon::Warning, Answer::No}) == Answer::Yes)
            return path;
        start = path; // asked again, on the name the user gave
    }
}

std::optional<int> QtDialogs::chooseColor(QWidget* owner) {
    const QColor c =
        QColorDialog::getColor(Qt::black, owner, QString(), QColorDialog::DontUseNativeDialog);
    if (!c.isValid())
        return std::nullopt;
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}
