// The modal dialogs through Qt's own message box, file dialog and colour dialog.
#pragma once

#include "../Dialogs.h"

// The desktop's own Qt dialogs.
class QtDialogs final : public Dialogs {
  public:
    Answer message(QWidget* owner, const Message& message) override;
    std::optional<QString> openFile(QWidget* owner, const FileRequest& request) override;
    std::optional<QString> saveFile(QWidget* owner, const FileRequest& request) override;
    std::optional<int> chooseColor(QWidget* owner) override;
};
