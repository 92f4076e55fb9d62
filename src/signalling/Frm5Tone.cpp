/*
 * Edits the five-tone settings on a working copy, Codeplug::SettingsWork, which Form_Load fills
 * from SettingsMain. The copy is edited on two tab pages: one holds the base settings, eight
 * special-function records and the two PTT-ID frames, and the other holds a grid of 100 code
 * entries. Grid cells are edited through GridCellEditors, whose commit calls SaveGridRow to write
 * the cell straight into its entry. The other controls are compared with what was last shown
 * (ShownSettings, ShownRecord), so only changed fields are stored. A changed own ID goes through
 * AcceptOwnIdChange, which saves, rebuilds the codes that carry the own ID and redisplays. OK
 * checks the own ID and the records, saves, commits the copy and accepts; FormReady stays false
 * while loading so grid events do nothing.
 */
#include "signalling/Frm5Tone.h"

#include "core/FieldRules.h"
#include "core/ModFunLang.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "core/widgets/ModRidTextMenu.h"
#include "platform/MessageBox.h"
#include "platform/widgets/CharValidator.h"
#include "platform/widgets/EditKeyFilter.h"
#include "platform/widgets/SettingsForms.h"
#include "signalling/FiveToneStandards.h"
#include "signalling/FlexGrid.h"
#include "signalling/FrmSpecial.h"
#include "signalling/GridCellEditors.h"
#include "signalling/SettingsWorkCommit.h"
#include "signalling/SignallingTexts.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

using ModFunLang::GetIniText;

namespace {

// Every read and write of the dialog goes through this, so edits land in SettingsWork and never
// touch SettingsMain directly.
FiveToneData& Work() {
    return Codeplug::SettingsWork.FiveTone;
}

QString T(int key) {
    return ModFunLang::GetLangText(key);
}

QString Num(int value) {
    return QString::number(value);
}

// Upper case only: it is the character set of the hex code editors, and a lower-case pair in
// MessageText counts as no hex and is skipped.
const QString kHexDigits = QStringLiteral("0123456789ABCDEF");

// A period text in milliseconds as the stored 10 ms units, halves to the even neighbour.
Byte PeriodUnits(const QString& ms) {
    // For example "70" gives 7.0 and so 7 units, "45" gives 4.5 and so 4, and "55" gives 5.5 and
    // so 6.
    return Byte(std::nearbyint(ModPubFun::GetNumValue(ms, 0) / 10.0));
}

// Stored periods run from 3 to 10 units (30 to 100 ms); the period lists start at 3 units, which
// is why ShowPttIdFrame can use TonePeriod - 3 as an item index.
bool IsPeriod(Byte units) {
    return units >= 3 && units <= 10;
}

// A stored code as it is shown and edited: blanks trimmed, then filled with "E" up to its
// length or cut to it.
QString CodeDisplayText(const QString& code, int length) {
    // For example " 123 " with length 5 gives "123EE", with length 2 gives "12", and with length 0
    // gives an empty text.
    QString c = code.trimmed();
    if (c.size() < length)
        c += QString(length - c.size(), QLatin1Char('E'));
    return c.left(length);
}

// The text a message call carries as hex pairs from its 9th character on. A pair that is
// no printable character (damaged or foreign data) shows nothing.
QString MessageText(const QString& code) {
    QString text;
    // The pairs start at index 8 (2k + 6 with k = 1), so a 12-character code yields the pairs at 8
    // and 10; a trailing odd character is ignored, and a code shorter than 10 characters yields no
    // pair because the integer division truncates to zero or below.
    for (int k = 1; k <= (code.size() - 8) / 2; ++k) {
        const QString pair = code.mid(2 * k + 6, 2);
        if (!kHexDigits.contains(pair[0]) || !kHexDigits.contains(pair[1]))
            continue;
        const int value = pair.toInt(nullptr, 16);
        // Only 32 to 126 become characters; for example the pair "41" is 65 and appends 'A'.
        if (value >= 32 && value < 127)
            text += QChar(value);
    }
    return text;
}

// Choosing a standard proposes its period in the period list beside it.
void ProposePeriod(QComboBox* periods, const QString& standard) {
    // A standard without a known period yields 0 and leaves the list alone; a period the list
    // lacks makes findText return -1, which clears the selection.
    if (const int ms = FiveToneStandards::PeriodMs(standard))
        periods->setCurrentIndex(periods->findText(Num(ms)));
}

// Function types 0 and 6 carry no name.
bool IsNamedType(int type) {
    return type != 0 && type != 6;
}

void SelectIndex(QComboBox* combo, int index) {
    // A stored index outside the list clears the selection instead of picking an item, so a bad
    // value shows nothing rather than a wrong choice.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

QLabel* NewLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QComboBox* NewCombo(QWidget* parent, const QString& name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

QLineEdit* NewEdit(QWidget* parent, const QString& name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

// The build order matters: widgets first, then signal connections, then the key filters that need
// the editors, and Form_Load last, so the loading's own index changes already reach the handlers.
Frm5Tone::Frm5Tone(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm5Tone"));
    auto* top = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    top->addLayout(body);

    TabPages = new QTabWidget(this);
    TabPages->setObjectName(QStringLiteral("TabPages"));
    auto* settingsPage = new QWidget(TabPages);
    settingsPage->setObjectName(QStringLiteral("SettingsPage"));
    auto* codePage = new QWidget(TabPages);
    codePage->setObjectName(QStringLiteral("CodeListPage"));
    TabPages->addTab(settingsPage, QString());
    TabPages->addTab(codePage, QString());
    body->addWidget(TabPages, 1);

    // A read-only panel that ShowToneStandardInfo fills; its width comes from a sample text plus a
    // margin, capped 60 pixels above that.
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("EURO SIGNAL 1062.9")) + 40);
    Text1->setMaximumWidth(Text1->minimumWidth() + 60);
    body->addWidget(Text1);

    BuildSettingsPage(settingsPage);
    BuildCodeListPage(codePage);
    SettingsForms::AddOkCancelRow(this, top, CommandOK, CommandCancel);

    // Only indices 1 to 10 hold combos; slot 0 of the row list is the own-ID box Text2.
    for (int i = 1; i <= 10; ++i)
        connect(Combo1[i], &QComboBox::currentIndexChanged, this, [this, i] { Combo1_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(Combo4[i], &QComboBox::currentIndexChanged, this, [this, i] { Combo4_Click(i); });
    connect(Combo2, &QComboBox::currentIndexChanged, this, &Frm5Tone::Combo2_Click);
    connect(Combo6, &QComboBox::currentIndexChanged, this, &Frm5Tone::Combo6_Click);
    // Only the function-type list is connected: its choice rebuilds and locks the response list
    // Combo7[1].
    connect(Combo7[0], &QComboBox::currentIndexChanged, this, [this] { Combo7_Click(0); });
    connect(MSHFlexGrid1, &FlexGrid::EnterCell, this, &Frm5Tone::MSHFlexGrid1_EnterCell);
    // Click and EnterCell reach the same handler; it ignores the cell whose editor is already
    // open, so the pair does not reopen it.
    connect(MSHFlexGrid1, &FlexGrid::Click, this, &Frm5Tone::MSHFlexGrid1_EnterCell);
    connect(MSHFlexGrid1, &QTableWidget::cellDoubleClicked, this, &Frm5Tone::MSHFlexGrid1_DblClick);
    // Switching tabs ends any open grid editor so no editor floats over the hidden page.
    connect(TabPages, &QTabWidget::currentChanged, this, &Frm5Tone::EndGridEdit);
    connect(Command1, &QPushButton::clicked, this, &Frm5Tone::Command1_Click);
    // Modes 1 and 2 open the composer for the PTT-ID begin and end codes; Command1 uses mode 0
    // after ending the grid edit.
    connect(Command2, &QPushButton::clicked, this, [this] { OpenSpecialCall(1); });
    connect(Command3, &QPushButton::clicked, this, [this] { OpenSpecialCall(2); });
    connect(CommandOK, &QPushButton::clicked, this, &Frm5Tone::CommandOK_Click);

    InstallKeyFilters();
    Form_Load();
}

Frm5Tone::~Frm5Tone() = default;

void Frm5Tone::BuildSettingsPage(QWidget* page) {
    auto* columns = new QHBoxLayout(page);
    auto* base = new QGridLayout;
    columns->addLayout(base);
    Label1[0] = NewLabel(page, QStringLiteral("Label1_0"));
    // The own-ID box; ShowToneData may widen its limit beyond kOwnIdLength for a longer stored ID.
    Text2 = NewEdit(page, QStringLiteral("Text2"), kOwnIdLength);
    SettingsForms::AddRow(base, 0, 0, Label1[0], Text2);
    for (int i = 1; i <= 10; ++i) {
        Label1[i] = NewLabel(page, QStringLiteral("Label1_%1").arg(i));
        Combo1[i] = NewCombo(page, QStringLiteral("Combo1_%1").arg(i));
        SettingsForms::AddRow(base, i, 0, Label1[i], Combo1[i]);
    }
    Check1 = new QCheckBox(page);
    Check1->setObjectName(QStringLiteral("Check1"));
    base->addWidget(Check1, 11, 1);
    base->setRowStretch(12, 1);

    auto* right = new QVBoxLayout;
    columns->addLayout(right);
    Frame3 = new QGroupBox(page);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* records = new QGridLayout(Frame3);
    Label3 = NewLabel(Frame3, QStringLiteral("Label3"));
    Combo6 = NewCombo(Frame3, QStringLiteral("Combo6"));
    SettingsForms::AddRow(records, 0, 0, Label3, Combo6);
    for (int i = 0; i < 4; ++i)
        Label4[i] = NewLabel(Frame3, QStringLiteral("Label4_%1").arg(i));
    for (int i = 0; i < 2; ++i) {
        Combo7[i] = NewCombo(Frame3, QStringLiteral("Combo7_%1").arg(i));
        SettingsForms::AddRow(records, i + 1, 0, Label4[i], Combo7[i]);
    }
    // Record code of up to 12 hex characters; Text7 is the record name of up to 7 characters.
    Text5 = NewEdit(Frame3, QStringLiteral("Text5"), 12);
    SettingsForms::AddRow(records, 3, 0, Label4[2], Text5);
    Text7 = NewEdit(Frame3, QStringLiteral("Text7"), 7);
    SettingsForms::AddRow(records, 4, 0, Label4[3], Text7);
    right->addWidget(Frame3);

    for (int i = 0; i < 2; ++i) {
        Frame1[i] = new QGroupBox(page);
        Frame1[i]->setObjectName(QStringLiteral("Frame1_%1").arg(i));
        auto* grid = new QGridLayout(Frame1[i]);
        Label2[i] = NewLabel(Frame1[i], QStringLiteral("Label2_%1").arg(i));
        // The key filter, not this 40, bounds typing: it reads PttIdLimit, which SetPttIdText
        // keeps at 24 or more.
        Text4[i] = NewEdit(Frame1[i], QStringLiteral("Text4_%1").arg(i), 40);
        SettingsForms::AddRow(grid, 0, 0, Label2[i], Text4[i]);
        LabelStandard[i] = NewLabel(Frame1[i], QStringLiteral("LabelStandard_%1").arg(i));
        Combo4[i] = NewCombo(Frame1[i], QStringLiteral("Combo4_%1").arg(i));
        SettingsForms::AddRow(grid, 1, 0, LabelStandard[i], Combo4[i]);
        LabelPeriod[i] = NewLabel(Frame1[i], QStringLiteral("LabelPeriod_%1").arg(i));
        Combo5[i] = NewCombo(Frame1[i], QStringLiteral("Combo5_%1").arg(i));
        SettingsForms::AddRow(grid, 2, 0, LabelPeriod[i], Combo5[i]);
        auto* special = new QPushButton(Frame1[i]);
        special->setObjectName(i == 0 ? QStringLiteral("Command2") : QStringLiteral("Command3"));
        special->setAutoDefault(false);
        grid->addWidget(special, 3, 1, Qt::AlignRight);
        (i == 0 ? Command2 : Command3) = special;
        right->addWidget(Frame1[i]);
    }
    right->addStretch();
}

void Frm5Tone::BuildCodeListPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    // Matrix coordinates in FlexGrid count the header row and number column as row 0 and column 0,
    // so table item (r, c) is matrix cell (r + 1, c + 1), as the offsets below rely on.
    MSHFlexGrid1 = new FlexGrid(kGridRows, kGridCols, page);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSHFlexGrid1->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The special-call type is a fixed column of the grid, shown as one.
    const QBrush fixedBack = palette().button();
    // Table column 0 is matrix column 1, the special-call type.
    for (int r = 0; r < kGridRows - 1; ++r)
        MSHFlexGrid1->item(r, 0)->setBackground(fixedBack);
    layout->addWidget(MSHFlexGrid1);

    auto* foot = new QHBoxLayout;
    foot->addStretch();
    Command1 = new QPushButton(page);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    foot->addWidget(Command1);
    layout->addLayout(foot);

    Text3 = NewEdit(page, QStringLiteral("Text3"), 40);
    Combo2 = NewCombo(page, QStringLiteral("Combo2"));
    Combo3 = NewCombo(page, QStringLiteral("Combo3"));
    Text6 = NewEdit(page, QStringLiteral("Text6"), 7);
    Grid = new GridCellEditors(MSHFlexGrid1,
                               [this](int row, int col, QWidget*) { SaveGridRow(row + 1, col + 1); });
    for (QWidget* editor : {static_cast<QWidget*>(Text3), static_cast<QWidget*>(Combo2),
                            static_cast<QWidget*>(Combo3), static_cast<QWidget*>(Text6)})
        Grid->add(editor);
    // A cancelled standard choice must not leave the period that Combo2_Click already wrote into
    // the entry and cell, so the values remembered before it are put back, but only for the row
    // they were taken from.
    connect(Grid, &GridCellEditors::Cancelled, this, [this](int row, int, QWidget* editor) {
        if (editor != Combo2 || row + 1 != PeriodBeforeStandard.row)
            return;
        Work().Codes[row].TonePeriod = PeriodBeforeStandard.units;
        MSHFlexGrid1->SetTextMatrix(row + 1, 4, PeriodBeforeStandard.text);
    });
}

void Frm5Tone::InstallKeyFilters() {
    auto* keys = new EditKeyFilter(this);
    keys->enterMovesFocusIn(this);
    // The limit is read on each key, because ShowToneData can widen Text2's maximum length for a
    // longer stored ID.
    keys->filterChars(Text2, QStringLiteral("0123456789"), false, [this] { return Text2->maxLength(); });
    keys->filterChars(Text3, kHexDigits, true, 40);
    for (int i = 0; i < 2; ++i)
        keys->filterChars(Text4[i], kHexDigits, true, [this, i] { return PttIdLimit[i]; });
    keys->filterChars(Text5, kHexDigits, true, 12);
    const FieldRules::TextRule& codeName = FieldRules::Rule(FieldRules::TextField::FiveToneName);
    keys->filterChars(Text6, codeName.Characters, codeName.Capitals, codeName.Length);
    // The record name takes every printable character, copied and pasted ones too.
    EditKeyFilter::TextRule anyPrintable;
    anyPrintable.dropClipboardKeys = false;
    keys->filterText(Text7, anyPrintable);
    const FieldRules::TextRule& specialName = FieldRules::Rule(FieldRules::TextField::FiveToneSpecialName);
    // The key filter lets every printable character through; the validator then holds the text to
    // the special-name rule.
    Text7->setValidator(
        new CharValidator(specialName.Characters, specialName.Capitals, specialName.Length, Text7));

    for (QLineEdit* box : {Text2, Text3, Text4[0], Text4[1], Text5, Text6, Text7})
        SettingsForms::SelectAllOnFocus(box);
    for (QLineEdit* box : {Text2, Text3, Text4[0], Text4[1]})
        ModRidTextMenu::HookNoContextMenu(box);
    // After the key filter, so Enter in the grid's editors moves the grid and not the focus.
    for (QWidget* editor : {static_cast<QWidget*>(Text3), static_cast<QWidget*>(Combo2),
                            static_cast<QWidget*>(Combo3), static_cast<QWidget*>(Text6)})
        editor->installEventFilter(this);
    // These three are watched for focus loss, which eventFilter turns into the own-ID and PTT-ID
    // handling.
    for (QLineEdit* box : {Text2, Text4[0], Text4[1]})
        box->installEventFilter(this);
}

// ---------------------------------------------------------------- loading

void Frm5Tone::Form_Load() {
    const ModFunLang::TextCacheScope sameTexts;
    // Keeps the grid handler idle while the lists and cells are filled.
    FormReady = false;
    // Zero means no record is shown yet, so the first Combo6_Click saves nothing into record 1
    // from empty controls.
    InfoCodeShown = 0;
    LoadFormText();
    // The lists and grid are built before the data is shown, because the display picks items by
    // text and index.
    InitComboLists();
    InitCodeGrid();
    // The working copy starts as the stored settings; Cancel just leaves SettingsMain untouched.
    Codeplug::SettingsWork = Codeplug::SettingsMain;
    ShowToneData();
    FormReady = true;
}

void Frm5Tone::LoadFormText() {
    setWindowTitle(GetIniText("OPTION", "60052"));
    CommandOK->setText(GetIniText("OPTION", "60024"));
    CommandCancel->setText(GetIniText("OPTION", "60025"));
    TabPages->setTabText(0, GetIniText("OPTION", "60315"));
    TabPages->setTabText(1, GetIniText("OPTION", "60316"));
    Label1[0]->setText(GetIniText("OPTION", "60072"));
    Label1[1]->setText(T(3004));
    Label1[2]->setText(GetIniText("OPTION", "60070"));
    Label1[3]->setText(GetIniText("OPTION", "60071"));
    Label1[4]->setText(GetIniText("OPTION", "60081"));
    Label1[5]->setText(GetIniText("OPTION", "60307"));
    Label1[6]->setText(GetIniText("OPTION", "60308"));
    Label1[7]->setText(GetIniText("OPTION", "60309"));
    Label1[8]->setText(GetIniText("OPTION", "60310"));
    Label1[9]->setText(GetIniText("OPTION", "60311"));
    Label1[10]->setText(GetIniText("OPTION", "60314"));
    Check1->setText(GetIniText("OPTION", "60312"));

    const QStringList responses = SignallingTexts::Responses();
    SettingsForms::FillCombo(Combo1[2], responses);
    SettingsForms::FillCombo(Combo7[1], responses);
    // Seven function types; an item's index is the stored FunctionType, and types 0 and 6 carry no
    // name.
    SettingsForms::FillCombo(Combo7[0], {GetIniText("OPTION", "60098"), GetIniText("OPTION", "60075"),
                                         GetIniText("OPTION", "60074"), GetIniText("OPTION", "60069"),
                                         GetIniText("OPTION", "60093"), GetIniText("OPTION", "60082"),
                                         GetIniText("OPTION", "60099")});

    const QString code = GetIniText("OPTION", "60079");
    const QString standard = GetIniText("OPTION", "60061");
    const QString period = GetIniText("OPTION", "60080");
    const QString special = GetIniText("OPTION", "60062");
    // Column order is number, special-call type, code, standard, period and name, matching the
    // columns SaveGridRow handles.
    const std::array<QString, kGridCols> headers{
        GetIniText("OPTION", "60053"), special, code, standard, period, GetIniText("OPTION", "60305")};
    for (int c = 0; c < kGridCols; ++c)
        MSHFlexGrid1->SetTextMatrix(0, c, headers[c]);
    Frame1[0]->setTitle(GetIniText("OPTION", "60302"));
    Frame1[1]->setTitle(GetIniText("OPTION", "60303"));
    for (int i = 0; i < 2; ++i) {
        Label2[i]->setText(code);
        LabelStandard[i]->setText(standard);
        LabelPeriod[i]->setText(period);
    }
    for (QPushButton* button : {Command1, Command2, Command3})
        button->setText(special);

    Label3->setText(GetIniText("OPTION", "60095"));
    Label4[0]->setText(GetIniText("OPTION", "60096"));
    Label4[1]->setText(GetIniText("OPTION", "60070"));
    Label4[2]->setText(GetIniText("OPTION", "60097"));
    Label4[3]->setText(GetIniText("OPTION", "60306"));
}

void Frm5Tone::InitComboLists() {
    const QStringList standards = FiveToneStandards::Names();
    for (QComboBox* combo : {Combo1[1], Combo2, Combo4[0], Combo4[1]})
        SettingsForms::FillCombo(combo, standards);
    // One item per special-function record, 1 to 8; Combo6_Click maps index 0 to record 1.
    SettingsForms::FillCombo(Combo6, ModShowFreFun::NumberItems(1, 8));

    const QStringList periods = ModShowFreFun::NumberItems(3, 10, 10);
    for (QComboBox* combo : {Combo3, Combo1[3], Combo5[0], Combo5[1]})
        SettingsForms::FillCombo(combo, periods);
    SettingsForms::FillCombo(Combo1[5], ModShowFreFun::TenthItems(0, 250));
    const QStringList times = ModShowFreFun::NumberItems(0, 255, 10);
    // These three lists lack the first time item, so SaveToneBaseData stores index + 1 for them,
    // while Combo1[9] keeps the full list and stores its index.
    for (int i : {4, 6, 8})
        SettingsForms::FillCombo(Combo1[i], times.mid(1));
    SettingsForms::FillCombo(Combo1[9], times);
    // The first item stands for 0; every other item stores its number, from 5 up.
    SettingsForms::FillCombo(Combo1[7], QStringList{T(1755)} + ModShowFreFun::NumberItems(5, 75));
    // The first item stands for no pause digit (0); B, C, D and F are stored as their hex values
    // 11, 12, 13 and 15.
    SettingsForms::FillCombo(Combo1[10], {T(1755), QStringLiteral("B"), QStringLiteral("C"),
                                          QStringLiteral("D"), QStringLiteral("F")});
}

void Frm5Tone::InitCodeGrid() {
    FlexGrid* grid = MSHFlexGrid1;
    // Sizes of the design (twips at 15 a pixel), each column at least as wide as its header.
    static constexpr std::array<int, kGridCols> widths{27, 80, 287, 107, 120, 70};
    QHeaderView* header = grid->horizontalHeader();
    // 500 twips at 15 to a pixel is 33 pixels.
    header->setFixedHeight(500 / 15);
    const auto room = [header](const QString& text) {
        return header->fontMetrics().horizontalAdvance(text) + 16;
    };
    // The vertical header takes the place of matrix column 0, so it gets that column's width.
    grid->verticalHeader()->setFixedWidth(std::max(widths[0], room(grid->TextMatrix(0, 0))));
    for (int c = 1; c < kGridCols; ++c)
        grid->setColumnWidth(c - 1, std::max(widths[c], room(grid->TextMatrix(0, c))));
    for (int c = 0; c < kGridCols; ++c)
        grid->SetCellForeColor(0, c, QColor(0, 0, 155));
    for (int r = 1; r < kGridRows; ++r) {
        grid->SetTextMatrix(r, 0, Num(r - 1));
        grid->SetCellForeColor(r, 0, QColor(0, 0, 255));
        for (int c = 1; c < kGridCols; ++c)
            grid->item(r - 1, c - 1)->setTextAlignment(Qt::AlignCenter);
    }
    // Wide enough to show every column beside the row numbers and scroll bar without a horizontal
    // scroll bar.
    grid->setMinimumWidth(header->length() + grid->verticalHeader()->width() +
                          grid->verticalScrollBar()->sizeHint().width() + 2 * grid->frameWidth());
}

// ---------------------------------------------------------------- grid cells

int Frm5Tone::EditRow() const {
    // Zero while no cell editor is open, otherwise the open cell's matrix row; EnterCell compares
    // with it to skip the cell already being edited.
    return Grid->isOpen() ? Grid->row() + 1 : 0;
}

int Frm5Tone::EditCol() const {
    return Grid->isOpen() ? Grid->column() + 1 : 0;
}

void Frm5Tone::SetPttIdText(int index, const QString& text) {
    // A text longer than 24 characters, for example an encoded code of 30, raises the limit to 30
    // so the key filter accepts it whole.
    PttIdLimit[index] = std::max(24, int(text.size()));
    Text4[index]->setText(text);
}

// ---------------------------------------------------------------- display

QString Frm5Tone::Mid5ToneNoE(const QString& s, int start, int n) {
    // The start is 1-based and clamped to 1; only the first start - 1 + n characters are decoded
    // before the n are taken, so start 3 with n 5 decodes the first 7.
    start = std::max(1, start);
    return ModPubFun::DecodeRepeatTones(s.left(start - 1 + n)).mid(start - 1, n);
}

void Frm5Tone::ShowToneStandardInfo(const QString& name) {
    const std::array<QString, 4> labels{GetIniText("OPTION", "60085"), GetIniText("OPTION", "60086"),
                                        GetIniText("OPTION", "60087"), GetIniText("OPTION", "60088")};
    QString text = FiveToneStandards::PanelText(name, labels);
    // The panel text comes with CRLF line ends; after the conversion the final character is
    // chopped before it is shown.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.chop(1);
    Text1->setPlainText(text);
}

void Frm5Tone::ShowToneData() {
    const ModFunLang::TextCacheScope sameTexts;
    const FiveToneData& d = Work();
    // A longer stored ID than a user types (only a file holds one) is shown whole: a cut one
    // would read as changed.
    const QString ownId = ModShowFreFun::FixStrToText(d.OwnId);
    Text2->setMaxLength(std::max(kOwnIdLength, int(ownId.size())));
    Text2->setText(ownId);
    // Each standard before its period: choosing a standard proposes its default period.
    SelectIndex(Combo1[1], d.StandardIndex);
    SelectIndex(Combo1[2], d.DecodeResponse);
    // A period of 0 shows as 70 ms; a period no item stands for shows none.
    Combo1[3]->setCurrentIndex(Combo1[3]->findText(Num((d.TonePeriod == 0 ? 7 : d.TonePeriod) * 10)));
    ModPubFun::SelectComboByText(Combo1[4], Num(d.Timing4 * 10), QString());
    // The time is held in tenths: a stored 125 selects "12.5".
    ModPubFun::SelectComboByText(Combo1[5], ModShowFreFun::FormatFixed(d.Timing5 / 10.0, 1, 1), QString());
    ModPubFun::SelectComboByText(Combo1[6], Num(d.Timing6 * 10), QString());
    if (d.Value7 >= 5)
        ModPubFun::SelectComboByText(Combo1[7], Num(d.Value7), QString());
    else
        Combo1[7]->setCurrentIndex(0);
    ModPubFun::SelectComboByText(Combo1[8], Num(d.FirstToneDelay * 10), QString());
    ModPubFun::SelectComboByText(Combo1[9], Num(d.PauseTime * 10), QString());
    ModPubFun::SelectComboByText(
        Combo1[10],
        d.PauseCodeDigit != 0 ? QString::number(std::uint16_t(d.PauseCodeDigit), 16).toUpper() : T(1755),
        QString());
    // The pause time only applies when a pause digit is chosen.
    Combo1[9]->setEnabled(Combo1[10]->currentIndex() != 0);
    Check1->setChecked(d.SideTone == 1);
    {
        const QSignalBlocker quiet(Combo6);
        // Blocked so the selection does not call Combo6_Click itself; the explicit call below runs
        // it exactly once, saving the record shown before when this is a redisplay after an own-ID
        // change.
        Combo6->setCurrentIndex(0);
    }
    Combo6_Click();
    // Grid painting is held off while the 100 rows are filled.
    MSHFlexGrid1->setUpdatesEnabled(false);
    for (int n = 1; n <= 100; ++n)
        ShowCodeRow(n);
    MSHFlexGrid1->setUpdatesEnabled(true);
    ShowPttIdFrame(0);
    ShowPttIdFrame(1);
    // Taken after everything is shown, so Changed and Chosen later compare against this display.
    ShownSettings.Remember(TabPages->widget(0));
}

void Frm5Tone::ShowCodeRow(int n) {
    const FiveToneCodeEntry& e = Work().Codes[n - 1];
    // An empty entry shows the first standard, 70 ms and no name whatever it holds; MarkEntryUsed
    // takes these shown values over once a code is typed.
    if (e.EmptyFlag != 0) {
        MSHFlexGrid1->SetTextMatrix(n, 1, QString());
        MSHFlexGrid1->SetTextMatrix(n, 2, QString());
        MSHFlexGrid1->SetTextMatrix(n, 3, Combo2->itemText(0));
        MSHFlexGrid1->SetTextMatrix(n, 4, QStringLiteral("70"));
        MSHFlexGrid1->SetTextMatrix(n, 5, QString());
        return;
    }
    QString type;
    QString code;
    bool marked = false;
    const QString c = e.Code.trimmed();
    // A message call: its type text, then a label, eight blanks, the five tones from the third
    // character with repeats decoded, and the message characters from its hex pairs.
    if (c.size() >= 8 && c.startsWith(QLatin1String("E1"))) {
        marked = true;
        type = GetIniText("OPTION", "60073");
        code = GetIniText("OPTION", "60084") + QString(8, QLatin1Char(' ')) + Mid5ToneNoE(c, 3, 5) +
               MessageText(c);
    } else if (c.size() >= 6 && c.startsWith(QLatin1String("E6"))) {
        marked = true;
        type = QStringLiteral("PTTID");
    }
    const QString stored = ModShowFreFun::FixStrToText(e.Code);
    // An own-ID code takes the ANI type over any type set above; its first five tones are decoded
    // and the rest is shown as stored.
    if (ModPubFun::IsOwnIdCode(stored, Text2->text())) {
        marked = true;
        type = QStringLiteral("ANI");
        code = Mid5ToneNoE(stored, 1, 5) + stored.mid(5);
    }
    if (!marked)
        code = CodeDisplayText(e.Code, e.CodeLength > 40 ? 0 : e.CodeLength);
    MSHFlexGrid1->SetTextMatrix(n, 1, type);
    MSHFlexGrid1->SetTextMatrix(n, 2, code);
    // A standard no item stands for shows nothing.
    MSHFlexGrid1->SetTextMatrix(n, 3, Combo2->itemText(e.StandardIndex));
    MSHFlexGrid1->SetTextMatrix(n, 4, IsPeriod(e.TonePeriod) ? Num(e.TonePeriod * 10) : QStringLiteral("70"));
    MSHFlexGrid1->SetTextMatrix(n, 5, ModShowFreFun::FixStrToText(e.Name));
}

void Frm5Tone::ShowPttIdFrame(int i) {
    const FiveToneCodeEntry& e = i == 0 ? Work().PttIdBegin : Work().PttIdEnd;
    // Goes through SetPttIdText so a code longer than 24 characters widens the key limit.
    SetPttIdText(i, CodeDisplayText(e.Code, e.CodeLength > 40 ? 0 : e.CodeLength));
    SelectIndex(Combo4[i], e.StandardIndex);
    if (IsPeriod(e.TonePeriod))
        Combo5[i]->setCurrentIndex(e.TonePeriod - 3);
    else
        Combo5[i]->setCurrentIndex(Combo5[i]->findText(QStringLiteral("70")));
}

// ---------------------------------------------------------------- store

void Frm5Tone::SaveToneBaseData() {
    FiveToneData& d = Work();
    const QString ownId = Text2->text();
    // Only what the user changed is stored: an untouched control keeps its field, also a
    // value that no item of its list stands for.
    if (ShownSettings.Changed({Text2})) {
        // The stored field holds 6 characters while the length records what was typed.
        d.OwnId = FixedText(ownId, 6);
        d.OwnIdLength = Byte(ownId.size());
    }
    if (ShownSettings.Chosen(Combo1[1]))
        d.StandardIndex = Byte(Combo1[1]->currentIndex());
    if (ShownSettings.Chosen(Combo1[2]))
        d.DecodeResponse = Byte(Combo1[2]->currentIndex());
    if (ShownSettings.Chosen(Combo1[3]))
        d.TonePeriod = PeriodUnits(Combo1[3]->currentText());
    // The list lacks the first time, so index 0 stores 1.
    if (ShownSettings.Chosen(Combo1[4]))
        d.Timing4 = Byte(Combo1[4]->currentIndex() + 1);
    if (ShownSettings.Chosen(Combo1[5]))
        d.Timing5 = Byte(Combo1[5]->currentIndex());
    if (ShownSettings.Chosen(Combo1[6]))
        d.Timing6 = Byte(Combo1[6]->currentIndex() + 1);
    if (ShownSettings.Chosen(Combo1[7]))
        d.Value7 = Combo1[7]->currentIndex() == 0 ? 0 : Byte(Combo1[7]->currentText().toInt());
    if (ShownSettings.Chosen(Combo1[8]))
        d.FirstToneDelay = Integer(Combo1[8]->currentIndex() + 1);
    if (ShownSettings.Chosen(Combo1[10]))
        d.PauseCodeDigit =
            Combo1[10]->currentIndex() == 0 ? 0 : Integer(Combo1[10]->currentText().toInt(nullptr, 16));
    if (ShownSettings.Chosen(Combo1[9]))
        d.PauseTime = Integer(Combo1[9]->currentIndex());
    if (ShownSettings.Changed({Check1}))
        d.SideTone = Check1->isChecked() ? 1 : 0;

    // The settings as loaded are the baseline for telling edited codes from untouched ones.
    const FiveToneData& loaded = Codeplug::SettingsMain.FiveTone;
    for (int i = 0; i < 2; ++i) {
        FiveToneCodeEntry& e = i == 0 ? d.PttIdBegin : d.PttIdEnd;
        const FiveToneCodeEntry& before = i == 0 ? loaded.PttIdBegin : loaded.PttIdEnd;
        // A code typed, composed or rebuilt for a new own ID is brought to its stored form and
        // takes the standard and period shown beside it; one beside a new standard or period
        // alone stays as it was read.
        const bool newCode =
            e.Code != before.Code || e.CodeLength != before.CodeLength || ShownSettings.Changed({Text4[i]});
        if (newCode) {
            // The typed or composed text is encoded against the current own ID; the length is
            // capped at 40 like the field.
            const QString value = ModPubFun::EncodeFiveToneCode(Text4[i]->text(), ownId);
            e.CodeLength = Byte(std::min(40, int(value.size())));
            e.Code = FixedText(value, 40);
        }
        // A cleared selection never overwrites the stored standard or period.
        if ((newCode || ShownSettings.Changed({Combo4[i]})) && Combo4[i]->currentIndex() >= 0)
            e.StandardIndex = Byte(Combo4[i]->currentIndex());
        if ((newCode || ShownSettings.Changed({Combo5[i]})) && Combo5[i]->currentIndex() >= 0)
            e.TonePeriod = Byte(Combo5[i]->currentIndex() + 3);
    }

    // The codes edited here (in the grid, by the composer or by an own-ID change) are brought
    // to their stored form; the others stay exactly as they were read. An entry whose name,
    // standard or period alone was edited keeps its code and length too: a length beyond the
    // code's text stands for repeats that the radio sends.
    for (int n = 0; n < 100; ++n) {
        FiveToneCodeEntry& e = d.Codes[n];
        const FiveToneCodeEntry& before = loaded.Codes[n];
        // Entries identical to the loaded ones keep every byte, their length included.
        if (e == before)
            continue;
        if (e.Code != before.Code || e.CodeLength != before.CodeLength) {
            const QString c = ModShowFreFun::FixStrToText(e.Code);
            if (c.size() > 2) {
                // Codes starting "E2" or "E6" get the current own ID after the prefix, and own-ID
                // codes keep their first six characters before it; both are then encoded.
                if (c.startsWith(QLatin1String("E2")) || c.startsWith(QLatin1String("E6")))
                    e.Code = c.left(2) + d.OwnId;
                if (ModPubFun::IsOwnIdCode(ModShowFreFun::FixStrToText(e.Code), ownId))
                    e.Code = c.left(6) + d.OwnId;
                e.Code = ModPubFun::EncodeFiveToneCode(e.Code.trimmed(), ownId);
            }
            // The stored length is taken from the trimmed code text, cut to 40.
            const QString code = e.Code.trimmed().left(40);
            e.Code = FixedText(code, 40);
            e.CodeLength = Byte(code.size());
        }
        // Only edited entries reach here, and any period outside 3 to 10 becomes 7 units.
        if (!IsPeriod(e.TonePeriod))
            e.TonePeriod = 7;
    }
}

void Frm5Tone::RebuildCodesForOwnId() {
    FiveToneData& d = Work();
    const QString ownId = Text2->text();
    // Indices 0 to 99 are the code list, 100 the PTT-ID begin and 101 the PTT-ID end.
    for (int k = 0; k < 102; ++k) {
        FiveToneCodeEntry& e = k < 100 ? d.Codes[k] : (k == 100 ? d.PttIdBegin : d.PttIdEnd);
        if (e.Code.trimmed().size() <= 1)
            continue;
        QString code = e.Code;
        if (code.startsWith(QLatin1String("E2")))
            code = QStringLiteral("E2") + ownId;
        else if (code.startsWith(QLatin1String("E6")))
            code = QStringLiteral("E6") + ownId;
        // The code is tested against the own ID held before the change, so only codes built on the
        // old ID move to the new one.
        if (ModPubFun::IsOwnIdCode(ModShowFreFun::FixStrToText(code), PreviousOwnId))
            code = code.left(6) + ownId;
        // CodeLength is not touched here; SaveToneBaseData recomputes it when it finds the code
        // different from the loaded one.
        e.Code = FixedText(code, 40);
    }
}

// ---------------------------------------------------------------- settings controls

void Frm5Tone::Combo1_Click(int index) {
    // A new standard updates the info panel and proposes its period in Combo1[3].
    if (index == 1) {
        const QString name = Combo1[1]->currentText();
        ShowToneStandardInfo(name);
        ProposePeriod(Combo1[3], name);
    } else if (index == 10) {
        Combo1[9]->setEnabled(Combo1[10]->currentIndex() != 0);
    }
}

void Frm5Tone::Combo4_Click(int index) {
    const QString name = Combo4[index]->currentText();
    // The period is proposed before the panel is filled, the reverse of Combo1_Click; both steps
    // run in either case.
    ProposePeriod(Combo5[index], name);
    ShowToneStandardInfo(name);
}

void Frm5Tone::Text4_LostFocus(int index) {
    // Only a code the user typed is brought to its stored form.
    if (Text4[index]->isModified())
        SetPttIdText(index, ModPubFun::EncodeFiveToneCode(Text4[index]->text(), Text2->text()));
}

bool Frm5Tone::OwnIdMayBeLeft() const {
    const int size = int(Text2->text().size());
    // Exactly kOwnIdLength characters pass; a longer ID passes only while it still reads as it was
    // shown, as a stored one from a file would.
    return size == kOwnIdLength || (size > kOwnIdLength && !ShownSettings.Changed({Text2}));
}

void Frm5Tone::Text2_LostFocus() {
    if (!OwnIdMayBeLeft()) {
        SignallingTexts::ShowShortIdMessage();
        // Leaving is undone: the user is put back into the own-ID box until it is fixed.
        FocusOwnId();
        return;
    }
    // An own ID left as it was shown changes nothing.
    if (ShownSettings.Changed({Text2}))
        AcceptOwnIdChange();
}

void Frm5Tone::FocusOwnId() {
    // The own ID may stand on the page the user has just left.
    TabPages->setCurrentIndex(0);
    Text2->setFocus();
}

void Frm5Tone::AcceptOwnIdChange() {
    FiveToneData& d = Work();
    // Taken before the stored ID is overwritten, for RebuildCodesForOwnId to find the codes built
    // on the old ID.
    PreviousOwnId = ModShowFreFun::FixStrToText(d.OwnId);
    d.OwnId = FixedText(Text2->text(), 6);
    // The open cell editor is ended first, then every changed control is saved, because
    // ShowToneData below rewrites all controls and remembers them anew, which would lose unsaved
    // edits.
    EndGridEdit();
    SaveToneBaseData();
    RebuildCodesForOwnId();
    ShowToneData();
}

// ---------------------------------------------------------------- special-function records

void Frm5Tone::Combo6_Click() {
    // InfoCodeShown still names the record the controls hold, while Combo6 already shows the new
    // choice, so that record is saved before the switch.
    if (InfoCodeShown > 0)
        SaveInfoCode(InfoCodeShown);
    InfoCodeShown = Integer(Combo6->currentIndex() + 1);
    Frame3->setTitle(T(3005) + Combo6->currentText());
    ShowInfoCode();
}

void Frm5Tone::SaveInfoCode(int n) {
    if (n < 1 || n > 8)
        return;
    // A copy is changed and written back whole, so unchanged fields keep their stored values.
    FiveToneSpecialRecord r = Work().SpecialRecords[n - 1];
    if (ShownRecord.Changed({Combo7[0]}) && Combo7[0]->currentIndex() >= 0)
        r.FunctionType = Byte(Combo7[0]->currentIndex());
    if (ShownRecord.Changed({Combo7[1]}) && Combo7[1]->currentIndex() >= 0)
        r.ResponseOption = Byte(Combo7[1]->currentIndex());
    if (ShownRecord.Changed({Text5})) {
        r.Code = FixedText(Text5->text(), 12);
        r.CodeLength = Byte(Text5->text().size());
    }
    // A new type with a name stores the name its box shows, an empty one too: a name held
    // under a type without one was not shown.
    const bool named = IsNamedType(Combo7[0]->currentIndex());
    if (ShownRecord.Changed({Text7}) || (named && ShownRecord.Changed({Combo7[0]})))
        r.Name = FixedText(ModShowFreFun::FixStrToText(Text7->text()), 7);
    Work().SpecialRecords[n - 1] = r;
}

void Frm5Tone::ShowInfoCode() {
    const int n = Combo6->currentIndex() + 1;
    if (n < 1 || n > 8)
        return;
    const FiveToneSpecialRecord& r = Work().SpecialRecords[n - 1];
    {
        // Blocked so the type is set without a call, then Combo7_Click runs once by hand to
        // rebuild the response list before the stored response is chosen.
        const QSignalBlocker quiet(Combo7[0]);
        SelectIndex(Combo7[0], r.FunctionType);
    }
    Combo7_Click(0);
    SelectIndex(Combo7[1], r.ResponseOption);
    // A record without a length shows an empty code whatever its field holds.
    Text5->setText(r.CodeLength > 0 ? r.Code.left(r.CodeLength) : QString());
    Text7->setText(IsNamedType(Combo7[0]->currentIndex()) ? ModShowFreFun::FixStrToText(r.Name) : QString());
    // Remembered after the record is shown, so SaveInfoCode stores only what the user changes from
    // here.
    ShownRecord.Remember(Frame3);
}

void Frm5Tone::Combo7_Click(int index) {
    if (index != 0)
        return;
    const QStringList responses = SignallingTexts::Responses();
    int option = Combo7[1]->currentIndex();
    // A stored option the last list had no item for is shown once the list has one.
    if (option < 0 && InfoCodeShown > 0)
        option = Work().SpecialRecords[InfoCodeShown - 1].ResponseOption;
    SettingsForms::FillCombo(Combo7[1], responses);
    SelectIndex(Combo7[1], option);
    const int type = Combo7[0]->currentIndex();
    // Types 2 and 6 fix the response to the first item and lock it.
    if (type == 2 || type == 6) {
        Combo7[1]->setCurrentIndex(0);
        Combo7[1]->setEnabled(false);
    } else if (type == 1) {
        Combo7[1]->setEnabled(true);
        SettingsForms::FillCombo(Combo7[1], responses.mid(0, 2));
        Combo7[1]->setCurrentIndex(0);
    } else if (type >= 3 && type <= 5) {
        Combo7[1]->setCurrentIndex(2);
        Combo7[1]->setEnabled(false);
    } else {
        Combo7[1]->setEnabled(true);
    }
    const bool named = IsNamedType(type);
    Text7->setEnabled(named);
    // The name is cleared for the types without one, so SaveInfoCode never stores a hidden name
    // from the box.
    if (!named)
        Text7->clear();
}

// Fails when a kill or stun record has no waken record, or when two records of different types
// share a code and either of them has type 3 to 5; for example type 3 with code "123" and type 0
// with "123" clash. Records without a code count as equal codes, and both messages can show.
bool Frm5Tone::IsInfoKillStunWakenOK() {
    const auto& records = Work().SpecialRecords;
    const auto code = [](const FiveToneSpecialRecord& r) { return r.Code.left(r.CodeLength); };
    const auto remote = [](const FiveToneSpecialRecord& r) {
        return r.FunctionType >= 3 && r.FunctionType <= 5;
    };
    bool killOrStun = false;
    bool waken = false;
    bool clash = false;
    for (int i = 0; i < 8; ++i) {
        const FiveToneSpecialRecord& a = records[i];
        killOrStun = killOrStun || a.FunctionType == 3 || a.FunctionType == 4;
        waken = waken || a.FunctionType == 5;
        // Every pair once, whichever of the two comes first.
        for (int j = i + 1; j < 8; ++j) {
            const FiveToneSpecialRecord& b = records[j];
            if ((remote(a) || remote(b)) && a.FunctionType != b.FunctionType && code(a) == code(b))
                clash = true;
        }
    }
    bool ok = true;
    if (killOrStun && !waken) {
        MessageBox::show(GetIniText("OPTION", "60300"));
        ok = false;
    }
    if (clash) {
        MessageBox::show(GetIniText("OPTION", "60301"));
        ok = false;
    }
    return ok;
}

// ---------------------------------------------------------------- code list

void Frm5Tone::EndGridEdit() {
    Grid->end();
}

void Frm5Tone::SaveGridRow(int row, int col) {
    // Matrix columns 2 to 5 are code, standard, period and name; anything else, headers included,
    // is ignored.
    if (row < 1 || row > 100 || col < 2 || col > 5)
        return;
    FiveToneCodeEntry& e = Work().Codes[row - 1];
    QString value;
    switch (col) {
    case 2:
        // The typed code is encoded against the current own ID; an empty result marks the entry
        // unused.
        value = ModPubFun::EncodeFiveToneCode(Text3->text(), Text2->text());
        e.Code = FixedText(value, 40);
        e.CodeLength = Byte(std::min(40, int(value.size())));
        MarkEntryUsed(row, !value.isEmpty());
        break;
    case 3:
        value = Combo2->currentText();
        if (Combo2->currentIndex() >= 0)
            e.StandardIndex = Byte(Combo2->currentIndex());
        // An empty period cell gets 70 first, so the entry always takes a readable period with the
        // standard.
        if (MSHFlexGrid1->TextMatrix(row, 4).isEmpty())
            MSHFlexGrid1->SetTextMatrix(row, 4, QStringLiteral("70"));
        e.TonePeriod = PeriodUnits(MSHFlexGrid1->TextMatrix(row, 4));
        // The values just stored become the ones a later cancelled standard choice restores.
        RememberPeriodBeforeStandard(row);
        break;
    case 4:
        value = Combo3->currentText();
        e.TonePeriod = PeriodUnits(value);
        break;
    case 5:
        value = ModShowFreFun::FixStrToText(Text6->text());
        e.Name = FixedText(value, 7);
        break;
    }
    // The cell shows what was stored, for a code its encoded form.
    MSHFlexGrid1->SetTextMatrix(row, col, value);
}

void Frm5Tone::MarkEntryUsed(int row, bool used) {
    FiveToneCodeEntry& e = Work().Codes[row - 1];
    // Only an entry switching from empty to used takes over what its row shows; a standard, period
    // or name the row cannot read keeps its stored value.
    if (used && e.EmptyFlag != 0) {
        // What the row shows is what the entry gets: an empty entry shows the first standard,
        // 70 ms and no name, whatever it still holds.
        const int standard = Combo2->findText(MSHFlexGrid1->TextMatrix(row, 3));
        if (standard >= 0)
            e.StandardIndex = Byte(standard);
        const Byte period = PeriodUnits(MSHFlexGrid1->TextMatrix(row, 4));
        if (IsPeriod(period))
            e.TonePeriod = period;
        const QString name = MSHFlexGrid1->TextMatrix(row, 5);
        if (name != ModShowFreFun::FixStrToText(e.Name))
            e.Name = FixedText(name, 7);
    }
    // Zero marks a used entry, one an empty one.
    e.EmptyFlag = used ? 0 : 1;
}

void Frm5Tone::MSHFlexGrid1_EnterCell() {
    if (!FormReady)
        return;
    const int row = MSHFlexGrid1->Row();
    const int col = MSHFlexGrid1->Col();
    // Header cells and the cell already being edited are ignored.
    if (row < 1 || col < 1 || (row == EditRow() && col == EditCol()))
        return;
    // A special call's code is not typed over: a double click resets it.
    if (col == 2 && !MSHFlexGrid1->TextMatrix(row, 1).isEmpty())
        return;
    // The previous cell's editor is committed before another one opens, so its value is saved
    // first.
    Grid->commit();
    // An entry without a code offers nothing else to edit, but a PTT-ID call has no code text.
    if (col >= 3 && MSHFlexGrid1->TextMatrix(row, 2).isEmpty() &&
        MSHFlexGrid1->TextMatrix(row, 1) != QLatin1String("PTTID"))
        return;
    OpenCellEditor(row, col);
}

void Frm5Tone::OpenCellEditor(int row, int col) {
    QWidget* editor = nullptr;
    const QString cell = MSHFlexGrid1->TextMatrix(row, col);
    if (col == 2 || col == 5) {
        QLineEdit* edit = col == 2 ? Text3 : Text6;
        edit->setText(cell);
        editor = edit;
    } else if (col == 3 || col == 4) {
        QComboBox* combo = col == 3 ? Combo2 : Combo3;
        {
            // Placing the list shows the cell's value; only a choice of the user proposes a period.
            const QSignalBlocker quiet(combo);
            // Signals are blocked here, so only a choice of the user proposes a period; an empty
            // cell or a text the list lacks selects the first item.
            combo->setCurrentIndex(std::max(0, cell.isEmpty() ? 0 : combo->findText(cell)));
        }
        if (col == 3) {
            ShowToneStandardInfo(Combo2->currentText());
            // Remembered as the editor opens, so cancelling it restores any period that
            // Combo2_Click proposes meanwhile.
            RememberPeriodBeforeStandard(row);
        }
        editor = combo;
    }
    Grid->open(editor, row - 1, col - 1);
}

void Frm5Tone::RememberPeriodBeforeStandard(int row) {
    // Holds the row, the period cell's text and the stored units, which the Cancelled handler puts
    // back.
    PeriodBeforeStandard = {row, MSHFlexGrid1->TextMatrix(row, 4), Work().Codes[row - 1].TonePeriod};
}

void Frm5Tone::Combo2_Click() {
    const int row = EditRow();
    // Acts only while Combo2 is the open editor of a row.
    if (row < 1 || Grid->editor() != Combo2)
        return;
    const QString name = Combo2->currentText();
    ShowToneStandardInfo(name);
    const int period = FiveToneStandards::PeriodMs(name);
    if (period == 0)
        return;
    // The proposed period goes into the entry and the cell at once, for example 70 ms as 7 units.
    Work().Codes[row - 1].TonePeriod = Byte(period / 10);
    MSHFlexGrid1->SetTextMatrix(row, 4, Num(period));
}

void Frm5Tone::MSHFlexGrid1_DblClick() {
    const int row = MSHFlexGrid1->Row();
    // Only a code cell holding a special call can be reset.
    if (MSHFlexGrid1->Col() != 2 || row < 1 || MSHFlexGrid1->TextMatrix(row, 1).isEmpty())
        return;
    if (MessageBox::show(QStringLiteral("Reset Special Call of this channel,OK or Not?"),
                         MessageBox::Buttons::OkCancel) != MessageBox::Answer::Ok)
        return;
    FiveToneCodeEntry& e = Work().Codes[row - 1];
    e.CodeLength = 0;
    e.Code = FixedText(QString(), 40);
    // The code is cleared and the entry marked empty; the standard, period and name cells keep
    // their text for MarkEntryUsed to take over once a new code is typed.
    e.EmptyFlag = 1;
    MSHFlexGrid1->SetTextMatrix(row, 1, QString());
    MSHFlexGrid1->SetTextMatrix(row, 2, QString());
    // With the type cell now empty, the same cell opens as a plain code editor.
    MSHFlexGrid1_EnterCell();
}

bool Frm5Tone::GridEditorKey(QObject* editor, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // After the last row Enter wraps to row 1.
    const int next = MSHFlexGrid1->Row() >= kGridRows - 1 ? 1 : MSHFlexGrid1->Row() + 1;
    if (editor == Text3) {
        // A typed code moves on to its standard; an empty code moves down in the same column.
        if (!Text3->text().isEmpty())
            MSHFlexGrid1->SetRowCol(MSHFlexGrid1->Row(), MSHFlexGrid1->Col() + 1);
        else
            MSHFlexGrid1->SetRowCol(next, MSHFlexGrid1->Col());
    } else if (editor == Combo2 || editor == Combo3) {
        auto* combo = static_cast<QComboBox*>(editor);
        if (combo->view()->isVisible())
            return false; // Enter picks the item of the open list
        // The standard moves on to its period, and the period moves to the next row's code.
        if (combo == Combo2)
            MSHFlexGrid1->SetRowCol(MSHFlexGrid1->Row(), MSHFlexGrid1->Col() + 1);
        else
            MSHFlexGrid1->SetRowCol(next, 2);
    } else if (editor == Text6) {
        // The name ends the row, moving to the next row's type column.
        MSHFlexGrid1->SetRowCol(next, 1);
    } else {
        return false;
    }
    // Returning true consumes the key, so the focus-moving Enter of the key filter does not also
    // run.
    return true;
}

bool Frm5Tone::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        return GridEditorKey(watched, static_cast<QKeyEvent*>(event)->key());
    if (event->type() == QEvent::FocusOut && isVisible()) {
        // A click on OK or Cancel leaves the own ID to them.
        if (!SettingsForms::FocusMovedWithinWindow(event, {CommandOK, CommandCancel}))
            return false;
        // Runs the leave handling of whichever watched box lost the focus.
        const auto left = [this, watched] {
            if (watched == Text2)
                Text2_LostFocus();
            else if (watched == Text4[0])
                Text4_LostFocus(0);
            else if (watched == Text4[1])
                Text4_LostFocus(1);
        };
        // A box on the page being put away is left once the other page is up: its message or
        // the redisplay does not run in the middle of the switch.
        if (static_cast<QWidget*>(watched)->isVisible())
            left();
        else
            QTimer::singleShot(0, this, left);
    }
    return false;
}

// ---------------------------------------------------------------- buttons

void Frm5Tone::Command1_Click() {
    EndGridEdit();
    OpenSpecialCall(0);
}

void Frm5Tone::OpenSpecialCall(int mode) {
    // The mode is handed over through FrmSpecial's static member, set before the composer is built
    // and run modally.
    FrmSpecial::SpecialCallMode = Integer(mode);
    FrmSpecial composer(this);
    composer.exec();
}

void Frm5Tone::CommandOK_Click() {
    // A longer stored own ID is refused too, untouched or not: OK stores nothing then, so the
    // document keeps it as it is until the user types one of 5 characters or cancels.
    if (Text2->text().size() != kOwnIdLength) {
        SignallingTexts::ShowShortIdMessage();
        FocusOwnId();
        return;
    }
    // A new own ID not yet taken (the box was not left) is taken as leaving the box would.
    if (ShownSettings.Changed({Text2}))
        AcceptOwnIdChange();
    // The open grid cell is committed before the base data, so its value is in the entry when the
    // save compares entries.
    Grid->commit();
    SaveToneBaseData();
    // The record still shown is saved, since only Combo6_Click saves a record otherwise.
    if (InfoCodeShown > 0)
        SaveInfoCode(InfoCodeShown);
    // A failed record check keeps the dialog open; what was saved stays in the working copy until
    // OK passes or Cancel is chosen.
    if (!IsInfoKillStunWakenOK())
        return;
    // Unchanged settings leave the alert's five-tone ID as it was, even one at an empty entry.
    if (SettingsWorkCommit::CommitSettingsWork())
        ModShowFreFun::Fix5ToneSettingRef();
    accept();
}
