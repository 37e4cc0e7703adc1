#pragma once

#include "safe_reading/GlobalKeys.h"

#include <QGroupBox>

#include <array>

class Program;
class QKeySequenceEdit;
class QLabel;

// "全局热键" of the settings dialog: the boss key and the two step keys. A combination is
// taken when it is entered; one another program holds is refused with a message.
class HotkeyBox final : public QGroupBox {
    Q_OBJECT
  public:
    HotkeyBox(Program& program, QWidget* parent);

    std::array<QKeySequenceEdit*, GlobalKeys::kActions> Keys;
    std::array<QLabel*, GlobalKeys::kActions> States; // "已被占用" where a key cannot be held

  private:
    void entered(GlobalKeys::Action action);
    void showState();

    Program& program_;
};
