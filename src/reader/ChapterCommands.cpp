// Finding the reader's chapter, jumping between chapters, and filling the chapter list.
#include "ChapterCommands.h"

#include "app/Program.h"
#include "ChapterIndex.h"
#include "Form1.h"
#include "JumpList.h"
#include "ReadingPlace.h"
#include "view/DocumentView.h"

#include <QLineEdit>

namespace chapter_commands {
namespace {

struct Place {
    DocumentView* view;
    const QList<chapters::Chapter>& list;
    int index; // of the chapter the reader is in
};

Place here(Program& program) {
    Form1& f = program.form1();
    DocumentView* view = f.activeView();
    const QList<chapters::Chapter>& list = f.Chapters->of(view);
    return {view, list, chapters::indexAt(list, reading_place::Here(*view))};
}

void goTo(const Place& place, int index) {
    if (index >= 0 && index < place.list.size())
        place.view->showAtTop(place.list[index].offset);
}

} // namespace

void ShowList(Program& program) {
    Form1& f = program.form1();
    const Place place = here(program);
    QList<JumpList::Entry> entries;
    entries.reserve(place.list.size());
    for (const chapters::Chapter& c : place.list)
        entries.append({c.title, c.offset});
    JumpList& window = f.chapterListWindow();
    window.setEntries(entries, place.index, QStringLiteral("没有找到章节标题"));
    window.show();
    window.raise();
    window.activateWindow();
    window.Filter->setFocus();
}

void Next(Program& program) {
    const Place place = here(program);
    goTo(place, place.index + 1);
}

void Previous(Program& program) {
    const Place place = here(program);
    goTo(place, place.index - 1);
}

QString CurrentTitle(Program& program) {
    const Place place = here(program);
    return place.index >= 0 ? place.list[place.index].title : QString();
}

} // namespace chapter_commands
