// The safe-reading panel in the reader window: step, interval, start and stop, target.
#pragma once

#include <QGroupBox>
#include <QStringList>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class OptionGroup;

// The safe-reading panel Frame2 inside the reader window: step size and interval, start
// and stop, the target options and the line-count options.
class SafeReadingPanel final : public QGroupBox {
    Q_OBJECT
  public:
    explicit SafeReadingPanel(QWidget* parent);

    QPushButton* Command5; // "×": hide the panel (Esc)
    std::array<QLabel*, 2> Label2;
    QLineEdit* Text2;      // characters per step
    QPushButton* Command3; // "开始"
    QLineEdit* Text3;      // seconds per step, not typed into
    QPushButton* Command6; // "↓"
    QPushButton* Command7; // "↑"
    QPushButton* Command4; // "停止"
    QGroupBox* Frame3;     // "显示位置"
    std::array<QRadioButton*, 3> Option1Buttons;
    OptionGroup* Option1;     // focus window, chosen window, text bar
    QWidget* Frame4;          // line count, only for the text bar
    QPushButton* Option2;     // "单行"
    QPushButton* Option3;     // "双行"
    OptionGroup* LineOptions; // Option2 (0) and Option3 (1)
    QLabel* Notes;            // what the user should know about this desktop, below the rest

    // One line each; the panel grows to show them, and shrinks back when there are none.
    void setNotes(const QStringList& lines);
};
