// Recording edits, joining typing into one step, and handing steps back to undo or redo.
#include "EditHistory.h"

void EditHistory::record(TextEdit edit, bool typed) {
    // Any new edit, joined or not, drops the steps that could be redone.
    undone_.clear();
    // Typing joins the last step only when both are pure insertions and this one starts where that
    // one's text ends: "ab" inserted at 10 takes "c" at 12 as "abc".
    if (typed && lastTyped_ && !done_.empty() && edit.removed.isEmpty()) {
        TextEdit& last = done_.back();
        if (last.at + last.inserted.size() == edit.at) {
            last.inserted += edit.inserted;
            return;
        }
    }
    lastTyped_ = typed && edit.removed.isEmpty();
    done_.push_back(std::move(edit));
}

std::optional<TextEdit> EditHistory::undo() {
    // Undoing ends the typing run, so the next typed character starts a fresh step.
    lastTyped_ = false;
    if (done_.empty())
        return std::nullopt;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return undone_.back();
}

std::optional<TextEdit> EditHistory::redo() {
    lastTyped_ = false;
    if (undone_.empty())
        return std::nullopt;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return done_.back();
}

void EditHistory::clear() {
    done_.clear();
    undone_.clear();
    lastTyped_ = false;
}
