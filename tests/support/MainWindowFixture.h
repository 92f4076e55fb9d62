#pragma once
// The main window over a new document of a band, in English, as the program starts it. The
// caller keeps a program and settings folder of its own alive around it.
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "mainwindow/frmMain.h"
#include "support/BandFixture.h"

#include <memory>

inline std::unique_ptr<frmMain> NewDocumentWindow(int band) {
    ModFunLang::UseLanguage(1);
    ModMain::InitCommMessages();
    UseBand(band);
    ModInitData::NewDefaultData();
    auto window = std::make_unique<frmMain>();
    window->show();
    return window;
}
