/*
 * Runs the ANI-call composer that the DTMF dialog opens: one call type, a code box of up to three
 * digits, and OK and Cancel. The code box is padded to three digits with trailing zeros when the
 * focus moves to another control in this dialog, and again when OK is pressed. OK reads the
 * separator and own ID from the DTMF dialog's own widgets, joins them to the code, and writes the
 * result into the DTMF code box whose index that dialog keeps in CodeBoxIndex. Nothing is written
 * into the DTMF dialog except by OK.
 */
#include "signalling/FrmDTMFSpecial.h"

#include "core/ModFunLang.h"
#include "core/ModPubFun.h"
#include "platform/widgets/EditKeyFilter.h"
#include "platform/widgets/SettingsForms.h"
#include "signalling/FrmDTMF.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kDigits = QStringLiteral("0123456789");

// A typed code is three digits: zeros go at the end ("5" is 500).
QString ThreeDigits(const QString& text) {
    // leftJustified only pads and never cuts, so empty text becomes "000" and "12" becomes "120";
    // the box's three-character limit keeps the text from growing longer.
    return text.leftJustified(3, QLatin1Char('0'));
}
} // namespace

FrmDTMFSpecial::FrmDTMFSpecial(FrmDTMF* dtmf) : QDialog(dtmf), Dtmf(dtmf) {
    setObjectName(QStringLiteral("FrmDTMFSpecial"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    Combo1[0] = new QComboBox(this);
    Combo1[0]->setObjectName(QStringLiteral("Combo1_0"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    SettingsForms::AddRow(grid, 0, 0, Label1, Combo1[0]);

    // The code entry lines up with the call type above it.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* codeRow = new QGridLayout(Frame1);
    codeRow->setContentsMargins(0, 0, 0, 0);
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(3);
    Text1->setText(QStringLiteral("000"));
    SettingsForms::SelectAllOnFocus(Text1);
    // The filter routes the box's FocusOut events to eventFilter, where the padding happens.
    Text1->installEventFilter(this);
    Label2 = new QLabel(Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    SettingsForms::AddRow(codeRow, 0, 0, Label2, Text1);
    grid->addWidget(Frame1, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    codeRow->setColumnStretch(1, 1);

    SettingsForms::AddOkCancelRow(this, top, CommandOK, CommandCancel);
    SettingsForms::SetTabOrder({Combo1[0], Text1, CommandOK, CommandCancel});

    auto* keys = new EditKeyFilter(this);
    keys->filterChars(Text1, kDigits, false, 3);
    keys->enterMovesFocusIn(this);

    connect(Combo1[0], &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(0); });
    connect(CommandOK, &QPushButton::clicked, this, &FrmDTMFSpecial::CommandOK_Click);
    Form_Load();
}

void FrmDTMFSpecial::Form_Load() {
    const ModFunLang::TextCacheScope sameTexts;
    setWindowTitle(QStringLiteral("DTMF Special Call"));
    Label1->setText(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60064")));
    Label2->setText(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60076")));
    // Both labels get the wider label's width, so the code box lines up under the call-type list.
    const int labelWidth = qMax(Label1->sizeHint().width(), Label2->sizeHint().width());
    Label1->setMinimumWidth(labelWidth);
    Label2->setMinimumWidth(labelWidth);
    SettingsForms::FillCombo(Combo1[0], {QStringLiteral("ANI")});
    Combo1[0]->setCurrentIndex(0);
    Frame1->setVisible(true);
    ModPubFun::SetOKCancelCaption(this);
    SettingsForms::RoomForTitle(this);
}

void FrmDTMFSpecial::Combo1_Click(int) {
    if (Combo1[0]->currentIndex() == 0)
        Frame1->setVisible(true);
}

bool FrmDTMFSpecial::eventFilter(QObject* watched, QEvent* event) {
    // The padding runs only when the focus moves to another control in this window, and the event
    // is still passed on to QDialog.
    if (watched == Text1 && event->type() == QEvent::FocusOut && SettingsForms::FocusMovedWithinWindow(event))
        Text1_LostFocus();
    return QDialog::eventFilter(watched, event);
}

void FrmDTMFSpecial::Text1_LostFocus() {
    Text1->setText(ThreeDigits(Text1->text()));
}

void FrmDTMFSpecial::CommandOK_Click() {
    const int box = Dtmf->CodeBoxIndex;
    // Only the ANI type (index 0) writes anything, and only into boxes 0..17. The kill and stun
    // boxes (18, 19) are never written, but the dialog is accepted in every case. For example,
    // code "5", separator "#" and own ID "1234" give "500#1234".
    if (Combo1[0]->currentIndex() == 0 && box >= 0 && box < FrmDTMF::ComposerTargets)
        Dtmf->Text2[box]->setText(ThreeDigits(Text1->text()) + Dtmf->Combo1[5]->currentText() +
                                  Dtmf->Text3->text());
    accept();
}
