// Other windows' own titles, kept while steps are written into them and given back after.
#pragma once

#include "platform/ForeignWindows.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>

// The titles of the windows safe reading writes into. A window's own title is kept the
// first time a step reaches it and given back when the text leaves it; a window whose
// program retitles it meanwhile gets the step again, and later the title it set itself.
// Before every write and give-back the window is checked to be the one first written to:
// an id the window system gave to another window meanwhile is never touched.
class TitleKeeper final : public QObject {
    Q_OBJECT
  public:
    using Handle = ForeignWindows::Handle;
    static constexpr int kRewriteGapMs = 1000; // a retitling program is answered at most so often

    TitleKeeper(ForeignWindows& windows, QObject* parent);

    // Shows `text` as the window's title; no window (0) and our own windows are left alone.
    void write(Handle window, const QString& text);
    void giveBack(Handle window);
    void giveAllBack();
    bool holds(Handle window) const { return touched_.contains(window); }
    bool holdsAny() const { return !touched_.isEmpty(); }

  signals:
    // A window we wrote into has closed: its id may soon name an unrelated window.
    void closed(ForeignWindows::Handle window);

  private:
    struct Touched {
        QByteArray identity;
        ForeignWindows::SavedTitle own;
        QString written;
        QElapsedTimer lastRewrite;
        bool rewriteDue = false;
    };
    void titleChanged(Handle window);
    void rewrite(Handle window);
    // False, and the window forgotten as closed, when its id names another window now.
    bool stillThere(Handle window);

    ForeignWindows& windows_;
    QHash<Handle, Touched> touched_;
};
