/*
 * Runs the five-tone special-call composer opened from Frm5Tone. The user picks a code-list entry
 * and a call type (message, ANI or PTTID). The message and ANI frames share one grid cell;
 * ResetSpecialFrames hides all of them before Combo1_Click shows the one that matches the type. OK
 * checks the ID length and builds a code string for the type, then passes it to
 * EncodeFiveToneCode. The static SpecialCallMode decides where that result goes: the chosen entry
 * of the working settings together with the editor's grid, or one of the editor's PTT-ID boxes.
 * The separator digit is written back only if ShownSeparator reports that it changed.
 */
#include "signalling/FrmSpecial.h"

#include "core/ModFunLang.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "platform/widgets/EditKeyFilter.h"
#include "platform/widgets/SettingsForms.h"
#include "signalling/FlexGrid.h"
#include "signalling/Frm5Tone.h"
#include "signalling/SignallingTexts.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using ModFunLang::GetIniText;

namespace {

// Each character as its code in upper-case hexadecimal, without leading zeros.
QString HexPairs(const QString& text) {
    // Given the box's character filter, every character is in the range 0x30..0x5A and yields
    // exactly two digits, so "HI" gives "4849".
    QString hex;
    for (const QChar c : text)
        hex += QString::number(c.unicode(), 16).toUpper();
    return hex;
}

} // namespace

FrmSpecial::FrmSpecial(Frm5Tone* owner) : QDialog(owner), Owner(owner) {
    setObjectName(QStringLiteral("FrmSpecial"));
    auto* top = new QVBoxLayout(this);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* choice = new QGridLayout(Frame1);
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(Frame1);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Combo1[i] = new QComboBox(Frame1);
        Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        SettingsForms::AddRow(choice, i, 0, Label1[i], Combo1[i]);
    }
    top->addWidget(Frame1);

    // The three call frames lie on one another; at most one is shown.
    auto* frames = new QWidget(this);
    auto* stack = new QGridLayout(frames);
    stack->setContentsMargins(0, 0, 0, 0);
    Frame2 = new QGroupBox(frames);
    Frame3 = new QGroupBox(frames);
    Frame4 = new QGroupBox(frames);
    for (auto [box, name] :
         {std::pair{Frame2, "Frame2"}, std::pair{Frame3, "Frame3"}, std::pair{Frame4, "Frame4"}}) {
        box->setObjectName(QLatin1String(name));
        box->hide();
        stack->addWidget(box, 0, 0, Qt::AlignTop);
    }
    for (int i = 0; i < 2; ++i) {
        Label2[i] = new QLabel(this);
        Label2[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setMaxLength(5);
    }
    auto* message = new QGridLayout(Frame2);
    SettingsForms::AddRow(message, 0, 0, Label2[0], Text1[0]);
    Label3 = new QLabel(Frame2);
    Label3->setObjectName(QStringLiteral("Label3"));
    Text2 = new QLineEdit(Frame2);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(16);
    SettingsForms::AddRow(message, 1, 0, Label3, Text2);

    auto* group = new QGridLayout(Frame3);
    Label4 = new QLabel(Frame3);
    Label4->setObjectName(QStringLiteral("Label4"));
    Combo2 = new QComboBox(Frame3);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    SettingsForms::AddRow(group, 0, 0, Label4, Combo2);

    auto* ani = new QGridLayout(Frame4);
    SettingsForms::AddRow(ani, 0, 0, Label2[1], Text1[1]);
    Label5 = new QLabel(Frame4);
    Label5->setObjectName(QStringLiteral("Label5"));
    Combo3 = new QComboBox(Frame4);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    SettingsForms::AddRow(ani, 1, 0, Label5, Combo3);
    top->addWidget(frames);
    top->addStretch();

    SettingsForms::AddOkCancelRow(this, top, CommandOK, CommandCancel);
    connect(Combo1[1], &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(1); });
    connect(CommandOK, &QPushButton::clicked, this, &FrmSpecial::CommandOK_Click);

    auto* keys = new EditKeyFilter(this);
    keys->enterMovesFocusIn(this);
    for (QLineEdit* id : Text1) {
        // Both ID boxes accept only digits and A, with at most five characters.
        keys->filterChars(id, QStringLiteral("0123456789A"), true, 5);
        SettingsForms::SelectAllOnFocus(id);
        // The filter sends the ID boxes' FocusOut events to eventFilter for the length check.
        id->installEventFilter(this);
    }
    keys->filterChars(Text2, QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), true, 16);
    SettingsForms::SelectAllOnFocus(Text2);

    // Form_Load must run before the sizes are measured, because the label texts and list contents
    // it sets change each frame's sizeHint.
    Form_Load();
    // Room for the largest frame, so the dialog keeps its size whichever call type is chosen.
    QSize room;
    for (QGroupBox* box : {Frame2, Frame3, Frame4})
        room = room.expandedTo(box->sizeHint());
    frames->setMinimumSize(room);
}

void FrmSpecial::Form_Load() {
    const ModFunLang::TextCacheScope sameTexts;
    setWindowTitle(GetIniText("OPTION", "60062"));
    Label1[0]->setText(GetIniText("OPTION", "60063"));
    Label1[1]->setText(GetIniText("OPTION", "60064"));
    SettingsForms::FillCombo(Combo1[1],
                             {GetIniText("OPTION", "60073"), QStringLiteral("ANI"), QStringLiteral("PTTID")});
    Frame2->setTitle(GetIniText("OPTION", "60073"));
    CommandOK->setText(GetIniText("OPTION", "60024"));
    CommandCancel->setText(GetIniText("OPTION", "60025"));
    Label2[0]->setText(GetIniText("OPTION", "60076"));
    Label2[1]->setText(GetIniText("OPTION", "60076"));
    Label5->setText(GetIniText("OPTION", "60313"));
    Label3->setText(GetIniText("OPTION", "60077"));
    Label4->setText(GetIniText("OPTION", "60078"));
    // For a PTT-ID target no code-list entry is written, so the entry list is hidden and its label
    // names the begin code (mode 1) or the end code (mode 2).
    if (SpecialCallMode == 1 || SpecialCallMode == 2) {
        Label1[0]->setText(SpecialCallMode == 1 ? GetIniText("OPTION", "60302")
                                                : GetIniText("OPTION", "60303"));
        Combo1[0]->hide();
    }
    InitSpecialLists();
    ResetSpecialFrames();
    Combo1[1]->setCurrentIndex(0);
}

void FrmSpecial::InitSpecialLists() {
    QStringList digits;
    // Index i holds hex digit i (0..F), so SeparatorDigit maps straight to a list index.
    for (int i = 0; i < 16; ++i)
        digits << QString::number(i, 16).toUpper();
    SettingsForms::FillCombo(Combo3, digits);
    const QStringList entries = ModShowFreFun::NumberItems(0, 99);
    SettingsForms::FillCombo(Combo1[0], entries);
    // Grid row r shows entry r-1, since OK writes entry e to row e+1. Row 5 preselects entry 4,
    // and row 0 falls back to entry 0.
    Combo1[0]->setCurrentIndex(Owner->MSHFlexGrid1->Row() > 0 ? Owner->MSHFlexGrid1->Row() - 1 : 0);
    SettingsForms::FillCombo(Combo2, entries);
    Combo2->setCurrentIndex(0);
}

void FrmSpecial::ResetSpecialFrames() {
    for (QGroupBox* box : {Frame2, Frame3, Frame4})
        box->hide();
    // A separator no digit stands for shows the first; it is kept unless another is chosen.
    const int separator = Codeplug::SettingsWork.FiveTone.SeparatorDigit;
    Combo3->setCurrentIndex(separator >= 0 && separator < 16 ? separator : 0);
    // This records the separator as now shown, so OK can tell whether the user changed it.
    ShownSeparator.Remember(Frame4);
}

void FrmSpecial::Combo1_Click(int index) {
    if (index != 1)
        return;
    ResetSpecialFrames();
    const int type = Combo1[1]->currentIndex();
    // The PTTID type (index 2) shows no frame, because it needs neither an ID nor a message.
    if (type == 0) {
        Frame2->show();
    } else if (type == 1) {
        Frame4->setTitle(Combo1[1]->currentText());
        Frame4->show();
    }
}

void FrmSpecial::Text1_LostFocus(int index) {
    // A short ID only brings up the message; the text stays in the box as it is.
    if (Text1[index]->text().size() < 5)
        SignallingTexts::ShowShortIdMessage();
}

bool FrmSpecial::eventFilter(QObject* watched, QEvent* event) {
    // The isVisible check skips focus changes that happen while the dialog is not on screen.
    if (event->type() == QEvent::FocusOut && isVisible()) {
        // A click on OK, which checks the ID itself, or on Cancel, which needs none, is no move
        // to another box.
        if (SettingsForms::FocusMovedWithinWindow(event, {CommandOK, CommandCancel}))
            Text1_LostFocus(watched == Text1[0] ? 0 : 1);
    }
    // Returning false lets the ID box still receive its own FocusOut handling.
    return false;
}

void FrmSpecial::CommandOK_Click() {
    const int type = Combo1[1]->currentIndex();
    // The type index is also the index of that type's ID box. A short ID shows the message and
    // keeps the dialog open; PTTID is never checked.
    if ((type == 0 || type == 1) && Text1[type]->text().size() < 5) {
        Text1_LostFocus(type);
        return;
    }
    const int entry = Combo1[0]->currentIndex();
    const QString id0 = Text1[0]->text();
    const QString id1 = Text1[1]->text();
    const QString message = HexPairs(Text2->text());
    const QString separator = Combo3->currentText();
    const QString ownId = Owner->Text2->text();
    const int mode = SpecialCallMode;

    QString code;
    QString cell;
    if (type == 0) {
        // The hex pairs of the message from the 9th character on are left alone by the coder.
        code = QStringLiteral("E1") + id0 + QLatin1Char('E') + message;
        cell = id0 + QLatin1Char(' ') + GetIniText("OPTION", "60084") + Text2->text();
    } else if (type == 1) {
        // In the code list the literal text SelfID goes where the own ID would be, while PTT-ID
        // targets get the editor's own ID. For example, ID "12345", separator "B" and own ID
        // "67890" in mode 1 give "12345B67890".
        code = id1 + separator + (mode == 0 ? QStringLiteral("SelfID") : ownId);
        cell = id1 + separator;
    } else if (type == 2) {
        // The PTTID type leaves cell empty, so its grid cell is cleared.
        code = QStringLiteral("E6") + (mode == 0 ? QStringLiteral("SelfID") : ownId);
    }

    if (mode == 0 && entry >= 0 && entry < 100) {
        FiveToneCodeEntry& e = Codeplug::SettingsWork.FiveTone.Codes[entry];
        // CodeLength counts the characters of the unencoded string, not of the encoded one.
        e.CodeLength = Byte(code.size());
        e.Code = FixedText(ModPubFun::EncodeFiveToneCode(code, ownId), 40);
        // code is empty only when no call type is selected, and then the entry is marked unused.
        Owner->MarkEntryUsed(entry + 1, !code.isEmpty());
        // Column 2 gets the readable call and column 1 the call-type name.
        Owner->MSHFlexGrid1->SetTextMatrix(entry + 1, 2, cell);
        Owner->MSHFlexGrid1->SetTextMatrix(entry + 1, 1, Combo1[1]->currentText());
    } else if (mode == 1 || mode == 2) {
        // Mode 1 goes to PTT-ID slot 0 (begin) and mode 2 to slot 1 (end).
        Owner->SetPttIdText(mode - 1, ModPubFun::EncodeFiveToneCode(code, ownId));
    }
    // The separator is stored in every mode, but only when it was changed and a digit is selected.
    if (ShownSeparator.Changed({Combo3}) && Combo3->currentIndex() >= 0)
        Codeplug::SettingsWork.FiveTone.SeparatorDigit = Integer(Combo3->currentIndex());
    accept();
}
