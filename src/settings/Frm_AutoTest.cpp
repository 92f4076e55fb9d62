/*
 * Lets the user choose what goes into the production export and then writes the export file. The
 * constructor sets Mod_AutoTest::AutoTestMode to -1. The export button copies the check boxes into
 * Mod_AutoTest::AutoTestChecks, asks for a file name, has ModComm rebuild the radio image and
 * passes the result to Mod_AutoTest::WriteEPMFile. Both done and the destructor put the mode back
 * to 0, so it is cleared on every way the dialog closes.
 */
#include "settings/Frm_AutoTest.h"

#include "link/ModComm.h"
#include "platform/MessageBox.h"
#include "platform/widgets/FileDialog.h"
#include "settings/Mod_AutoTest.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The settings key of the folder last used for production files.
const QString kProductionFolder = QStringLiteral("ProductionFileFolder");

// This dialog's texts are the same in both languages.
QString zh(const char* text) {
    // Converts the UTF-8 source text as it stands, with no language lookup.
    return QString::fromUtf8(text);
}
} // namespace

Frm_AutoTest::Frm_AutoTest(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm_AutoTest"));
    setWindowTitle(zh("电调生产频设置"));
    const char* captions[12] = {"信道", "收音机", "AM",    "MSK",      "整机功能", "组信道",
                                "DTMF", "2Tone",  "5Tone", "紧急报警", "通讯簿",   "信道扫描信息"};
    auto* top = new QVBoxLayout(this);
    auto* boxes = new QHBoxLayout;
    top->addLayout(boxes);
    // All twelve boxes are created so that SaveAutoTestChecks can read every index; the hidden
    // ones stay unchecked and store 0.
    for (int i = 0; i < 12; ++i) {
        Check1[i] = new QCheckBox(zh(captions[i]), this);
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        boxes->addWidget(Check1[i]);
        // Only the channels (always) and the radio functions are offered.
        Check1[i]->setVisible(i == 0 || i == 4);
    }
    boxes->addStretch(); // the shown boxes stay together at the left
    // Checked and locked, so AutoTestChecks[0] is 1 on every export.
    Check1[0]->setChecked(true);
    Check1[0]->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Command1 = new QPushButton(zh("导出"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(zh("取消"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    top->addLayout(buttons);
    setMinimumWidth(320);
    connect(Command1, &QPushButton::clicked, this, &Frm_AutoTest::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    // Stays raised for the dialog's whole life, so ConnectServiceTools' AutoTestMode hook reports
    // true while the image is built from here.
    Mod_AutoTest::AutoTestMode = -1;
}

Frm_AutoTest::~Frm_AutoTest() {
    Mod_AutoTest::AutoTestMode = 0;
}

// Accept, reject and Escape all come through here, so the mode drops as soon as the dialog closes,
// before it is deleted.
void Frm_AutoTest::done(int result) {
    Mod_AutoTest::AutoTestMode = 0;
    QDialog::done(result);
}

void Frm_AutoTest::SaveAutoTestChecks() {
    for (int i = 0; i < 12; ++i)
        Mod_AutoTest::AutoTestChecks[i] = Check1[i]->isChecked() ? 1 : 0;
}

void Frm_AutoTest::Command1_Click() {
    // Stored first, so the image build below sees the current choices through the AutoTestChecked
    // hook.
    SaveAutoTestChecks();
    const QString fileName = FileDialog::getSaveFileName(this, windowTitle(), kProductionFolder, QString(),
                                                         zh("电调生产频") + QStringLiteral(" (*.EPM)"));
    if (fileName.isEmpty())
        return;
    ModComm::ClearCommData();
    // Set to -1 before the build, so a 0 afterwards can only come from SetCommData itself.
    ModComm::ImageBuildOK = -1;
    ModComm::SetCommData();
    if (ModComm::ImageBuildOK == 0) {
        // A half-built image must not reach the production line.
        MessageBox::show(zh("错误！数据生成失败，文件未写入！"));
        return;
    }
    QString reason;
    if (!Mod_AutoTest::WriteEPMFile(fileName, &reason))
        MessageBox::show(zh("错误！文件无法操作！") + QStringLiteral("\r\n") +
                         QDir::toNativeSeparators(fileName) + QStringLiteral("\r\n") + reason);
    accept();
}
