// What the reader shows in place of a book's own text (繁简转换, 压缩空行, 段首缩进), made in the background.
#pragma once

#include "view/ScriptConversion.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class DocumentView;
class ExtraSettings;

// Shows a book converted to simplified or traditional characters (the choice kept per book),
// with runs of empty lines pressed to one and paragraphs indented (kept for all books), and
// never changes the file: the view holds a text made from the book's, maps its offsets to the
// book's, and refuses edits. A large book is made a piece at a time off the user-interface
// thread: its own text shows until the made text reaches the page read, which then takes its
// place; the rest follows as the view reads on.
class ShownDocument final : public QObject {
    Q_OBJECT
  public:
    enum class Script { AsIs, Simplified, Traditional };
    using Region = script_conversion::Region;

    // `view` gives the view shown, `book` the path of the book in it, `unsaved` whether its text
    // has changes not saved (which a made text would hide); `unchanged` marks the book as not
    // changed after a text of this one's was set in the view, which counts as a change there.
    ShownDocument(ExtraSettings& settings, std::function<DocumentView*()> view,
                  std::function<QString()> book, std::function<bool()> unsaved,
                  std::function<void()> unchanged, QObject* parent);
    ~ShownDocument() override;

    // A text set in the view by others (a book opened) shows as the settings say.
    void watch(DocumentView* view);

    Script script() const; // of the book shown
    void setScript(Script script);
    Region region() const;
    void setRegion(Region region);
    bool pressBlankLines() const;
    void setPressBlankLines(bool on);
    bool indent() const;
    void setIndent(bool on);
    // Whether a made text is on its way to the view.
    bool making() const { return bool(making_); }

    static const QString kRegionKey;
    static const QString kPressBlankLinesKey;
    static const QString kIndentKey;
    static const QString kScriptsGroup; // per book

  signals:
    // The text could not be shown as asked, with the reason in the user's words.
    void refused(const QString& why);
    // The options or the text shown changed: the menu follows.
    void changed();

  private:
    struct Making;
    void show();
    // A display switched on over changes not saved would hide them: it is refused, and the
    // setting stays as it was.
    bool refusedOverUnsavedChanges();
    // 压缩空行 and 段首缩进: kept for all books, the text made again.
    void setSwitch(const QString& key, bool on);
    void textSet(DocumentView* view);
    void takeHead(const std::shared_ptr<Making>& making);
    void setText(const std::function<void()>& set);

    ExtraSettings& settings_;
    std::function<DocumentView*()> view_;
    std::function<QString()> book_;
    std::function<bool()> unsaved_;
    std::function<void()> unchanged_;
    std::shared_ptr<Making> making_;
    std::map<QString, shown_text::Convert> converters_; // loaded once, by OpenCC's name
    bool settingText_ = false;
};
