/*
 * Shows the radio information block in a view-only dialog. The constructor lays out two disabled
 * combos, a read-only band text, thirteen disabled field boxes (box 4 is multi-line) and fifteen
 * right-aligned labels. These go in a left form, a right form and a dealer group box, and
 * SetCaptions and ShowByData then fill them. ShowByData reads ModEMG::EmbeddedInfo and fills each
 * box from a table of record-member pointers indexed by box number. The local setText lets one
 * loop write to line edits and the plain-text box alike.
 */
#include "link/widgets/FrmEMG.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "link/ModEMG.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>
#include <tuple>

namespace {
// Makes a right-aligned label with an object name, the style every label of the form uses.
QLabel* label(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Writes to a QLineEdit or a QPlainTextEdit. Any other widget type is left unchanged.
void setText(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->setPlainText(text);
}
} // namespace

FrmEMG::FrmEMG(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmEMG"));
    for (int i = 0; i < 2; ++i) {
        Combo1[size_t(i)] = new QComboBox(this);
        Combo1[size_t(i)]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Combo1[size_t(i)]->setEnabled(false);
    }
    Text2 = new QPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setEnabled(false);
    Text2->setMaximumHeight(48);
    for (int i = 0; i < 13; ++i) {
        // Only box 4, the maintenance reason, is a QPlainTextEdit, because its text can run over
        // several lines. The cast a few lines below depends on this.
        QWidget* box = i == 4 ? static_cast<QWidget*>(new QPlainTextEdit(this)) : new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setEnabled(false);
        Text1[size_t(i)] = box;
    }
    // static_cast is valid only because box 4 was created as a QPlainTextEdit in the loop above.
    static_cast<QPlainTextEdit*>(Text1[4])->setMaximumHeight(64);
    Label2 = label(this, QStringLiteral("Label2"));
    for (int i = 0; i < 15; ++i)
        Label1[size_t(i)] = label(this, QStringLiteral("Label1_%1").arg(i));
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    CommandClose = new QPushButton(this);
    CommandClose->setObjectName(QStringLiteral("CommandClose"));
    CommandHelp = new QPushButton(this);
    CommandHelp->setObjectName(QStringLiteral("CommandHelp"));
    CommandHelp->setVisible(false);

    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    auto* dealer = new QFormLayout(Frame1);
    for (QFormLayout* form : {left, right, dealer})
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Rows follow screen order, not box numbers. For example, Label1[0] stands beside Text1[6], so
    // each pairing here must keep a label beside the box its caption describes.
    left->addRow(Label1[1], Combo1[0]);
    left->addRow(Label1[2], Combo1[1]);
    left->addRow(QString(), Text2);
    left->addRow(Label1[3], Text1[1]);
    left->addRow(Label1[0], Text1[6]);
    left->addRow(Label1[4], Text1[2]);
    left->addRow(Label1[5], Text1[3]);
    // The reason row's label cell holds two stacked labels (6 and 7), pushed to the top by the
    // stretch so they stay beside the first line of the taller box.
    auto* reason = new QWidget(this);
    auto* reasonLabels = new QVBoxLayout(reason);
    reasonLabels->setContentsMargins(0, 0, 0, 0);
    reasonLabels->addWidget(Label1[6], 0, Qt::AlignRight);
    reasonLabels->addWidget(Label1[7], 0, Qt::AlignRight);
    reasonLabels->addStretch();
    left->addRow(reason, Text1[4]);
    right->addRow(Label2, Text1[0]);
    right->addRow(Label1[9], Text1[7]);
    right->addRow(Label1[8], Text1[5]);
    right->addRow(Label1[14], Text1[12]);
    dealer->addRow(Label1[10], Text1[8]);
    dealer->addRow(Label1[11], Text1[9]);
    dealer->addRow(Label1[12], Text1[10]);
    dealer->addRow(Label1[13], Text1[11]);
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addLayout(right);
    rightColumn->addWidget(Frame1);
    rightColumn->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(rightColumn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandHelp);
    buttons->addWidget(CommandClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    connect(CommandClose, &QPushButton::clicked, this, &QDialog::accept);

    // The two band items must exist before ShowByData selects ModEMG::ShownBand() in this combo.
    Combo1[1]->addItems({QStringLiteral("Band 1"), QStringLiteral("Band 2")});
    SetCaptions();
    ShowByData();
}

void FrmEMG::SetCaptions() {
    setWindowTitle(ModEMG::Caption(ModEMG::kTitleCaption));
    Label2->setText(ModEMG::Caption(ModEMG::kAreaCaption));
    for (int i = 0; i < 15; ++i)
        Label1[size_t(i)]->setText(ModEMG::Caption(i));
    Frame1->setTitle(ModEMG::Caption(ModEMG::kDealerCaption));
    ModFunLang::SetCloseHelpCaptions(this);
}

void FrmEMG::ShowByData() {
    const EmbeddedInfoRecord& info = ModEMG::EmbeddedInfo;
    // The model combo is cleared and refilled with its single item on each call, so repeated calls
    // do not pile up items.
    Combo1[0]->clear();
    Combo1[0]->addItem(ModMain::ModelDisplayText);
    Combo1[0]->setCurrentIndex(0);
    Combo1[1]->setCurrentIndex(ModEMG::ShownBand());
    // The band text is looked up by the combo's index after the selection above, so it matches the
    // band shown.
    Text2->setPlainText(ModPreFile::GetBandText2(Combo1[1]->currentIndex()));
    // The field each of Text1's boxes shows, by the box's number.
    static constexpr QString EmbeddedInfoRecord::*kFields[] = {
        &EmbeddedInfoRecord::AreaCode,          &EmbeddedInfoRecord::SerialNumber,
        &EmbeddedInfoRecord::ProductionDate,    &EmbeddedInfoRecord::MaintenanceDate,
        &EmbeddedInfoRecord::MaintenanceReason, &EmbeddedInfoRecord::RfFirmwareText,
        &EmbeddedInfoRecord::ManufactureCode,   &EmbeddedInfoRecord::UserCode,
        &EmbeddedInfoRecord::DealerCode,        &EmbeddedInfoRecord::StockDate,
        &EmbeddedInfoRecord::SellDate,          &EmbeddedInfoRecord::Seller,
        &EmbeddedInfoRecord::LcdFirmwareText};
    // A compile-time check keeps the field table and Text1 the same length: adding a box without
    // its field fails to build.
    static_assert(std::size(kFields) == std::tuple_size_v<decltype(Text1)>);
    for (size_t i = 0; i < std::size(kFields); ++i)
        setText(Text1[i], ModEMG::FieldText(info, kFields[i]));
}
