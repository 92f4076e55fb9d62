#include "settings/FrmOption.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "core/Mod_Show_Item.h"
#include "platform/CharValidator.h"
#include "platform/EditKeyFilter.h"
#include "platform/SettingsForms.h"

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

// How a list choice is stored: its position, the number it shows, or a channel number - 1.
enum class Kind { Position, Number, Channel, None };

struct Binding {
    Integer OptionsRecord::*field;
    Kind kind;
};

const std::array<Binding, 31> kBindings = {{
    {&OptionsRecord::ChannelLock, Kind::Position},         // 0
    {&OptionsRecord::DisplayModeA, Kind::Position},        // 1
    {&OptionsRecord::VfoMemoryA, Kind::Position},          // 2
    {&OptionsRecord::OptionChannelNo1, Kind::Channel},     // 3
    {nullptr, Kind::None},                                 // 4: shown list only
    {&OptionsRecord::VfoMemoryB, Kind::Position},          // 5
    {&OptionsRecord::OptionChannelNo2, Kind::Channel},     // 6
    {&OptionsRecord::BacklightLevel, Kind::Number},        // 7
    {&OptionsRecord::ScreenDirection, Kind::Position},     // 8
    {&OptionsRecord::MicKeyBrightness, Kind::Position},    // 9
    {&OptionsRecord::KeyBeep, Kind::Position},             // 10
    {&OptionsRecord::SpeakerVolume, Kind::Number},         // 11
    {&OptionsRecord::SpeakerSwitch, Kind::Position},       // 12
    {&OptionsRecord::TailEliminationFreq, Kind::Position}, // 13
    {&OptionsRecord::TailEliminationMode, Kind::Position}, // 14
    {&OptionsRecord::AutoPowerOn, Kind::Position},         // 15
    {&OptionsRecord::AutoPowerOff, Kind::Position},        // 16
    {&OptionsRecord::PowerOnReset, Kind::Position},        // 17
    {&OptionsRecord::SquelchLevelA, Kind::Position},       // 18
    {&OptionsRecord::SquelchLevelB, Kind::Position},       // 19
    {&OptionsRecord::ScanMethod, Kind::Position},          // 20
    {&OptionsRecord::ScanResumeTime, Kind::Position},      // 21
    {&OptionsRecord::MainSubDirection, Kind::Position},    // 22
    {&OptionsRecord::ChannelOption, Kind::Position},       // 23
    {&OptionsRecord::TimeOutTimer, Kind::Position},        // 24
    {&OptionsRecord::PilotTone, Kind::Position},           // 25
    {&OptionsRecord::NormalChannelStore, Kind::Position},  // 26
    {&OptionsRecord::SqlKeyFunction, Kind::Position},      // 27
    {&OptionsRecord::FreqStepIndex, Kind::Position},       // 28
    {&OptionsRecord::KnobMode, Kind::Position},            // 29
    {&OptionsRecord::TrfEnable, Kind::Position},           // 30
}};

// Which frame holds each combo box (0: none), and its place there (row, column).
struct Place {
    int frame, row, column;
};
const std::array<Place, 31> kPlaces = {{
    {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {2, 3, 0}, {0, 0, 0}, {2, 4, 0}, {2, 5, 0}, {4, 1, 0},
    {4, 2, 0}, {4, 3, 0}, {5, 0, 0}, {5, 1, 0}, {5, 2, 0}, {1, 0, 0}, {1, 1, 0}, {3, 1, 0},
    {3, 2, 0}, {3, 3, 0}, {6, 0, 0}, {6, 1, 0}, {6, 2, 0}, {6, 3, 0}, {6, 4, 0}, {6, 5, 0},
    {6, 6, 0}, {6, 0, 1}, {6, 1, 1}, {6, 2, 1}, {6, 3, 1}, {6, 4, 1}, {6, 5, 1},
}};

// What the password box and the power-on display boxes take.
const QString kDigits = QStringLiteral("0123456789");
const QString kDisplayChars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-");

QString T(int key) {
    return ModFunLang::GetLangText(key);
}

Integer numberOf(const QString& text) {
    return Integer(std::nearbyint(ModPubFun::GetNumValue(text, 1)));
}

QStringList offThenNumbers(int last) {
    return QStringList{T(5303)} + SettingsForms::NumberItems(1, last);
}

QString fixedText(const QString& text, int length) {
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
    grids[6]->setRowStretch(7, 1); // the rows keep together at the top

    for (int i = 0; i < 31; ++i) {
        Combo1[i] = new QComboBox(this);
        Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Label1[i] = new QLabel(this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        const Place& place = kPlaces[i];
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
    Text2->setMaxLength(6);
    // Digits are typed; characters the stored password holds besides may stay while it is edited.
    Text2->setValidator(
        new CharValidator([this] { return kDigits + PasswordExtraChars; }, false, [] { return 6; }, Text2));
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
        Text1[i]->setFixedWidth(Text1[i]->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 2 + 8);
        Text1[i]->setAlignment(Qt::AlignCenter);
        Text1[i]->setValidator(new CharValidator(kDisplayChars, true, 1, Text1[i]));
        SettingsForms::SelectAllOnFocus(Text1[i]);
        textRow->addWidget(Text1[i]);
    }
    textRow->addStretch();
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
    digits.printable = EditKeyFilter::allowOnly(kDigits);
    keys->filterText(Text2, digits);
    // Once a character is in, the focus moves on to the next box.
    EditKeyFilter::TextRule display;
    display.printable = EditKeyFilter::allowOnly(kDisplayChars, true);
    display.tabAfterChar = true;
    for (QLineEdit* box : Text1)
        keys->filterText(box, display);

    Form_Load();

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
    FormLoaded = false;
    LoadLanguageText();
    InitOptionLists();
    ShowOptionData();
    Shown.Remember(this);
    FormLoaded = true;
}

void FrmOption::LoadLanguageText() {
    setWindowTitle(T(1701));
    static constexpr std::array<int, 31> labelKeys = {
        5100, 5101, 5102, 5103, 5104, 5105, 5106, 5107, 5108, 5109, 5110, 5111, 5112, 5113, 5114, 5115,
        5116, 5117, 5118, 5119, 5120, 5121, 5122, 5123, 5124, 5125, 5126, 5127, 5128, 5129, 5130};
    for (int i = 0; i < 31; ++i)
        Label1[i]->setText(T(labelKeys[i]));
    Label2->setText(T(1739));
    Check1[0]->setText(T(5200));
    static constexpr std::array<int, 7> frameKeys = {0, 5401, 5402, 5403, 5404, 5405, 5406};
    for (int f = 1; f <= 6; ++f)
        Frame3[f]->setTitle(T(frameKeys[f]));
    ModPubFun::SetOKCancelCaption(this);
}

void FrmOption::InitOptionLists() {
    const QStringList onOff{T(5303), T(5304)};
    QStringList steps;
    for (int i = 0; i <= 8; ++i)
        steps << Mod_Show_Item::GetItemShowText(QStringLiteral("Step"), i);
    QStringList resume;
    for (int seconds : {5, 10, 15})
        resume << QString::number(seconds) + QLatin1Char(' ') + T(5307);
    QStringList timeOut{T(5303)};
    for (int minutes = 1; minutes <= 30; ++minutes)
        timeOut << QString::number(minutes) + QLatin1Char(' ') + T(5306);
    const QStringList displayModes{T(5300), T(5301), T(5302)};
    const QStringList vfoMemory{T(5326), T(5327)};
    const QStringList channels = ModShowFreFun::ChannelNoListItems();

    const std::array<QStringList, 31> lists = {
        QStringList{T(1796), T(1797)},                            // 0
        displayModes,                                             // 1
        vfoMemory,                                                // 2
        channels,                                                 // 3
        displayModes,                                             // 4
        vfoMemory,                                                // 5
        channels,                                                 // 6
        SettingsForms::NumberItems(1, 3),                         // 7
        QStringList{T(5340), T(5341)},                            // 8
        offThenNumbers(31),                                       // 9
        offThenNumbers(5),                                        // 10
        SettingsForms::NumberItems(1, 36),                        // 11
        QStringList{T(5342), T(5343), T(5344)},                   // 12
        QStringList{T(5303), T(5321), T(5322)},                   // 13
        QStringList{T(5303), T(5323), T(5324), T(5325), T(5332)}, // 14
        onOff,                                                    // 15
        QStringList{T(5303), T(5333), T(5334), T(5335)},          // 16
        onOff,                                                    // 17
        offThenNumbers(9),                                        // 18
        offThenNumbers(9),                                        // 19
        QStringList{T(5309), T(5310), T(5311)},                   // 20
        resume,                                                   // 21
        QStringList{T(5345), T(5346)},                            // 22
        QStringList{T(5347), T(5348)},                            // 23
        timeOut,                                                  // 24
        QStringList{T(5315), T(5316), T(5317), T(5318)},          // 25
        onOff,                                                    // 26
        QStringList{T(5319), T(5320)},                            // 27
        steps,                                                    // 28
        QStringList{T(5349), T(5350)},                            // 29
        onOff,                                                    // 30
    };
    for (int i = 0; i < 31; ++i)
        SettingsForms::FillCombo(Combo1[i], lists[i]);
}

void FrmOption::ShowOptionData() {
    OptionsWork = Codeplug::OptionsMain;
    for (int i = 0; i < 31; ++i) {
        const Binding& binding = kBindings[i];
        if (binding.kind == Kind::None)
            continue;
        const int value = OptionsWork.*binding.field;
        QComboBox* combo = Combo1[i];
        switch (binding.kind) {
        case Kind::Position:
            ModPubFun::SelectComboByIndex(combo, value);
            break;
        case Kind::Number:
            combo->setCurrentText(ModPubFun::FindComboText(combo, QString::number(value), QString()));
            break;
        case Kind::Channel:
            combo->setCurrentText(ModPubFun::FindComboText(combo, QString::number(value + 1), QString()));
            break;
        case Kind::None:
            break;
        }
    }

    // The radio may hand back any byte here; values the box cannot show stay as they are.
    {
        const QSignalBlocker blocker(Check1[0]);
        const int on = OptionsWork.PowerOnPasswordOn;
        Check1[0]->setCheckState(on == 0 ? Qt::Unchecked : on == 1 ? Qt::Checked : Qt::PartiallyChecked);
    }
    // The password is shown as stored, letters included; only digits can be typed.
    const QString password = ModShowFreFun::FixStrToText(OptionsWork.PowerOnPassword);
    PasswordExtraChars.clear();
    for (QChar c : password)
        if (!kDigits.contains(c) && !PasswordExtraChars.contains(c))
            PasswordExtraChars += c;
    Text2->setText(password);
    const QString text = ModShowFreFun::FixStrToText(OptionsWork.PowerOnText).leftJustified(7);
    for (int i = 0; i < 7; ++i)
        Text1[i]->setText(text[i] == QLatin1Char(' ') ? QString() : QString(text[i]));
    RefreshCheckEnable();
    RefreshOptionEnables();
}

void FrmOption::RefreshCheckEnable() {
    Text2->setVisible(OptionsWork.PowerOnPasswordOn >= 1);
}

void FrmOption::RefreshOptionEnables() {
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

void FrmOption::Combo1_Click(int index) {
    if (!FormLoaded)
        return;
    const Binding& binding = kBindings[index];
    QComboBox* combo = Combo1[index];
    switch (binding.kind) {
    case Kind::Position:
        OptionsWork.*binding.field = Integer(combo->currentIndex());
        break;
    case Kind::Number:
        OptionsWork.*binding.field = numberOf(combo->currentText());
        break;
    case Kind::Channel:
        OptionsWork.*binding.field = Integer(numberOf(combo->currentText()) - 1);
        break;
    case Kind::None:
        return;
    }
    if (index == 0 || index == 1)
        RefreshOptionEnables();
}

void FrmOption::Check1_Click(int) {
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
    Codeplug::OptionsMain = OptionsWork;
    accept();
}
