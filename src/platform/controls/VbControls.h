// Small control helpers the forms rely on: option groups, reporting labels, key codes, tags.
#pragma once

#include <QLabel>
#include <QList>
#include <QObject>

class QAbstractButton;

// Option buttons that form one group: selecting one clears the others, and a selection made
// from code raises clicked() just as a click does. Clearing one from code raises nothing.
// Unlike an exclusive QButtonGroup, the group may end with none selected.
class OptionGroup final : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    int add(QAbstractButton* button); // returns its index
    QAbstractButton* button(int index) const { return buttons_.value(index); }
    int size() const { return int(buttons_.size()); }
    bool value(int index) const;
    void setValue(int index, bool selected);

  signals:
    void clicked(int index);

  private:
    QList<QAbstractButton*> buttons_;
};

// A label whose caption change raises change(), from code as from anywhere.
class VbLabel final : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    QString caption() const { return text(); }
    void setCaption(const QString& caption);

  signals:
    void change();
};

class QKeyEvent;

namespace vb {

// Key codes as the handlers know them: 16 Shift, 32 Space, 37 Left, 39 Right; 0 for others.
inline constexpr int kShift = 16, kSpace = 32, kLeft = 37, kRight = 39;
int keyCode(const QKeyEvent* event);

// The free-text Tag every control and menu item carries.
QString tag(const QObject* object);
void setTag(QObject* object, const QString& tag);
} // namespace vb
