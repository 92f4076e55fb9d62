/*
 * Runs the password dialog: a masked field of at most 4 characters, prefilled from
 * ModMain::TypedPassword. OK passes the field through ModShowFreFun::FixStrToText into
 * TypedPassword and accepts. Cancel rejects and leaves TypedPassword as it was. Captions come from
 * language tags that Module1 applies.
 */
#include "link/widgets/FrmPassWord.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModShowFreFun.h"
#include "core/widgets/Module1.h"
#include "platform/widgets/SettingsForms.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmPassWord::FrmPassWord(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPassWord"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    // Input stops at 4 characters.
    Text1->setMaxLength(4);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setBuddy(Text1);
    CommandOK = new QPushButton(this);
    CommandOK->setObjectName(QStringLiteral("CommandOK"));
    CommandOK->setDefault(true);
    CommandCancel = new QPushButton(this);
    CommandCancel->setObjectName(QStringLiteral("CommandCancel"));

    auto* form = new QFormLayout;
    form->addRow(Label1, Text1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(CommandOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(CommandCancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(CommandOK, &QPushButton::clicked, this, &FrmPassWord::CommandOK_Click);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);
    SetPassWordLanguage();
    SetPassWordText();
}

void FrmPassWord::SetPassWordLanguage() {
    // The tags must be set before ApplyFormLanguage reads them. RoomForTitle runs last so it sizes
    // for the translated title.
    Module1::SetTag(this, 3100);
    Module1::SetTag(Label1, 3101);
    Module1::SetTag(CommandOK, 101);
    Module1::SetTag(CommandCancel, 102);
    Module1::ApplyFormLanguage(this);
    SettingsForms::RoomForTitle(this);
}

void FrmPassWord::SetPassWordText() {
    Text1->setText(ModMain::TypedPassword);
}

void FrmPassWord::CommandOK_Click() {
    // Only OK writes the password back, so a cancelled dialog keeps the earlier one.
    ModMain::TypedPassword = ModShowFreFun::FixStrToText(Text1->text());
    accept();
}
