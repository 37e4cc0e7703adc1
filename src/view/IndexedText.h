// A document's text held once with its paragraph starts, both gapped where the last edit was.
#pragma once

#include <QString>

#include <vector>

// A document's text kept once, exactly as given, with the offsets where its paragraphs start.
// A paragraph ends at a line end: CR LF (two characters), a lone LF, a lone CR or U+2029; the
// line end belongs to no paragraph's own text. Offsets are UTF-16 code units of the text.
// The characters and the paragraph starts both keep a gap where the last edit was made, so an
// edit moves only what lies between it and the edit before, never the whole book; the gaps can
// also be brought to the next edit's place ahead of time, a step at a time.
class IndexedText final {
  public:
    // Characters of the longest paragraph laid out in one piece; longer ones are cut in pieces.
    static constexpr qsizetype kLongest = 1 << 16;

    IndexedText() = default;
    explicit IndexedText(QString text);

    // The whole text in one piece: closing the gap for it costs the distance to the end.
    const QString& text() const;
    qsizetype size() const { return text_.size() - gap_; }
    QChar at(qsizetype offset) const { return text_.at(offset < gapAt_ ? offset : offset + gap_); }
    QString mid(qsizetype from, qsizetype length) const;

    qsizetype paragraphCount() const { return qsizetype(starts_.size()) - indexGap_; }
    qsizetype paragraphStart(qsizetype paragraph) const;
    // Where the paragraph's own text ends, before its line end (a piece of a long paragraph
    // has none).
    qsizetype paragraphEnd(qsizetype paragraph) const;
    // Valid until the text changes or another paragraph is asked for.
    QStringView paragraph(qsizetype paragraph) const;
    // The paragraph holding `offset`; an offset inside a line end belongs to the paragraph it
    // closes, one past the end to the last paragraph.
    qsizetype paragraphAt(qsizetype offset) const;
    // The caret place nearest to `offset`: within the text, and never inside a line end.
    qsizetype snap(qsizetype offset) const;
    // The line end of the first paragraph that has one ("\r\n" when none has).
    QString firstLineEnd() const;

    // Replaces `removed` characters at `at` by `inserted`, keeping the index in step.
    void replace(qsizetype at, qsizetype removed, QStringView inserted);
    // Moves the gaps towards an edit at `at` by `most` characters at most, so that the edit
    // itself moves little; true once they are there. Every step leaves a whole, valid text.
    bool moveGapsTowards(qsizetype at, qsizetype most);
    // Room for a text of `size` characters, so that one read in pieces grows without copying.
    void reserve(qsizetype size);
    // Adds the text read after this one, its index built already (beside the reader).
    void append(const IndexedText& more);
    // Gives up the characters' storage, leaving the text empty: the next piece of a document
    // read in pieces is decoded into it rather than into fresh memory.
    QString takeStorage();

  private:
    void moveGap(qsizetype to) const;
    void widenGap(qsizetype room, qsizetype atLeast);
    void moveIndexGap(qsizetype paragraph);
    void widenIndexGap(qsizetype room);
    // Where replace() puts the index's gap for an edit at `at`: after the paragraph before it.
    qsizetype indexGapFor(qsizetype at) const;

    mutable QString text_; // the characters, with gap_ unused ones at gapAt_
    mutable qsizetype gapAt_ = 0;
    mutable qsizetype gap_ = 0;
    // The paragraph starts, with indexGap_ unused entries after the first indexAt_; the starts
    // after the gap are kept less shift_, so that an edit changes none of them.
    std::vector<qsizetype> starts_{0};
    qsizetype indexAt_ = 1;
    qsizetype indexGap_ = 0;
    qsizetype shift_ = 0;
};

// Length of the line end that begins at `i` (2 for CR LF), 0 when none begins there.
qsizetype lineEndLength(QStringView text, qsizetype i);

// The text with every line end (CR LF, lone CR, U+2029) as `ending`.
QString withLineEnds(QStringView text, QStringView ending);
// The same with lone LFs, as other programs take text from the clipboard.
inline QString withLineFeeds(QStringView text) {
    return withLineEnds(text, u"\n");
}
