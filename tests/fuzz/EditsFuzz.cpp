// Fuzz target: random edits, undos and redos of the view's indexed text and its edit history,
// checked after each step against a plain string and an index built afresh.
#include "FuzzInput.h"
#include "platform/controls/EditHistory.h"
#include "platform/controls/IndexedText.h"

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

// The index kept through the edits says what one built afresh says, at every paragraph and
// at a few offsets the input picks (all of them would be slow on a long text).
void same(const IndexedText& indexed, const QString& model, FuzzInput& in) {
    if (indexed.text() != model)
        std::abort();
    const IndexedText fresh(model);
    if (indexed.paragraphCount() != fresh.paragraphCount())
        std::abort();
    for (qsizetype p = 0; p < fresh.paragraphCount(); ++p)
        if (indexed.paragraphStart(p) != fresh.paragraphStart(p) ||
            indexed.paragraphEnd(p) != fresh.paragraphEnd(p) ||
            indexed.paragraph(p).toString() != fresh.paragraph(p).toString())
            std::abort();
    for (int i = 0; i < 4; ++i) {
        const qsizetype offset = qsizetype(in.upTo(size_t(model.size()) + 1));
        if (indexed.snap(offset) != fresh.snap(offset) ||
            indexed.paragraphAt(offset) != fresh.paragraphAt(offset))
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
        switch (in.next() % 5) {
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
        }
        same(indexed, model, in);
    }
    return 0;
}
