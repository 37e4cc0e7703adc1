// Cost of splitting and merging in the text-management window, on files of a real folder:
// a 20 MB novel split into 5000-character parts (about 2,000 files), then every part merged
// back into one file.
//   split_cost   (runs offscreen)
#include "ReaderWindow.h"
#include "platform/AnsiCodec.h"
#include "text_manager/BrowserLists.h"
#include "text_manager/Form2.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::ReaderWindow reader;
    Form2& f2 = reader.start().program().form2();
    FakeDialogs& dialogs = reader.fake().dialogs;
    const QString books = reader.filePath(QStringLiteral("books"));
    QDir().mkpath(books);
    QFile out(books + QStringLiteral("/novel.txt"));
    if (!out.open(QIODevice::WriteOnly) || out.write(ansi::encode(bench::novel(10'000'000))) < 0)
        return 1;
    out.close();
    f2.Dir1->setPath(books);
    f2.File1->selectAll();

    QElapsedTimer clock;
    clock.start();
    dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes); // more than 1000 parts: go on
    f2.Command3[1]->click();
    const qint64 splitMs = clock.elapsed();
    const qsizetype parts = f2.File1->count();

    f2.File1->selectAll();
    f2.Check2->setChecked(false);
    dialogs.fileAnswers.enqueue(reader.filePath(QStringLiteral("merged.txt")));
    clock.start();
    f2.Command1->click();
    const qint64 mergeMs = clock.elapsed();

    std::printf("split 20 MB into %lld parts: %lld ms\nmerge them back: %lld ms\n",
                static_cast<long long>(parts), static_cast<long long>(splitMs),
                static_cast<long long>(mergeMs));
    return 0;
}
