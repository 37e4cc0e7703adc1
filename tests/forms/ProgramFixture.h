#pragma once

#include "app/Program.h"
#include "fake/FakePlatform.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <memory>

// A program with the fake platform and a fresh, empty program folder.
class ProgramFixture : public ::testing::Test {
  protected:
    ProgramFixture() : program(std::make_unique<Program>(fake.platform, dir.path())) {}

    QString file(const QString& name) const { return dir.filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The rest of the start, put off until the reader's first paint, is done.
    void waitForRestOfStart() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return program->startFinished(); }));
    }
    // Ends this run (as the shut-down leaves it) and starts a new one on the same folder.
    void restart() {
        program.reset(); // first: the run before lets go of its global keys
        program = std::make_unique<Program>(fake.platform, dir.path());
    }

    QTemporaryDir dir;
    FakePlatform fake;
    std::unique_ptr<Program> program;
};
