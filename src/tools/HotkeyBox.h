// The global-key boxes of the settings dialog: the boss key and the two step keys.
#pragma once

#include "safe_reading/GlobalKeys.h"

#include <QGroupBox>

#include <array>

class Dialogs;
class QKeySequenceEdit;
class QLabel;

// "全局热键" of the settings dialog: the boss key and the two step keys. A combination typed
// into a field is only recorded; "确定" takes the changed ones, "取消" leaves the keys as
// they were. While a field has the focus the global keys let go, so that typing the boss key
// there records it rather than hiding the reader.
class HotkeyBox final : public QGroupBox {
    Q_OBJECT
  public:
    HotkeyBox(GlobalKeys& keys, Dialogs& dialogs, QWidget* parent);

    std::array<QKeySequenceEdit*, GlobalKeys::kActions> Keys;
    std::array<QLabel*, GlobalKeys::kActions> States; // "已被占用" where a key cannot be held

    // Takes every changed combination ("确定"); false, with a message, when one cannot be
    // held: that field shows the key still in force.
    bool apply();

  protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void entered(GlobalKeys::Action action);
    void focusMoved();
    void refuse(const QKeySequence& key, GlobalHotkeys::Grab why);
    void showState();

    GlobalKeys& keys_;
    Dialogs& dialogs_;
};
