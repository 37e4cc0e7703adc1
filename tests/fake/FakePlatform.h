#pragma once

#include "platform/Platform.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QQueue>
#include <QSet>
#include <QStringList>

// The platform as tests steer it: dialogs answered from a script and recorded, a tray
// that can be clicked, and foreign windows that exist only in memory.
class FakeDialogs final : public Dialogs {
  public:
    Answer message(QWidget* owner, const Message& message) override;
    std::optional<QString> openFile(QWidget* owner, const FileRequest& request) override;
    std::optional<QString> saveFile(QWidget* owner, const FileRequest& request) override;
    std::optional<int> chooseColor(QWidget* owner) override;

    // Steering: answers are taken in order; with none queued a message gets its default
    // answer and a file or colour dialog is cancelled.
    QQueue<Answer> messageAnswers;
    QQueue<std::optional<QString>> fileAnswers;
    QQueue<std::optional<int>> colorAnswers;
    QList<Message> messages;
    QList<QWidget*> messageOwners; // the window each message was shown over
    QList<FileRequest> fileRequests;
};

class FakeTray final : public Tray {
    Q_OBJECT
  public:
    bool available() const override { return hasTray; }
    void add(const QIcon& icon) override;
    void remove() override { shown = false; }
    bool isShown() const override { return shown; }

    void clickLeft() { emit leftClicked(); }
    void vanish() {
        hasTray = false;
        emit vanished();
    }
    bool hasTray = true;
    bool shown = false;
    QIcon icon;
};

class FakeWindows final : public ForeignWindows {
  public:
    Handle activeWindow() override { return active; }
    QString title(Handle window) override { return titles.value(window); }
    void setTitle(Handle window, const QString& title) override;
    SavedTitle saveTitle(Handle window) override { return {titles.value(window), {}}; }
    void restoreTitle(Handle window, const SavedTitle& title) override;
    QByteArray identity(Handle window) override;
    void watch(Handle window) override { ++watched[window]; }
    void unwatch(Handle window) override;
    // Our windows are those Qt made, as on a real display.
    bool isOwn(Handle window) override;
    void restore(Handle window) override {
        restored.append(window);
        withdrawn.remove(window);
    }
    void withdraw(Handle window) override { withdrawn.insert(window); }
    bool stowAway(Handle window) override {
        if (scratchpad)
            stowed.insert(window);
        return scratchpad;
    }
    void bringBack(Handle window) override { stowed.remove(window); }
    void keepOffTaskbar(Handle window, bool off) override;
    void makeBystander(Handle window) override { bystanders.insert(window); }
    bool reachesTitles() const override { return titlesReachable; }
    bool reachesOnlyXWayland() const override { return wayland; }

    // Steering: only windows listed in `titles` exist. Tests' handles lie far above the
    // ids of the offscreen windows Qt makes.
    void programSetsTitle(Handle window, const QString& title); // the window's own program
    // Closes it; a window given the same handle later is another window.
    void close(Handle window);
    Handle active = 0;
    QHash<Handle, QString> titles;
    QList<Handle> restored;
    QSet<Handle> offTaskbar;
    QSet<Handle> withdrawn;
    QSet<Handle> bystanders;
    QHash<Handle, int> watched; // watch() calls not yet undone
    QHash<Handle, int> closings;
    int titleWrites = 0;
    bool wayland = false;
    bool titlesReachable = true;
    bool scratchpad = false; // a window manager that cannot minimise, with a scratchpad
    QSet<Handle> stowed;
};

class FakeHotkeys final : public GlobalHotkeys {
  public:
    Grab grab(int id, const QKeySequence& keys) override;
    void release(int id) override { grabbed.remove(id); }

    // Steering: presses a combination, which reaches the program only when it holds it.
    void press(const QKeySequence& keys);
    QHash<int, QKeySequence> grabbed;
    QSet<QKeySequence> heldByOthers;
};

class FakeDesktop final : public Desktop {
  public:
    void monitorOff() override { ++monitorOffs; }
    void lockSession() override { ++locks; }
    void openUrl(const QString& url) override { urls.append(url); }

    int monitorOffs = 0;
    int locks = 0;
    QStringList urls;
};

// emit ending() to end the session.
class FakeSessionEnd final : public SessionEnd {
    Q_OBJECT
};

// Reads nothing aloud: it keeps what it was given, and a test says when a sentence ends.
class FakeSpeaker final : public Speaker {
    Q_OBJECT
  public:
    Lack lack() override { return missing; }
    QStringList voices() override { return missing == Lack::Nothing ? voiceNames : QStringList(); }
    void setVoice(const QString& name) override { voice = name; }
    void setRate(double value) override { rate = value; }
    void setPitch(double value) override { pitch = value; }
    void say(const QString& sentence) override { saying.append(sentence); }
    void stop() override {
        if (!saying.isEmpty())
            broken.append(saying.takeLast());
    }

    // Steering: the sentence being read ends, and the next one is asked for.
    void finish() {
        heard.append(saying.takeLast());
        emit said();
    }
    void breakDown() { emit failed(QStringLiteral("the sound device went away")); }
    Lack missing = Lack::Nothing;
    QStringList voiceNames{QStringLiteral("Mandarin"), QStringLiteral("Cantonese")};
    QString voice;
    double rate = 0;
    double pitch = 0;
    QStringList saying; // the last is being read
    QStringList heard;  // read to their end, in order
    QStringList broken; // stopped before their end
};

// A secret store held in memory; `available` false plays a desktop without one.
class FakeSecrets final : public Secrets {
  public:
    void read(const QString& key, std::function<void(Answer, QString)> done) override {
        if (!available)
            done(Answer::NoStore, {});
        else if (kept.contains(key))
            done(Answer::Found, kept.value(key));
        else
            done(Answer::Missing, {});
    }
    void write(const QString& key, const QString& secret, std::function<void(bool)> done) override {
        if (available)
            kept.insert(key, secret);
        done(available);
    }

    bool available = true;
    QMap<QString, QString> kept;
};

struct FakePlatform {
    FakeDialogs dialogs;
    FakeTray tray;
    FakeWindows windows;
    FakeDesktop desktop;
    FakeSessionEnd sessionEnd;
    FakeHotkeys hotkeys;
    FakeSpeaker speaker;
    FakeSecrets secrets;
    Platform platform{dialogs, tray, windows, desktop, sessionEnd, hotkeys, speaker, secrets};
};
