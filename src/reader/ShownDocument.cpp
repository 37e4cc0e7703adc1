// Making the shown text off the user-interface thread and putting it in the view with its map.
#include "ShownDocument.h"

#include "shell/ExtraSettings.h"
#include "view/DocumentView.h"

#include <QMutex>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

// Builds the text the reader shows in place of a book's own text (script-converted, blank lines
// pressed, paragraphs indented) on a worker thread, and puts it in the view with a map between
// shown and file offsets. show() stops any earlier Making, reads the options from the settings,
// loads and caches the converter, and captures the book's text, its file ends and the reading
// place. A QtConcurrent task then makes pieces until it passes that place by kBeyondPlace and
// queues takeHead back on the user-interface thread. takeHead drops stale results, sets the head
// and hands the view a producer for the rest. setText wraps each such change so that watch() does
// not take it for a newly opened book.
const QString ShownDocument::kRegionKey = QStringLiteral("page/scriptRegion");
const QString ShownDocument::kPressBlankLinesKey = QStringLiteral("page/pressBlankLines");
const QString ShownDocument::kIndentKey = QStringLiteral("page/indentParagraphs");
const QString ShownDocument::kScriptsGroup = QStringLiteral("scripts");

namespace {

// Both sizes are 65,536 characters. With the page read at file offset 200,000, the worker stops
// after the first piece that ends at or past 265,536, so the made text reaches beyond the page
// before the view switches to it.
constexpr qsizetype kPiece = 1 << 16;      // characters made at a time
constexpr qsizetype kBeyondPlace = 1 << 16; // made past the page read before it is shown
// While the view is still reading its book, show() runs again every 100 ms, but only as long as
// the same view is the one shown.
constexpr int kLoadingPoll = 100;          // ms between looks at a book still being read

const QString kSimplified = QStringLiteral("simplified");
const QString kTraditional = QStringLiteral("traditional");
const QString kUnsavedRefusal =
    QStringLiteral("文本有未保存的修改。\n请先保存，再换用繁简转换、压缩空行或段首缩进的显示。");
const QString kRegionNames[] = {QStringLiteral("common"), QStringLiteral("taiwan"),
                                QStringLiteral("hongkong")};

// The map of a text still being made: the view asks it on the user-interface thread while the
// pieces are added on the view's reading thread.
struct GrowingMap {
    // The worker that makes the rest appends under this lock, while toFile and toShown read under
    // it on the user-interface thread. The shared_ptr keeps the map alive for whichever lambda
    // outlives the others.
    QMutex mutex;
    shown_text::Map map;
};

// Makes pieces of `text` from `from` on and hands each on; stops where `more` says so.
void makePieces(const QString& text, qsizetype from, const shown_text::Options& options,
                const std::function<bool(shown_text::Shown piece, qsizetype end)>& more) {
    // Each piece is made from its own slice, and `end` is an offset into `text`. When `more`
    // returns false, the loop stops before the next piece, and the piece just handed on is kept.
    // An empty text never calls `more`.
    while (from < text.size()) {
        const qsizetype end = shown_text::pieceEnd(text, from, kPiece);
        if (!more(shown_text::make(QStringView(text).sliced(from, end - from), options), end))
            return;
        from = end;
    }
}

} // namespace

// Shared by show(), the worker and the queued takeHead. `stop` is atomic because the
// user-interface thread sets it while the worker reads it. head, headMap and headEnd are written
// only by the worker, and takeHead is queued only after the worker has stopped writing them.
struct ShownDocument::Making {
    DocumentView* view = nullptr;
    quint64 revision = 0; // of the view's text when it began: another text ends it
    std::shared_ptr<const QString> original;
    DocumentView::FileEnds ends;
    shown_text::Options options;
    // A file offset, taken from the first shown character, so it holds whether the view shows the
    // book's own text or a made one.
    qsizetype place = 0; // in the book's text
    std::atomic<bool> stop = false;
    QString head;
    shown_text::Map headMap;
    qsizetype headEnd = 0; // where the head ends in the book's text
    QFuture<void> future;
};

ShownDocument::ShownDocument(ExtraSettings& settings, std::function<DocumentView*()> view,
                             std::function<QString()> book, std::function<bool()> unsaved,
                             std::function<void()> unchanged, QObject* parent)
    : QObject(parent), settings_(settings), view_(std::move(view)), book_(std::move(book)),
      unsaved_(std::move(unsaved)), unchanged_(std::move(unchanged)) {}

// While `set` runs, the view's change signal is ignored by watch(). unchanged_ then clears the
// changed mark that setting a text leaves on the book.
void ShownDocument::setText(const std::function<void()>& set) {
    settingText_ = true;
    set();
    settingText_ = false;
    unchanged_();
}

// Waits for the worker so that it never touches this object after it is gone.
ShownDocument::~ShownDocument() {
    if (making_) {
        making_->stop = true;
        making_->future.waitForFinished();
    }
}

void ShownDocument::watch(DocumentView* view) {
    connect(view, &DocumentView::change, this, [this, view] {
        if (!settingText_)
            textSet(view);
    });
}

// The script is stored per book path. A book with no path, or a stored value other than the two
// names, reads as AsIs.
ShownDocument::Script ShownDocument::script() const {
    const QString book = book_();
    if (book.isEmpty())
        return Script::AsIs;
    const QString value = settings_.value(ExtraSettings::fileKey(kScriptsGroup, book)).toString();
    return value == kSimplified    ? Script::Simplified
           : value == kTraditional ? Script::Traditional
                                   : Script::AsIs;
}

// There is no refusal when there is no view or the view already shows a made text. Otherwise the
// request is refused only if unsaved_ reports changes. Emitting changed lets the menu go back to
// the options still in force.
bool ShownDocument::refusedOverUnsavedChanges() {
    const DocumentView* view = view_();
    if (!view || view->showsMadeText() || !unsaved_())
        return false;
    emit refused(kUnsavedRefusal);
    emit changed(); // the menu shows what is in force
    return true;
}

void ShownDocument::setScript(Script script) {
    if (refusedOverUnsavedChanges())
        return;
    const QString book = book_();
    // A book with no path has no per-book key to hold the choice.
    if (book.isEmpty()) {
        emit refused(QStringLiteral("未保存的文本不能转换显示：请先保存。"));
        emit changed();
        return;
    }
    const QString key = ExtraSettings::fileKey(kScriptsGroup, book);
    // AsIs removes the key rather than storing a name, and script() reads a missing key as AsIs.
    if (script == Script::AsIs)
        settings_.remove(key);
    else
        settings_.setValue(key, script == Script::Simplified ? kSimplified : kTraditional);
    show();
}

ShownDocument::Region ShownDocument::region() const {
    const QString value = settings_.value(kRegionKey).toString();
    // The names' order stands for Region values 0 to 2. Any other value, including none, reads as
    // Common.
    for (int i = 0; i < 3; ++i)
        if (value == kRegionNames[i])
            return Region(i);
    return Region::Common;
}

void ShownDocument::setRegion(Region region) {
    // The region matters only to a conversion. Under AsIs the refusal and the remake are skipped,
    // but the value is still stored.
    if (script() != Script::AsIs && refusedOverUnsavedChanges())
        return;
    settings_.setValue(kRegionKey, kRegionNames[int(region)]);
    if (script() != Script::AsIs)
        show();
}

bool ShownDocument::pressBlankLines() const {
    return settings_.value(kPressBlankLinesKey, false).toBool();
}

void ShownDocument::setPressBlankLines(bool on) {
    setSwitch(kPressBlankLinesKey, on);
}

bool ShownDocument::indent() const {
    return settings_.value(kIndentKey, false).toBool();
}

void ShownDocument::setIndent(bool on) {
    setSwitch(kIndentKey, on);
}

void ShownDocument::setSwitch(const QString& key, bool on) {
    if (refusedOverUnsavedChanges())
        return;
    settings_.setValue(key, on);
    show();
}

void ShownDocument::textSet(DocumentView* view) {
    // Once the opening is through: the book's name, its place and its ends are set after the text.
    QTimer::singleShot(0, this, [this, view] {
        if (view == view_() && !view->showsMadeText() && !unsaved_() &&
            (script() != Script::AsIs || pressBlankLines() || indent()))
            show();
    });
}

void ShownDocument::show() {
    DocumentView* view = view_();
    // A running making is stopped and waited for before a new one starts. This can hold the
    // user-interface thread until the worker's current piece is done.
    if (making_) {
        making_->stop = true;
        making_->future.waitForFinished();
        making_.reset();
    }
    if (!view)
        return;
    shown_text::Options options;
    options.pressBlankLines = pressBlankLines();
    options.indent = indent();
    if (const Script wanted = script(); wanted != Script::AsIs) {
        const auto target = wanted == Script::Simplified ? script_conversion::Target::Simplified
                                                         : script_conversion::Target::Traditional;
        const QString name = script_conversion::configName(target, region());
        // Converters are cached by their configuration name. A failed load is not cached, so each
        // show() tries again and refuses again, then goes on without conversion.
        if (!converters_.count(name)) {
            QString why;
            if (std::optional<shown_text::Convert> loaded =
                    script_conversion::load(target, region(), &why))
                converters_[name] = *loaded;
            else
                emit refused(QStringLiteral("未能载入繁简转换的词典（%1）。\n请安装 Debian 的 "
                                            "libopencc1.1 与 libopencc-data 软件包。")
                                 .arg(why));
        }
        if (converters_.count(name))
            options.convert = converters_[name];
    }
    // Taken before any text is replaced, in file offsets, so it can be turned into a shown offset
    // in whatever text comes next.
    const qsizetype place = view->fileOffset(view->firstShownOffset());
    std::shared_ptr<const QString> original;
    DocumentView::FileEnds ends;
    if (view->showsMadeText()) {
        ends = view->fileEnds();
        const QString file = view->fileText();
        // Over a made text, the book's text is rebuilt from the file text without the blanks
        // counted in `ends`: with 2 leading and 1 trailing, a file of 100 characters gives
        // characters 2 to 98.
        original = std::make_shared<const QString>(
            file.sliced(ends.leadingBlanks, file.size() - ends.leadingBlanks - ends.trailingBlanks));
        // With every option off, the book's own text goes back directly, with its ends and place,
        // and no worker is needed.
        if (!options.any()) {
            setText([&] { view->setText(*original); });
            view->setFileEnds(ends);
            view->showAtTop(int(place));
            emit changed();
            return;
        }
    } else {
        // The book's own text is shown and no option is on, so there is nothing to make.
        if (!options.any()) {
            emit changed();
            return;
        }
        if (view->loading()) { // the whole book is made: it waits until the book is read
            QTimer::singleShot(kLoadingPoll, this, [this, view] {
                if (view == view_())
                    show();
            });
            return;
        }
        if (unsaved_()) {
            emit refused(kUnsavedRefusal);
            emit changed();
            return;
        }
        original = std::make_shared<const QString>(view->text());
        ends = view->fileEnds();
    }
    auto making = std::make_shared<Making>();
    making->view = view;
    making->revision = view->revision();
    making->original = original;
    making->ends = ends;
    making->options = options;
    making->place = place;
    // making_ is set before the task starts, so that takeHead can tell this making from any later
    // one.
    making_ = making;
    making->future = QtConcurrent::run([this, making] {
        makePieces(*making->original, 0, making->options,
                   [&making](shown_text::Shown piece, qsizetype end) {
                       making->head += piece.text;
                       making->headMap.append(piece.map);
                       making->headEnd = end;
                       return !making->stop && end < making->place + kBeyondPlace;
                   });
        // A stopped making never queues takeHead. show() or the destructor has already dealt with
        // it.
        if (!making->stop)
            QMetaObject::invokeMethod(this, [this, making] { takeHead(making); },
                                      Qt::QueuedConnection);
    });
    emit changed();
}

void ShownDocument::takeHead(const std::shared_ptr<Making>& making) {
    // A later show() replaced or dropped this making, so its result is discarded.
    if (making != making_)
        return;
    making_.reset();
    DocumentView* view = making->view;
    if (view != view_() || view->revision() != making->revision)
        return; // another text took its place meanwhile
    auto map = std::make_shared<GrowingMap>();
    map->map = std::move(making->headMap);
    const std::shared_ptr<const QString> original = making->original;
    setText([&] {
        // If the head already covers the whole book, it is set as a plain text. Otherwise the view
        // gets a producer that carries on from headEnd.
        if (making->headEnd >= original->size()) {
            view->setText(making->head);
        } else {
            view->setText(
                IndexedText(std::move(making->head)),
                [map, original, options = making->options,
                 from = making->headEnd](const DocumentView::More& more,
                                          const DocumentView::Spare&) {
                    // The progress reported is the share of the book made so far: a piece ending
                    // at 131,072 in a 262,144-character book reports 0.5.
                    const double size = double(original->size());
                    makePieces(*original, from, options, [&](shown_text::Shown piece, qsizetype end) {
                        {
                            const QMutexLocker lock(&map->mutex);
                            map->map.append(piece.map);
                        }
                        return more(IndexedText(std::move(piece.text)), double(end) / size);
                    });
                    return true;
                },
                original->size());
        }
    });
    // The ends are set after the text, then the view gets three functions: shown to file offset,
    // file to shown offset, and the file's text rebuilt with its leading and trailing blanks as
    // that many spaces.
    const DocumentView::FileEnds ends = making->ends;
    view->setFileEnds(ends);
    view->setMadeFrom({[map](qsizetype shown) {
                           const QMutexLocker lock(&map->mutex);
                           return map->map.toFile(shown);
                       },
                       [map](qsizetype file) {
                           const QMutexLocker lock(&map->mutex);
                           return map->map.toShown(file);
                       },
                       [original, ends] {
                           return QString(ends.leadingBlanks, u' ') + *original +
                                  QString(ends.trailingBlanks, u' ');
                       }});
    // The place saved in file offsets becomes a shown offset through the new map, so the page read
    // stays at the top.
    view->showAtTop(view->shownOffset(int(making->place)));
    emit changed();
}
