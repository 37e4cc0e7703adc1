// The text shown in place of a document's own (converted script, blank lines pressed, paragraphs
// indented), with the map between its offsets and the document's.
#pragma once

#include <QString>

#include <functional>
#include <vector>

// Offsets of a text and of a text made from it, matched where the two are alike. The made text
// is the source with some ranges replaced; an offset inside a replaced range maps to where its
// replacement starts, any other to the same place in the other text (the place after what was
// added or left out: a paragraph's start after its indent and after the empty lines pressed).
class OffsetMap final {
  public:
    // The next `length` characters are the same length in both texts (their characters may
    // differ, as a converted script's do, one for one).
    void keep(qsizetype length);
    // The next `sourceLength` characters became `madeLength` others.
    void replace(qsizetype sourceLength, qsizetype madeLength);
    // The map of the text that follows, made the same way.
    void append(const OffsetMap& next);

    qsizetype sourceLength() const { return sourceLength_; }
    qsizetype madeLength() const { return madeLength_; }
    qsizetype toMade(qsizetype source) const;
    qsizetype toSource(qsizetype made) const;

  private:
    struct Change {
        qsizetype source = 0;
        qsizetype sourceLength = 0;
        qsizetype made = 0;
        qsizetype madeLength = 0;
    };
    // Adds a change as it is, joined to one it touches.
    void change(qsizetype sourceLength, qsizetype madeLength);
    static qsizetype map(const std::vector<Change>& changes, qsizetype offset, qsizetype fromLength,
                         qsizetype toLength, qsizetype Change::*from, qsizetype Change::*fromLen,
                         qsizetype Change::*to, qsizetype Change::*toLen);

    std::vector<Change> changes_; // in order, never touching each other
    qsizetype sourceLength_ = 0;
    qsizetype madeLength_ = 0;
};

// A text made from another, and how their offsets match.
struct MadeText {
    QString text;
    OffsetMap map;
};

// What is shown of a document in place of its own text, made in this order.
namespace shown_text {

// A text turned into another script, in one or more steps, each with its map.
struct Converted {
    QString text;
    std::vector<OffsetMap> steps;
};
using Convert = std::function<Converted(QStringView text)>;

struct Options {
    Convert convert;              // empty: the script as it is
    bool pressBlankLines = false; // runs of empty lines shown as one
    bool indent = false;          // each paragraph starts with two full-width blanks
    bool any() const { return bool(convert) || pressBlankLines || indent; }
};

// Offsets of a document's text and of the text shown for it, through every step that made it.
class Map final {
  public:
    qsizetype toShown(qsizetype file) const;
    qsizetype toFile(qsizetype shown) const;
    qsizetype fileLength() const;
    qsizetype shownLength() const;
    // The map of the text that follows, shown with the same options.
    void append(const Map& next);
    // One more step made from the text the steps before made.
    void addStep(OffsetMap step) { steps_.push_back(std::move(step)); }

  private:
    std::vector<OffsetMap> steps_;
};

struct Shown {
    QString text;
    Map map;
};

// The text shown for `text`. Each piece of a document cut by pieceEnd is made alike whether
// it is made alone or with the rest.
Shown make(QStringView text, const Options& options);

// Where a piece of `text` that starts at `from` and holds at least `atLeast` characters may
// end: after a line end that a line with text follows, so that no run of empty lines, no
// paragraph and no phrase is cut. The text's end when there is no such place.
qsizetype pieceEnd(QStringView text, qsizetype from, qsizetype atLeast);

// The steps alone.
MadeText pressBlankLines(QStringView text);
MadeText indent(QStringView text);

} // namespace shown_text
