/*
 * Edits the options through Codeplug::OptionsWork. It has 31 lists placed into six frames by
 * kPlaces, a password checkbox with its box, and seven one-character boxes for the power-on text.
 * CodeplugText::OptionLists()[i] binds list i to a field and a storage kind: position, number,
 * one-based channel, or none. Form_Load copies OptionsMain into OptionsWork and shows it while
 * FormLoaded is false. After loading, each list choice writes OptionsWork at once, while the texts
 * are written only on OK, which then copies OptionsWork into OptionsMain.
 */
#include "settings/FrmOption.h"

#include "core/CodeplugText.h"
#include "core/FieldRules.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "platform/widgets/CharValidator.h"
#include "platform/widgets/EditKeyFilter.h"
#include "platform/widgets/SettingsForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

using Codeplug::OptionsWork;

namespace {

using CodeplugText::OptionStore;

// Which frame holds each combo box (0: none), and its place there (row, column).
struct Place {
    int frame, row, column;
};
// Index i places Combo1[i]. Index 4 is the only one in frame 0, so it is hidden. Index 25 goes to
// frame 6, row 0, column 1. Frames 3 and 4 start at row 1 because row 0 there holds the password
// row and the power-on text row.
const std::array<Place, 31> kPlaces = {{
    {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {2, 3, 0}, {0, 0, 0}, {2, 4, 0}, {2, 5, 0}, {4, 1, 0},
    {4, 2, 0}, {4, 3, 0}, {5, 0, 0}, {5, 1, 0}, {5, 2, 0}, {1, 0, 0}, {1, 1, 0}, {3, 1, 0},
    {3, 2, 0}, {3, 3, 0}, {6, 0, 0}, {6, 1, 0}, {6, 2, 0}, {6, 3, 0}, {6, 4, 0}, {6, 5, 0},
    {6, 6, 0}, {6, 0, 1}, {6, 1, 1}, {6, 2, 1}, {6, 3, 1}, {6, 4, 1}, {6, 5, 1},
}};

using FieldRules::TextField;
// References fetched once when the file's statics are set up, then used by the validators and key
// filters.
const FieldRules::TextRule& kPassword = FieldRules::Rule(TextField::PowerOnPassword);
const FieldRules::TextRule& kDisplay = FieldRules::Rule(TextField::PowerOnText);

QString T(int key) {
    return ModFunLang::GetLangText(key);
}

Integer numberOf(const QString& text) {
    // The parsed value rounded to the nearest integer, so "12" stores 12.
    return Integer(std::nearbyint(ModPubFun::GetNumValue(text, 1)));
}

QString fixedText(const QString& text, int length) {
    // Normalised, then padded with spaces or cut to exactly `length`: with 6, "12" becomes "12"
    // plus four spaces, and "12345678" becomes "123456".
    return ModShowFreFun::FixStrToText(text).leftJustified(length, QLatin1Char(' '), true);
}

} // namespace

FrmOption::FrmOption(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmOption"));
    auto* top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);
    std::array<QGridLayout*, 7> grids{};
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    // grids[0] stays null, so a frame number indexes grids and Frame3 directly.
    for (int f = 1; f <= 6; ++f) {
        Frame3[f] = new QGroupBox(this);
        Frame3[f]->setObjectName(QStringLiteral("Frame3_%1").arg(f));
        grids[f] = new QGridLayout(Frame3[f]);
    }
    // Work mode first, as the radio's menu has it; the two columns of about equal height keep
    // the dialog within a small screen.
    for (int f : {2, 1, 3})
        left->addWidget(Frame3[f]);
    for (int f : {4, 5, 6})
        right->addWidget(Frame3[f]);
    left->addStretch();
    right->addStretch();
    // Frame 6 uses rows 0-6, so the spare row 7 takes the extra height.
    grids[6]->setRowStretch(7, 1); // the rows keep together at the top

    for (int i = 0; i < 31; ++i) {
        Combo1[i] = new QComboBox(this);
        Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Label1[i] = new QLabel(this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        const Place& place = kPlaces[i];
        // Hidden lists are still created and kept in Combo1, so each index stays aligned with its
        // binding in OptionLists.
        if (place.frame == 0) {
            Combo1[i]->hide();
            Label1[i]->hide();
        } else {
            SettingsForms::AddRow(grids[place.frame], place.row, place.column, Label1[i], Combo1[i]);
        }
    }

    Check1[0] = new QCheckBox(Frame3[3]);
    Check1[0]->setObjectName(QStringLiteral("Check1_0"));
    Text2 = new QLineEdit(Frame3[3]);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(kPassword.Length);
    // Digits are typed; characters the stored password holds besides may stay while it is edited.
    Text2->setValidator(new CharValidator([this] { return kPassword.Characters + PasswordExtraChars; },
                                          kPassword.Capitals, [] { return kPassword.Length; }, Text2));
    SettingsForms::SelectAllOnFocus(Text2);
    grids[3]->addWidget(Check1[0], 0, 0, Qt::AlignRight);
    grids[3]->addWidget(Text2, 0, 1);
    // Ticking the password shows the box: nothing else moves.
    SettingsForms::KeepPlaceWhenHidden(Text2);

    Label2 = new QLabel(Frame3[4]);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* textRow = new QHBoxLayout;
    textRow->setSpacing(2);
    for (int i = 0; i < 8; ++i) {
        Text1[i] = new QLineEdit(Frame3[4]);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setMaxLength(1);
        // Room for two of the wide letter W plus 8 pixels of frame.
        Text1[i]->setFixedWidth(Text1[i]->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 2 + 8);
        Text1[i]->setAlignment(Qt::AlignCenter);
        Text1[i]->setValidator(new CharValidator(kDisplay.Characters, kDisplay.Capitals, 1, Text1[i]));
        SettingsForms::SelectAllOnFocus(Text1[i]);
        textRow->addWidget(Text1[i]);
    }
    textRow->addStretch();
    // Only seven characters are edited; OK pads the eighth with a space, and only when a box
    // changed.
    Text1[7]->hide();
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grids[4]->addWidget(Label2, 0, 0);
    grids[4]->addLayout(textRow, 0, 1);

    SettingsForms::AddOkCancelRow(this, top, CommandOK, CommandCancel);

    // Frame by frame as shown: work mode, tail elimination, power, screen, volume, other.
    QList<QWidget*> order;
    const auto combos = [&order, this](std::initializer_list<int> indexes) {
        for (int i : indexes)
            order << Combo1[i];
    };
    combos({0, 1, 2, 3, 5, 6, 13, 14});
    order << Check1[0] << Text2;
    combos({15, 16, 17});
    for (int i = 0; i < 7; ++i)
        order << Text1[i];
    combos({7, 8, 9, 10, 11, 12, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30});
    order << CommandOK << CommandCancel;
    SettingsForms::SetTabOrder(order);

    auto* keys = new EditKeyFilter(this);
    keys->enterMovesFocusIn(this);
    EditKeyFilter::TextRule digits;
    digits.printable = EditKeyFilter::allowOnly(kPassword.Characters, kPassword.Capitals);
    // Typing in the password box is limited to the rule's characters and capitals.
    keys->filterText(Text2, digits);
    // Once a character is in, the focus moves on to the next box.
    EditKeyFilter::TextRule display;
    display.printable = EditKeyFilter::allowOnly(kDisplay.Characters, kDisplay.Capitals);
    display.tabAfterChar = true;
    for (QLineEdit* box : Text1)
        keys->filterText(box, display);

    Form_Load();

    // Connected only after Form_Load, so showing the data writes nothing back. Combo1_Click's
    // FormLoaded check guards as well.
    for (int i = 0; i < 31; ++i) {
        connect(Combo1[i], &QComboBox::currentIndexChanged, this, [this, i] { Combo1_Click(i); });
        // Picking the item already shown is a choice too (it may stand for a value outside the list).
        connect(Combo1[i], &QComboBox::activated, this, [this, i] { Combo1_Click(i); });
    }
    connect(Check1[0], &QCheckBox::clicked, this, [this] { Check1_Click(0); });
    connect(CommandOK, &QPushButton::clicked, this, &FrmOption::CommandOK_Click);
}

void FrmOption::Form_Load() {
    // Band 0 radios have no VFO/memory switch.
    if (ModMain::BandIndex == 0) {
        for (int i : {2, 5}) {
            Label1[i]->hide();
            Combo1[i]->hide();
        }
    }
    // Combo1_Click returns at once until this turns true.
    FormLoaded = false;
    LoadLanguageText();
    InitOptionLists();
    ShowOptionData();
    Shown.Remember(this);
    FormLoaded = true;
}

void FrmOption::LoadLanguageText() {
    setWindowTitle(T(1701));
    for (int i = 0; i < 31; ++i)
        Label1[i]->setText(T(CodeplugText::OptionLists()[i].CaptionKey));
    Label2->setText(T(1739));
    Check1[0]->setText(T(5200));
    static constexpr std::array<int, 7> frameKeys = {0, 5401, 5402, 5403, 5404, 5405, 5406};
    for (int f = 1; f <= 6; ++f)
        Frame3[f]->setTitle(T(frameKeys[f]));
    ModPubFun::SetOKCancelCaption(this);
}

void FrmOption::InitOptionLists() {
    for (int i = 0; i < 31; ++i)
        SettingsForms::FillCombo(Combo1[i], CodeplugText::OptionListItems(i));
}

void FrmOption::ShowOptionData() {
    OptionsWork = Codeplug::OptionsMain;
    for (int i = 0; i < 31; ++i) {
        const CodeplugText::OptionList& binding = CodeplugText::OptionLists()[i];
        if (binding.Store == OptionStore::None)
            continue;
        // The bound field is read through a member pointer. A Number is found by its text, and a
        // Channel is stored zero-based, so a stored 4 shows as "5".
        const int value = OptionsWork.*binding.Field;
        QComboBox* combo = Combo1[i];
        switch (binding.Store) {
        case OptionStore::Position:
            ModPubFun::SelectComboByIndex(combo, value);
            break;
        case OptionStore::Number:
            combo->setCurrentText(ModPubFun::FindComboText(combo, QString::number(value), QString()));
            break;
        case OptionStore::Channel:
            combo->setCurrentText(ModPubFun::FindComboText(combo, QString::number(value + 1), QString()));
            break;
        case OptionStore::None:
            break;
        }
    }

    // The radio may hand back any byte here; values the box cannot show stay as they are.
    {
        const QSignalBlocker blocker(Check1[0]);
        const int on = OptionsWork.PowerOnPasswordOn;
        // 0 shows unticked, 1 ticked and any other byte partly ticked, so an odd value isn't lost
        // just by showing it. The blocker keeps the load from emitting the box's signals.
        Check1[0]->setCheckState(on == 0 ? Qt::Unchecked : on == 1 ? Qt::Checked : Qt::PartiallyChecked);
    }
    // The password is shown as stored, letters included; only digits can be typed.
    const QString password = ModShowFreFun::FixStrToText(OptionsWork.PowerOnPassword);
    // Each stored character outside the rule is collected once, so a stored "12AB" under a
    // digits-only rule gives "AB".
    PasswordExtraChars.clear();
    for (QChar c : password)
        if (!kPassword.Characters.contains(c) && !PasswordExtraChars.contains(c))
            PasswordExtraChars += c;
    Text2->setText(password);
    // Padded to seven characters so every box has a character to index; a space shows as an empty
    // box.
    const QString text = ModShowFreFun::FixStrToText(OptionsWork.PowerOnText).leftJustified(7);
    for (int i = 0; i < 7; ++i)
        Text1[i]->setText(text[i] == QLatin1Char(' ') ? QString() : QString(text[i]));
    RefreshCheckEnable();
    RefreshOptionEnables();
}

void FrmOption::RefreshCheckEnable() {
    // Any nonzero flag, including an odd byte, shows the box.
    Text2->setVisible(OptionsWork.PowerOnPasswordOn >= 1);
}

void FrmOption::RefreshOptionEnables() {
    // Work mode position 1 forces the next list to position 1 and locks it. Position 1 of that
    // list then disables lists 2 and 5.
    if (Combo1[0]->currentIndex() == 1) {
        Combo1[1]->setCurrentIndex(1);
        Combo1[1]->setEnabled(false);
    } else {
        Combo1[1]->setEnabled(true);
    }
    const bool memoryOnly = Combo1[1]->currentIndex() == 1;
    Combo1[2]->setEnabled(!memoryOnly);
    Combo1[5]->setEnabled(!memoryOnly);
}

// A single pick can arrive through both activated and currentIndexChanged; the write repeats the
// same value. A Channel list showing "5" stores 4. A None binding returns before the refresh.
void FrmOption::Combo1_Click(int index) {
    if (!FormLoaded)
        return;
    const CodeplugText::OptionList& binding = CodeplugText::OptionLists()[index];
    QComboBox* combo = Combo1[index];
    switch (binding.Store) {
    case OptionStore::Position:
        OptionsWork.*binding.Field = Integer(combo->currentIndex());
        break;
    case OptionStore::Number:
        OptionsWork.*binding.Field = numberOf(combo->currentText());
        break;
    case OptionStore::Channel:
        OptionsWork.*binding.Field = Integer(numberOf(combo->currentText()) - 1);
        break;
    case OptionStore::None:
        return;
    }
    if (index == 0 || index == 1)
        RefreshOptionEnables();
}

void FrmOption::Check1_Click(int) {
    // After the first click the box is two-state, so only 0 or 1 is stored from then on.
    Check1[0]->setTristate(false);
    OptionsWork.PowerOnPasswordOn = Check1[0]->isChecked() ? 1 : 0;
    RefreshCheckEnable();
}

void FrmOption::CommandOK_Click() {
    // The texts are stored anew only when the user changed their boxes: as loaded they may
    // hold what the boxes cannot show (an eighth character, the NUL ending a short text).
    if (Shown.Changed({Text2}))
        OptionsWork.PowerOnPassword = fixedText(Text2->text(), 6);
    if (Shown.Changed({Text1[0], Text1[1], Text1[2], Text1[3], Text1[4], Text1[5], Text1[6]})) {
        QString text;
        for (int i = 0; i < 7; ++i)
            text += Text1[i]->text().isEmpty() ? QStringLiteral(" ") : Text1[i]->text().left(1);
        OptionsWork.PowerOnText = text.leftJustified(8, QLatin1Char(' '), true);
    }
    // List choices were written into OptionsWork as they were made, so this copy carries them
    // along with the texts.
    Codeplug::OptionsMain = OptionsWork;
    accept();
}
