// A view's undo and redo stacks, typed characters joined into one step.
#pragma once

#include <QString>

#include <optional>
#include <vector>

// One change of a text: `removed` at `at` was replaced by `inserted`.
struct TextEdit {
    qsizetype at = 0;
    QString removed;
    QString inserted;
};

// The undo and redo stacks of a view. Characters typed one after another form one step.
class EditHistory final {
  public:
    void record(TextEdit edit, bool typed);
    // The step to take back (apply it in reverse), or nothing when none is left.
    std::optional<TextEdit> undo();
    // The step to make again.
    std::optional<TextEdit> redo();
    void clear();

  private:
    std::vector<TextEdit> done_;
    std::vector<TextEdit> undone_;
    bool lastTyped_ = false;
};
