// Reading the selected files together, opening text management, deleting and merging to read.
#include "TextOperations.h"

#include "book/DocumentFile.h"
#include "BrowserLists.h"
#include "Form2.h"
#include "OperationNotices.h"
#include "platform/codec/Codec.h"
#include "platform/FileSystem.h"
#include "reader/DocumentLoader.h"
#include "reader/Editing.h"
#include "reader/Form1.h"
#include "reader/History.h"
#include "shell/Rules.h"
#include "shell/Shared.h"
#include "view/DocumentView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace text_ops {
namespace {

constexpr int kLargestSmallClass = 64;

void showSizeTotal(Form2& f2, int sizeTotal) {
    f2.Label2->setText(QString::number(sizeTotal) + u'K');
    f2.Label2->adjustSize();
}

} // namespace

std::optional<Collected> CollectSelectedText(Form2& f2, Mode mode) {
    const QStringList paths = f2.File1->selectedPaths();
    if (paths.isEmpty())
        return std::nullopt;
    Collected c;
    for (const QString& path : paths) {
        if (const std::optional<qint64> size = fs::size(path)) {
            c.sizeTotal += int(rules::sizeClass(*size));
            showSizeTotal(f2, c.sizeTotal);
        }
        const QString name = nameOf(path);
        c.baseName = name.left(name.size() - 4);
        const std::optional<QByteArray> bytes = fs::readAll(path);
        if (!bytes)
            c.unreadable.append(name);
        const codec::DecodedText document =
            codec::decodeDocument(bytes.value_or(QByteArray()),
                                  document_file::chosenEncoding(f2.form1.shared.extra(), path));
        c.starts.append(c.text.size());
        c.names.append(name);
        c.text += document.text;
        c.encodings.append(document.encoding);
        if (mode == Mode::MergeRead)
            c.text += QStringLiteral("\r\n");
    }
    return c;
}

QString textIn(const Collected& c, codec::Encoding encoding, QList<merging::Replaced>& replaced) {
    QString text = c.text;
    for (qsizetype k = 0; k < c.starts.size(); ++k) {
        if (c.encodings[k].encoding == encoding)
            continue;
        const qsizetype end = k + 1 < c.starts.size() ? c.starts[k + 1] : text.size();
        QString piece = text.sliced(c.starts[k], end - c.starts[k]);
        if (const qsizetype count = codec::replaceCarriedBytes(piece)) {
            text.replace(c.starts[k], piece.size(), piece);
            replaced.append({c.names[k], count});
        }
    }
    return text;
}

void OpenTextManager(Form2& f2) {
    const QString current = f2.form1.shared.m.CurrentFile;
    if (PathExists(current)) {
        f2.Drive1->setDrive(current);
        f2.Dir1->setPath(current.left(current.lastIndexOf(fs::kSeparator) + 1));
    }
    f2.move(f2.form1.frameGeometry().center() - f2.rect().center()); // centred on the reader
    f2.show();
    f2.raise();
}

void DeleteSelection(Form2& f2) {
    // Exactly the entries the list shows selected.
    const QStringList paths = f2.File1->selectedPaths();
    if (paths.isEmpty())
        return;
    if (!confirmed(
            f2, QStringLiteral("青灯阁"),
            QStringLiteral("确实要删除这%1个文件么？\n文件将移到回收站。").arg(paths.size())))
        return;
    QList<std::pair<QString, fs::Failure>> stayed;
    for (const QString& path : paths)
        if (const fs::Failure failure = fs::moveToTrash(path); failure != fs::Failure::None)
            stayed.append({path, failure});
    f2.File1->refresh();
    if (!stayed.isEmpty())
        tell(f2, QStringLiteral("以下文件未能移到回收站，仍在原处：\n") + failureLines(stayed));
}

void MergeRead(Form2& f2) {
    Module1& m = f2.form1.shared.m;
    Form1& f = f2.form1;
    const std::optional<Collected> c = CollectSelectedText(f2, Mode::MergeRead);
    if (!c || !editing::SaveChangesFirst(f2.form1))
        return;
    if (!c->unreadable.isEmpty())
        tell(f2, QStringLiteral("以下文件无法读取，未能显示：\n") + c->unreadable.join(u'\n'));
    // The book being left keeps its place; the joined text is no book of the history.
    history::NoteLeavingCaret(f2.form1);
    // Files shown as one are no file on disk: the text is untitled, and saving asks for a
    // name rather than writing the others' text over the last source.
    m.CurrentFile.clear();
    m.CurrentEncoding = {};
    QList<merging::Replaced> replaced; // shown as U+FFFD: they would be wrong bytes when saved
    const QString text = rules::trimBlanks(textIn(*c, m.CurrentEncoding.encoding, replaced));
    const bool large = c->sizeTotal > kLargestSmallClass;
    f.showView(large)->setText(text);
    (large ? f.Text1 : f.text12)->setText(QString());
    f.setWindowTitle(QStringLiteral("多文本合并阅读"));
    if (f2.HideAfterRead) {
        f2.hide();
        f.restore();
    } else {
        // A look at files from the list changes nothing: leaving it asks nothing.
        m.TextDirty = false;
        f2.HideAfterRead = true;
    }
    f.Text1->setSelStart(0);
    f.text12->setSelStart(0);
}

void ReadClicked(Form2& f2) {
    const QStringList paths = f2.File1->selectedPaths();
    if (paths.size() != 1) {
        f2.HideAfterRead = false; // a click in the list keeps the window open
        MergeRead(f2);
        return;
    }
    // One file opens as the file it is, as from the File menu: under its own name, unchanged,
    // saved back byte for byte.
    if (const std::optional<qint64> size = fs::size(paths.first()))
        showSizeTotal(f2, int(rules::sizeClass(*size)));
    loader::LoadDocument(f2.form1, paths.first());
}

void ChooseFileType(Form2& f2, int index) {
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
