// The run's shared state the windows read and write: current file, encoding, target window.
#pragma once

#include "Helpers.h"
#include "platform/ForeignWindows.h"
#include "platform/codec/Encoding.h"

#include <QIcon>
#include <QString>

#include <array>

// The state the windows share and read and write directly, for the whole run.
struct Module1 {
    QString CurrentFile;                     // the document in the reader, possibly a missing file
    bool TextDirty = false;                  // changed since loaded or saved
    codec::DocumentEncoding CurrentEncoding; // what the document was read in and is saved in
    QString UnsavedCopy; // the per-user copy of changed text with no place beside a document
    QString ResumeFile;                      // target of "继续上次阅读"
    qint32 SavedCaret = 0;                   // caret that goes with ResumeFile
    QString ManagerDir;                      // folder of the text-management window
    QString IconFile;                        // custom window icon, or ""
    qint32 StepChars = 0;                    // characters per safe-reading step
    ForeignWindows::Handle TargetWindow = 0;
    QString TargetTitle; // the target window's own title
    qint16 ReminderMinutes = 0;
    bool SmartNextFile = false;
    bool ArrowKeyNextFile = false;
    QString AppCaption;
    QIcon TrayIconData; // the notification-area icon as added, removed unchanged
    std::array<QString, 21> SettingKeys;
};

// A window's title as its program set it; "" for a window without one or none at all.
inline QString GetWindowTitle(ForeignWindows& windows, ForeignWindows::Handle window) {
    return windows.title(window);
}
