// Qt TextToSpeech on the thread QtSpeaker gives it (speech-dispatcher on this desktop).
#pragma once

#include "../Speaker.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QVoice>

class QTextToSpeech;

// Qt TextToSpeech, started on the first question: on Debian its plugin speaks through
// speech-dispatcher, which drives espeak-ng or whatever synthesiser is installed. Each call
// may wait on that server, so all of them run on a thread of their own (QtSpeaker).
// A sentence carries a ticket, told again with its end or its failure.
class SpeechEngine final : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    Speaker::Lack lack();
    QStringList voices();
    void setVoice(const QString& name);
    void setRate(double rate);
    void setPitch(double pitch);
    void say(const QString& sentence, int ticket);
    void stop();

  signals:
    void said(int ticket);
    void failed(int ticket, const QString& why);

  private:
    struct Voice {
        QLocale locale;
        QVoice voice;
    };
    bool start();
    void findVoices();
    void useVoice();
    void stateChanged(int state);

    QTextToSpeech* engine_ = nullptr;
    QList<Voice> voices_;
    QString voiceName_;
    double rate_ = 0;
    double pitch_ = 0;
    // The engine tells of a sentence broken off only later: its end is the one heard after
    // the start of the sentence asked for.
    enum class Phase { Idle, Asked, Speaking } phase_ = Phase::Idle;
    int ticket_ = 0;
};
