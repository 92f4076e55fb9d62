#include "link/widgets/FrmProgress.h"

#include "core/ModMain.h"
#include "link/ModCommFun.h"
#include "link/ModFun_Pro.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
QPointer<FrmProgress> openForm;
} // namespace

FrmProgress::FrmProgress(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmProgress"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMinimumWidth(320);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // The words end just before the percentage.
    auto* line = new QHBoxLayout;
    line->addStretch();
    line->addWidget(Label1);
    line->addWidget(Label2);
    line->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressBar1);
    layout->addLayout(line);
    ProgressChangShowByLanguage();
    SetProgressValue(0);
    ProgressBar1->setValue(0);
    Label2->setText(QStringLiteral("0%"));
}

FrmProgress::~FrmProgress() = default;

FrmProgress* FrmProgress::OpenForm() {
    return openForm;
}

void FrmProgress::ProgressChangShowByLanguage() {
    const long operation = ModFun_Pro::LinkOperation;
    if (operation >= 0 && operation < long(ModMain::CommMessageTable.LinkTitle.size()))
        setWindowTitle(ModMain::BilingualText(ModMain::CommMessageTable.LinkTitle[size_t(operation)]));
    Label1->setText(ModMain::BilingualText(ModMain::CommMessageTable.ProgressLabel));
}

void FrmProgress::SetProgressValue(long value) {
    if (!openForm)
        return;
    const int percent = int(std::clamp<long>(value, 0, 100));
    openForm->ProgressBar1->setValue(percent);
    openForm->Label2->setText(QString::number(percent) + QLatin1Char('%'));
}

void FrmProgress::CloseOpenForm() {
    if (openForm && !openForm->m_closing) {
        openForm->m_closing = true;
        openForm->done(QDialog::Accepted);
    }
    openForm = nullptr;
}

void FrmProgress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    openForm = this;
    // Started from the dialog's own event loop: a session that ends at its first frame (a
    // port gone meanwhile) closes the dialog, and a dialog closed before exec() has entered
    // its loop would leave exec() waiting for ever.
    QMetaObject::invokeMethod(
        this,
        [] {
            if (ModFun_Pro::LinkOperation == 1 || ModFun_Pro::LinkOperation == 2)
                ModCommFun::SendProgramCommand();
        },
        Qt::QueuedConnection);
}

void FrmProgress::closeEvent(QCloseEvent* event) {
    if (!m_closing && openForm == this && ModFun_Pro::LinkOperation != 0) {
        // Closed by hand while the session runs: it ends as a failure.
        ModFun_Pro::EndCommunication(false);
    }
    if (openForm == this)
        openForm = nullptr;
    QDialog::closeEvent(event);
}

void FrmProgress::reject() {
    if (!m_closing && openForm == this && ModFun_Pro::LinkOperation != 0) {
        ModFun_Pro::EndCommunication(false);
        return; // the session's end has closed the dialog
    }
    QDialog::reject();
}
