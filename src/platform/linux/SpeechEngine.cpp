// Starting the speech engine, finding its voices for Chinese, and telling when a sentence ends.
#include "SpeechEngine.h"

#include <QTextToSpeech>

#include <algorithm>

namespace {

bool chinese(const QLocale& locale) {
    return locale.language() == QLocale::Chinese || locale.language() == QLocale::Cantonese;
}

// speech-dispatcher names espeak-ng's Mandarin "cmn", which QLocale does not know: such
// voices come under the C locale, known only by their names.
bool chineseByName(const QString& name) {
    return name.contains(QLatin1String("Chinese"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("Mandarin"), Qt::CaseInsensitive);
}

bool mandarin(const QLocale& locale, const QString& name) {
    return (locale.language() == QLocale::Chinese) ||
           name.contains(QLatin1String("Mandarin"), Qt::CaseInsensitive);
}

} // namespace

bool SpeechEngine::start() {
    if (engine_)
        return true;
    if (QTextToSpeech::availableEngines().isEmpty())
        return false;
    auto* engine = new QTextToSpeech(this);
    // Only an engine that cannot be reached is none. One without a voice for the program's
    // own language (Chinese, which speech-dispatcher's espeak-ng files under "cmn", unknown to
    // QLocale) reports a configuration error and reads all the same in the voice chosen.
    if (engine->state() == QTextToSpeech::Error &&
        engine->errorReason() == QTextToSpeech::ErrorReason::Initialization) {
        delete engine; // asked again next time: the server may be installed meanwhile
        return false;
    }
    engine_ = engine;
    connect(engine_, &QTextToSpeech::stateChanged, this,
            [this](QTextToSpeech::State state) { stateChanged(state); });
    findVoices();
    engine_->setRate(rate_);
    engine_->setPitch(pitch_);
    useVoice();
    return true;
}

void SpeechEngine::findVoices() {
    const QLocale before = engine_->locale();
    for (const QLocale& locale : engine_->availableLocales()) {
        if (!chinese(locale) && locale.language() != QLocale::C)
            continue;
        engine_->setLocale(locale);
        for (const QVoice& voice : engine_->availableVoices())
            if (chinese(locale) || chineseByName(voice.name()))
                voices_.append({locale, voice});
    }
    engine_->setLocale(before);
    std::stable_sort(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
        return mandarin(a.locale, a.voice.name()) && !mandarin(b.locale, b.voice.name());
    });
}

Speaker::Lack SpeechEngine::lack() {
    if (!start())
        return Speaker::Lack::Engine;
    return voices_.isEmpty() ? Speaker::Lack::ChineseVoice : Speaker::Lack::Nothing;
}

QStringList SpeechEngine::voices() {
    QStringList names;
    if (start())
        for (const Voice& v : voices_)
            names.append(v.voice.name());
    return names;
}

void SpeechEngine::setVoice(const QString& name) {
    voiceName_ = name;
    if (engine_)
        useVoice();
}

void SpeechEngine::useVoice() {
    if (voices_.isEmpty())
        return;
    auto chosen = std::find_if(voices_.cbegin(), voices_.cend(),
                               [this](const Voice& v) { return v.voice.name() == voiceName_; });
    const Voice& voice = chosen == voices_.cend() ? voices_.first() : *chosen;
    engine_->setLocale(voice.locale);
    engine_->setVoice(voice.voice);
}

void SpeechEngine::setRate(double rate) {
    rate_ = std::clamp(rate, -1.0, 1.0);
    if (engine_)
        engine_->setRate(rate_);
}

void SpeechEngine::setPitch(double pitch) {
    pitch_ = std::clamp(pitch, -1.0, 1.0);
    if (engine_)
        engine_->setPitch(pitch_);
}

void SpeechEngine::say(const QString& sentence, int ticket) {
    ticket_ = ticket;
    if (!start()) {
        emit failed(ticket, QString());
        return;
    }
    phase_ = Phase::Asked;
    engine_->say(sentence);
}

void SpeechEngine::stop() {
    phase_ = Phase::Idle;
    if (engine_)
        engine_->stop();
}

void SpeechEngine::stateChanged(int state) {
    switch (state) {
    case QTextToSpeech::Speaking:
        if (phase_ == Phase::Asked)
            phase_ = Phase::Speaking;
        break;
    case QTextToSpeech::Ready:
        if (phase_ == Phase::Speaking) {
            phase_ = Phase::Idle;
            emit said(ticket_);
        }
        break;
    case QTextToSpeech::Error:
        if (phase_ != Phase::Idle) {
            phase_ = Phase::Idle;
            emit failed(ticket_, engine_->errorString());
        }
        break;
    default:
        break;
    }
}
