// Handing sentences to the speech engine's thread, and bounding the wait for its answers.
#include "QtSpeaker.h"

#include "SpeechEngine.h"

#include <QMetaObject>
#include <QSemaphore>
#include <QThread>

#include <atomic>

namespace {

// The first question starts the engine (speech-dispatcher spawned, every voice of every
// module listed): a few seconds on a busy machine.
constexpr int kAnswerWithinMs = 8000;
// At the end of a run: an engine stuck on its server is left to the process's end.
constexpr int kEndWithinMs = 1000;

} // namespace

struct QtSpeaker::Answer {
    QSemaphore given;
    std::atomic<bool> answered{false};
    Lack lack = Lack::Engine;
    QStringList voices;
};

QtSpeaker::QtSpeaker(QObject* parent)
    : Speaker(parent), thread_(new QThread), engine_(new SpeechEngine) {
    thread_->setObjectName(QStringLiteral("speech"));
    engine_->moveToThread(thread_);
    connect(engine_, &SpeechEngine::said, this, [this](int ticket) {
        if (ticket == ticket_)
            emit said();
    });
    connect(engine_, &SpeechEngine::failed, this, [this](int ticket, const QString& why) {
        if (ticket == ticket_)
            emit failed(why);
    });
}

QtSpeaker::~QtSpeaker() {
    if (!thread_->isRunning()) { // never read aloud
        delete engine_;
        delete thread_;
        return;
    }
    QMetaObject::invokeMethod(engine_, &QObject::deleteLater);
    thread_->quit();
    if (thread_->wait(kEndWithinMs))
        delete thread_;
    // else the thread waits on a hung server: deleting it would abort the program.
}

std::shared_ptr<const QtSpeaker::Answer> QtSpeaker::ask() {
    if (asked_ && !asked_->answered)
        return nullptr; // the last question is still waited for: not again
    auto answer = std::make_shared<Answer>();
    asked_ = answer;
    hand(
        [answer](SpeechEngine& engine) {
            answer->lack = engine.lack();
            if (answer->lack == Lack::Nothing)
                answer->voices = engine.voices();
            answer->answered = true;
            answer->given.release();
        },
        true);
    if (!answer->given.tryAcquire(1, kAnswerWithinMs))
        return nullptr;
    return answer;
}

Speaker::Lack QtSpeaker::lack() {
    const auto answer = ask();
    return answer ? answer->lack : Lack::NoAnswer;
}

QStringList QtSpeaker::voices() {
    const auto answer = ask();
    return answer ? answer->voices : QStringList();
}

void QtSpeaker::setVoice(const QString& name) {
    hand([name](SpeechEngine& engine) { engine.setVoice(name); });
}

void QtSpeaker::setRate(double rate) {
    hand([rate](SpeechEngine& engine) { engine.setRate(rate); });
}

void QtSpeaker::setPitch(double pitch) {
    hand([pitch](SpeechEngine& engine) { engine.setPitch(pitch); });
}

void QtSpeaker::say(const QString& sentence) {
    const int ticket = ++ticket_;
    hand([sentence, ticket](SpeechEngine& engine) { engine.say(sentence, ticket); }, true);
}

void QtSpeaker::stop() {
    ++ticket_; // an end or failure told late belongs to no sentence
    hand([](SpeechEngine& engine) { engine.stop(); });
}

void QtSpeaker::hand(std::function<void(SpeechEngine&)> work, bool needsEngine) {
    // Settings given before the thread runs wait for it: they start no engine.
    if (needsEngine && !thread_->isRunning())
        thread_->start();
    QMetaObject::invokeMethod(engine_,
                              [engine = engine_, work = std::move(work)] { work(*engine); });
}
