#include "FakePlatform.h"

Dialogs::Answer FakeDialogs::message(QWidget*, const Message& message) {
    messages.append(message);
    return messageAnswers.isEmpty() ? message.defaultAnswer : messageAnswers.dequeue();
}

std::optional<QString> FakeDialogs::openFile(QWidget*, const FileRequest& request) {
    fileRequests.append(request);
    return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.dequeue();
}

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

void FakeWindows::setTitle(Handle window, const QString& title) {
    if (titles.contains(window))
        titles[window] = title;
}
