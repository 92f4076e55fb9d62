/*
 * Chooses the program's language. The combo lists two languages. OK hands the chosen one to
 * ModFunLang::UseLanguage and then lets the main window retext itself through LanguageChangedHook.
 */
#include "mainwindow/FrmLanguage.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPubFun.h"

#include "platform/widgets/SettingsForms.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using ModFunLang::GetLangText;

FrmLanguage::FrmLanguage(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmLanguage"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(140);
    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(Combo1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    SettingsForms::AddOkCancelRow(this, layout, CommandOK, CommandCancel);

    setWindowTitle(GetLangText(1503));
    Label1->setText(GetLangText(1503));
    ModPubFun::SetOKCancelCaption(this);
    Combo1->clear();
    Combo1->addItems({GetLangText(1501), GetLangText(1502)});
    // LanguageIndex counts from 1 and the combo from 0, so LanguageIndex 2 selects the second
    // item.
    Combo1->setCurrentIndex(ModMain::LanguageIndex - 1);

    connect(CommandOK, &QPushButton::clicked, this, &FrmLanguage::CommandOK_Click);
}

// The hook is optional; when it is set, it is called after UseLanguage has been given the choice.
void FrmLanguage::CommandOK_Click() {
    ModFunLang::UseLanguage(Combo1->currentIndex() + 1);
    if (LanguageChangedHook)
        LanguageChangedHook();
    accept();
}
