// Checking the current encoding, reopening the document in another, saving a copy in another.
#include "EncodingMenu.h"

#include "book/DocumentFile.h"
#include "DocumentLoader.h"
#include "DocumentText.h"
#include "Editing.h"
#include "Form1.h"
#include "platform/codec/Codec.h"
#include "platform/FileSystem.h"
#include "shell/Messages.h"
#include "shell/Shared.h"
#include "StatusLine.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QFileInfo>

namespace encoding_menu {

// Three encodings get a label that also names their common alias or script; every other encoding
// is labelled with its plain codec name.
QString caption(codec::Encoding encoding) {
    switch (encoding) {
    case codec::Encoding::Gb18030:
        return QStringLiteral("GB18030 (GBK)");
    case codec::Encoding::Big5:
        return QStringLiteral("Big5 (繁体)");
    case codec::Encoding::Big5Hkscs:
        return QStringLiteral("Big5-HKSCS (香港繁体)");
    default:
        return codec::name(encoding);
    }
}

void ShowChecks(Form1& f) {
    // Bianmax holds one action per entry of codec::kEncodings, in the same order, so only the
    // action at the document's encoding ends up checked.
    for (size_t i = 0; i < codec::kEncodings.size(); ++i)
        f.Bianmax[i]->setChecked(codec::kEncodings[i] == f.shared.m.CurrentEncoding.encoding);
}

void Choose(Form1& form1, codec::Encoding encoding) {
    Module1& m = form1.shared.m;
    DocumentView* view = form1.activeView();
    const QString path = m.CurrentFile;
    if (encoding == m.CurrentEncoding.encoding)
        return;
    // With no file to read again (untitled, or a folder), only the encoding is recorded, without a
    // byte-order mark, and the next save writes in it.
    if (!PathExists(path) || fs::isFolder(path)) {
        m.CurrentEncoding = {encoding, false};
        return;
    }
    // Cancelled or not saved: the action group has already checked the clicked item, so the checks
    // are shown again for the unchanged encoding.
    if (!editing::SaveChangesFirst(form1)) {
        ShowChecks(form1);
        return;
    }
    // The new decoding can change the text's length, so the caret is clamped after the reread.
    const int caret = view->selStart();
    const std::optional<codec::DocumentEncoding> read =
        document_text::open(path, encoding, true, [view](qint64) { return view; });
    if (!read) { // the text on screen stays, in the encoding it was read in
        loader::SayUnreadable(form1, path);
        ShowChecks(form1);
        return;
    }
    // The choice is remembered for the file only once the file was read in it.
    document_file::chooseEncoding(form1.shared.extra(), path, encoding);
    m.CurrentEncoding = *read;
    view->setSelStart(std::min(caret, view->length()));
    // The text now matches the file on disk, so there is nothing unsaved.
    m.TextDirty = false;
    form1.statusLine->noteDetection(true);
}

void SaveCopy(Form1& f, codec::Encoding encoding) {
    Module1& m = f.shared.m;
    Dialogs& dialogs = f.shared.platform.dialogs;
    // The dialog opens in the current file's folder, the separator kept; an untitled text opens in
    // the shared folder.
    const qsizetype sep = m.CurrentFile.lastIndexOf(fs::kSeparator);
    Dialogs::FileRequest request{QStringLiteral("另存为") + codec::name(encoding) +
                                     QStringLiteral("编码"),
                                 QStringLiteral("文本文件(*.txt)"), QStringLiteral("*.txt"),
                                 sep < 0 ? f.shared.folder() : m.CurrentFile.left(sep + 1)};
    request.defaultSuffix = QStringLiteral("txt");
    const std::optional<QString> chosen = dialogs.saveFile(&f, request);
    if (!chosen)
        return;
    const QString path = Dialogs::withDefaultSuffix(*chosen, QStringLiteral("txt"));
    const QString name = QFileInfo(path).fileName();
    // Absolute paths are compared, so a relative name for the document being read is refused too.
    if (!m.CurrentFile.isEmpty() &&
        QFileInfo(path).absoluteFilePath() == QFileInfo(m.CurrentFile).absoluteFilePath()) {
        dialogs.message(&f, {QStringLiteral("“") + name +
                                 QStringLiteral("”是正在阅读的文件，副本请另选文件名。"),
                             QStringLiteral("青灯阁")});
        return;
    }
    const DocumentView& view = *f.activeView();
    QString text = view.fileText();
    const bool same = encoding == m.CurrentEncoding.encoding;
    // Bytes carried over because the old encoding could not read them are counted only when the
    // encoding changes.
    const qsizetype replaced = same ? 0 : codec::replaceCarriedBytes(text);
    // A Unicode file without a mark is read by guessing; UTF-8 is recognised without one.
    const codec::DocumentEncoding wanted{encoding, same ? m.CurrentEncoding.bom
                                                        : codec::codeUnitBytes(encoding) > 1};
    const std::optional<document_file::Written> written =
        document_file::write(path, text, wanted, !view.fileEnds().lastLineOpen, m.CurrentFile);
    if (!written) {
        dialogs.message(&f, fileNotSavedMessage());
        return;
    }
    QString notice = QStringLiteral("已将副本存为“") + name + QStringLiteral("”，") +
                     codec::name(written->encoding.encoding) + QStringLiteral("编码。");
    if (written->encoding.encoding != encoding)
        notice += QStringLiteral("文中有") + codec::name(encoding) +
                  QStringLiteral("编码容不下的字符，因此改用") +
                  codec::name(written->encoding.encoding) + QStringLiteral("保存。");
    // Both counts are summed: for example, 2 bytes replaced here and 1 while writing give 3; a
    // total of 0 adds no sentence.
    if (const qsizetype count = replaced + written->replaced)
        notice += QStringLiteral("其中%1个无法识别的字节已换成“\uFFFD”。").arg(count);
    dialogs.message(&f, {notice, QStringLiteral("青灯阁")});
}

} // namespace encoding_menu
