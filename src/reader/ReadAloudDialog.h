// "朗读设置": the voice, the rate and the pitch reading aloud uses.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class ReadAloud;

// The voice, rate and pitch of reading aloud: "确定" keeps them (in qingdengge.ini), "取消"
// leaves them as they were.
class ReadAloudDialog final : public QDialog {
    Q_OBJECT
  public:
    ReadAloudDialog(ReadAloud& readAloud, QWidget* owner);

    // Shows the dialog with the settings in use and the voices installed now.
    void showWithSettings();

    QComboBox* Voice;
    QSlider* Rate;  // -10 to 10: tenths of the way to the slowest or the fastest
    QSlider* Pitch; // -10 to 10
    QLabel* Note;   // what to install, where nothing can read aloud
    QPushButton* Ok;
    QPushButton* Cancel;

  private:
    void keep();

    ReadAloud& readAloud_;
};
