// Filling the volume, folder and file lists, files sorted naturally, and setting them from code.
#include "BrowserLists.h"

#include "NaturalOrder.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>

namespace {

// Relative paths become absolute against the working folder, and "." and ".." are resolved. For
// example, "a/../b" from "/home" gives "/home/b". This lets FolderList::setPath compare paths by
// plain string equality.
QString cleanFolder(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Names in reading order: 第2章 before 第10章.
QStringList sortedNaturally(QStringList names) {
    std::sort(names.begin(), names.end(), natural_order::less);
    return names;
}

} // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    // Volumes that are invalid or not ready are skipped, and a root reported twice is listed once.
    QStringList roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !roots.contains(v.rootPath()))
            roots.append(v.rootPath());
    if (!roots.contains(QStringLiteral("/")))
        roots.append(QStringLiteral("/"));
    // "/" sorts before everything, and the rest go in plain string order. For example, {"/mnt/b",
    // "/", "/media/a"} becomes "/", "/media/a", "/mnt/b".
    std::sort(roots.begin(), roots.end(), [](const QString& a, const QString& b) {
        return (a == u"/") != (b == u"/") ? a == u"/" : a < b;
    });
    for (const QString& r : roots)
        addItem(r, r);
    // No drive is chosen until setDrive or the user picks one; until then drive() is an empty
    // string.
    setCurrentIndex(-1);
    // activated comes only from the user. Picking a drive moves its current folder back to the
    // drive's root.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        currentFolder_ = drive();
        emit change();
    });
}

// The longest root holding the path wins. With roots "/" and "/mnt/usb", the path "/mnt/usb/books"
// goes to "/mnt/usb". The path "/mnt/usbx" goes to "/", because a root must be followed by a
// separator.
bool DriveList::setDrive(const QString& path) {
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QString clean = QDir::cleanPath(path);
    int best = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        const bool holds =
            clean == root || clean.startsWith(root.endsWith(u'/') ? root : root + u'/');
        if (holds && (best < 0 || root.size() > itemData(best).toString().size()))
            best = i;
    }
    if (best < 0)
        return false;
    // A path that exists but is not a folder (a file, say) leaves the drive at its root.
    currentFolder_ = fs::isFolder(clean) ? clean : itemData(best).toString();
    setCurrentIndex(best);
    // setCurrentIndex does not raise activated, so change is emitted here by hand.
    emit change();
    return true;
}

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { setPath(item->data(Qt::UserRole).toString()); });
}

bool FolderList::setPath(const QString& folder) {
    if (!fs::isFolder(folder))
        return false;
    const QString clean = cleanFolder(folder);
    // An unlistable folder is reported and path_ keeps its old value.
    if (!fs::isListableFolder(clean)) {
        emit unreadable(clean);
        return false;
    }
    // fill() runs even when the path is unchanged, so setting the same folder again reloads its
    // subfolders; change is raised only for a new path.
    const bool changed = clean != path_;
    path_ = clean;
    fill();
    if (changed)
        emit change();
    return true;
}

void FolderList::fill() {
    clear();
    QStringList chain;
    // The chain is built by climbing with cdUp until it fails at the root. For "/home/a" this
    // gives "/", "/home", "/home/a", indented 0, 2 and 4 spaces.
    for (QDir d(path_);;) {
        chain.prepend(d.absolutePath());
        if (!d.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& p : chain) {
        const QString name = p == u"/" ? p : QFileInfo(p).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, u' ') + name, this);
        item->setData(Qt::UserRole, p);
        ++depth;
    }
    // The current row is the folder itself, the last entry of the chain.
    setCurrentRow(count() - 1);
    const QDir dir(path_);
    for (const QString& sub :
         sortedNaturally(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort))) {
        // Subfolders sit one level deeper than the current folder. Each item keeps its full path
        // in UserRole for the double-click.
        auto* item = new QListWidgetItem(QString(depth * 2, u' ') + sub, this);
        item->setData(Qt::UserRole, dir.filePath(sub));
    }
}

FileList::FileList(QWidget* parent, const QString& pattern)
    : QListWidget(parent),
      pattern_(QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive)) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

bool FileList::setPath(const QString& folder) {
    // Unlike FolderList, a refused folder raises no signal here; the list keeps its old path and
    // contents.
    if (!fs::isFolder(folder) || !fs::isListableFolder(folder))
        return false;
    path_ = cleanFolder(folder);
    refresh();
    return true;
}

bool FileList::setFileName(const QString& name) {
    if (fs::isFolder(name))
        return setPath(name);
    const QFileInfo info(name);
    if (!fs::isRegularFile(name) || !setPath(info.absolutePath()))
        return false;
    // Only the item with the file's name is selected; every other item is deselected.
    for (int i = 0; i < count(); ++i)
        item(i)->setSelected(item(i)->text() == info.fileName());
    return true;
}

void FileList::refresh() {
    clear();
    if (path_.isEmpty())
        return;
    // Regular files only (or links to them): FIFOs and devices are never offered for reading.
    // Names are read as bytes, so that GBK names show readable and can be opened.
    const QDir dir(path_);
    QStringList names;
    for (const QString& name : fs::entryNames(path_))
        if (pattern_.match(name).hasMatch() && fs::isRegularFile(dir.filePath(name)))
            names.append(name);
    addItems(sortedNaturally(names));
}

QStringList FileList::selectedPaths() const {
    QStringList out;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            out.append(QDir(path_).filePath(item(i)->text()));
    return out;
}

QStringList FileList::allPaths() const {
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out.append(QDir(path_).filePath(item(i)->text()));
    return out;
}
