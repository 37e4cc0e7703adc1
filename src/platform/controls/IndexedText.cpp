#include "IndexedText.h"

#include <algorithm>

namespace {

constexpr char16_t kParagraphSeparator = 0x2029;

// Appends the start of every paragraph that begins after a line end found in [from, to),
// `from` being a paragraph's start. A paragraph longer than kLongest is cut into pieces
// without a line end between them, so that no piece is too long to lay out at once.
void scanStarts(QStringView text, qsizetype from, qsizetype to, std::vector<qsizetype>& out) {
    const char16_t* d = text.utf16();
    const qsizetype size = text.size();
    qsizetype pieceStart = from;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = d[i];
        if (c == u'\n' || c == kParagraphSeparator) {
            out.push_back(pieceStart = i + 1);
        } else if (c == u'\r') {
            if (i + 1 < size && d[i + 1] == u'\n')
                ++i;
            out.push_back(pieceStart = i + 1);
        } else if (i - pieceStart >= IndexedText::kLongest && !QChar::isLowSurrogate(c)) {
            out.push_back(pieceStart = i);
        }
    }
}

} // namespace

qsizetype lineEndLength(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c == u'\r')
        return (i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
    return (c == u'\n' || c == QChar::ParagraphSeparator) ? 1 : 0;
}

IndexedText::IndexedText(QString text) : text_(std::move(text)) {
    scanStarts(text_, 0, text_.size(), starts_);
}

qsizetype IndexedText::paragraphEnd(qsizetype paragraph) const {
    if (paragraph + 1 >= paragraphCount())
        return text_.size();
    const qsizetype start = paragraphStart(paragraph);
    const qsizetype next = paragraphStart(paragraph + 1);
    switch (text_[next - 1].unicode()) {
    case u'\n': // a paragraph's own text holds no CR: one before the LF is part of its line end
        return next - 2 >= start && text_[next - 2] == u'\r' ? next - 2 : next - 1;
    case u'\r':
    case kParagraphSeparator:
        return next - 1;
    default: // a piece of a long paragraph
        return next;
    }
}

QStringView IndexedText::paragraph(qsizetype paragraph) const {
    const qsizetype start = paragraphStart(paragraph);
    return QStringView(text_).mid(start, paragraphEnd(paragraph) - start);
}

qsizetype IndexedText::paragraphAt(qsizetype offset) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return std::max<qsizetype>(0, (after - starts_.begin()) - 1);
}

qsizetype IndexedText::snap(qsizetype offset) const {
    offset = std::clamp<qsizetype>(offset, 0, text_.size());
    return std::min(offset, paragraphEnd(paragraphAt(offset)));
}

QString IndexedText::firstLineEnd() const {
    for (qsizetype p = 0; p + 1 < paragraphCount(); ++p)
        if (const qsizetype end = paragraphEnd(p); end < paragraphStart(p + 1))
            return text_.mid(end, paragraphStart(p + 1) - end);
    return QStringLiteral("\r\n");
}

void IndexedText::replace(qsizetype at, qsizetype removed, QStringView inserted) {
    // Paragraphs from the one before the edit to the one after it are found again; a line
    // end can join or part across the edit's borders (a CR before, an LF after).
    const qsizetype first = std::max<qsizetype>(0, paragraphAt(at) - 1);
    const qsizetype past = std::min(paragraphAt(at + removed) + 2, paragraphCount());
    const qsizetype delta = inserted.size() - removed;
    text_.replace(at, removed, inserted.data(), inserted.size());

    const bool toEnd = past == paragraphCount();
    const qsizetype rescanEnd = toEnd ? text_.size() : paragraphStart(past) + delta;
    std::vector<qsizetype> found;
    scanStarts(text_, paragraphStart(first), rescanEnd, found);
    if (!toEnd) // the start at rescanEnd is the next kept one
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [rescanEnd](qsizetype s) { return s >= rescanEnd; }),
                    found.end());
    auto tail = starts_.erase(starts_.begin() + first + 1, starts_.begin() + past);
    tail = starts_.insert(tail, found.begin(), found.end()) + qsizetype(found.size());
    for (; tail != starts_.end(); ++tail)
        *tail += delta;
}
