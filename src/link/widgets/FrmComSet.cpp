/*
 * Runs the serial-port dialog: a list of ports, a label with the selected item's device, and a
 * field for a typed device path. The constructor fills the list with the fixed COM1–COM255 items
 * when ModMain::IsNT60 is set, otherwise with the ports the system lists now, and selects the
 * stored ComPortNumber. Only for the system list does a 3 s timer re-list the ports, keeping
 * ChosenPort as the selection across refills. Picking an item updates ChosenPort and clears the
 * typed path. OK stores either the typed path or the chosen item through ModSetComm2.
 */
#include "link/widgets/FrmComSet.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPubFun.h"
#include "link/ModSetComm2.h"
#include "platform/SerialPortList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

FrmComSet::FrmComSet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmComSet"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumContentsLength(8);
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    LabelDevice = new QLabel(this);
    LabelDevice->setObjectName(QStringLiteral("LabelDevice"));
    LabelDevice->setMinimumWidth(120);
    LabelPath = new QLabel(this);
    LabelPath->setObjectName(QStringLiteral("LabelPath"));
    LabelPath->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TextPath = new QLineEdit(this);
    TextPath->setObjectName(QStringLiteral("TextPath"));
    TextPath->setPlaceholderText(QStringLiteral("/dev/serial/by-id/..."));
    TextPath->setClearButtonEnabled(true);
    // The path field is filled only when the stored port is the typed-port value, so a path typed
    // earlier shows again when the dialog reopens.
    if (ModMain::ComPortNumber == SerialPortList::kTypedPort)
        TextPath->setText(SerialPortList::typedDevice());
    CommandOK = new QPushButton(this);
    CommandOK->setObjectName(QStringLiteral("CommandOK"));
    CommandOK->setDefault(true);
    CommandCancel = new QPushButton(this);
    CommandCancel->setObjectName(QStringLiteral("CommandCancel"));
    ReShowComPortTimer = new QTimer(this);
    ReShowComPortTimer->setInterval(3000);

    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(Combo1);
    row->addWidget(LabelDevice);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(LabelPath);
    pathRow->addWidget(TextPath, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(CommandOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(CommandCancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(pathRow);
    layout->addWidget(buttons);

    setWindowTitle(ModFunLang::GetLangText(1401));
    Label1->setText(ModFunLang::GetLangText(1402));
    LabelPath->setText(ModFunLang::GetLangText(6236));
    ModPubFun::SetOKCancelCaption(this);

    const int first =
        ModMain::IsNT60 ? ModSetComm2::ListFixedPorts(Combo1) : ModSetComm2::ListSerialPorts(Combo1);
    // ChosenPort takes the number ModSetComm2::SelectPort actually selected, so it is 0 when the
    // list is empty, not the stored number.
    SelectPort(first, ModMain::ComPortNumber);

    // activated fires only on a user's choice, so refills and programmatic selection never clear
    // the typed path. currentIndexChanged fires on both, so the device label follows every change.
    connect(Combo1, &QComboBox::activated, this, &FrmComSet::Combo1_Click);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &FrmComSet::ShowDevice);
    connect(ReShowComPortTimer, &QTimer::timeout, this, &FrmComSet::ReShowComPortTimer_Timer);
    connect(CommandOK, &QPushButton::clicked, this, &FrmComSet::CommandOK_Click);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Stopping the timer on finish keeps it from re-listing into a dialog that is closed but not
    // yet destroyed.
    connect(this, &QDialog::finished, ReShowComPortTimer, &QTimer::stop);
    if (!ModMain::IsNT60)
        ReShowComPortTimer->start();
}

void FrmComSet::SelectPort(int firstPort, int port) {
    ChosenPort = ModSetComm2::SelectPort(Combo1, firstPort, port);
    ShowDevice();
}

void FrmComSet::ReShowComPortTimer_Timer() {
    // Blocking the list's signals keeps clear() and each addItem from firing ShowDevice for
    // intermediate states. SelectPort updates the label once at the end and stores the selection
    // back into ChosenPort.
    const QSignalBlocker block(Combo1);
    const int first = ModSetComm2::ListSerialPorts(Combo1);
    SelectPort(first, ChosenPort);
}

void FrmComSet::Combo1_Click() {
    ChosenPort = ModSetComm2::SelectedPortNumber(Combo1);
    // A port picked from the list is the choice, not a path typed before.
    TextPath->clear();
}

void FrmComSet::ShowDevice() {
    // Items of the system list carry their device path as data. Fixed-list items carry none, so
    // the label is empty for them.
    LabelDevice->setText(Combo1->currentData().toString());
}

void FrmComSet::CommandOK_Click() {
    // A typed path is the port the user means; one that names nothing keeps the dialog open.
    const QString path = TextPath->text().trimmed();
    // An empty path stores the list's choice, and the dialog closes whatever StoreChosenPort
    // answers. A refused typed path returns before accept, so the dialog stays open.
    if (path.isEmpty())
        ModSetComm2::StoreChosenPort(Combo1);
    else if (!ModSetComm2::StoreTypedDevice(path))
        return;
    accept();
}
