// Writing steps into titles, answering retitling programs, and giving each title back.
#include "TitleKeeper.h"

#include <QTimer>

// Only windows in touched_ are reported as closed, each once, since remove() succeeds only for a
// held entry.
TitleKeeper::TitleKeeper(ForeignWindows& windows, QObject* parent)
    : QObject(parent), windows_(windows) {
    connect(&windows_, &ForeignWindows::titleChanged, this, &TitleKeeper::titleChanged);
    connect(&windows_, &ForeignWindows::closed, this, [this](Handle window) {
        if (touched_.remove(window))
            emit closed(window);
    });
}

void TitleKeeper::write(Handle window, const QString& text) {
    if (window == 0)
        return;
    // A held id that now names another window is dropped by stillThere(), and nothing is written
    // to it.
    if (touched_.contains(window) && !stillThere(window))
        return;
    auto entry = touched_.find(window);
    if (entry == touched_.end()) {
        if (windows_.isOwn(window))
            return;
        QByteArray identity = windows_.identity(window);
        if (identity.isEmpty())
            return; // no such window
        // The window's own title is saved only on the first write; later writes change only
        // `written`.
        entry = touched_.insert(window,
                                {std::move(identity), windows_.saveTitle(window), text, {}, false});
        windows_.watch(window);
    }
    entry->written = text; // before the write, which reports itself as a change
    windows_.setTitle(window, text);
}

// The window must be in touched_, because the found entry is read unchecked.
bool TitleKeeper::stillThere(Handle window) {
    const auto entry = touched_.constFind(window);
    if (windows_.identity(window) == entry->identity)
        return true;
    touched_.erase(entry);
    windows_.unwatch(window);
    emit closed(window);
    return false;
}

void TitleKeeper::giveBack(Handle window) {
    if (!touched_.contains(window) || !stillThere(window))
        return;
    const auto entry = touched_.constFind(window);
    // The saved title is copied out before erase() invalidates the entry.
    const ForeignWindows::SavedTitle own = entry->own;
    touched_.erase(entry);
    windows_.unwatch(window); // first, so that putting the title back is no retitling
    windows_.restoreTitle(window, own);
}

void TitleKeeper::giveAllBack() {
    // Keys are copied because giveBack() erases from touched_ while the loop runs.
    const QList<Handle> windows = touched_.keys();
    for (Handle window : windows)
        giveBack(window);
}

void TitleKeeper::titleChanged(Handle window) {
    const auto entry = touched_.find(window);
    if (entry == touched_.end())
        return;
    ForeignWindows::SavedTitle now = windows_.saveTitle(window);
    if (now.text == entry->written)
        return; // our own write
    // The program's newest title replaces the saved one, so give-back restores what it set last.
    entry->own = std::move(now);
    if (entry->rewriteDue)
        return;
    // A window never rewritten counts as a full gap and is answered at once; one rewritten 300 ms
    // ago is answered in 700 ms.
    const qint64 since =
        entry->lastRewrite.isValid() ? entry->lastRewrite.elapsed() : kRewriteGapMs;
    if (since >= kRewriteGapMs)
        return rewrite(window);
    // One pending timer per window: retitles inside the gap only update `own`.
    entry->rewriteDue = true;
    QTimer::singleShot(kRewriteGapMs - since, this, [this, window] {
        // The window may have been given back or closed before the timer fires.
        if (const auto due = touched_.find(window); due != touched_.end()) {
            due->rewriteDue = false;
            rewrite(window);
        }
    });
}

void TitleKeeper::rewrite(Handle window) {
    if (!stillThere(window))
        return;
    Touched& entry = touched_[window];
    entry.lastRewrite.restart();
    windows_.setTitle(window, entry.written);
}
