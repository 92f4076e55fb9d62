/*
 * Builds the import review dialog and keeps it in step with the chosen options. The caller passes
 * the first result and a Reader, so the dialog never opens the file itself. Each change of
 * Replace, the From check or its spin box calls Read with fresh ImportOptions and stores the
 * result in Shown. ShowResult then redraws the heading, the text box and OK's enabled state from
 * Shown. OK only accepts; the caller takes the outcome through Result().
 */
#include "mainwindow/FrmChannelImport.h"

#include "core/ModFunLang.h"
#include "core/ModPubFun.h"
#include "platform/widgets/SettingsForms.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using ModFunLang::GetLangText;

FrmChannelImport::FrmChannelImport(Reader read, ChannelCsv::ImportResult first, QWidget* parent)
    : QDialog(parent), Read(std::move(read)), Shown(std::move(first)) {
    setObjectName(QStringLiteral("FrmChannelImport"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    // A problem names the cell's text, which can be longer than any screen: lines wrap in the
    // box's width instead of running out of view.
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setMinimumSize(560, 240);
    CheckReplace = new QCheckBox(this);
    CheckReplace->setObjectName(QStringLiteral("CheckReplace"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    CheckFrom = new QCheckBox(this);
    CheckFrom->setObjectName(QStringLiteral("CheckFrom"));
    SpinFrom = new QSpinBox(this);
    SpinFrom->setObjectName(QStringLiteral("SpinFrom"));
    // Channel numbers start at 1 here. The box stays disabled until CheckFrom is ticked, because
    // its value is ignored while the check is clear.
    SpinFrom->setRange(1, kNormalChannels);
    SpinFrom->setEnabled(false);

    auto* replaceRow = new QHBoxLayout;
    replaceRow->addWidget(CheckReplace);
    replaceRow->addWidget(Label2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Text1, 1);
    layout->addLayout(replaceRow);
    auto* fromRow = new QHBoxLayout;
    fromRow->addWidget(CheckFrom);
    fromRow->addWidget(SpinFrom);
    fromRow->addStretch(1);
    layout->addLayout(fromRow);
    SettingsForms::AddOkCancelRow(this, layout, CommandOK, CommandCancel);

    setWindowTitle(GetLangText(1091));
    CheckReplace->setText(GetLangText(1092));
    Label2->setText(GetLangText(1093));
    CheckFrom->setText(GetLangText(1096));
    ModPubFun::SetOKCancelCaption(this);

    connect(CheckReplace, &QCheckBox::clicked, this, &FrmChannelImport::CheckReplace_Click);
    // The start channel is part of the options, so toggling the check changes the import and it is
    // read again.
    connect(CheckFrom, &QCheckBox::clicked, this, [this] {
        SpinFrom->setEnabled(CheckFrom->isChecked());
        ReadAgain();
    });
    // While CheckFrom is clear the options carry 0 whatever the spin box holds, so a new value
    // there would change nothing and is not read.
    connect(SpinFrom, &QSpinBox::valueChanged, this, [this] {
        if (CheckFrom->isChecked())
            ReadAgain();
    });
    connect(CommandOK, &QPushButton::clicked, this, &QDialog::accept);
    ShowResult();
}

void FrmChannelImport::CheckReplace_Click() {
    // Replace changes what is cleared and may bring a refusal: the list is read again.
    ReadAgain();
}

void FrmChannelImport::ReadAgain() {
    // With Replace ticked and From ticked at 5, this asks for ImportOptions(Replace, 5). With both
    // clear, it asks for (Merge, 0), the same as the first result.
    Shown = Read(ChannelCsv::ImportOptions(CheckReplace->isChecked() ? ChannelCsv::ImportMode::Replace
                                                                     : ChannelCsv::ImportMode::Merge,
                                           CheckFrom->isChecked() ? SpinFrom->value() : 0));
    ShowResult();
}

void FrmChannelImport::ShowResult() {
    QStringList lines;
    // A file error wins over row problems, which win over the summary. Both refusals share heading
    // 1094; only a clean result gets 1095.
    if (!Shown.FileError.isEmpty()) {
        Label1->setText(GetLangText(1094));
        lines << Shown.FileError;
    } else if (!Shown.Problems.isEmpty()) {
        Label1->setText(GetLangText(1094));
        lines = Shown.Problems;
    } else {
        Label1->setText(GetLangText(1095));
        lines = ChannelCsv::SummaryLines(Shown);
    }
    Text1->setPlainText(lines.join(QLatin1Char('\n')));
    // OK is enabled only when Shown.Accepted() holds, so a refused list cannot be confirmed.
    CommandOK->setEnabled(Shown.Accepted());
}
