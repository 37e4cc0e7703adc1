// The small dialog of reading aloud: a list of voices and two sliders.
#include "ReadAloudDialog.h"

#include "ReadAloud.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QSlider* tenths(QWidget* parent) {
    // The sliders stand for -1 to 1 in tenths: one page step is 0.2, and the ticks fall at -1,
    // -0.5, 0, 0.5 and 1.
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(-10, 10);
    slider->setPageStep(2);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(5);
    return slider;
}

} // namespace

ReadAloudDialog::ReadAloudDialog(ReadAloud& readAloud, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowCloseButtonHint), readAloud_(readAloud) {
    setWindowTitle(QStringLiteral("朗读设置"));
    Voice = new QComboBox(this);
    Rate = tenths(this);
    Pitch = tenths(this);
    Note = new QLabel(this);
    Note->setWordWrap(true);
    // The note is selectable so that the install command it may show can be copied.
    Note->setTextInteractionFlags(Qt::TextSelectableByMouse); // the command to copy
    Note->hide();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("语音："), Voice);
    form->addRow(QStringLiteral("语速（慢—快）："), Rate);
    form->addRow(QStringLiteral("音调（低—高）："), Pitch);
    Ok = new QPushButton(QStringLiteral("确定"), this);
    Ok->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Note);
    layout->addLayout(buttons);
    connect(Ok, &QPushButton::clicked, this, &ReadAloudDialog::keep);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ReadAloudDialog::showWithSettings() {
    const QString missing = readAloud_.missing();
    Note->setText(missing);
    Note->setVisible(!missing.isEmpty());
    Voice->clear();
    // The default entry carries an empty string, so an empty saved voice is found at index 0.
    Voice->addItem(QStringLiteral("（默认）"), QString());
    for (const QString& name : readAloud_.voices())
        Voice->addItem(name, name);
    // findData returns -1 when the saved voice is not among those installed now, and max turns
    // that into the default entry.
    Voice->setCurrentIndex(std::max(0, Voice->findData(readAloud_.voice())));
    // The setting is shown in tenths. A rate of 0.33 becomes 3.3 and rounds to 3, so keeping the
    // dialog stores 0.3.
    Rate->setValue(qRound(readAloud_.rate() * 10));
    Pitch->setValue(qRound(readAloud_.pitch() * 10));
    show();
    raise();
    activateWindow();
}

void ReadAloudDialog::keep() {
    // All three values are written even when unchanged, and each setter clamps its value and saves
    // it. Cancel only rejects, so nothing is touched.
    readAloud_.setVoice(Voice->currentData().toString());
    readAloud_.setRate(Rate->value() / 10.0);
    readAloud_.setPitch(Pitch->value() / 10.0);
    accept();
}
