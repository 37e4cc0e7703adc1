#pragma once

#include "platform/Dialogs.h"

// "文件未保存": a document could not be written (at exit and by Save alike).
inline Dialogs::Message fileNotSavedMessage() {
    return {QStringLiteral("文件未保存"), QStringLiteral("警告"), Dialogs::Buttons::Ok,
            Dialogs::Icon::None, Dialogs::Answer::Ok};
}
