// Key combinations caught whatever window is in front, and a stand-in where there are none.
#pragma once

#include <QKeySequence>
#include <QObject>

// Key combinations that reach the program whatever window is in front.
class GlobalHotkeys : public QObject {
    Q_OBJECT
  public:
    enum class Grab {
        Done,
        Taken,      // another program holds the combination
        Unsupported // no such key here, or no window system that offers global keys
    };

    using QObject::QObject;
    // Replaces whatever combination `id` held; an empty sequence only releases it.
    virtual Grab grab(int id, const QKeySequence& keys) = 0;
    virtual void release(int id) = 0;

  signals:
    void pressed(int id);
};

class NoGlobalHotkeys final : public GlobalHotkeys {
  public:
    Grab grab(int, const QKeySequence& keys) override {
        return keys.isEmpty() ? Grab::Done : Grab::Unsupported;
    }
    void release(int) override {}
};
