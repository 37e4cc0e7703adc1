// Reading aloud through the speech engine on a thread of its own: the window never waits on it.
#pragma once

#include "../Speaker.h"

#include <functional>
#include <memory>

class QThread;
class SpeechEngine;

// The Speaker the reader is given. Every call to the engine may wait on speech-dispatcher,
// which can hang (a sound output it cannot open keeps it stuck): sentences and settings are
// handed to the engine's thread and not waited for, and a question (is there an engine, its
// voices) is waited for a few seconds at most, after which there is no engine to be had until
// it answers.
class QtSpeaker final : public Speaker {
    Q_OBJECT
  public:
    explicit QtSpeaker(QObject* parent = nullptr);
    ~QtSpeaker() override;
    Lack lack() override;
    QStringList voices() override;
    void setVoice(const QString& name) override;
    void setRate(double rate) override;
    void setPitch(double pitch) override;
    void say(const QString& sentence) override;
    void stop() override;

  private:
    struct Answer;
    // Hands the work to the engine's thread, started by the first work that needs the engine
    // (a question, a sentence): a desktop that never reads aloud gets no thread for it.
    void hand(std::function<void(SpeechEngine&)> work, bool needsEngine = false);
    // The engine's answer to both questions, or none when it did not come in time.
    std::shared_ptr<const Answer> ask();

    QThread* thread_;
    SpeechEngine* engine_;
    std::shared_ptr<Answer> asked_; // the last question, answered or still waited for
    int ticket_ = 0;                // the sentence whose end and failure count
};
