// The text's edit gaps brought to the resting caret, so a first key far away costs a next one's.
// They go a step at a time, keys answered between steps. Only the user's own keys, clicks and
// focus set it going: a caret moved by the program (reading aloud, safe reading) is followed
// by no key, and the whole text each of those takes would close the gaps again each time.
#include "DocumentView.h"

#include <QTimerEvent>

namespace {

// The caret rests this long before the gaps follow it: paging and holding a key move it on.
constexpr int kCaretSettledMs = 40;
// Characters moved a step: a few megabytes, a millisecond or two, so that keys are answered
// between steps.
constexpr qsizetype kCharactersAStep = 2 << 20;

} // namespace

void DocumentView::followCaretForEdits() const {
    if (locked_ || madeFrom_ || loading())
        return;
    editPlaceTimer_.start(kCaretSettledMs, const_cast<DocumentView*>(this));
}

void DocumentView::moveEditPlaceAStep() {
    // A locked or made text takes no edits, and reading on moves the gaps to the end anyway.
    if (locked_ || madeFrom_ || loading() || doc_.moveGapsTowards(selFrom(), kCharactersAStep))
        editPlaceTimer_.stop(); // nothing more to do: the idle stays silent
    else
        editPlaceTimer_.start(0, this);
}
