// The main window's radio commands: the link takes them over.
#include "mainwindow/frmMain.h"

#include "core/ModFunLang.h"
#include "link/ModCommFun.h"
#include "mainwindow/CheckCommands.h"
#include "mainwindow/CompareCommands.h"
#include "mainwindow/EditCommands.h"

// When the save prompt returns false, the read is not started and nothing is recorded.
void frmMain::mnuProRead_Click() {
    if (!SaveIfModifiedPrompt(ModFunLang::GetIniText(QStringLiteral("MSG"), QStringLiteral("9001"), 512)))
        return;
    ModCommFun::StartRead(this);
    // Recorded only after StartRead was called; the write path records 1042 instead.
    Edit->Record({1041});
}

void frmMain::MnuProWrite_Click() {
    // When CheckCommands::AllowWrite refuses, neither the write nor its record happens.
    if (!CheckCommands::AllowWrite(this))
        return;
    ModCommFun::StartWrite(this);
    Edit->Record({1042});
}

void frmMain::mnuProVerify_Click() {
    CompareCommands::ShowVerify(this);
}

void frmMain::mnuProCompare_Click() {
    CompareCommands::ShowCompareWithRadio(this);
}

void frmMain::mnuProCheck_Click() {
    CheckCommands::ShowCheck(this);
}

void frmMain::mnuProCheckBeforeWrite_Click() {
    // Reads the menu item's checked state as it is after the click.
    CheckCommands::SetCheckBeforeWrite(mnuProCheckBeforeWrite->isChecked());
}

void frmMain::MnuEMg_Click() {
    ReadRMGDataFromRadio();
}

void frmMain::ReadRMGDataFromRadio() {
    ModCommFun::ReadRMGDataFromRadio();
}
