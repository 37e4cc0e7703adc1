/*
 * Behaviour of the fake platform: each method records what the code under test asked for in public
 * fields, and answers from queues or state the test sets beforehand. Foreign windows keep a title,
 * a watch count and a closing count per handle, and signal only for watched handles. Hotkeys keep
 * one combination per id.
 */
#include "FakePlatform.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

// Messages and owners are appended together, so index i of both lists describes the same call.
Dialogs::Answer FakeDialogs::message(QWidget* owner, const Message& message) {
    messages.append(message);
    messageOwners.append(owner);
    return messageAnswers.isEmpty() ? message.defaultAnswer : messageAnswers.dequeue();
}

std::optional<QString> FakeDialogs::openFile(QWidget*, const FileRequest& request) {
    fileRequests.append(request);
    return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.dequeue();
}

// Shares openFile's answer queue and record, so fileRequests does not tell a save from an open.
std::optional<QString> FakeDialogs::saveFile(QWidget* owner, const FileRequest& request) {
    return openFile(owner, request);
}

std::optional<int> FakeDialogs::chooseColor(QWidget*) {
    return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.dequeue();
}

void FakeTray::add(const QIcon& added) {
    icon = added;
    shown = true;
}

// A handle absent from `titles` is no window, so writes to it are dropped and not counted in
// titleWrites.
void FakeWindows::setTitle(Handle window, const QString& title) {
    if (!titles.contains(window))
        return;
    ++titleWrites;
    titles[window] = title;
    if (watched.contains(window))
        emit titleChanged(window); // as X reports our own changes too
}

void FakeWindows::restoreTitle(Handle window, const SavedTitle& title) {
    if (titles.contains(window))
        titles[window] = title.text;
}

bool FakeWindows::isOwn(Handle window) {
    const QList<QWindow*> windows = QGuiApplication::allWindows();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [window](QWindow* w) { return w->handle() && w->winId() == window; });
}

void FakeWindows::keepOffTaskbar(Handle window, bool off) {
    if (off)
        offTaskbar.insert(window);
    else
        offTaskbar.remove(window);
}

void FakeWindows::programSetsTitle(Handle window, const QString& title) {
    titles[window] = title;
    if (watched.contains(window))
        emit titleChanged(window);
}

// The closing count makes a reused handle look new: "window 0" before close(), "window 1" after
// it.
QByteArray FakeWindows::identity(Handle window) {
    return titles.contains(window) ? "window " + QByteArray::number(closings.value(window))
                                   : QByteArray();
}

// Watches nest: after two watch() calls and one unwatch() the handle stays watched, and the entry
// goes only at zero.
void FakeWindows::unwatch(Handle window) {
    if (const auto w = watched.find(window); w != watched.end() && --*w == 0)
        watched.erase(w);
}

// Drops every pending watch at once, whatever its count, and signals `closed` only if the handle
// was watched.
void FakeWindows::close(Handle window) {
    titles.remove(window);
    ++closings[window];
    if (watched.remove(window))
        emit closed(window);
}

// Releasing first lets an id grab the keys it already held again. An empty sequence only releases
// and counts as done.
GlobalHotkeys::Grab FakeHotkeys::grab(int id, const QKeySequence& keys) {
    release(id);
    if (keys.isEmpty())
        return Grab::Done;
    const QList<QKeySequence> ours = grabbed.values();
    if (heldByOthers.contains(keys) || ours.contains(keys))
        return Grab::Taken;
    grabbed.insert(id, keys);
    return Grab::Done;
}

// Emits once for every id holding exactly these keys; keys nobody grabbed reach no one.
void FakeHotkeys::press(const QKeySequence& keys) {
    for (auto it = grabbed.cbegin(); it != grabbed.cend(); ++it)
        if (it.value() == keys)
            emit pressed(it.key());
}
