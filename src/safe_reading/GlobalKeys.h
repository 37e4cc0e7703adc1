// The reader's global keys, the boss key and the step keys, held from start to exit.
#pragma once

#include "platform/GlobalHotkeys.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <array>

class BossKey;
class Form1;
class SafeReading;

// The reader's global keys: the boss key and the steps by hand. Kept in qingdengge.ini,
// held from start to exit; a combination another program holds is reported.
class GlobalKeys final : public QObject {
    Q_OBJECT
  public:
    enum Action { Boss, NextStep, PreviousStep };
    static constexpr int kActions = 3;

    GlobalKeys(Form1& form1, SafeReading& reading, BossKey& bossKey);
    ~GlobalKeys() override;

    QKeySequence key(Action action) const { return keys_[action]; }
    GlobalHotkeys::Grab state(Action action) const { return states_[action]; }
    static QKeySequence defaultKey(Action action);
    // Takes a new combination (an empty one turns the key off). One that cannot be held
    // leaves the old one in force and is not stored.
    GlobalHotkeys::Grab change(Action action, const QKeySequence& keys);
    // While a key is being typed into a settings field every global key lets go, so that the
    // combination reaches the field instead of hiding the reader.
    void suspend(bool suspended);
    bool suspended() const { return suspended_; }
    // Without Ctrl, Alt or Win a key would be taken from every program.shared.
    static bool fitForEverywhere(const QKeySequence& key);
    // The one-line notes the safe-reading panel shows: keys others hold, a Wayland desktop.
    QStringList notes() const;

  signals:
    void changed();

  private:
    // Grabs the key, unless it lacks Ctrl, Alt and Win.
    GlobalHotkeys::Grab grab(Action action, const QKeySequence& key);
    static QString settingKey(Action action);
    void pressed(int id);
    void showNotes();

    Form1& form1_;
    SafeReading& reading_;
    BossKey& bossKey_;
    std::array<QKeySequence, kActions> keys_;
    std::array<GlobalHotkeys::Grab, kActions> states_{};
    bool suspended_ = false;
};
