#pragma once
// The common ground of the command line's test programs that run it beside simulated radios:
// a temporary folder, a radio of this process for a run, and the window program's start in
// this process where the two programs' results are compared. A test class derives from it and
// calls StartCliTests and EndCliTests from its initTestCase and cleanupTestCase.
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "platform/ProgramFolder.h"
#include "support/CliRun.h"
#include "support/LinkFixture.h"
#include "support/RadioMemoryFixture.h"
#include "support/RadioSim.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class CliTestCase : public QObject {
protected:
    using Fault = RadioSim::Fault;
    using Kind = RadioSim::FaultKind;

    static inline const QString kTemplate1 = QStringLiteral(KM_BINARY_DIR "/Init/KM290Q_1.dat");

    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    std::unique_ptr<RadioSim> radio(const QByteArray& memory = RadioMemoryOutsideLists(), int band = 0) {
        auto sim = std::make_unique<RadioSim>();
        sim->programOnThisThread = false;
        sim->memory = memory;
        sim->band = band;
        return sim;
    }

    // The window program's start: the run's constants and its default document.
    void startWindowProgram() {
        ModMain::PrepareConstants();
        ModFunLang::UseLanguage(1);
        ResetLinkState();
        ModMain::PrepareDocument();
    }

    void StartCliTests() {
        QVERIFY(QFile::exists(CliProgram()));
        // The window program's path in this process reads the same language files and
        // templates as the command line beside them.
        ProgramFolder::setPath(QStringLiteral(KM_BINARY_DIR));
    }

    void EndCliTests() { ProgramFolder::setPath(QString()); }
};
