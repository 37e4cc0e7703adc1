// Loading, defaulting and writing the keys of Options.ini in their fixed order.
#include "SettingsStore.h"

#include "Form1.h"
#include "platform/controls/VbControls.h"
#include "platform/FileSystem.h"
#include "reader/ReadingPlace.h"
#include "reader/SafeReadingPanel.h"
#include "shell/Rules.h"
#include "shell/Shared.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace settings {
namespace {

// Indexes the values read and the values written. This order must match keys() and the written
// array in WriteSettings exactly, all 21 of them, or values land under the wrong key.
enum Key {
    textBackColor,
    textFontSize,
    textforeColor,
    text2str,
    text3str,
    Savepath,
    Openpath,
    SaveVisible,
    Dirpath,
    option10,
    timlong,
    option12,
    option2,
    option3,
    selstratu,
    Fcuti,
    Npagevisible,
    nextfile,
    Txtlocked,
    Iconame,
    Rnextfile
};

// Applies a flag when the text holds one; anything else leaves the target as it is.
template <typename Apply> void withFlag(const QString& text, Apply apply) {
    // A missing or unreadable flag leaves the target holding whatever it already has.
    if (const std::optional<bool> flag = rules::parseFlag(text))
        apply(*flag);
}

// Both page buttons always show or hide together. Command1's tag carries that state to the file.
void setPageButtonsVisible(Form1& f, bool visible) {
    f.Command1->setVisible(visible);
    f.Command2->setVisible(visible);
}

} // namespace

// Built once, in Key order. Both loading and writing copy it into m.SettingKeys before use.
const std::array<QString, 21>& keys() {
    static const std::array<QString, 21> names = {
        QStringLiteral("textBackColor"), QStringLiteral("textFontSize"),
        QStringLiteral("textforeColor"), QStringLiteral("text2str"),
        QStringLiteral("text3str"),      QStringLiteral("Savepath"),
        QStringLiteral("Openpath"),      QStringLiteral("SaveVisible"),
        QStringLiteral("Dirpath"),       QStringLiteral("option10"),
        QStringLiteral("timlong"),       QStringLiteral("option12"),
        QStringLiteral("option2"),       QStringLiteral("option3"),
        QStringLiteral("selstratu"),     QStringLiteral("Fcuti"),
        QStringLiteral("Npagevisible"),  QStringLiteral("nextfile"),
        QStringLiteral("Txtlocked"),     QStringLiteral("Iconame"),
        QStringLiteral("Rnextfile")};
    return names;
}

// All keys are read in one pass and v is indexed by Key. Openpath only becomes ResumeFile and
// nothing is opened here. Dirpath is handed back to the caller.
QString LoadSettings(Form1& f) {
    Module1& m = f.shared.m;
    std::copy(keys().begin(), keys().end(), m.SettingKeys.begin());
    const QStringList v = ReadIniValues(f.shared.programFile(kFileName), kSection,
                                        QStringList(m.SettingKeys.begin(), m.SettingKeys.end()));

    // The large view shows the saved colours too: a novel over 64 KB reads like a small one.
    if (const auto color = rules::toInt32(v[textBackColor])) {
        f.Text1->setBackColor(*color);
        f.text12->setBackColor(*color);
    }
    // Takes the number at the front of the text, so a value such as "12abc" still gives 12.
    const double fontSize = rules::numericPrefix(v[textFontSize]);
    f.Text1->setFontSize(fontSize); // a size the view refuses (0 included) keeps the current one
    if (const auto color = rules::toInt32(v[textforeColor])) {
        f.Text1->setForeColor(*color);
        f.text12->setForeColor(*color);
    }
    f.text12->setFontSize(fontSize);
    f.Frame2->Text2->setText(rules::trimBlanks(v[text2str]));
    f.Frame2->Text3->setText(rules::trimBlanks(v[text3str]));
    m.ResumeFile = v[Openpath];
    withFlag(v[SaveVisible], [&](bool on) { f.Save->setVisible(on); });
    f.setEditingEnabled(f.editingEnabled());

    withFlag(v[option10], [&](bool on) { f.Frame2->Option1->setValue(0, on); });
    // The text is trimmed, its leading number is taken, and it must fit a 16-bit integer. Anything
    // else keeps the current ReminderMinutes.
    if (const auto minutes = rules::toInt16(rules::numericPrefix(rules::trimBlanks(v[timlong]))))
        m.ReminderMinutes = *minutes;
    f.Frame2->Option1->setValue(1, false); // the chosen window is never restored
    withFlag(v[option12], [&](bool on) { f.Frame2->Option1->setValue(2, on); });
    withFlag(v[option2], [&](bool on) { f.Frame2->LineOptions->setValue(0, on); });
    withFlag(v[option3], [&](bool on) { f.Frame2->LineOptions->setValue(1, on); });
    if (const auto caret = rules::toInt32(v[selstratu]))
        m.SavedCaret = *caret;
    // One flag drives both the menu check and bold text in both views.
    withFlag(v[Fcuti], [&](bool on) {
        f.Fcuti->setChecked(on);
        f.Text1->setBold(on);
        f.text12->setBold(on);
    });
    withFlag(v[Npagevisible], [&](bool on) { setPageButtonsVisible(f, on); });
    // The tag mirrors the buttons' visibility after Npagevisible is applied. WriteSettings writes
    // this tag back as Npagevisible.
    vb::setTag(f.Command1,
               f.Command1->isHidden() ? QStringLiteral("false") : QStringLiteral("true"));
    withFlag(v[nextfile], [&](bool on) { m.SmartNextFile = on; });
    withFlag(v[Txtlocked], [&](bool on) {
        f.Text1->setLocked(on);
        f.text12->setLocked(on);
    });
    // Editing wins over the saved lock: both views are unlocked whatever Txtlocked held.
    if (f.editingEnabled()) {
        f.Text1->setLocked(false);
        f.text12->setLocked(false);
    }
    const QString icon = rules::trimBlanks(v[Iconame]);
    // Only the file name is kept on disk; it is found in the program folder. An empty name means
    // no icon.
    m.IconFile = icon.isEmpty() ? QString() : f.shared.programFile(icon);
    withFlag(v[Rnextfile], [&](bool on) { m.ArrowKeyNextFile = on; });
    return v[Dirpath];
}

void ApplyDefaultSettings(Form1& f) {
    Module1& m = f.shared.m;
    f.Frame2->Text2->setText(QStringLiteral("30"));
    f.Frame2->Text3->setText(QStringLiteral("6"));
    f.Frame2->Option1->setValue(0, true);
    f.Frame2->LineOptions->setValue(0, true);
    f.setEditingEnabled(false);
    m.ReminderMinutes = 0;
    setPageButtonsVisible(f, false);
    vb::setTag(f.Command1, QStringLiteral("False"));
    m.SmartNextFile = true;
    m.ArrowKeyNextFile = true;
    f.Text1->setLocked(true);
    f.text12->setLocked(true);
}

fs::Failure SaveSettings(Form1& form1) {
    // The place saved is the top of the page in the book's own text, not the caret. It is also
    // kept in m.SavedCaret.
    form1.shared.m.SavedCaret = reading_place::Position(*form1.activeView());
    return WriteSettings(form1, form1.shared.m.SavedCaret);
}

fs::Failure WriteSettings(Form1& f, qint32 caret) {
    Module1& m = f.shared.m;
    std::copy(keys().begin(), keys().end(), m.SettingKeys.begin());

    // The text after the last separator. With no separator lastIndexOf gives -1 and the whole
    // string stays: "a/b.ico" gives "b.ico", "b.ico" stays "b.ico".
    const QString iconName = m.IconFile.mid(m.IconFile.lastIndexOf(fs::kSeparator) + 1);
    // In Key order. Savepath is always written empty.
    const std::array<QString, 21> written = {
        QString::number(f.Text1->backColor()),
        rules::decimalText(f.Text1->fontSize()),
        QString::number(f.Text1->foreColor()),
        rules::decimalText(rules::numericPrefix(f.Frame2->Text2->text())),
        rules::decimalText(rules::numericPrefix(f.Frame2->Text3->text())),
        QString(),
        m.CurrentFile,
        rules::flagText(f.editingEnabled()),
        m.ManagerDir,
        rules::flagText(f.Frame2->Option1->value(0)),
        QString::number(m.ReminderMinutes),
        rules::flagText(f.Frame2->Option1->value(2)),
        rules::flagText(f.Frame2->LineOptions->value(0)),
        rules::flagText(f.Frame2->LineOptions->value(1)),
        QString::number(caret),
        rules::flagText(f.Fcuti->isChecked()),
        vb::tag(f.Command1),
        rules::flagText(m.SmartNextFile),
        rules::flagText(f.Text1->locked()),
        rules::trimBlanks(m.IconFile.isEmpty() ? QString() : iconName),
        rules::flagText(m.ArrowKeyNextFile)};

    QList<std::pair<QString, QString>> values;
    for (int i = 0; i < 21; ++i) {
        // Without a document (missing, or no regular file) the last remembered one stays.
        if (i == Openpath && !fs::isRegularFile(m.CurrentFile))
            continue;
        values.append({m.SettingKeys[i], written[i]});
    }
    // Returns whatever failure WriteIniValues reports, so the caller can show it.
    return WriteIniValues(f.shared.programFile(kFileName), kSection, values);
}

} // namespace settings
