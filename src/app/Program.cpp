// Making the windows of one run, handing each what it calls, and connecting the reader's menus.
#include "Program.h"

#include "Lifecycle.h"
#include "platform/controls/VbTimer.h"
#include "reader/Form1.h"
#include "safe_reading/BossKey.h"
#include "safe_reading/GlobalKeys.h"
#include "safe_reading/SafeReading.h"
#include "text_manager/Form2.h"
#include "text_manager/TextOperations.h"
#include "tools/AboutBox.h"
#include "tools/Frmclosesceen.h"
#include "tools/Frmoption.h"
#include "tools/RestReminder.h"
#include "tools/WebLinks.h"

#include <QAction>
#include <QApplication>

#include <utility>

// SafeReading and BossKey are built from Form1, so the initializers rely on form1_, safeReading_
// and bossKey_ being declared in that order; the header notes Form1 owns the other two.
Program::Program(Platform& platform, const program_folder::Folders& folders)
    : Shared(platform, folders), form1_(new Form1(*this, *this)),
      safeReading_(new SafeReading(*form1_)), bossKey_(new BossKey(*form1_, *safeReading_)) {
    // writeFailures gets a way to find the reader window that yields null while it is hidden or
    // minimized, safe reading runs or a modal dialog is up.
    writeFailures().setReaderInSight([this]() -> QWidget* {
        const Form1& f = *form1_;
        const bool inSight = f.isVisible() && !f.isMinimized() && !safeReading_->inProgress() &&
                             !QApplication::activeModalWidget();
        return inSight ? form1_ : nullptr;
    });
    connectToolCommands();
}

// Secondary windows go before Form1, which they were built with.
Program::~Program() {
    unloadSecondaryWindows();
    delete form1_;
}

void Program::connectToolCommands() {
    Form1& f = *form1_;
    QObject::connect(f.frm2, &QAction::triggered, &f,
                     [this] { text_ops::OpenTextManager(form2()); });
    QObject::connect(f.Manuoption, &QAction::triggered, &f,
                     [this] { frmoption().showWithState(); });
    QObject::connect(f.Manuclosesceen, &QAction::triggered, &f, [this] {
        frmclosesceen().show();
        form1_->hide();
    });
    // Timer4 ticks run the rest reminder for as long as Form1 lives, the connection's context.
    QObject::connect(f.Timer4, &VbTimer::tick, &f, [this] { rest_reminder::Tick(*form1_); });
    // Each lambda captures its own index, so item i opens web link i.
    for (int i = 0; i < int(f.Manufindx.size()); ++i)
        QObject::connect(f.Manufindx[i], &QAction::triggered, &f,
                         [this, i] { web_links::Open(*form1_, i); });
    QObject::connect(f.ManuMYsite, &QAction::triggered, &f, [this] { about_box::Show(*form1_); });
}

GlobalKeys& Program::globalKeys() {
    // Lazy: restOfStart or the first frmoption() call creates it.
    if (!globalKeys_) // each key is an X round trip
        globalKeys_ = new GlobalKeys(*form1_, *safeReading_, *bossKey_);
    return *globalKeys_;
}

void Program::finishStart() {
    // std::exchange empties restOfStart_ before calling it, so the form2() call inside restOfStart
    // re-enters here, finds it empty and does not run it twice.
    if (restOfStart_)
        std::exchange(restOfStart_, {})();
}

Form2& Program::form2() {
    finishStart(); // which shows the folder of the last run
    if (!form2_)
        form2_ = new Form2(*form1_); // takes Form1's icon as it is now
    return *form2_;
}

Frmclosesceen& Program::frmclosesceen() {
    if (!frmclosesceen_)
        frmclosesceen_ = new Frmclosesceen(*form1_);
    return *frmclosesceen_;
}

Frmoption& Program::frmoption() {
    if (!frmoption_) {
        frmoption_ = new Frmoption(*form1_, globalKeys());
        // Later icon choices reach Form2, loading it if needed.
        QObject::connect(frmoption_, &Frmoption::iconChosen, form1_,
                         [this](const QIcon& icon) { form2().setWindowIcon(icon); });
    }
    return *frmoption_;
}

void Program::unloadSecondaryWindows() {
    // QPointer gives null for a window already closed and deleted, and deleting null does nothing.
    delete form2_;
    safeReading_->unloadTextBar();
    form1_->unloadFindDialog();
    delete frmoption_;
    delete frmclosesceen_;
}

// These ReaderHost calls only forward to the parts that hold the answer.
bool Program::concealed() const {
    return bossKey_->concealed();
}

bool Program::safeReadingInProgress() const {
    return safeReading_->inProgress();
}

bool Program::unload() {
    return lifecycle::Unload(*this);
}

void Program::endSession() {
    lifecycle::EndSession(*this);
}
