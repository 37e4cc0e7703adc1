// The door to modal dialogs: message boxes, opening and saving files, the colour chooser.
#pragma once

#include <QString>

#include <optional>

class QWidget;

// The modal dialogs the program shows: message boxes, file and colour choosers.
class Dialogs {
  public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Icon { None, Information, Warning, Question };
    enum class Answer { Ok, Yes, No, Cancel };

    struct Message {
        QString text;
        QString title;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        Answer defaultAnswer = Answer::Ok;
        bool aboveAllWindows = false; // shown over other programs' windows too
    };

    struct FileRequest {
        QString title;
        QString filterDescription; // e.g. "文本文件(*.txt)"
        QString filterPattern;     // e.g. "*.txt"
        QString initialFolder;     // "" for the dialog's own default
        // Added by a save dialog to a name typed without it, before it asks about replacing
        // an existing file, so the question is about the file actually written.
        QString defaultSuffix = QString(); // e.g. "txt"
    };

    // The name a save dialog returns: the default suffix added unless the name ends in it.
    static QString withDefaultSuffix(const QString& path, const QString& suffix) {
        const QString ending = u'.' + suffix;
        return suffix.isEmpty() || path.endsWith(ending, Qt::CaseInsensitive) ? path
                                                                              : path + ending;
    }

    virtual ~Dialogs() = default;
    virtual Answer message(QWidget* owner, const Message& message) = 0;
    // The chosen path, or nullopt when cancelled.
    virtual std::optional<QString> openFile(QWidget* owner, const FileRequest& request) = 0;
    // The path to write, with its default suffix, the user having agreed to replace it when
    // it exists; nullopt when cancelled.
    virtual std::optional<QString> saveFile(QWidget* owner, const FileRequest& request) = 0;
    // A colour as 0x00BBGGRR, or nullopt when cancelled.
    virtual std::optional<int> chooseColor(QWidget* owner) = 0;
};
