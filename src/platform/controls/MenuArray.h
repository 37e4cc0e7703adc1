// A menu's item array: a fixed item 0 and further items loaded and unloaded at run time.
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;

// A menu item array: item 0 exists at design time, items 1, 2, ... are loaded at run time
// and stand in index order before a fixed item of the same menu.
class MenuArray final : public QObject {
    Q_OBJECT
  public:
    MenuArray(QMenu* menu, QAction* first, QAction* before, QObject* parent = nullptr);

    int count() const { return int(items_.size()); } // item 0 included
    QAction* item(int index) const { return items_.value(index); }
    QAction* load(); // appends item count() and returns it
    // The caption as given: an "&" in a path is shown, not taken as a mnemonic.
    QString caption(int index) const;
    void setCaption(int index, const QString& caption);
    void unloadLast();  // never item 0
    bool shown() const; // the menu is open in front of the user

  signals:
    void clicked(int index);

  private:
    void connectItem(QAction* action, int index);

    QMenu* menu_;
    QAction* before_;
    QList<QAction*> items_;
};
