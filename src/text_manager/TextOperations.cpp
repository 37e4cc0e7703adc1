#include "TextOperations.h"

#include "BrowserLists.h"
#include "Form2.h"
#include "Splitter.h"
#include "platform/AnsiCodec.h"
#include "platform/FileSystem.h"
#include "platform/controls/DocumentView.h"
#include "reader/Form1.h"
#include "reader/History.h"
#include "shell/Program.h"
#include "shell/Rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace text_ops {
namespace {

constexpr int kLargestSmallClass = 64;

void done(Program& program, const QString& text) {
    Dialogs::Message m{text, QStringLiteral("提醒"), Dialogs::Buttons::Ok, Dialogs::Icon::Warning,
                       Dialogs::Answer::Ok};
    m.aboveAllWindows = true;
    program.platform.dialogs.message(&program.form2(), m);
}

// The entries a merge-save or a deletion works on: every one while "全部选择" is ticked.
QStringList targets(Form2& f2) {
    return f2.Check1->isChecked() ? f2.File1->allPaths() : f2.File1->selectedPaths();
}

void refresh(Form2& f2) {
    f2.Dir1->setPath(f2.Dir1->path());
    f2.File1->refresh();
}

} // namespace

std::optional<Collected> CollectSelectedText(Program& program, Mode mode) {
    Form2& f2 = program.form2();
    const QStringList paths = f2.File1->selectedPaths();
    if (paths.isEmpty())
        return std::nullopt;
    Collected c;
    for (const QString& path : paths) {
        if (const std::optional<qint64> size = fs::size(path)) {
            c.sizeTotal += int(rules::sizeClass(*size));
            f2.Label2->setText(QString::number(c.sizeTotal) + u'K');
            f2.Label2->adjustSize();
        }
        c.lastPath = path;
        const QString name = path.mid(path.lastIndexOf(fs::kSeparator) + 1);
        c.baseName = name.left(name.size() - 4);
        c.text += ansi::decode(fs::readAll(path).value_or(QByteArray()));
        if (mode == Mode::MergeRead)
            c.text += QStringLiteral("\r\n");
    }
    return c;
}

void OpenTextManager(Program& program) {
    Form2& f2 = program.form2();
    const QString current = program.m.CurrentFile;
    if (PathExists(current)) {
        f2.Drive1->setDrive(current);
        f2.Dir1->setPath(current.left(current.lastIndexOf(fs::kSeparator) + 1));
    }
    f2.move(program.form1().frameGeometry().center() - f2.rect().center()); // centred on the reader
    f2.show();
    f2.raise();
}

void DeleteSelection(Program& program) {
    Form2& f2 = program.form2();
    const Dialogs::Answer answer = program.platform.dialogs.message(
        &f2, {QStringLiteral("确实要删除文件么？"), QStringLiteral("青灯阁"),
              Dialogs::Buttons::YesNo, Dialogs::Icon::Warning, Dialogs::Answer::No});
    if (answer != Dialogs::Answer::Yes)
        return;
    for (const QString& path : targets(f2))
        fs::remove(path); // a file that cannot go stays, without a word
    f2.File1->refresh();
}

void MergeSave(Program& program) {
    Form2& f2 = program.form2();
    if (f2.File1->isHidden())
        return; // web-page lists have no conversion behind them
    const QStringList sources = targets(f2);
    if (sources.isEmpty())
        return;
    const std::optional<QString> chosen = program.platform.dialogs.saveFile(
        &f2, {QStringLiteral("保存"), QStringLiteral("文本文件(*.txt)"), QStringLiteral("*.txt"),
              program.folder()});
    if (!chosen)
        return;
    QByteArray merged; // the bytes as they are, nothing between them, nothing converted
    for (const QString& source : sources)
        merged += fs::readAll(source).value_or(QByteArray());
    if (f2.Check2->isChecked()) {
        const QString backup = QDir(f2.File1->path()).filePath(QStringLiteral("txtbak"));
        if (!PathExists(backup))
            QDir().mkpath(backup);
        // A source whose name is already in the backup stays where it is.
        for (const QString& source : sources)
            fs::moveNoReplace(
                source, QDir(backup).filePath(source.mid(source.lastIndexOf(fs::kSeparator) + 1)));
    }
    fs::writeAll(*chosen + QStringLiteral(".txt"), merged);
    done(program, QStringLiteral("文本合并完毕,请继续阅读"));
    refresh(f2);
}

void MergeRead(Program& program) {
    Module1& m = program.m;
    Form1& f = program.form1();
    Form2& f2 = program.form2();
    const std::optional<Collected> c = CollectSelectedText(program, Mode::MergeRead);
    if (!c)
        return;
    m.CurrentFile = c->lastPath;
    const QString text = rules::trimBlanks(c->text);
    const bool large = c->sizeTotal > kLargestSmallClass;
    f.showView(large)->setText(text);
    (large ? f.Text1 : f.text12)->setText(QString());
    if (PathExists(m.CurrentFile)) {
        history::SaveHistory(program);
        history::LoadHistory(program);
    }
    if (f2.HideAfterRead) {
        f2.hide();
        f.restore();
        m.CurrentFile.clear();
        f.setWindowTitle(QStringLiteral("多文本合并阅读"));
    } else {
        f2.HideAfterRead = true;
    }
    f.Text1->setSelStart(0);
    f.text12->setSelStart(0);
}

void SplitSave(Program& program) {
    Form2& f2 = program.form2();
    const std::optional<Collected> c = CollectSelectedText(program, Mode::Split);
    if (!c)
        return;
    const double perPart = rules::numericPrefix(f2.Text1->text());
    if (perPart > c->text.size())
        return; // shorter than one part
    const QStringList bodies = splitter::SplitIntoParts(
        c->text,
        int(std::clamp(std::floor(perPart), -1.0, double(std::numeric_limits<int>::max()))));
    const QString folder = QDir(f2.File1->path()).filePath(c->baseName);
    if (!PathExists(folder))
        QDir().mkpath(folder);
    for (qsizetype k = 0; k < bodies.size(); ++k)
        fs::writeAll(QDir(folder).filePath(QString::number(k + 1) + QStringLiteral(".txt")),
                     ansi::encode(splitter::partFileText(bodies[k])));
    done(program, QStringLiteral("文本分割完毕,请继续阅读"));
    f2.Dir1->setPath(folder);
    refresh(f2);
}

void ChooseFileType(Program& program, int index) {
    Form2& f2 = program.form2();
    FileList* lists[] = {f2.File1, f2.Filhtm, f2.Filhtml};
    for (int i = 0; i < 3; ++i)
        lists[i]->setVisible(i == index);
    if (index == 0) {
        f2.Command1->setText(QStringLiteral("合并保存"));
        f2.Frame3->setTitle(QStringLiteral("文本合并"));
    } else if (index == 1) {
        f2.Command1->setText(QStringLiteral("网页转文本"));
        f2.Frame3->setTitle(QStringLiteral("网页转文本"));
    }
}

} // namespace text_ops
