#pragma once

#include <QWidget>

class VbLabel;

// The floating text bar: borderless, above all other windows, no taskbar button.
class Form3 final : public QWidget {
    Q_OBJECT
public:
    explicit Form3(const QIcon& icon);

    VbLabel* Label1; // "‖" / "→": pause
    VbLabel* Label2; // the step's text, the upper line in double-line mode
    VbLabel* Label3; // the lower line in double-line mode
    VbLabel* Label4; // "※": handle of the compact bar
};
