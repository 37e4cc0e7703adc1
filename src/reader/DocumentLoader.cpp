// Opening a file: refusing what cannot be read, asking about binaries, recording the history.
#include "DocumentLoader.h"

#include "book/DocumentFile.h"
#include "DocumentText.h"
#include "Editing.h"
#include "Form1.h"
#include "History.h"
#include "KeptCopy.h"
#include "platform/FileSystem.h"
#include "shell/Messages.h"
#include "shell/Rules.h"
#include "shell/Shared.h"
#include "StatusLine.h"
#include "view/DocumentView.h"

#include <QFileInfo>

namespace loader {
namespace {

constexpr qint64 kLargestSmallClass = 64; // size classes up to 64 KB go to the plain view
constexpr qint64 kHistoryLimitKb = 50;

// A program, a picture or an archive would fill the view with garbage: the user says first
// whether it is wanted all the same.
bool wantedAsText(Form1& form1, const QString& path, const document_text::FileStart& start) {
    if (!document_text::looksBinary(start))
        return true;
    const QString text = QStringLiteral("“%1”不像是文本文件，打开后只会显示乱码。\n\n仍要打开吗？")
                             .arg(QFileInfo(path).fileName());
    return form1.shared.platform.dialogs.message(
               &form1, {text, QStringLiteral("提醒"), Dialogs::Buttons::YesNo,
                        Dialogs::Icon::Warning, Dialogs::Answer::No}) == Dialogs::Answer::Yes;
}

} // namespace

void SayUnreadable(Form1& form1, const QString& path) {
    QString why = document_text::whyNotReadable(path);
    if (why.isEmpty()) // it failed part-way
        why = QStringLiteral("读取出错");
    form1.shared.platform.dialogs.message(
        &form1, notice(QStringLiteral("无法打开“%1”：%2。").arg(path, why)));
}

void ReadBrokenOff(Form1& form1) {
    Module1& m = form1.shared.m;
    const QString path = rules::trimBlanks(m.CurrentFile);
    m.CurrentFile.clear();
    m.CurrentEncoding = {};
    form1.setWindowTitle(QStringLiteral("未能读完：") + path);
    form1.shared.platform.dialogs.message(
        &form1, notice(QStringLiteral("“%1”读取出错，只读出了开头的一部分。\n"
                                      "为免保存时用这一部分覆盖整本书，显示的文本已不再与文件相连，"
                                      "保存时会询问文件名。")
                           .arg(path)));
}

bool Refused(Form1& form1, const QString& path) {
    if (document_text::whyNotReadable(path).isEmpty())
        return false;
    SayUnreadable(form1, path);
    return true;
}

bool LoadDocument(Form1& f, const QString& path,
                  std::optional<document_text::FileStart> readAhead) {
    Module1& m = f.shared.m;
    // Opened anyway, a file read short would be saved back short, and a missing path would
    // become the name the changed text on screen is saved under.
    if (Refused(f, path))
        return true;
    // Read and told its encoding once, for the question and the reading both; again only
    // when the changes kept first were this very file's.
    const auto readStart = [&] {
        return document_text::readStart(path,
                                        document_file::chosenEncoding(f.shared.extra(), path));
    };
    document_text::FileStart start = readAhead ? std::move(*readAhead) : readStart();
    const bool rewritesIt = m.TextDirty && path == m.CurrentFile;
    if (!wantedAsText(f, path, start) || !editing::SaveChangesFirst(f))
        return false;
    if (rewritesIt)
        start = readStart();
    history::NoteLeavingCaret(f);
    DocumentView* view = nullptr;
    const std::optional<codec::DocumentEncoding> encoding =
        document_text::open(path, start, true, [&](qint64 length) {
            f.Text1->setText({});
            f.text12->setText({});
            return view = f.showView(rules::sizeClass(length) > kLargestSmallClass);
        });
    if (!encoding) {
        SayUnreadable(f, path);
        return true;
    }
    m.CurrentFile = path;
    m.CurrentEncoding = *encoding;
    f.statusLine->noteDetection(start.sure);
    view->setSelStart(0);
    if (f.shared.extra().value(kResumeCaretKey, true).toBool())
        if (const std::optional<int> caret = history::RememberedCaret(f, m.CurrentFile))
            view->showAtTop(*caret);
    f.setWindowTitle(m.CurrentFile);
    m.TextDirty = false;
    kept_copy::Offer(f);
    if (!PathExists(m.CurrentFile))
        return true;

    const QString historyFile = f.shared.programFile(QStringLiteral("Lishi.ly"));
    if (fs::size(historyFile).value_or(0) / 1024 > kHistoryLimitKb)
        fs::remove(historyFile);
    history::SaveHistory(f);
    history::LoadHistory(f);
    return true;
}

void OpenCommand(Form1& form1) {
    Module1& m = form1.shared.m;
    if (PathExists(m.CurrentFile)) {
        history::SaveHistory(form1);
        history::LoadHistory(form1);
    }
    const qsizetype sep = m.CurrentFile.lastIndexOf(fs::kSeparator);
    const std::optional<QString> chosen = form1.shared.platform.dialogs.openFile(
        &form1, {QStringLiteral("打开文件"), QStringLiteral("文本文件(*.txt)"),
                 QStringLiteral("*.txt"), sep < 0 ? QString() : m.CurrentFile.left(sep + 1)});
    if (chosen)
        LoadDocument(form1, *chosen); // which keeps CurrentFile when the user keeps the text
}

void ShowHelp(Form1& form1) {
    const QString help = form1.shared.helpFile();
    if (PathExists(help))
        LoadDocument(form1, help);
}

} // namespace loader
