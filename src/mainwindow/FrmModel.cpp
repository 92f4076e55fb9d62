/*
 * Shows the programmed model, which is fixed, and the band, which can be changed. Picking a band
 * only shows that band's text. When the band differs, OK asks for confirmation and then stores the
 * new band and its text, sets up its limits and starts a new data file. The dialog closes whether
 * or not the change was confirmed.
 */
#include "mainwindow/FrmModel.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModModel.h"
#include "core/ModPreFile.h"
#include "core/ModPubFun.h"
#include "platform/MessageBox.h"
#include "platform/widgets/SettingsForms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using ModFunLang::GetLangText;

FrmModel::FrmModel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmModel"));
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 0; i < 2; ++i) {
        Combo1[i] = new QComboBox(this);
        Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Label1[i] = new QLabel(this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        form->addRow(Label1[i], Combo1[i]);
    }
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    // Three lines of text plus room for the frame, and wide enough for band 1's text.
    Text1->setFixedHeight(Text1->fontMetrics().lineSpacing() * 3 + 12);
    Text1->setMinimumWidth(Text1->fontMetrics().horizontalAdvance(ModPreFile::GetBandText(1)) + 24);
    form->addRow(Text1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    SettingsForms::AddOkCancelRow(this, layout, CommandOK, CommandCancel);

    setWindowTitle(GetLangText(2300));
    Label1[0]->setText(GetLangText(2301));
    Label1[1]->setText(GetLangText(2302));
    ModPubFun::SetOKCancelCaption(this);

    // The model cannot be changed.
    Combo1[0]->addItem(ModModel::GetModelName(ModMain::ProgramModelCode));
    Combo1[0]->setCurrentIndex(0);
    Combo1[0]->setEnabled(false);
    Combo1[1]->addItems({QStringLiteral("Band 1"), QStringLiteral("Band 2")});
    // Connected before any index is set, so the text box is filled from the start.
    connect(Combo1[1], &QComboBox::currentIndexChanged, this, &FrmModel::Combo1_Click);
    // Passing through -1 makes the next call a real change. addItems already selected index 0, so
    // with BandIndex 0 no signal would fire and the text would stay empty.
    Combo1[1]->setCurrentIndex(-1);
    Combo1[1]->setCurrentIndex(ModMain::BandIndex);

    connect(CommandOK, &QPushButton::clicked, this, &FrmModel::CommandOK_Click);
}

void FrmModel::Combo1_Click(int index) {
    Text1->setPlainText(ModPreFile::GetBandText(index));
}

void FrmModel::CommandOK_Click() {
    // Nothing is changed for the band already in use or for no selection (-1). The messages are
    // picked by the current language. Cancel on the warning keeps the old band, but the dialog is
    // still accepted.
    const int band = Combo1[1]->currentIndex();
    if (band != ModMain::BandIndex && band >= 0) {
        const auto& messages = ModMain::CommMessageTable;
        const int li = ModMain::LanguageIndex;
        if (MessageBox::show(messages.FreqClearWarning[li], MessageBox::Buttons::OkCancel,
                             MessageBox::Icon::Warning,
                             messages.WarningTitle[li]) == MessageBox::Answer::Ok) {
            ModMain::BandIndex = std::int16_t(band);
            ModMain::BandText = ModPreFile::GetBandText(band);
            ModMain::InitBandLimits();
            ModPreFile::NewDataFile();
        }
    }
    accept();
}
