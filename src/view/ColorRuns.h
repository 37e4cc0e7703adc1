// The coloured stretches of a view's text, kept in step with edits.
#pragma once

#include <QtGlobal>

#include <vector>

// Stretches of a text that have a colour of their own (0x00BBGGRR); the rest takes the
// view's text colour. The runs follow the text as it is edited.
class ColorRuns final {
  public:
    struct Run {
        qsizetype from = 0;
        qsizetype to = 0; // one past the last character
        int color = 0;
    };

    void set(qsizetype from, qsizetype to, int color);
    // The colour at `offset`, or -1 where it has none of its own.
    int at(qsizetype offset) const;
    // The runs that meet [from, to), cut to it.
    std::vector<Run> within(qsizetype from, qsizetype to) const;
    // Text typed into or after a run takes its colour.
    void replace(qsizetype at, qsizetype removed, qsizetype inserted);
    void clear() { runs_.clear(); }
    bool empty() const { return runs_.empty(); }

  private:
    std::vector<Run> runs_; // sorted, not overlapping
};
