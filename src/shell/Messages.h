// The messages several windows show: file not saved, why a file failed, a plain notice.
#pragma once

#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

// "文件未保存": a document could not be written (at exit and by Save alike).
inline Dialogs::Message fileNotSavedMessage() {
    return {QStringLiteral("文件未保存"), QStringLiteral("警告"), Dialogs::Buttons::Ok,
            Dialogs::Icon::None, Dialogs::Answer::Ok};
}

// Why a file operation failed, in the user's words.
inline QString failureText(fs::Failure failure) {
    switch (failure) {
    case fs::Failure::None:
        break;
    case fs::Failure::DiskFull:
        return QStringLiteral("磁盘已满");
    case fs::Failure::NoPermission:
        return QStringLiteral("没有写入权限");
    case fs::Failure::ReadOnlyVolume:
        return QStringLiteral("磁盘只读");
    case fs::Failure::Missing:
        return QStringLiteral("文件或文件夹不存在");
    case fs::Failure::Exists:
        return QStringLiteral("同名文件已存在");
    case fs::Failure::NotAFile:
        return QStringLiteral("不是普通文件");
    case fs::Failure::Unreadable:
        return QStringLiteral("文件无法读取");
    case fs::Failure::Other:
        return QStringLiteral("无法写入");
    }
    return {};
}

// A notice titled "提醒" with the exclamation icon.
inline Dialogs::Message notice(const QString& text) {
    return {text, QStringLiteral("提醒"), Dialogs::Buttons::Ok, Dialogs::Icon::Warning,
            Dialogs::Answer::Ok};
}
