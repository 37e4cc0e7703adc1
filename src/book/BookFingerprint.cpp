// The book's fingerprint over its text with neutral line ends, and offsets in that text.
#include "BookFingerprint.h"

#include <QCryptographicHash>

#include <algorithm>

namespace book_fingerprint {
namespace {

// Calls `take` with each character of the text as it reads with LF line ends; `take` returns
// false to stop.
template <class Take> void forEachNeutral(QStringView text, Take take) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                continue; // the LF that follows stands for the pair
            c = u'\n';
        }
        if (!take(c))
            return;
    }
}

qsizetype neutralLength(QStringView text) {
    qsizetype pairs = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        pairs += text[i] == u'\r' && text[i + 1] == u'\n';
    return text.size() - pairs;
}

void addNumber(QCryptographicHash& hash, qint64 n) {
    hash.addData(QByteArray::number(n) + ':');
}

} // namespace

QString of(QStringView text) {
    const qsizetype length = neutralLength(text);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    addNumber(hash, length);
    QString taken;
    if (length <= kWholeLimit) {
        taken.reserve(length);
        forEachNeutral(text, [&](QChar c) {
            taken += c;
            return true;
        });
    } else {
        // Slice k starts at k * (length - kSliceChars) / (kSlices - 1): the first at the start,
        // the last ending at the end.
        taken.reserve(kSlices * kSliceChars);
        qsizetype at = 0;
        int slice = 0;
        qsizetype start = 0;
        forEachNeutral(text, [&](QChar c) {
            if (at >= start)
                taken += c;
            ++at;
            if (at == start + kSliceChars && ++slice < kSlices)
                start = slice * (length - kSliceChars) / (kSlices - 1);
            return slice < kSlices;
        });
    }
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(taken.utf16()),
                                taken.size() * qsizetype(sizeof(char16_t))));
    return QString::fromLatin1(hash.result().left(16).toHex());
}

int neutralOffset(QStringView text, int offset) {
    const qsizetype end = std::clamp<qsizetype>(offset, 0, text.size());
    qsizetype pairs = 0;
    for (qsizetype i = 0; i + 1 < end; ++i)
        pairs += text[i] == u'\r' && text[i + 1] == u'\n';
    // An offset between CR and LF stands at the line end, as the LF does.
    if (end > 0 && end < text.size() && text[end - 1] == u'\r' && text[end] == u'\n')
        ++pairs;
    return int(end - pairs);
}

int offsetFromNeutral(QStringView text, int neutral) {
    qsizetype at = 0;
    qsizetype i = 0;
    for (; i < text.size() && at < neutral; ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        ++at;
    }
    return int(i);
}

} // namespace book_fingerprint
