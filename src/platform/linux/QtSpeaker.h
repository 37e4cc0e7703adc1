// Reading aloud through Qt TextToSpeech (speech-dispatcher on this desktop).
#pragma once

#include "../Speaker.h"

#include <QList>
#include <QLocale>
#include <QVoice>

class QTextToSpeech;

// Qt TextToSpeech, started on the first question: on Debian its plugin speaks through
// speech-dispatcher, which drives espeak-ng or whatever synthesiser is installed.
class QtSpeaker final : public Speaker {
    Q_OBJECT
  public:
    explicit QtSpeaker(QObject* parent = nullptr);
    Lack lack() override;
    QStringList voices() override;
    void setVoice(const QString& name) override;
    void setRate(double rate) override;
    void setPitch(double pitch) override;
    void say(const QString& sentence) override;
    void stop() override;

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
};
