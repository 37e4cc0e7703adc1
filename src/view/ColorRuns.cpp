// Setting, looking up and cutting colour runs, and shifting them as the text is edited.
#include "ColorRuns.h"

#include <algorithm>

// Empty or reversed ranges are ignored. Each run that overlaps [from, to) keeps only its parts
// outside it, so {0,10,a} with set(3,7,c) leaves {0,3,a}, {3,7,c} and {7,10,a}. After sorting,
// touching runs of one colour merge, so {0,3,a} followed by set(3,5,a) gives {0,5,a}.
void ColorRuns::set(qsizetype from, qsizetype to, int color) {
    if (from >= to)
        return;
    std::vector<Run> kept;
    for (const Run& r : runs_) {
        if (r.to <= from || r.from >= to) {
            kept.push_back(r);
            continue;
        }
        if (r.from < from)
            kept.push_back({r.from, from, r.color});
        if (r.to > to)
            kept.push_back({to, r.to, r.color});
    }
    kept.push_back({from, to, color});
    std::sort(kept.begin(), kept.end(), [](const Run& a, const Run& b) { return a.from < b.from; });
    runs_.clear();
    for (const Run& r : kept) {
        if (!runs_.empty() && runs_.back().to == r.from && runs_.back().color == r.color)
            runs_.back().to = r.to;
        else
            runs_.push_back(r);
    }
}

// A linear scan over the runs. It gives -1 where no run covers the offset.
int ColorRuns::at(qsizetype offset) const {
    for (const Run& r : runs_)
        if (r.from <= offset && offset < r.to)
            return r.color;
    return -1;
}

// Runs are clipped to the range, so {0,10,a} with within(4,6) gives {4,6,a}.
std::vector<ColorRuns::Run> ColorRuns::within(qsizetype from, qsizetype to) const {
    std::vector<Run> out;
    for (const Run& r : runs_)
        if (r.to > from && r.from < to)
            out.push_back({std::max(r.from, from), std::min(r.to, to), r.color});
    return out;
}

// Positions up to `at` stay as they are, and later ones move back by `removed`, but never before
// `at`. Run {5,10} with replace(2,4,1) maps to {2,6}, then moves on by 1 to {3,7} because it
// starts at `at`. A run that starts before `at` and reaches it grows, so {0,5} with replace(5,0,2)
// becomes {0,7}. Runs left empty are dropped.
void ColorRuns::replace(qsizetype at, qsizetype removed, qsizetype inserted) {
    auto afterRemoval = [at, removed](qsizetype p) {
        return p <= at ? p : std::max(at, p - removed);
    };
    std::vector<Run> out;
    for (Run r : runs_) {
        r.from = afterRemoval(r.from);
        r.to = afterRemoval(r.to);
        if (r.from >= r.to)
            continue;
        if (r.from >= at) {
            r.from += inserted;
            r.to += inserted;
        } else if (r.to >= at) {
            r.to += inserted;
        }
        out.push_back(r);
    }
    runs_ = std::move(out);
}
