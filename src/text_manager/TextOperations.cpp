#include "TextOperations.h"

#include "BrowserLists.h"
#include "Form2.h"
#include "Splitter.h"
#include "platform/AnsiCodec.h"
#include "platform/FileSystem.h"
#include "platform/controls/DocumentView.h"
#include "reader/Form1.h"
#include "reader/History.h"
#include "shell/Messages.h"
#include "shell/Program.h"
#include "shell/Rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace text_ops {
namespace {

constexpr int kLargestSmallClass = 64;
constexpr qint64 kPartsWithoutAsking = 1000;

void tell(Program& program, const QString& text) {
    program.platform.dialogs.message(&program.form2(), notice(text));
}

bool confirmed(Program& program, const QString& title, const QString& question) {
    return program.platform.dialogs.message(
               &program.form2(), {question, title, Dialogs::Buttons::YesNo, Dialogs::Icon::Warning,
                                  Dialogs::Answer::No}) == Dialogs::Answer::Yes;
}

void done(Program& program, const QString& text) {
    Dialogs::Message m = notice(text);
    m.aboveAllWindows = true;
    program.platform.dialogs.message(&program.form2(), m);
}

QString nameOf(const QString& path) {
    return path.mid(path.lastIndexOf(fs::kSeparator) + 1);
}

QString quoted(const QString& name) {
    return u'“' + name + u'”';
}

// "“a.txt”（磁盘已满）" lines for the files an operation left as they were.
QString failureLines(const QList<std::pair<QString, fs::Failure>>& failed) {
    QStringList lines;
    for (const auto& [path, failure] : failed)
        lines.append(quoted(nameOf(path)) + u'（' + failureText(failure) + u'）');
    return lines.join(u'\n');
}

void refresh(Form2& f2) {
    f2.Dir1->setPath(f2.Dir1->path());
    f2.File1->refresh();
}

// The file a save dialog's answer names: ".txt" is added when the dialog did not add it,
// and then an existing file of that name is replaced only when the user says so.
std::optional<QString> txtOutput(Program& program, const QString& chosen) {
    if (chosen.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return chosen;
    const QString output = chosen + QStringLiteral(".txt");
    if (PathExists(output) &&
        !confirmed(program, QStringLiteral("保存"),
                   quoted(nameOf(output)) + QStringLiteral("已存在。\n要替换它吗？")))
        return std::nullopt;
    return output;
}

bool sameFile(const QString& a, const QString& b) {
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// Moves the merged sources into F/txtbak; false (after saying why) when any stayed.
bool backUp(Program& program, const QStringList& sources) {
    Form2& f2 = program.form2();
    const QString backup = QDir(f2.File1->path()).filePath(QStringLiteral("txtbak"));
    if (const fs::Failure failure = fs::makeFolder(backup); failure != fs::Failure::None) {
        tell(program, QStringLiteral("合并文件已保存，但无法建立备份文件夹txtbak（") +
                          failureText(failure) + QStringLiteral("），原文件未移动。"));
        return false;
    }
    QList<std::pair<QString, fs::Failure>> stayed;
    for (const QString& source : sources)
        if (const fs::Failure failure =
                fs::moveNoReplace(source, QDir(backup).filePath(nameOf(source)));
            failure != fs::Failure::None)
            stayed.append({source, failure});
    if (stayed.isEmpty())
        return true;
    tell(program,
         QStringLiteral("合并文件已保存，但以下原文件未能移入txtbak：\n") + failureLines(stayed));
    return false;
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
        const QString name = nameOf(path);
        c.baseName = name.left(name.size() - 4);
        const std::optional<QByteArray> bytes = fs::readAll(path);
        if (!bytes)
            c.unreadable.append(name);
        c.text += ansi::decode(bytes.value_or(QByteArray()));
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
    // Exactly the entries the list shows selected.
    const QStringList paths = f2.File1->selectedPaths();
    if (paths.isEmpty())
        return;
    if (!confirmed(
            program, QStringLiteral("青灯阁"),
            QStringLiteral("确实要删除这%1个文件么？\n文件将移到回收站。").arg(paths.size())))
        return;
    QList<std::pair<QString, fs::Failure>> stayed;
    for (const QString& path : paths)
        if (const fs::Failure failure = fs::moveToTrash(path); failure != fs::Failure::None)
            stayed.append({path, failure});
    f2.File1->refresh();
    if (!stayed.isEmpty())
        tell(program,
             QStringLiteral("以下文件未能移到回收站，仍在原处：\n") + failureLines(stayed));
}

void MergeSave(Program& program) {
    Form2& f2 = program.form2();
    if (f2.File1->isHidden())
        return; // web-page lists have no conversion behind them
    const QStringList sources = f2.File1->selectedPaths();
    if (sources.isEmpty())
        return;
    Dialogs::FileRequest request{QStringLiteral("保存"), QStringLiteral("文本文件(*.txt)"),
                                 QStringLiteral("*.txt"), program.folder()};
    request.defaultSuffix = QStringLiteral("txt");
    const std::optional<QString> chosen = program.platform.dialogs.saveFile(&f2, request);
    if (!chosen)
        return;
    const std::optional<QString> output = txtOutput(program, *chosen);
    if (!output)
        return;
    for (const QString& source : sources)
        if (sameFile(source, *output)) {
            tell(program, quoted(nameOf(source)) +
                              QStringLiteral("是要合并的文件之一，不能用作合并后的文件。"));
            return;
        }
    QByteArray merged; // the bytes as they are, nothing between them, nothing converted
    for (const QString& source : sources) {
        const std::optional<QByteArray> bytes = fs::readAll(source);
        if (!bytes) {
            tell(program, QStringLiteral("无法读取") + quoted(nameOf(source)) +
                              QStringLiteral("，文本未合并。"));
            return;
        }
        merged += *bytes;
    }
    // The sources move only once the merged file is safely on disk.
    if (const fs::Failure failure = fs::writeFile(*output, merged); failure != fs::Failure::None) {
        tell(program, QStringLiteral("文本未合并：") + failureText(failure) +
                          QStringLiteral("。原文件都未改动。"));
        return;
    }
    const bool complete = !f2.Check2->isChecked() || backUp(program, sources);
    if (complete)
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
    if (!c->unreadable.isEmpty())
        tell(program, QStringLiteral("以下文件无法读取，未能显示：\n") + c->unreadable.join(u'\n'));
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
    const std::optional<int> length = splitter::partLength(f2.Text1->text());
    if (!length) {
        if (!f2.File1->selectedPaths().isEmpty())
            tell(program,
                 QStringLiteral("“单文件字数”应是1到%1之间的整数。").arg(splitter::kLongestPart));
        return;
    }
    const std::optional<Collected> c = CollectSelectedText(program, Mode::Split);
    if (!c)
        return;
    if (!c->unreadable.isEmpty()) {
        tell(program,
             QStringLiteral("以下文件无法读取，文本未分割：\n") + c->unreadable.join(u'\n'));
        return;
    }
    if (*length > c->text.size())
        return; // shorter than one part
    const qint64 parts = splitter::partCount(c->text.size(), *length);
    if (parts > kPartsWithoutAsking &&
        !confirmed(program, QStringLiteral("提醒"),
                   QStringLiteral("将分割成%1个文件，确实要继续么？").arg(parts)))
        return;
    const QString folder = QDir(f2.File1->path()).filePath(c->baseName);
    if (const fs::Failure failure = fs::makeFolder(folder); failure != fs::Failure::None) {
        tell(program, QStringLiteral("无法建立文件夹") + quoted(c->baseName) + u'（' +
                          failureText(failure) + QStringLiteral("），文本未分割。"));
        return;
    }
    // Parts are copies of text the sources still hold: waiting for the disk after each one
    // would make thousands of parts take a minute.
    splitter::PartCutter cutter(c->text, *length);
    qint64 k = 0;
    for (QString body; cutter.next(body);) {
        ++k;
        const QString part = QString::number(k) + QStringLiteral(".txt");
        if (const fs::Failure failure = fs::writeFile(
                QDir(folder).filePath(part), splitter::partFileBytes(body), fs::Flush::Later);
            failure != fs::Failure::None) {
            tell(program, QStringLiteral("文本分割未完成：") + quoted(part) +
                              QStringLiteral("未能写入（") + failureText(failure) +
                              QStringLiteral("），已写入%1个文件，共%2个。").arg(k - 1).arg(parts));
            refresh(f2);
            return;
        }
    }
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
