// The reader as the benchmarks run it: the real program with its platform faked, in a folder of
// its own that holds its settings, its history and the novel it opens.
#pragma once

#include "Workload.h"
#include "app/Lifecycle.h"
#include "app/Program.h"
#include "fake/FakePlatform.h"
#include "reader/Form1.h"

#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace bench {

class ReaderWindow final {
  public:
    inline static const QString kNovel = QStringLiteral("novel.txt");

    // What show() waits for: nothing, the window on screen, or the window active.
    enum class Until { Shown, Exposed, Active };

    // The folder, with a GB18030 novel of `novelMiB` MiB in it as kNovel (none for 0). Files the
    // start reads go in before start().
    explicit ReaderWindow(double novelMiB = 0, const QString& paragraph = kParagraph)
        : ready_(folder_.isValid() &&
                 (novelMiB <= 0 || writeNovel(novelPath(), novelMiB, paragraph))) {}

    // False where the folder or the novel could not be made.
    bool ready() const { return ready_; }
    QString filePath(const QString& name) const { return folder_.filePath(name); }
    QString novelPath() const { return filePath(kNovel); }

    bool writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Starts the program as a run given `commandLine` (the book it names opened, or none).
    ReaderWindow& start(const QString& commandLine = QString()) {
        program_ = std::make_unique<Program>(fake_.platform, folder_.path());
        lifecycle::Load(*program_, commandLine);
        return *this;
    }

    // The reader window at `size`, shown; false when what `until` names never came.
    bool show(QSize size = {800, 600}, Until until = Until::Exposed) {
        Form1& f = form1();
        f.resize(size);
        f.show();
        switch (until) {
        case Until::Shown:
            return true;
        case Until::Exposed:
            return QTest::qWaitForWindowExposed(&f);
        case Until::Active:
            f.activateWindow();
            return QTest::qWaitForWindowActive(&f);
        }
        return false;
    }

    // After start().
    Program& program() { return *program_; }
    Form1& form1() { return program_->form1(); }
    FakePlatform& fake() { return fake_; }

  private:
    QTemporaryDir folder_;
    FakePlatform fake_;
    bool ready_;
    std::unique_ptr<Program> program_; // let go before the platform and the folder
};

} // namespace bench
