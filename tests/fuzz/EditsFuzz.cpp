// Fuzz target: random edits, undos and redos of the view's indexed text and its edit history,
// and its gaps brought part of the way towards a place, checked after each step against a
// plain string and an index built afresh.
#include "FuzzInput.h"
#include "view/EditHistory.h"
#include "view/IndexedText.h"

#include <cstdlib>

namespace {

// Pieces that stress the index: line ends of every kind, a surrogate pair, plain text.
const char16_t* const kPieces[] = {u"a", u"\r", u"\n", u"\r\n", u"\u2029", u"中", u"\U0001F600", u"xy"};

QString insertedText(FuzzInput& in) {
    QString text;
    for (size_t n = in.upTo(3); n > 0; --n)
        text += QString::fromUtf16(kPieces[in.next() % std::size(kPieces)]);
    return text;
}

// The index kept through the edits has the paragraphs an index built afresh has. Where a
// paragraph longer than kLongest is cut in pieces may differ (an edit cuts again only near
// itself), but no piece is too long, none parts a line end or a character's pair, and every
// offset maps to the piece that holds it. A few offsets the input picks are checked (all of
// them would be slow on a long text).
bool lineEndBefore(const QString& text, qsizetype start) {
    return start > 0 && (text[start - 1] == u'\n' || text[start - 1] == u'\r' ||
                         text[start - 1] == QChar::ParagraphSeparator);
}

void same(const IndexedText& indexed, const QString& model, FuzzInput& in) {
    if (indexed.text() != model)
        std::abort();
    const IndexedText fresh(model);
    std::vector<qsizetype> paragraphs;
    for (qsizetype p = 0; p < indexed.paragraphCount(); ++p) {
        const qsizetype start = indexed.paragraphStart(p);
        const qsizetype next = p + 1 < indexed.paragraphCount() ? indexed.paragraphStart(p + 1)
                                                                : model.size() + 1;
        if (next <= start && p + 1 < indexed.paragraphCount())
            std::abort();
        if (indexed.paragraphEnd(p) - start > IndexedText::kLongest + 1)
            std::abort();
        if (start > 0 && start < model.size() && model[start].isLowSurrogate() &&
            model[start - 1].isHighSurrogate())
            std::abort();
        if (start > 0 && model[start - 1] == u'\r' && start < model.size() &&
            model[start] == u'\n')
            std::abort();
        if (p == 0 || lineEndBefore(model, start))
            paragraphs.push_back(start);
    }
    std::vector<qsizetype> freshParagraphs;
    for (qsizetype p = 0; p < fresh.paragraphCount(); ++p)
        if (p == 0 || lineEndBefore(model, fresh.paragraphStart(p)))
            freshParagraphs.push_back(fresh.paragraphStart(p));
    if (paragraphs != freshParagraphs)
        std::abort();
    for (int i = 0; i < 4; ++i) {
        const qsizetype offset = qsizetype(in.upTo(size_t(model.size()) + 1));
        const qsizetype p = indexed.paragraphAt(offset);
        if (indexed.snap(offset) != fresh.snap(offset) || indexed.paragraphStart(p) > offset ||
            (p + 1 < indexed.paragraphCount() && indexed.paragraphStart(p + 1) <= offset &&
             offset < model.size()))
            std::abort();
    }
    if (indexed.firstLineEnd() != fresh.firstLineEnd())
        std::abort();
}

void apply(IndexedText& indexed, QString& model, const TextEdit& e, bool reverse) {
    const QString& out = reverse ? e.inserted : e.removed;
    const QString& in = reverse ? e.removed : e.inserted;
    if (model.mid(e.at, out.size()) != out)
        std::abort(); // the history no longer fits the text
    indexed.replace(e.at, out.size(), in);
    model.replace(e.at, out.size(), in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    QString model = insertedText(in) + insertedText(in);
    IndexedText indexed(model);
    EditHistory history;
    while (!in.empty()) {
        switch (in.next() % 6) {
        case 0:
        case 1: { // an edit, typed or not
            const bool typed = in.next() & 1;
            const qsizetype at = qsizetype(in.upTo(size_t(model.size())));
            const qsizetype removed = qsizetype(in.upTo(size_t(model.size() - at)));
            TextEdit e{at, model.mid(at, removed), insertedText(in)};
            if (e.removed.isEmpty() && e.inserted.isEmpty())
                break;
            apply(indexed, model, e, false);
            history.record(std::move(e), typed);
            break;
        }
        case 2:
            if (const std::optional<TextEdit> e = history.undo())
                apply(indexed, model, *e, true);
            break;
        case 3:
            if (const std::optional<TextEdit> e = history.redo())
                apply(indexed, model, *e, false);
            break;
        case 4: { // a paragraph that grows past the longest laid out in one piece
            if (model.size() > 4 * IndexedText::kLongest)
                break;
            const qsizetype at = qsizetype(in.upTo(size_t(model.size())));
            TextEdit e{at, {}, QString(IndexedText::kLongest / 2 + in.next(), u'长')};
            apply(indexed, model, e, false);
            history.record(std::move(e), false);
            break;
        }
        case 5: // the gaps on their way to the next edit's place, a few characters a step
            indexed.moveGapsTowards(qsizetype(in.upTo(size_t(model.size()) + 1)),
                                    qsizetype(in.upTo(64)) + 1);
            break;
        }
        same(indexed, model, in);
    }
    return 0;
}
