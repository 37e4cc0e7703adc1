// The program's files and folders, and the secondary windows made when first asked for.
#include "Program.h"

#include "platform/FileSystem.h"
#include "reader/Form1.h"
#include "reader/Frmfind.h"
#include "safe_reading/BossKey.h"
#include "safe_reading/Form3.h"
#include "safe_reading/GlobalKeys.h"
#include "safe_reading/SafeReading.h"
#include "text_manager/Form2.h"
#include "tools/Frmclosesceen.h"
#include "tools/Frmoption.h"

Program::Program(Platform& platform, const program_folder::Folders& folders)
    : platform(platform), folder_(folders.settings), helpFolder_(folders.help),
      extra_(folders.settings + fs::kSeparator + ExtraSettings::kFileName),
      form1_(new Form1(*this)), safeReading_(new SafeReading(*this)), bossKey_(new BossKey(*this)),
      globalKeys_(new GlobalKeys(*this)) {}

Program::~Program() {
    unloadSecondaryWindows();
    delete form1_;
}

QString Program::programFile(const QString& name) const {
    return folder_ + fs::kSeparator + name;
}

QString Program::helpFile() const {
    return helpFolder_ + fs::kSeparator + QStringLiteral("read.txt");
}

Form2& Program::form2() {
    if (!form2_)
        form2_ = new Form2(*this); // takes Form1's icon as it is now
    return *form2_;
}

Form3& Program::form3() {
    if (!form3_) {
        form3_ = new Form3(*this, form1_->windowIcon());
        safeReading_->attachBar(*form3_);
    }
    return *form3_;
}

Frmclosesceen& Program::frmclosesceen() {
    if (!frmclosesceen_)
        frmclosesceen_ = new Frmclosesceen(*this);
    return *frmclosesceen_;
}

Frmoption& Program::frmoption() {
    if (!frmoption_)
        frmoption_ = new Frmoption(*this);
    return *frmoption_;
}

Frmfind& Program::frmfind() {
    if (!frmfind_)
        frmfind_ = new Frmfind(*this);
    return *frmfind_;
}

void Program::unloadSecondaryWindows() {
    delete form2_;
    delete form3_;
    delete frmfind_;
    delete frmoption_;
    delete frmclosesceen_;
}
