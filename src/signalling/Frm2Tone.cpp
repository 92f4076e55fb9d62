#include "signalling/Frm2Tone.h"

#include "core/Codeplug.h"
#include "core/FieldRules.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "platform/widgets/EditKeyFilter.h"
#include "platform/widgets/SettingsForms.h"
#include "signalling/FlexGrid.h"
#include "signalling/GridCellEditors.h"
#include "signalling/SettingsWorkCommit.h"
#include "signalling/SignallingTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

using Codeplug::SettingsWork;

// The tone boxes (A-D) each decode sequence sends, first tone first; -1: a long tone.
struct Sequence {
    int first;
    int second;
};
constexpr std::array<Sequence, Frm2Tone::SequenceCount> kSequences = {{
    {0, 1},
    {0, 2},
    {0, 3},
    {1, 0},
    {1, 2},
    {1, 3},
    {2, 0},
    {2, 1},
    {2, 3},
    {3, 0},
    {3, 1},
    {3, 2},
    {0, -1},
    {1, -1},
    {2, -1},
}};

constexpr std::array<std::uint16_t TwoToneData::*, 4> kToneFields = {
    &TwoToneData::ToneA, &TwoToneData::ToneB, &TwoToneData::ToneC, &TwoToneData::ToneD};
// Shown for a stored tone whose high byte is 0 or 0xFF (0.1 Hz).
constexpr std::array<int, 4> kDefaultTones = {3217, 9281, 6265, 20438};

const QString kToneChars = QStringLiteral("0123456789.");
constexpr int kToneLength = 6;
const FieldRules::TextRule& kName = FieldRules::Rule(FieldRules::TextField::TwoToneName);
constexpr int kEntries = Frm2Tone::GridRows - 1;
// Rows 1-20 hold the entries whose tones this build keeps fixed.
constexpr int kLockedRows = 20;

// Code-list tones, and the tone boxes while they are typed in.
constexpr double kToneLow = 288.0;
constexpr double kToneHigh = 3106.0;
// The tone boxes when the dialog stores them.
constexpr double kStoreLow = 280.0;
constexpr double kNotANumberTone = 2000.0;

QChar ToneLetter(int box) {
    return QChar(QLatin1Char('A').unicode() + box);
}

// A tone in Hz as 0.1 Hz units, nearest, ties to even.
std::uint16_t ToneTenths(double hz) {
    return static_cast<std::uint16_t>(std::nearbyint(hz * 10.0));
}

// A stored tone (0.1 Hz) as the dialog shows it.
QString ToneText(int tenths) {
    return ModShowFreFun::FormatFixed(tenths / 10.0, 1, 1);
}

// A number as plain decimals, as many as it has ("288", "321.7").
QString PlainNumber(double value) {
    return QString::number(value, 'g', 12);
}

// The grid shows the entry's tones and name; an entry not in use shows an empty row.
bool EntryShown(const TwoToneEncodeEntry& e) {
    return e.EmptyFlag == 0 && e.Count1 != 0;
}

} // namespace

Frm2Tone::Frm2Tone(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm2Tone"));
    auto* top = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    top->addWidget(SSTab1);

    // Encode page: the code list beside the encode times.
    auto* encode = new QWidget(SSTab1);
    encode->setObjectName(QStringLiteral("Tab0"));
    auto* encodeColumns = new QHBoxLayout(encode);
    MSHFlexGrid1 = new FlexGrid(GridRows, GridCols, encode);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    encodeColumns->addWidget(MSHFlexGrid1, 1);
    auto* times = new QGridLayout;
    encodeColumns->addLayout(times);
    for (int i = 0; i < 5; ++i) {
        Combo1[i] = new QComboBox(encode);
        Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Label1[i] = new QLabel(encode);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        SettingsForms::AddRow(times, i, 0, Label1[i], Combo1[i]);
    }
    Check1 = new QCheckBox(encode);
    Check1->setObjectName(QStringLiteral("Check1"));
    times->addWidget(Check1, 5, 1);
    times->setRowStretch(6, 1);
    SSTab1->addTab(encode, QString());

    // Decode page: the sequence, the response and the four tones.
    auto* decode = new QWidget(SSTab1);
    decode->setObjectName(QStringLiteral("Tab1"));
    auto* decodeColumns = new QHBoxLayout(decode);
    auto* decodeRows = new QGridLayout;
    decodeColumns->addLayout(decodeRows);
    decodeColumns->addStretch(1);
    for (int i = 0; i < 2; ++i) {
        Combo2[i] = new QComboBox(decode);
        Combo2[i]->setObjectName(QStringLiteral("Combo2_%1").arg(i));
        Label2[i] = new QLabel(decode);
        Label2[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
        SettingsForms::AddRow(decodeRows, i, 0, Label2[i], Combo2[i]);
    }
    for (int i = 0; i < 4; ++i) {
        Text2[i] = new QLineEdit(decode);
        Text2[i]->setObjectName(QStringLiteral("Text2_%1").arg(i));
        Text2[i]->setMaxLength(kToneLength);
        Label3[i] = new QLabel(decode);
        Label3[i]->setObjectName(QStringLiteral("Label3_%1").arg(i));
        SettingsForms::AddRow(decodeRows, 2 + i, 0, Label3[i], Text2[i]);
    }
    decodeRows->setRowStretch(6, 1);
    SSTab1->addTab(decode, QString());

    SettingsForms::AddOkCancelRow(this, top, CommandOK, CommandCancel);

    // The grid's editors, over the cell being edited.
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(kToneLength);
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setMaxLength(kName.Length);
    CellEditors = new GridCellEditors(
        MSHFlexGrid1, [this](int row, int column, QWidget*) { SaveGridCell(row + 1, column + 1); });
    CellEditors->add(Text1);
    CellEditors->add(Text3);
    // Typed, pasted or dropped text stays inside each box's characters and length.
    auto* keys = new EditKeyFilter(this);
    keys->enterMovesFocusIn(this);
    for (QLineEdit* box : {Text2[0], Text2[1], Text2[2], Text2[3], Text1}) {
        keys->filterChars(box, kToneChars, false, kToneLength);
        SettingsForms::SelectAllOnFocus(box);
    }
    keys->filterChars(Text3, kName.Characters, kName.Capitals, kName.Length);
    SettingsForms::SelectAllOnFocus(Text3);
    // Installed after the key filter, so Enter in a grid editor moves the grid's cell first.
    for (QLineEdit* box : {Text1, Text3, Text2[0], Text2[1], Text2[2], Text2[3]})
        box->installEventFilter(this);

    QList<QWidget*> order{MSHFlexGrid1};
    for (QComboBox* combo : Combo1)
        order << combo;
    order << Check1 << Combo2[0] << Combo2[1];
    for (QLineEdit* box : Text2)
        order << box;
    SettingsForms::SetTabOrder(order << CommandOK << CommandCancel);

    for (int i = 0; i < 2; ++i)
        connect(Combo2[i], &QComboBox::activated, this, [this, i] { Combo2_Click(i); });
    connect(MSHFlexGrid1, &FlexGrid::EnterCell, this, &Frm2Tone::MSHFlexGrid1_EnterCell);
    // A click opens the editor again, also on the current cell.
    connect(MSHFlexGrid1, &FlexGrid::Click, this, &Frm2Tone::MSHFlexGrid1_EnterCell);
    connect(CommandOK, &QPushButton::clicked, this, &Frm2Tone::CommandOK_Click);

    Form_Load();
}

void Frm2Tone::Form_Load() {
    FormLoaded = false;
    EditRow = 0;
    EditCol = 0;
    LoadCaptions();
    InitComboList();
    InitGrid();
    SettingsWork = Codeplug::SettingsMain;
    ShowTwoToneData();
    FormLoaded = true;
}

void Frm2Tone::LoadCaptions() {
    const ModFunLang::TextCacheScope cache;
    SSTab1->setTabText(0, ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60043")));
    SSTab1->setTabText(1, ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60044")));
    Label1[0]->setText(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60045")));
    Label1[1]->setText(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60046")));
    Label1[2]->setText(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60047")));
    Label1[3]->setText(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60048")));
    Label1[4]->setText(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60307")));
    Check1->setText(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60312")));
    Label2[0]->setText(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60049")));
    Label2[1]->setText(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60050")));
    setWindowTitle(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60051")));
    MSHFlexGrid1->SetTextMatrix(0, 0,
                                ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60053")));
    MSHFlexGrid1->SetTextMatrix(0, 1,
                                ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60054")));
    MSHFlexGrid1->SetTextMatrix(0, 2,
                                ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60055")));
    MSHFlexGrid1->SetTextMatrix(0, 3,
                                ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60304")));
    CommandOK->setText(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60024")));
    CommandCancel->setText(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60025")));
    const QString tone = ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60056"));
    for (int i = 0; i < 4; ++i)
        Label3[i]->setText(tone + ToneLetter(i));
    SettingsForms::FillCombo(Combo2[1], SignallingTexts::Responses());
}

void Frm2Tone::InitComboList() {
    const QStringList toneTimes = ModShowFreFun::TenthItems(5, 100);
    for (int i = 0; i < 3; ++i)
        SettingsForms::FillCombo(Combo1[i], toneTimes);
    SettingsForms::FillCombo(Combo1[3], ModShowFreFun::NumberItems(0, 20, 100));
    SettingsForms::FillCombo(Combo1[4], ModShowFreFun::TenthItems(0, 250));
    QStringList sequences;
    for (const Sequence& s : kSequences)
        sequences << (s.second < 0 ? QStringLiteral("Long ") + ToneLetter(s.first)
                                   : QString(ToneLetter(s.first)) + QLatin1Char('-') + ToneLetter(s.second));
    SettingsForms::FillCombo(Combo2[0], sequences);
}

void Frm2Tone::InitGrid() {
    FlexGrid* grid = MSHFlexGrid1;
    // Design measures in twips (15 to a pixel): header row and number column 500 each.
    grid->horizontalHeader()->setMinimumHeight(500 / 15);
    grid->verticalHeader()->setMinimumWidth(500 / 15);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 10);
    // Wide enough for every header, a tone and a full name; a dozen rows high.
    const QFontMetrics metrics = grid->horizontalHeader()->fontMetrics();
    int column = metrics.horizontalAdvance(QStringLiteral("WWWWWWW"));
    for (int col = 1; col < GridCols; ++col)
        column = std::max(column, metrics.horizontalAdvance(grid->TextMatrix(0, col)));
    grid->setMinimumWidth(3 * (column + 16) + grid->verticalHeader()->sizeHint().width() +
                          grid->verticalScrollBar()->sizeHint().width() + 2 * grid->frameWidth());
    grid->setMinimumHeight(12 * grid->verticalHeader()->defaultSectionSize() +
                           grid->horizontalHeader()->sizeHint().height() + 2 * grid->frameWidth());
    for (int row = 1; row < GridRows; ++row) {
        grid->SetTextMatrix(row, 0, QString::number(row - 1));
        grid->SetCellForeColor(row, 0, QColor(0, 0, 255));
        for (int col = 1; col < GridCols; ++col)
            grid->item(row - 1, col - 1)->setTextAlignment(Qt::AlignCenter);
    }
    for (int col = 0; col < GridCols; ++col)
        grid->SetCellForeColor(0, col, QColor(0, 0, 155));
    grid->SetRowCol(1, 1);
}

void Frm2Tone::ShowTwoToneData() {
    const TwoToneData& t = SettingsWork.TwoTone;
    for (int row = 1; row <= kEntries; ++row) {
        const TwoToneEncodeEntry& e = t.Entries[row - 1];
        const bool shown = EntryShown(e);
        MSHFlexGrid1->SetTextMatrix(row, 1, shown ? ToneText(e.Tone1) : QString());
        MSHFlexGrid1->SetTextMatrix(row, 2, shown && e.Count2 != 0 ? ToneText(e.Tone2) : QString());
        MSHFlexGrid1->SetTextMatrix(row, 3, shown ? ModShowFreFun::FixStrToText(e.Name) : QString());
    }

    // A value no list holds shows item 0 and stays stored as it is unless the user picks.
    ModPubFun::SelectComboByIndex(Combo2[0], t.SequenceIndex);
    ModPubFun::SelectComboByIndex(Combo2[1], t.DecodeResponse);
    ModPubFun::SelectComboByIndex(Combo1[0], t.TimeTenths1 - 5);
    ModPubFun::SelectComboByIndex(Combo1[1], t.TimeTenths2 - 5);
    ModPubFun::SelectComboByIndex(Combo1[2], t.TimeTenths3 - 5);
    ModPubFun::SelectComboByIndex(Combo1[3], t.StepHundreds);
    ModPubFun::SelectComboByIndex(Combo1[4], t.TimeTenths4);
    Check1->setChecked(t.SideTone == 1);
    EnableSequenceTones(t.SequenceIndex);
    for (int i = 0; i < 4; ++i) {
        const int stored = t.*kToneFields[i];
        const int high = stored >> 8;
        Text2[i]->setText(ToneText(high == 0 || high == 0xFF ? kDefaultTones[i] : stored));
    }
    Shown.Remember(this);
}

void Frm2Tone::EnableSequenceTones(int sequence) {
    for (QLineEdit* box : Text2)
        box->setEnabled(false);
    if (sequence < 0 || sequence >= SequenceCount)
        return;
    Text2[kSequences[sequence].first]->setEnabled(true);
    if (kSequences[sequence].second >= 0)
        Text2[kSequences[sequence].second]->setEnabled(true);
}

void Frm2Tone::Combo2_Click(int index) {
    if (index == 0)
        EnableSequenceTones(Combo2[0]->currentIndex());
}

void Frm2Tone::Text2_LostFocus(int index) {
    // A box the user did not change keeps the stored tone, even one outside the range.
    if (!Shown.Changed({Text2[index]}))
        return;
    const QString text = Text2[index]->text();
    double value = text.trimmed().isEmpty() ? 0.0 : ModPubFun::GetNumValue(text, kNotANumberTone);
    Text2[index]->setText(PlainNumber(std::clamp(value, kToneLow, kToneHigh)));
}

void Frm2Tone::CheckToneText(QLineEdit* box) {
    const QString text = box->text();
    const double value = ModPubFun::IsNumeric(text)
                             ? std::clamp(ModPubFun::GetNumValue(text, 0.0), kStoreLow, kToneHigh)
                             : kNotANumberTone;
    box->setText(PlainNumber(value));
}

void Frm2Tone::SaveTwoToneData() {
    TwoToneData& t = SettingsWork.TwoTone;
    if (Shown.Changed({Combo2[1]}))
        t.DecodeResponse = Byte(Combo2[1]->currentIndex());
    if (Shown.Changed({Combo1[3]}))
        t.StepHundreds = Byte(Combo1[3]->currentIndex());
    for (auto [combo, field] :
         {std::pair{0, &TwoToneData::TimeTenths1}, std::pair{1, &TwoToneData::TimeTenths2},
          std::pair{2, &TwoToneData::TimeTenths3}})
        if (Shown.Changed({Combo1[combo]}))
            t.*field = Byte(Combo1[combo]->currentIndex() + 5);
    if (Shown.Changed({Combo1[4]}))
        t.TimeTenths4 = Byte(Combo1[4]->currentIndex());
    if (Shown.Changed({Check1}))
        t.SideTone = Check1->isChecked() ? 1 : 0;

    // A tone is stored when its box changed, or when the sequence that sends it is worked out
    // again; an untouched box keeps its stored tone, even one outside the range.
    std::array<bool, 4> toneStored{};
    for (int i = 0; i < 4; ++i) {
        toneStored[i] = Shown.Changed({Text2[i]});
        CheckToneText(Text2[i]);
    }
    const bool sequenceChanged = Shown.Changed({Combo2[0]});
    const int sequence = std::clamp(Combo2[0]->currentIndex(), 0, SequenceCount - 1);
    if (sequenceChanged)
        t.SequenceIndex = Byte(sequence);
    // The sequence's tones and counts follow the boxes it sends; they are worked out again
    // only when the sequence or one of its tones changed. Its tones are then stored as the
    // boxes show them, so the sequence and the tones it comes from agree.
    const Sequence& s = kSequences[sequence];
    if (sequenceChanged || toneStored[s.first] || (s.second >= 0 && toneStored[s.second])) {
        const double f1 = ModPubFun::GetNumValue(Text2[s.first]->text(), 0.0);
        const double f2 = s.second >= 0 ? ModPubFun::GetNumValue(Text2[s.second]->text(), 0.0) : 0.0;
        t.SeqCount1 = TwoToneTimerCount(f1, 2);
        t.SeqTone1 = ToneTenths(f1);
        t.SeqCount2 = f2 > 0 ? TwoToneTimerCount(f2, 2) : 0;
        t.SeqTone2 = f2 > 0 ? ToneTenths(f2) : 0;
        toneStored[s.first] = true;
        if (s.second >= 0)
            toneStored[s.second] = true;
    }
    for (int i = 0; i < 4; ++i)
        if (toneStored[i])
            t.*kToneFields[i] = ToneTenths(ModPubFun::GetNumValue(Text2[i]->text(), 0.0));
}

// ---------------------------------------------------------------- code list

bool Frm2Tone::ToneCellLocked(int row, int col) const {
    return row <= kLockedRows && col <= 2 && ModMain::BuildSwitch == 0;
}

void Frm2Tone::MSHFlexGrid1_EnterCell() {
    if (!FormLoaded)
        return;
    FlexGrid* grid = MSHFlexGrid1;
    const int row = grid->Row();
    const int col = grid->Col();
    if (row < 1 || col < 1)
        return;
    // The cell left is stored first, so a first tone just typed for this row counts below
    // and one just deleted does not.
    CellEditors->commit();
    // A second tone or a name needs a first tone.
    if ((col == 2 || col == 3) && grid->TextMatrix(row, 1).isEmpty()) {
        grid->SetRowCol(row, 1);
        return;
    }
    EditRow = row;
    EditCol = col;
    QLineEdit* editor = col <= 2 ? Text1 : Text3;
    editor->setText(grid->TextMatrix(row, col));
    // The tones of the fixed entries can be looked at, not typed over.
    if (editor == Text1)
        Text1->setReadOnly(ToneCellLocked(row, col));
    CellEditors->open(editor, row - 1, col - 1);
}

// Called with an edited editor only: one that was just opened and left stores nothing.
void Frm2Tone::SaveGridCell(int row, int col) {
    if (row < 1 || row > kEntries || col < 1 || ToneCellLocked(row, col))
        return;
    FlexGrid* grid = MSHFlexGrid1;
    TwoToneEncodeEntry& e = SettingsWork.TwoTone.Entries[row - 1];
    if (col >= 3) {
        const QString name = ModShowFreFun::FixStrToText(Text3->text());
        grid->SetTextMatrix(row, col, name);
        e.Name = FixedText(name, kName.Length);
        return;
    }
    const QString text = Text1->text();
    if (!ModPubFun::IsNumeric(text)) {
        grid->SetTextMatrix(row, col, QString());
        if (col == 1) {
            grid->SetTextMatrix(row, 2, QString());
            grid->SetTextMatrix(row, 3, QString());
            e = TwoToneEncodeEntry{}; // the whole entry becomes empty
        } else {
            e.Count2 = 0;
            e.Tone2 = 0;
        }
        return;
    }
    const double f = std::clamp(ModPubFun::GetNumValue(text, 0.0), kToneLow, kToneHigh);
    grid->SetTextMatrix(row, col, ModShowFreFun::FormatFixed(f, 1, 1));
    if (col == 1) {
        // An entry taken into use holds what its row shows: no second tone and no name, not
        // the ones an empty entry may still carry.
        if (!EntryShown(e))
            e = TwoToneEncodeEntry{};
        e.EmptyFlag = 0;
        e.Count1 = TwoToneTimerCount(f, 16);
        e.Tone1 = ToneTenths(f);
    } else {
        e.Count2 = TwoToneTimerCount(f, 16);
        e.Tone2 = ToneTenths(f);
    }
}

bool Frm2Tone::Text1_KeyPress(QKeyEvent* key) {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    const int row = MSHFlexGrid1->Row();
    const int col = MSHFlexGrid1->Col();
    if (Text1->text().isEmpty() && col == 1) {
        MSHFlexGrid1->SetRowCol(row % kEntries + 1, 1);
    } else if (col == 1) {
        CellEditors->commit();
        MSHFlexGrid1->SetRowCol(row, 2);
    } else if (col == 2) {
        MSHFlexGrid1->SetRowCol(row, 3);
    }
    return true;
}

bool Frm2Tone::Text3_KeyPress(QKeyEvent* key) {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    MSHFlexGrid1->SetRowCol(MSHFlexGrid1->Row() % kEntries + 1, 1);
    return true;
}

bool Frm2Tone::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == Text1)
            return Text1_KeyPress(key);
        if (watched == Text3)
            return Text3_KeyPress(key);
    } else if (event->type() == QEvent::FocusOut && SettingsForms::FocusMovedWithinWindow(event)) {
        for (int i = 0; i < 4; ++i)
            if (watched == Text2[i])
                Text2_LostFocus(i);
    }
    return QDialog::eventFilter(watched, event);
}

void Frm2Tone::CommandOK_Click() {
    SaveTwoToneData();
    CellEditors->end();
    SettingsWorkCommit::CommitSettingsWork();
    accept();
}
