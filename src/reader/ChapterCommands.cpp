// Finding the reader's chapter, jumping between chapters, and filling the chapter list.
#include "ChapterCommands.h"

#include "ChapterIndex.h"
#include "Form1.h"
#include "JumpList.h"
#include "ReadingPlace.h"
#include "shell/Shared.h"
#include "view/DocumentView.h"

#include <QLineEdit>

namespace chapter_commands {
namespace {

struct Place {
    DocumentView* view;
    const QList<chapters::Chapter>& list;
    // A negative index means the reader stands in no chapter, as CurrentTitle reads it.
    int index; // of the chapter the reader is in
};

Place here(Form1& f) {
    DocumentView* view = f.activeView();
    const QList<chapters::Chapter>& list = f.Chapters->of(view);
    return {view, list, chapters::indexAt(list, reading_place::Here(*view))};
}

void goTo(const Place& place, int index) {
    // Out-of-range indices do nothing: Previous at the first chapter stays put, while Next from
    // index −1 goes to chapter 0.
    if (index >= 0 && index < place.list.size())
        place.view->showAtTop(place.list[index].offset);
}

} // namespace

void ShowList(Form1& f) {
    const Place place = here(f);
    JumpList& window = f.chapterListWindow();
    // The reader's chapter index goes with the entries so the list can show where the reader is.
    window.setEntries(place.list, place.index, QStringLiteral("没有找到章节标题"));
    window.show();
    window.raise();
    window.activateWindow();
    window.Filter->setFocus();
}

void Next(Form1& form1) {
    const Place place = here(form1);
    goTo(place, place.index + 1);
}

void Previous(Form1& form1) {
    const Place place = here(form1);
    goTo(place, place.index - 1);
}

// Gives the title Add stores with a bookmark, empty outside any chapter.
QString CurrentTitle(Form1& form1) {
    const Place place = here(form1);
    return place.index >= 0 ? place.list[place.index].title : QString();
}

} // namespace chapter_commands
