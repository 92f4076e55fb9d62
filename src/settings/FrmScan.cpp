/*
 * Edits the scan part of Codeplug::SettingsMain in a dialog that works on the copy ScanWork and
 * writes it back only when OK is clicked. Form_Load fills the lists, shows ScanWork and then lets
 * Shown note the controls as shown, so OK changes only fields whose control the user changed. The
 * priority mode in Combo1(1) decides two things: which revert options Combo1(6) offers, taken by
 * position from the hidden full list Combo2 through RevertOffered, and which priority-channel
 * combos are enabled. Times are shown in tenths, and each list index is offset from the stored
 * byte by the list's first value.
 */
#include "settings/FrmScan.h"

#include "core/ModFunLang.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "platform/widgets/EditKeyFilter.h"
#include "platform/widgets/SettingsForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Looks up the language text for a key.
QString T(int key) {
    return ModFunLang::GetLangText(key);
}

// The priority-channel combo boxes with the record byte each edits, in showing order.
struct PriorityBinding {
    int combo;
    Byte ScanRecord::*field;
};
// ShowScanData and CommandOK_Click walk this table through member pointers, so each priority byte
// is loaded and saved by the same entry.
const std::array<PriorityBinding, 6> kPriority = {{
    {2, &ScanRecord::Priority1Group1},
    {4, &ScanRecord::Priority2Group1},
    {3, &ScanRecord::Priority1Group2},
    {5, &ScanRecord::Priority2Group2},
    {11, &ScanRecord::Priority1Group3},
    {12, &ScanRecord::Priority2Group3},
}};
// Combos of priority 1 channels are used by priority modes 1 and 3, and those of priority 2
// channels by modes 2 and 3.
constexpr std::array<int, 3> kPriority1Combos = {2, 3, 11};
constexpr std::array<int, 3> kPriority2Combos = {4, 5, 12};

// Revert options offered per priority mode (positions in the full list).
const std::array<std::vector<int>, 4> kRevertOffered = {{
    {0, 1, 4, 5},
    {0, 1, 2, 4, 5, 6},
    {0, 1, 3, 4, 5, 7},
    {0, 1, 2, 3, 4, 5, 6, 7},
}};

// Lists first/10 to last/10 with one decimal; tenths(5, 50) gives the 46 items "0.5" to "5.0", so
// item index equals the stored value minus first.
QStringList tenths(int first, int last) {
    QStringList items;
    for (int i = first; i <= last; ++i)
        items << QString::number(i / 10.0, 'f', 1);
    return items;
}

} // namespace

FrmScan::FrmScan(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmScan"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    // Rows in the order a user reads them: mode, priority, priority channels, revert, times.
    const int rowOf[13] = {0, 1, 2, 3, 5, 6, 8, 9, 10, 11, 12, 4, 7};
    // Combo i goes to grid row rowOf[i], so combos 11 and 12 sit at rows 4 and 7 beside the other
    // channel combos while the arrays keep their indices.
    for (int i = 0; i < 13; ++i) {
        Combo1[i] = new QComboBox(this);
        Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Label1[i] = new QLabel(this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        SettingsForms::AddRow(grid, rowOf[i], 0, Label1[i], Combo1[i]);
    }
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    // Though hidden, Check1 is still loaded and saved, so ScanEntryTone passes through it.
    Check1->hide();
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    // Combo2 is never shown; InitRevertList copies texts out of it by full-list position.
    Combo2->hide();

    SettingsForms::AddOkCancelRow(this, top, CommandOK, CommandCancel);
    // Tab order follows the grid rows rather than the array indices: 11 comes after 3 and 12 after
    // 5.
    QList<QWidget*> order;
    for (int i : {0, 1, 2, 3, 11, 4, 5, 12, 6, 7, 8, 9, 10})
        order << Combo1[i];
    SettingsForms::SetTabOrder(order << CommandOK << CommandCancel);

    for (int i = 0; i < 13; ++i)
        connect(Combo1[i], &QComboBox::currentIndexChanged, this, [this, i] { Combo1_Click(i); });
    connect(CommandOK, &QPushButton::clicked, this, &FrmScan::CommandOK_Click);

    (new EditKeyFilter(this))->enterMovesFocusIn(this);
    Form_Load();
}

void FrmScan::Form_Load() {
    // Filling and selecting lists fires Combo1_Click; Loading keeps index 6 from writing the
    // revert choice into ScanWork while loading.
    Loading = true;
    LoadScanFormText();
    InitScanLists();
    // Cancel leaves SettingsMain untouched, as only CommandOK_Click copies ScanWork back.
    ScanWork = Codeplug::SettingsMain.Scan;
    ShowScanData();
    // Remember runs after ShowScanData, so the snapshot is what the user first sees, including
    // values no list item could select.
    Shown.Remember(this);
    Loading = false;
}

void FrmScan::LoadScanFormText() {
    setWindowTitle(T(2400));
    static constexpr std::array<int, 13> labelKeys = {2402, 2403, 2404, 2420, 2405, 2421, 2406,
                                                      2407, 2408, 2409, 2410, 2422, 2423};
    for (int i = 0; i < 13; ++i)
        Label1[i]->setText(T(labelKeys[i]));
    Check1->setText(T(2413));
    ModPubFun::SetOKCancelCaption(this);
}

void FrmScan::InitScanLists() {
    const QString priority = T(2403);
    const QString p1 = priority + QLatin1Char('1');
    const QString p2 = priority + QLatin1Char('2');
    const QString plus = QStringLiteral(" + ");
    SettingsForms::FillCombo(Combo1[0], {T(2430), T(2431)});
    // Priority mode items are in index order 0 to 3: the first item, priority 1, priority 2 and
    // both, matching kRevertOffered and the mode checks below.
    SettingsForms::FillCombo(Combo1[1], {T(2430), p1, p2, p1 + plus + p2});
    const QStringList channels = ModShowFreFun::ChannelNoListItems();
    for (const PriorityBinding& binding : kPriority)
        SettingsForms::FillCombo(Combo1[binding.combo], channels);
    // The full revert list of eight options; positions 2 and 6 name priority 1 and positions 3 and
    // 7 name priority 2, which is why kRevertOffered offers them only with those modes.
    SettingsForms::FillCombo(Combo2, {T(2432), T(2432) + plus + T(2433), p1, p2, T(2434), T(2435),
                                      p1 + plus + T(2433), p2 + plus + T(2433)});
    SettingsForms::FillCombo(Combo1[7], tenths(5, 50));
    SettingsForms::FillCombo(Combo1[8], tenths(5, 50));
    SettingsForms::FillCombo(Combo1[9], tenths(1, 50));
    SettingsForms::FillCombo(Combo1[10], tenths(1, 50));
}

void FrmScan::InitRevertList() {
    // A mode outside 0 to 3, such as -1 with nothing selected, leaves RevertOffered and Combo1(6)
    // empty.
    RevertOffered.clear();
    const int mode = Combo1[1]->currentIndex();
    if (mode >= 0 && mode <= 3) {
        // E.g. mode 1 offers positions 0, 1, 2, 4, 5, 6, so item 3 of Combo1(6) stands for
        // full-list position 4.
        RevertOffered = kRevertOffered[mode];
        // Only the combos the mode uses are enabled here; SetScanControlsEnabled, called after
        // this, closes the others and all of them when scanning is off.
        if (mode == 1 || mode == 3)
            for (int combo : kPriority1Combos)
                Combo1[combo]->setEnabled(true);
        if (mode == 2 || mode == 3)
            for (int combo : kPriority2Combos)
                Combo1[combo]->setEnabled(true);
    }
    QStringList offered;
    for (int position : RevertOffered)
        offered << Combo2->itemText(position);
    SettingsForms::FillCombo(Combo1[6], offered);
}

// Options are matched by their place in the full list, so equal texts (missing language
// texts) cannot mix them up.
int FrmScan::RevertPosition() const {
    const int shown = Combo1[6]->currentIndex();
    // E.g. under mode 0 the offered list is 0, 1, 4, 5, so shown item 2 gives position 4; no
    // selection gives 0.
    return shown >= 0 && shown < int(RevertOffered.size()) ? RevertOffered[shown] : 0;
}

void FrmScan::SelectRevert(int position) {
    // A position the mode does not offer selects the first item; e.g. stored position 2 under mode
    // 0 shows item 0.
    const auto found = std::find(RevertOffered.begin(), RevertOffered.end(), position);
    ModPubFun::SelectComboByIndex(Combo1[6],
                                  found == RevertOffered.end() ? 0 : int(found - RevertOffered.begin()));
}

void FrmScan::ShowScanData() {
    ModPubFun::SelectComboByIndex(Combo1[0], ScanWork.ScanMode);
    ModPubFun::SelectComboByIndex(Combo1[1], ScanWork.PriorityMode);
    for (const PriorityBinding& binding : kPriority) {
        QComboBox* combo = Combo1[binding.combo];
        // Channel items are matched by text, the stored byte plus one, so byte 0 looks for item
        // "1".
        ModPubFun::SelectComboByText(combo, QString::number(ScanWork.*binding.field + 1), QString());
    }
    for (const PriorityBinding& binding : kPriority)
        Combo1[binding.combo]->setEnabled(false);
    InitRevertList();
    SelectRevert(ScanWork.RevertChannel);
    // LookBackTimeA 12 selects index 7, the item "1.2".
    ModPubFun::SelectComboByIndex(Combo1[7], ScanWork.LookBackTimeA - 5);
    ModPubFun::SelectComboByIndex(Combo1[8], ScanWork.LookBackTimeB - 5);
    // Resume delay lists start at 0.1, so RxResumeDelay 1 selects index 0.
    ModPubFun::SelectComboByIndex(Combo1[9], ScanWork.RxResumeDelay - 1);
    ModPubFun::SelectComboByIndex(Combo1[10], ScanWork.TxResumeDelay - 1);
    // Only the value 1 checks the box; any other value shows unchecked.
    Check1->setChecked(ScanWork.ScanEntryTone == 1);
    SetScanControlsEnabled();
}

void FrmScan::SetScanControlsEnabled() {
    const int scanMode = Combo1[0]->currentIndex();
    // Scan mode 0 closes every other control; a mode other than 0 or 1 leaves enabled states as
    // they were.
    if (scanMode == 0) {
        for (int i = 1; i < 13; ++i)
            Combo1[i]->setEnabled(false);
        Check1->setEnabled(false);
    } else if (scanMode == 1) {
        for (int i = 1; i < 13; ++i)
            Combo1[i]->setEnabled(true);
        Check1->setEnabled(true);
        const int mode = Combo1[1]->currentIndex();
        // Modes 0 and 2 have no priority 1 channel, modes 0 and 1 no priority 2 channel.
        if (mode == 0 || mode == 2)
            for (int combo : kPriority1Combos)
                Combo1[combo]->setEnabled(false);
        if (mode == 0 || mode == 1)
            for (int combo : kPriority2Combos)
                Combo1[combo]->setEnabled(false);
    }
}

void FrmScan::Combo1_Click(int index) {
    if (index == 0) {
        SetScanControlsEnabled();
    } else if (index == 1) {
        // A new priority mode changes which revert options exist, so the list is rebuilt and the
        // stored revert position selected again, falling back to the first item when it is no
        // longer offered.
        InitRevertList();
        SetScanControlsEnabled();
        SelectRevert(ScanWork.RevertChannel);
    } else if (index == 6 && !Loading) {
        // Showing a revert option the list lacks is no choice: the record keeps its value.
        ScanWork.RevertChannel = Byte(RevertPosition());
    }
}

void FrmScan::CommandOK_Click() {
    // A list or box the user left as shown keeps the stored value, also one outside the list.
    if (Shown.Chosen(Combo1[0]))
        ScanWork.ScanMode = Byte(Combo1[0]->currentIndex());
    if (Shown.Chosen(Combo1[1]))
        ScanWork.PriorityMode = Byte(Combo1[1]->currentIndex());
    // Channel text is parsed back to the zero-based byte; text that is not a number counts as 1,
    // so byte 0 is saved.
    for (const PriorityBinding& binding : kPriority)
        if (Shown.Chosen(Combo1[binding.combo]))
            ScanWork.*binding.field =
                Byte(ModPubFun::GetLongOrDefault(Combo1[binding.combo]->currentText(), 1) - 1);
    if (Shown.Chosen(Combo1[6]))
        ScanWork.RevertChannel = Byte(RevertPosition());
    if (Shown.Chosen(Combo1[7]))
        ScanWork.LookBackTimeA = Byte(Combo1[7]->currentIndex() + 5);
    if (Shown.Chosen(Combo1[8]))
        ScanWork.LookBackTimeB = Byte(Combo1[8]->currentIndex() + 5);
    if (Shown.Chosen(Combo1[9]))
        ScanWork.RxResumeDelay = Byte(Combo1[9]->currentIndex() + 1);
    if (Shown.Chosen(Combo1[10]))
        ScanWork.TxResumeDelay = Byte(Combo1[10]->currentIndex() + 1);
    if (Shown.Chosen(Check1))
        ScanWork.ScanEntryTone = Check1->isChecked() ? 1 : 0;
    // The whole record is copied back, including fields the dialog never touched.
    Codeplug::SettingsMain.Scan = ScanWork;
    accept();
}
