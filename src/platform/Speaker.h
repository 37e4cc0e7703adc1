// The door to the desktop's speech synthesis: reading one sentence aloud at a time.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Reads sentences aloud, one at a time, in a voice for Chinese.
class Speaker : public QObject {
    Q_OBJECT
  public:
    // What keeps reading aloud from working here.
    enum class Lack {
        Nothing,
        Engine,       // no speech engine answers (speech-dispatcher, its Qt plugin)
        ChineseVoice, // an engine without any voice for Chinese
        NoAnswer,     // an engine that was asked and has not answered (a hung server)
    };

    using QObject::QObject;
    // Asked before reading: the engine is started the first time, so a desktop that never
    // reads aloud never starts one.
    virtual Lack lack() = 0;
    // The voices for Chinese the engine offers, Mandarin first; empty without an engine.
    virtual QStringList voices() = 0;
    // "" for the first voice of the list.
    virtual void setVoice(const QString& name) = 0;
    // Both from -1 (slowest, lowest) through 0 (the voice's own) to 1.
    virtual void setRate(double rate) = 0;
    virtual void setPitch(double pitch) = 0;
    // Reads the sentence; said() follows once it was read whole. A sentence given while
    // another is being read replaces it.
    virtual void say(const QString& sentence) = 0;
    // Stops at once; no said() follows for the sentence broken off.
    virtual void stop() = 0;

  signals:
    void said();
    // The engine broke down while reading (its process gone, the sound refused).
    void failed(const QString& why);
};
