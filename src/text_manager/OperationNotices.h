// What the text-management operations tell and ask the user.
#pragma once

#include "Merging.h"
#include "platform/FileSystem.h"

#include <QList>
#include <QString>

#include <utility>

class Form2;

// What the text-management operations tell and ask the user, with Form2 as the owner.
namespace text_ops {

void tell(Form2& f2, const QString& text);
// A Yes/No question, No being the default; true on Yes.
bool confirmed(Form2& f2, const QString& title, const QString& question);
// A completion message, shown above every window.
void done(Form2& f2, const QString& text);

QString nameOf(const QString& path); // the part after the last separator
QString quoted(const QString& name); // “name”
// "“a.txt”（磁盘已满）" lines for the files an operation left as they were.
QString failureLines(const QList<std::pair<QString, fs::Failure>>& failed);

// "\n\n以下文件中无法识别的字节已换成“�”：…" naming each file and how many; empty when none.
QString replacedNotice(const QList<merging::Replaced>& replaced);

// The folder and file lists shown again, so that new and moved files show.
void refresh(Form2& f2);

} // namespace text_ops
