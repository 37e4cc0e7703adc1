#include "EncodingMenu.h"

#include "DocumentFile.h"
#include "DocumentLoader.h"
#include "DocumentText.h"
#include "Editing.h"
#include "Form1.h"
#include "platform/FileSystem.h"
#include "platform/controls/DocumentView.h"
#include "shell/Program.h"

#include <QAction>

namespace encoding_menu {

QString caption(codec::Encoding encoding) {
    switch (encoding) {
    case codec::Encoding::Gb18030:
        return QStringLiteral("GB18030 (GBK)");
    case codec::Encoding::Big5:
        return QStringLiteral("Big5 (繁体)");
    default:
        return codec::name(encoding);
    }
}

void ShowChecks(Program& program) {
    Form1& f = program.form1();
    for (size_t i = 0; i < codec::kEncodings.size(); ++i)
        f.Bianmax[i]->setChecked(codec::kEncodings[i] == program.m.CurrentEncoding.encoding);
}

void Choose(Program& program, codec::Encoding encoding) {
    Module1& m = program.m;
    DocumentView* view = program.form1().activeView();
    const QString path = m.CurrentFile;
    if (encoding == m.CurrentEncoding.encoding)
        return;
    if (!PathExists(path) || fs::isFolder(path)) {
        m.CurrentEncoding = {encoding, false};
        return;
    }
    if (!editing::SaveChangesFirst(program)) {
        ShowChecks(program);
        return;
    }
    const int caret = view->selStart();
    const std::optional<codec::DocumentEncoding> read =
        document_text::open(path, encoding, true, [view](qint64) { return view; });
    if (!read) { // the text on screen stays, in the encoding it was read in
        loader::SayUnreadable(program, path);
        ShowChecks(program);
        return;
    }
    document_file::chooseEncoding(program.extra(), path, encoding);
    m.CurrentEncoding = *read;
    view->setSelStart(std::min(caret, view->length()));
    m.TextDirty = false;
}

} // namespace encoding_menu
