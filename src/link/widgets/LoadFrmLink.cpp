/*
 * Runs a set-up dialog with connection guide text, a port choice and a link test. OK stores the
 * chosen port, opens it, sends the program frame and starts a 300 ms wait. A reply that IsLink2
 * accepts stops the wait and starts a 100 ms timer that accepts the dialog. If the wait runs out
 * instead, an error message shows and the dialog stays open. The port list is the fixed
 * COM1–COM255 list or the system list, re-read every second. done stops all three timers and
 * closes the port however the dialog ends.
 */
#include "link/widgets/LoadFrmLink.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "link/ModFun_Pro.h"
#include "link/ModSetComm2.h"
#include "platform/MessageBox.h"
#include "platform/SerialComm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QTimer* timer(QObject* parent, int ms) {
    auto* t = new QTimer(parent);
    t->setInterval(ms);
    return t;
}
} // namespace

LoadFrmLink::LoadFrmLink(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LoadFrmLink"));
    setWindowTitle(QStringLiteral("Initial Setup"));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEnabled(false);
    Text1->setMinimumSize(440, 130); // the guide lines fit without wrapping
    Label1 = new QLabel(QStringLiteral("Com Port"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    MSComm1 = new SerialComm(this);
    // Re-list every 1000 ms, wait 300 ms for the reply, then accept 100 ms after a good one.
    ReShowComPortTimer = timer(this, 1000);
    LinkWaitTimer = timer(this, 300);
    EndTimer = timer(this, 100);

    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(Combo1);
    row->addStretch();
    row->addWidget(Command1);
    row->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text1);
    layout->addLayout(row);

    QStringList guide;
    // Reads five MSG texts of at most 255 characters, then inserts an empty line at index 1. The
    // guide is the first text, a blank line, then the other four, joined with CRLF.
    for (const char* key : {"9014", "9010", "9011", "9012", "9013"})
        guide.append(ModFunLang::GetIniText(QStringLiteral("MSG"), QLatin1String(key), 255).trimmed());
    guide.insert(1, QString());
    Text1->setPlainText(guide.join(QStringLiteral("\r\n")));

    ListPorts();
    // activated fires only on a user's choice, so the selection made while listing never reaches
    // Combo1_Click.
    connect(Combo1, &QComboBox::activated, this, &LoadFrmLink::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &LoadFrmLink::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ReShowComPortTimer, &QTimer::timeout, this, &LoadFrmLink::ListPorts);
    connect(MSComm1, &SerialComm::receiveEvent, this, &LoadFrmLink::MSComm1_OnComm);
    connect(LinkWaitTimer, &QTimer::timeout, this, [this] {
        // The wait timer stops itself, so the error shows once per attempt.
        LinkWaitTimer->stop();
        MessageBox::show(QStringLiteral("Communication Error!"));
    });
    connect(EndTimer, &QTimer::timeout, this, [this] {
        EndTimer->stop();
        accept();
    });
    if (!ModMain::IsNT60)
        ReShowComPortTimer->start();
}

LoadFrmLink::~LoadFrmLink() = default;

void LoadFrmLink::ListPorts() {
    // The fixed list is made once: the re-listing timer runs only for the system's list.
    const int first =
        ModMain::IsNT60 ? ModSetComm2::ListFixedPorts(Combo1) : ModSetComm2::ListSerialPorts(Combo1);
    // Each re-list writes the selection back into ComPortNumber. An unplugged cable can therefore
    // change the stored port, or set it to 0 on an empty list, without any user action.
    ModMain::ComPortNumber = std::int16_t(ModSetComm2::SelectPort(Combo1, first, ModMain::ComPortNumber));
}

void LoadFrmLink::Combo1_Click() {
    ModMain::ComPortNumber = std::int16_t(ModSetComm2::SelectedPortNumber(Combo1));
}

bool LoadFrmLink::initComm2() {
    if (!ModFun_Pro::OpenLinkPort(*MSComm1)) {
        MessageBox::show(
            ModFun_Pro::PortOpenErrorMessage(*MSComm1, QStringLiteral("Cannot Open Communication Port.")),
            MessageBox::Buttons::Ok, MessageBox::Icon::Critical);
        return false;
    }
    return true;
}

void LoadFrmLink::WriteLink2() {
    MSComm1->clearOutput();
    MSComm1->clearInput();
    // The threshold is 10, the reply length IsLink2 requires.
    MSComm1->setRThreshold(10);
    MSComm1->output(ModFun_Pro::ProgramFrame());
    // The wait starts after the frame is sent, and only a matching reply stops it.
    LinkWaitTimer->start();
}

bool LoadFrmLink::IsLink2(const QByteArray& received) {
    // Only the length and the last three bytes are checked; bytes 0 to 6 may be anything. For
    // example, a 10-byte input ending in 'V', 'T', 0x06 passes, while an 11-byte one fails.
    return received.size() == 10 && received[7] == 'V' && received[8] == 'T' && received[9] == '\x06';
}

void LoadFrmLink::Command1_Click() {
    // When the selected item names no port, the port is set to 0 before the open is tried.
    if (!ModSetComm2::StoreChosenPort(Combo1))
        ModMain::ComPortNumber = 0;
    if (initComm2())
        WriteLink2();
}

void LoadFrmLink::MSComm1_OnComm() {
    // Each receive event reads the input and tests it as a whole reply.
    if (IsLink2(MSComm1->input())) {
        LinkWaitTimer->stop();
        EndTimer->start();
    }
}

void LoadFrmLink::done(int result) {
    // done is the one path for accept, reject and close. Stopping the timers here keeps a pending
    // wait from showing its error after the dialog is gone.
    ReShowComPortTimer->stop();
    LinkWaitTimer->stop();
    EndTimer->stop();
    MSComm1->close();
    QDialog::done(result);
}
