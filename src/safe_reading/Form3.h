// The floating text bar of safe reading, or its compact form beside title-bar targets.
#pragma once

#include <QElapsedTimer>
#include <QRect>
#include <QWidget>

#include <initializer_list>

class Form1;
class VbLabel;

// The floating text bar: borderless, above all other windows, no taskbar button. As the
// text bar it shows each step on one or two lines; for the title-bar targets it is the
// compact bar with only the pause label and the "※" handle.
class Form3 final : public QWidget {
    Q_OBJECT
  public:
    explicit Form3(Form1& form1);

    VbLabel* Label1; // "‖" / "→": pause
    VbLabel* Label2; // the step's text, the upper line in double-line mode
    VbLabel* Label3; // the lower line in double-line mode
    VbLabel* Label4; // "※": handle of the compact bar

    // The reader's font size, boldness and colours (0x00BBGGRR) as a reading starts.
    void applyLook(double fontSize, bool bold, int foreColor, int backColor);
    // Single properties, as the reader's Format menu changes them.
    static void setFontSize(std::initializer_list<VbLabel*> labels, double points);
    static void setBold(std::initializer_list<VbLabel*> labels, bool bold);
    static void setTextColor(std::initializer_list<VbLabel*> labels, int color);
    void setBackColor(int color);
    void showTextBar(bool doubleLine);
    void showCompactBar();
    // Bottom third of the screen: a third from the left, a thirteenth above the bottom.
    void PlaceBar();
    // Option2 "单行" and Option3 "双行" of the panel.
    void singleLineChosen();
    void doubleLineChosen();

  signals:
    void pauseClicked();   // a click on the bar, its text or the pause label
    void stopRequested();  // a double-click on the text or on "※", or a close
    void handleReleased(); // the mouse let go of "※"

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void keepPlace(const QEvent& event);
    void label2Changed();
    void label3Changed();
    bool doubleLine() const;

    Form1& form1_;
    QPoint pressedAt_;
    bool dragging_ = false;
    bool afterDoubleClick_ = false; // the release that ends a double-click is no click
    QRect place_;                   // where the bar was put or dragged to
    QElapsedTimer shownSince_;      // a moment after it is mapped
};
