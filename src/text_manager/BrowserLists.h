// The drive, folder and file lists of the text-management window.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QRegularExpression>

// The drive, folder and file lists of the text-management window. Setting a value from code
// raises change() as a user's choice does; a value that cannot be shown is refused (false).

// Mounted volumes, "/" first. A drive's current folder is where it was last set to.
class DriveList final : public QComboBox {
    Q_OBJECT
  public:
    explicit DriveList(QWidget* parent);
    QString drive() const { return currentData().toString(); }
    QString currentFolder() const { return currentFolder_; }
    // Takes the volume holding `path` (a folder in it becomes its current folder).
    bool setDrive(const QString& path);

  signals:
    void change();

  private:
    QString currentFolder_;
};

// The folder tree of the current drive: the chain of parents, then the subfolders.
class FolderList final : public QListWidget {
    Q_OBJECT
  public:
    explicit FolderList(QWidget* parent);
    QString path() const { return path_; }
    // False for a path that is no folder, or a folder that cannot be listed (unreadable()).
    bool setPath(const QString& folder);

  signals:
    void change();
    void unreadable(const QString& folder);

  private:
    void fill();
    QString path_;
};

// The regular files of one folder matching a pattern, hidden ones included, in natural order
// (numbers by value, letter case ignored); several can be selected with Shift and Ctrl.
class FileList final : public QListWidget {
    Q_OBJECT
  public:
    FileList(QWidget* parent, const QString& pattern);
    QString path() const { return path_; }
    bool setPath(const QString& folder);
    // A folder becomes the path; a file's folder becomes the path and the file is selected.
    bool setFileName(const QString& name);
    void refresh();
    QStringList selectedPaths() const; // in list order
    QStringList allPaths() const;

  private:
    QString path_;
    QRegularExpression pattern_;
};
