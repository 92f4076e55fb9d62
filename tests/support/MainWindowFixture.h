#pragma once
// The main window in tests: over a new document, in English, as the program starts it.
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "mainwindow/frmMain.h"
#include "support/BandFixture.h"
#include "support/ScriptedFiles.h"
#include "support/TempProgramFolder.h"

#include <QObject>
#include <memory>

// The window over a new document of a band. The caller keeps a program and settings folder of
// its own alive around it.
inline std::unique_ptr<frmMain> NewDocumentWindow(int band) {
    ModFunLang::UseLanguage(1);
    ModMain::InitCommMessages();
    UseBand(band);
    ModInitData::NewDefaultData();
    auto window = std::make_unique<frmMain>();
    window->show();
    return window;
}

// The common ground of the main window's test programs, which derive their test class from it
// and call StartTest and EndTest from their init and cleanup: each test gets a program and
// settings folder of its own, scripted file dialogs and a new narrow-band document in English;
// the window itself is made by the test.
class MainWindowTestCase : public QObject {
protected:
    std::unique_ptr<TempProgramAndSettingsFolder> folder;
    std::unique_ptr<ScriptedFiles> files;

    void StartTest() {
        folder = std::make_unique<TempProgramAndSettingsFolder>();
        files = std::make_unique<ScriptedFiles>();
        ModFunLang::UseLanguage(1);
        ModMain::InitCommMessages();
        UseBand(0);
        ModMain::ModelDisplayText = QStringLiteral("KM290Q");
        ModMain::ClearGridEditState();
        ModInitData::NewDefaultData();
    }

    void EndTest() {
        files.reset();
        folder.reset();
    }

    ScriptedFiles& answerFiles(QStringList names) {
        files->names = std::move(names);
        files->asked.clear();
        return *files;
    }

    std::unique_ptr<frmMain> makeWindow() {
        auto w = std::make_unique<frmMain>();
        w->show();
        return w;
    }
};
