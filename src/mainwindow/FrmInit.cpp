/*
 * Edits one yes-or-no setting. The box starts checked when ModMain::FactoryFresFlag is 1, and OK
 * stores the box as 1 or 0, both in that flag and under the "FactoryFres" setup value, then
 * closes.
 */
#include "mainwindow/FrmInit.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPubFun.h"
#include "platform/widgets/SettingsForms.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

using ModFunLang::GetLangText;

FrmInit::FrmInit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmInit"));
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Check1);
    SettingsForms::AddOkCancelRow(this, layout, CommandOK, CommandCancel);

    setWindowTitle(GetLangText(1411));
    SettingsForms::RoomForTitle(this);
    Check1->setText(GetLangText(1412));
    ModPubFun::SetOKCancelCaption(this);
    // Any value other than 1 shows as unchecked.
    Check1->setChecked(ModMain::FactoryFresFlag == 1);

    connect(CommandOK, &QPushButton::clicked, this, &FrmInit::CommandOK_Click);
}

// Only OK stores anything, and it changes the flag and the setup value together.
void FrmInit::CommandOK_Click() {
    ModMain::FactoryFresFlag = Check1->isChecked() ? 1 : 0;
    ModMain::WriteSetupValue(QStringLiteral("FactoryFres"), QString::number(ModMain::FactoryFresFlag));
    accept();
}
