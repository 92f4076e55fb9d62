/*
 * Builds the alarm dialog over AlertWork, a working copy of Codeplug::SettingsMain.Alert. The
 * constructor lays out ten labelled lists, plus a lone-worker group with a checkbox and two lists
 * that is kept hidden, wires their signals and then runs Form_Load. Form_Load sets the texts,
 * fills the lists, copies the record, shows it and has Shown remember the screen. Changes to the
 * alarm type, ID type and channel-select lists only enable controls or rebuild the ID code list.
 * OK writes a field only where the user changed its control, then copies the whole record back.
 */
#include "settings/FrmAlert.h"

#include "core/ModFunLang.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "platform/widgets/EditKeyFilter.h"
#include "platform/widgets/SettingsForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Shorthand for the language text stored under a key.
QString T(int key) {
    return ModFunLang::GetLangText(key);
}

// The selected position as a byte; no selection (index -1) is clamped to 0.
Byte position(const QComboBox* combo) {
    return Byte(std::max(0, combo->currentIndex()));
}

// For lists whose items are numbers, not positions: the shown text as a number, 0 when it doesn't
// parse. An emergency channel shown as "17" stores 17.
Byte numberIn(const QComboBox* combo) {
    return Byte(ModPubFun::GetLongOrDefault(combo->currentText(), 0));
}

} // namespace

FrmAlert::FrmAlert(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAlert"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    // Row i of the grid holds Label1[i] and Combo1[i], so each list index is also its row.
    for (int i = 0; i < 10; ++i) {
        Combo1[i] = new QComboBox(this);
        Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Label1[i] = new QLabel(this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        SettingsForms::AddRow(grid, i, 0, Label1[i], Combo1[i]);
    }
    // The emergency channel group is not used by this radio.
    Combo1[7]->hide();
    Label1[7]->hide();

    // The lone-worker group is built and filled like the rest but hidden at the end of this block.
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* loneWorker = new QGridLayout(Frame1);
    Check1 = new QCheckBox(Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    loneWorker->addWidget(Check1, 0, 1);
    for (int i = 0; i < 2; ++i) {
        Combo2[i] = new QComboBox(Frame1);
        Combo2[i]->setObjectName(QStringLiteral("Combo2_%1").arg(i));
        Label2[i] = new QLabel(Frame1);
        Label2[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
        SettingsForms::AddRow(loneWorker, i + 1, 0, Label2[i], Combo2[i]);
    }
    top->addWidget(Frame1);
    Frame1->hide();

    SettingsForms::AddOkCancelRow(this, top, CommandOK, CommandCancel);

    // Connected before Form_Load, so selections made while loading also run Combo1_Click.
    // ShowAlertData also calls it directly, which covers a selection that leaves the index
    // unchanged and so fires no signal.
    for (int i = 0; i < 10; ++i)
        connect(Combo1[i], &QComboBox::currentIndexChanged, this, [this, i] { Combo1_Click(i); });
    connect(Check1, &QCheckBox::toggled, this, &FrmAlert::Check1_Click);
    connect(CommandOK, &QPushButton::clicked, this, &FrmAlert::CommandOK_Click);

    (new EditKeyFilter(this))->enterMovesFocusIn(this);
    // Runs last, once every control it fills exists.
    Form_Load();
}

void FrmAlert::Form_Load() {
    LoadAlertFormText();
    InitAlertLists();
    // Edits go to this copy; SettingsMain is touched only by OK.
    AlertWork = Codeplug::SettingsMain.Alert;
    ShowAlertData();
    // Must follow ShowAlertData: it records the shown state that OK compares against.
    Shown.Remember(this);
}

void FrmAlert::LoadAlertFormText() {
    setWindowTitle(T(2600));
    static constexpr std::array<int, 10> labelKeys = {2602, 2603, 2604, 2605, 2606,
                                                      2607, 2608, 2609, 2610, 2611};
    for (int i = 0; i < 10; ++i)
        Label1[i]->setText(T(labelKeys[i]));
    Frame1->setTitle(T(2612));
    Check1->setText(T(2613));
    Label2[0]->setText(T(2614));
    Label2[1]->setText(T(2615));
    ModPubFun::SetOKCancelCaption(this);
}

void FrmAlert::InitAlertLists() {
    // The alarm type. Position 0 is the one that enables only the alarm-time list (see
    // Combo1_Click).
    SettingsForms::FillCombo(Combo1[0], {T(2630), T(2631), T(2632), T(2633)});
    // The ID types by position: 0 has no code list, 1 is DTMF and 2 is 5Tone. These positions
    // match BuildIdCodeList's cases and the stored AlarmIdType.
    SettingsForms::FillCombo(Combo1[1], {T(2436), QStringLiteral("DTMF"), QStringLiteral("5Tone")});
    // Item k sits at position k-1, so the time lists are shown with value - 1 and stored with
    // position + 1.
    const QStringList seconds = ModShowFreFun::NumberItems(1, 255);
    for (int i : {3, 4, 5})
        SettingsForms::FillCombo(Combo1[i], seconds);
    SettingsForms::FillCombo(Combo1[6], {T(2634), T(2635)});
    InitEmergencyChannelList();
    // An extra first item comes before the seconds, so AlarmCycle is stored as the position
    // itself: position 0 is that item and position 30 is "30".
    SettingsForms::FillCombo(Combo1[9], QStringList{T(2636)} + seconds);
    // These two are chosen by text, not position, because their ranges start at 1 and 5.
    SettingsForms::FillCombo(Combo2[0], ModShowFreFun::NumberItems(1, 254));
    SettingsForms::FillCombo(Combo2[1], ModShowFreFun::NumberItems(5, 255));
}

void FrmAlert::InitEmergencyChannelList() {
    // The radio takes channels 1-199 here; channel 200 and the VFO/RT entries are not offered.
    std::vector<int> numbers;
    // The scan stops at the smaller of ChannelCount and kChannelSlots. Duplicates are dropped and
    // the numbers sorted before they become text, so channels 12, 3, 12 and 200 give "3" and "12".
    for (int k = 0; k < Codeplug::ChannelCount && k < kChannelSlots; ++k) {
        const int number = Codeplug::ChannelTable[k].ChannelNo;
        if (number >= 1 && number <= 199 &&
            std::find(numbers.begin(), numbers.end(), number) == numbers.end())
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    QStringList items;
    for (int number : numbers)
        items << QString::number(number);
    SettingsForms::FillCombo(Combo1[8], items);
}

// The code list follows the current ID type. For DTMF, only memories with a nonzero length appear,
// named M1-M16, and the stored code is zero-based, so code 4 selects "M5". For 5Tone, codes 0-99
// not flagged empty appear, and a lone "0" stands in when none are. Any other type leaves the list
// empty with nothing selected.
void FrmAlert::BuildIdCodeList() {
    QStringList items;
    QString wanted;
    const SettingsRecord& settings = Codeplug::SettingsMain;
    switch (Combo1[1]->currentIndex()) {
    case 1:
        for (int i = 0; i < 16; ++i)
            if (settings.Dtmf.CodeMemory[i].DtmfCodeLength > 0)
                items << QStringLiteral("M%1").arg(i + 1);
        wanted = QStringLiteral("M%1").arg(AlertWork.AlarmIdCode + 1);
        break;
    case 2:
        for (int i = 0; i < 100; ++i)
            if (settings.FiveTone.Codes[i].EmptyFlag == 0)
                items << QString::number(i);
        if (items.isEmpty())
            items << QStringLiteral("0");
        wanted = QString::number(AlertWork.AlarmIdCode);
        break;
    default:
        break;
    }
    SettingsForms::FillCombo(Combo1[2], items);
    // Only a non-empty list gets a selection. If the wanted text is missing, the empty fallback
    // applies.
    if (!items.isEmpty())
        ModPubFun::SelectComboByText(Combo1[2], wanted, QString());
}

void FrmAlert::ShowAlertData() {
    // The type is selected before Combo1_Click(0) so the enabling follows it. The ID type is
    // selected before BuildIdCodeList because the list depends on it.
    ModPubFun::SelectComboByIndex(Combo1[0], AlertWork.AlarmType);
    Combo1_Click(0);
    ModPubFun::SelectComboByIndex(Combo1[1], AlertWork.AlarmIdType);
    BuildIdCodeList();
    ModPubFun::SelectComboByIndex(Combo1[3], AlertWork.AlarmTime - 1);
    ModPubFun::SelectComboByIndex(Combo1[4], AlertWork.AlarmTxTime - 1);
    ModPubFun::SelectComboByIndex(Combo1[5], AlertWork.AlarmRxTime - 1);
    ModPubFun::SelectComboByIndex(Combo1[6], AlertWork.AlarmChannelSelect);
    Combo1_Click(6);
    ModPubFun::SelectComboByText(Combo1[8], QString::number(AlertWork.EmergencyChannel), QString());
    ModPubFun::SelectComboByIndex(Combo1[9], AlertWork.AlarmCycle);
    // Only exactly 1 shows ticked; any other stored byte shows unticked.
    Check1->setChecked(AlertWork.LoneWorkerAutoDetect == 1);
    // setChecked emits toggled only when the state changes, so the enabling is run here by hand.
    Check1_Click();
    ModPubFun::SelectComboByText(Combo2[0], QString::number(AlertWork.PreAlertTime), QString());
    ModPubFun::SelectComboByText(Combo2[1], QString::number(AlertWork.LoneWorkerTime), QString());
}

void FrmAlert::Combo1_Click(int index) {
    // Position 0 of the type list enables only the alarm-time list; any other position enables
    // only the ID type, ID code, Tx-time and Rx-time lists.
    if (index == 0) {
        const bool timeOnly = Combo1[0]->currentIndex() == 0;
        Combo1[3]->setEnabled(timeOnly);
        for (int i : {1, 2, 4, 5})
            Combo1[i]->setEnabled(!timeOnly);
    } else if (index == 1) {
        BuildIdCodeList();
    } else if (index == 6) {
        const int select = Combo1[6]->currentIndex();
        // Positions past 1, or no selection, leave the two channel controls as they were.
        if (select == 0 || select == 1) {
            Combo1[7]->setEnabled(select == 0);
            Combo1[8]->setEnabled(select == 0);
        }
    }
}

void FrmAlert::Check1_Click() {
    const bool on = Check1->isChecked();
    Combo2[0]->setEnabled(on);
    Combo2[1]->setEnabled(on);
}

void FrmAlert::CommandOK_Click() {
    // A list or box the user left as shown keeps the stored value, also one outside the list.
    if (Shown.Chosen(Combo1[0]))
        AlertWork.AlarmType = position(Combo1[0]);
    // The ID type and code are taken as a pair if either changed. The code resets to 0 and is then
    // parsed from the shown text: DTMF "M5" gives mid(1) "5", then 5 - 1 = 4, and text that
    // doesn't parse gives 1 - 1 = 0. 5Tone "37" gives 37. No ID type or an empty list leaves 0.
    if (Shown.Changed({Combo1[1], Combo1[2]})) {
        AlertWork.AlarmIdType = position(Combo1[1]);
        AlertWork.AlarmIdCode = 0;
        if (Combo1[1]->currentIndex() > 0 && Combo1[2]->currentIndex() >= 0) {
            const QString code = Combo1[2]->currentText();
            if (AlertWork.AlarmIdType == 1)
                AlertWork.AlarmIdCode = Byte(ModPubFun::GetLongOrDefault(code.mid(1), 1) - 1);
            else
                AlertWork.AlarmIdCode = Byte(ModPubFun::GetLongOrDefault(code, 0));
        }
    }
    // Each time list maps to its field through a member pointer; position 29 stores 30.
    for (auto [list, field] :
         {std::pair{Combo1[3], &AlertRecord::AlarmTime}, std::pair{Combo1[4], &AlertRecord::AlarmTxTime},
          std::pair{Combo1[5], &AlertRecord::AlarmRxTime}})
        if (Shown.Chosen(list))
            AlertWork.*field = Byte(position(list) + 1);
    if (Shown.Chosen(Combo1[6]))
        AlertWork.AlarmChannelSelect = position(Combo1[6]);
    if (Shown.Chosen(Combo1[8]))
        AlertWork.EmergencyChannel = numberIn(Combo1[8]);
    if (Shown.Chosen(Combo1[9]))
        AlertWork.AlarmCycle = position(Combo1[9]);
    if (Shown.Chosen(Check1))
        AlertWork.LoneWorkerAutoDetect = Check1->isChecked() ? 1 : 0;
    if (Shown.Chosen(Combo2[0]))
        AlertWork.PreAlertTime = numberIn(Combo2[0]);
    if (Shown.Chosen(Combo2[1]))
        AlertWork.LoneWorkerTime = numberIn(Combo2[1]);
    // The whole working record replaces the stored one, including fields the dialog never shows.
    Codeplug::SettingsMain.Alert = AlertWork;
    accept();
}
