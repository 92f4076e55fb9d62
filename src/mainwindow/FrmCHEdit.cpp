#include "mainwindow/FrmCHEdit.h"

#include "core/ChannelRules.h"
#include "core/Codeplug.h"
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "core/Mod_Show_Item.h"
#include "core/widgets/ModRidTextMenu.h"
#include "platform/MessageBox.h"
#include "platform/widgets/CharValidator.h"
#include "platform/widgets/EditKeyFilter.h"
#include "platform/widgets/SettingsForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>
#include <cmath>
#include <functional>

using namespace Codeplug;
using ModFunLang::GetLangText;

namespace {

constexpr int kRx = 0;
constexpr int kOffset = 1;
constexpr int kTx = 10;
constexpr int kNameFirst = 2;
constexpr int kNameLast = 6;
constexpr int kDirectionTx = ChannelRules::kDirectionSplit;

bool IsNumeric(const QString& text, double* value = nullptr) {
    if (!ModPubFun::IsNumeric(text))
        return false;
    if (value)
        *value = ModPubFun::GetNumValue(text, 0);
    return true;
}

// A programmed channel whose stored RX frequency is no number (a damaged file).
bool RxDamaged(const ChannelRecord& r) {
    return r.IsProgrammed() && !ModShowFreFun::IsStoredFreqNumeric(r.RxFreq);
}

// A channel whose RX box shows blank: it is not programmed, or its stored frequency is damaged
// or reads as none (blanks, an erased record's "F"s, a text ending at a NUL).
bool RxShownBlank(const ChannelRecord& r) {
    return !r.IsProgrammed() ||
           ModShowFreFun::StoredFreqToText(r.RxFreq, ModShowFreFun::NotNumeric::Blank).isEmpty();
}

QString FormatMHz(double v) {
    return ModShowFreFun::FormatFixed(v, 1, 5);
}
QString FormatTone(double v) {
    return ModShowFreFun::FormatFixed(v, 1, 1);
}

const QString& kFreqChars = ChannelRules::FrequencyCharacters();
const QString& kNameChars = ChannelRules::NameCharacters();
const auto& kSignalItems = ChannelRules::SignalItems();
using ChannelRules::SignalNumber;

} // namespace

FrmCHEdit::FrmCHEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmCHEdit"));
    BuildControls();
    // Load sequence: the lists must exist before the record is shown.
    LoadChannelFormText();
    InitChannelLists();
    LoadChannelData();
}

FrmCHEdit::~FrmCHEdit() {
    for (QLineEdit* e : {Text1[kRx], Text1[kOffset], Text1[kNameFirst]})
        ModRidTextMenu::UnhookNoContextMenu(e);
}

// ---------------------------------------------------------------- controls and layout

void FrmCHEdit::BuildControls() {
    HiddenHolder = new QWidget(this);
    HiddenHolder->hide();

    auto lineEdit = [this](const QString& name, QWidget* parent) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        e->installEventFilter(this);
        return e;
    };
    auto combo = [this](const QString& name, QWidget* parent) {
        auto* c = new QComboBox(parent);
        c->setObjectName(name);
        c->installEventFilter(this);
        return c;
    };
    auto check = [this](const QString& name, QWidget* parent) {
        auto* c = new QCheckBox(parent);
        c->setObjectName(name);
        c->installEventFilter(this);
        return c;
    };
    auto label = [](const QString& name, QWidget* parent) {
        auto* l = new QLabel(parent);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };

    for (int i = 0; i < int(Text1.size()); ++i) {
        const bool seen = i <= kNameLast || i == kTx;
        Text1[i] = lineEdit(QStringLiteral("Text1_%1").arg(i), seen ? this : HiddenHolder);
    }
    Text2 = lineEdit(QStringLiteral("Text2"), this);
    Combo2 = combo(QStringLiteral("Combo2"), this);
    for (int i = 0; i < int(Combo1.size()); ++i) {
        const bool seen = i == 1 || i == 2 || i == 5 || i == 9 || i == 10 || i == 13;
        Combo1[i] = combo(QStringLiteral("Combo1_%1").arg(i), seen ? this : HiddenHolder);
        Label2[i] = label(QStringLiteral("Label2_%1").arg(i), seen ? this : HiddenHolder);
    }
    for (int i = 0; i < int(Combo3.size()); ++i)
        Combo3[i] = combo(QStringLiteral("Combo3_%1").arg(i), this);
    for (int i = 0; i < int(Combo4.size()); ++i)
        Combo4[i] = combo(QStringLiteral("Combo4_%1").arg(i), HiddenHolder);
    for (int i = 0; i < int(Label1.size()); ++i)
        Label1[i] = label(QStringLiteral("Label1_%1").arg(i), this);
    Label3 = label(QStringLiteral("Label3"), this);
    Check1 = check(QStringLiteral("Check1"), this);
    for (int i = 0; i < 2; ++i) {
        Check2[i] = check(QStringLiteral("Check2_%1").arg(i), this);
        Check4[i] = check(QStringLiteral("Check4_%1").arg(i), this);
    }
    Check3 = check(QStringLiteral("Check3"), HiddenHolder);
    Check5 = check(QStringLiteral("Check5"), HiddenHolder);
    Check6 = check(QStringLiteral("Check6"), this);
    Check7 = check(QStringLiteral("Check7"), HiddenHolder);

    auto* foot = new QVBoxLayout;
    SettingsForms::AddOkCancelRow(this, foot, CommandOK, CommandCancel);
    for (QPushButton* b : {CommandOK, CommandCancel})
        b->installEventFilter(this);

    // Key filters, enforced for pasted and dropped text as well.
    Text1[kRx]->setValidator(new CharValidator(kFreqChars, false, 9, this));
    // The offset box holds the TX frequency itself when the direction is "TX".
    Text1[kOffset]->setValidator(
        new CharValidator([] { return kFreqChars; }, false,
                          [this] { return Combo2->currentIndex() == kDirectionTx ? 9 : 8; }, this));
    Text1[kTx]->setValidator(new CharValidator(kFreqChars, false, 9, this));
    for (int i = kNameFirst; i <= 9; ++i) {
        Text1[i]->setMaxLength(1);
        Text1[i]->setValidator(new CharValidator(kNameChars, true, 1, this));
        Text1[i]->setAlignment(Qt::AlignCenter);
    }
    Text2->setValidator(new CharValidator(kFreqChars, false, 5, this));
    for (QLineEdit* e : {Text1[kRx], Text1[kOffset], Text1[kNameFirst]})
        ModRidTextMenu::HookNoContextMenu(e);

    // Keys: Enter moves on everywhere; the boxes drop the clipboard keys and what their
    // rule refuses; a name character fills its box and moves on.
    auto* keys = new EditKeyFilter(this);
    keys->enterMovesFocusIn(this);
    for (int i = 0; i < int(Text1.size()); ++i) {
        EditKeyFilter::TextRule rule;
        const bool name = i >= kNameFirst && i <= 9;
        rule.printable = EditKeyFilter::allowOnly(name ? kNameChars : kFreqChars, name);
        rule.tabAfterChar = name;
        keys->filterText(Text1[i], rule);
    }
    EditKeyFilter::TextRule toneRule;
    toneRule.printable = EditKeyFilter::allowOnly(kFreqChars);
    keys->filterText(Text2, toneRule);

    // Layout: frequencies and name on the left, the lists on the right, flags below.
    auto* left = new QGridLayout;
    left->addWidget(Label1[0], 0, 0);
    left->addWidget(Text1[kRx], 0, 1, 1, 2);
    left->addWidget(Label1[1], 1, 0);
    left->addWidget(Combo2, 1, 1);
    left->addWidget(Text1[kOffset], 1, 2);
    left->addWidget(Label1[3], 2, 0);
    left->addWidget(Text1[kTx], 2, 1, 1, 2);
    left->addWidget(Label1[2], 3, 0);
    auto* name = new QHBoxLayout;
    name->setSpacing(4);
    for (int i = kNameFirst; i <= kNameLast; ++i) {
        Text1[i]->setFixedWidth(28);
        name->addWidget(Text1[i]);
    }
    name->addStretch();
    left->addLayout(name, 3, 1, 1, 2);
    left->addWidget(Label3, 4, 0);
    left->addWidget(Text2, 4, 1);
    left->setRowStretch(5, 1);
    Text1[kRx]->setMinimumWidth(120);
    Combo2->setMinimumWidth(70);

    auto* right = new QGridLayout;
    int row = 0;
    for (int i : {1, 2}) {
        right->addWidget(Label2[i], row, 0);
        right->addWidget(Combo1[i], row, 1);
        ++row;
    }
    // Tone rows: the CTCSS and DCS lists share one place, only one of them shows.
    const std::array<std::array<int, 3>, 2> toneRows{{{5, 0, 2}, {10, 1, 3}}};
    for (int r = 0; r < 2; ++r) {
        const auto [type, ctcss, dcs] = toneRows[r];
        right->addWidget(Label2[type], row, 0);
        right->addWidget(Combo1[type], row, 1);
        right->addWidget(Combo3[ctcss], row, 2);
        right->addWidget(Combo3[dcs], row, 2);
        right->addWidget(Check2[r], row, 3);
        Combo3[ctcss]->setMinimumWidth(80);
        Combo3[ctcss]->setMaxVisibleItems(12);
        Combo3[dcs]->setMaxVisibleItems(12);
        // Choosing a tone type shows and hides these; the dialog keeps its size meanwhile.
        for (QWidget* w : {static_cast<QWidget*>(Combo3[ctcss]), static_cast<QWidget*>(Combo3[dcs]),
                           static_cast<QWidget*>(Check2[r])})
            SettingsForms::KeepPlaceWhenHidden(w);
        ++row;
    }
    for (int i : {9, 13}) {
        right->addWidget(Label2[i], row, 0);
        right->addWidget(Combo1[i], row, 1, 1, 3);
        ++row;
    }
    right->setRowStretch(row, 1);
    right->setColumnStretch(1, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(16);
    columns->addLayout(right, 1);

    auto* flags = new QHBoxLayout;
    for (QCheckBox* c : {Check1, Check6, Check4[0], Check4[1]})
        flags->addWidget(c);
    flags->addStretch();

    auto* main = new QVBoxLayout(this);
    main->addLayout(columns);
    main->addSpacing(8);
    main->addLayout(flags);
    main->addSpacing(8);
    main->addLayout(foot);

    // Tab order follows the reading order of the dialog.
    QList<QWidget*> order{Text1[kRx], Combo2, Text1[kOffset], Text1[kTx]};
    for (int i = kNameFirst; i <= kNameLast; ++i)
        order << Text1[i];
    order << Text2 << Combo1[1] << Combo1[2] << Combo1[5] << Combo3[0] << Combo3[2] << Check2[0] << Combo1[10]
          << Combo3[1] << Combo3[3] << Check2[1] << Combo1[9] << Combo1[13] << Check1 << Check6 << Check4[0]
          << Check4[1] << CommandOK << CommandCancel;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Events: user actions reach the same handlers that code-side changes call.
    connect(Text1[kRx], &QLineEdit::textChanged, this, [this] { Text1_Change(kRx); });
    for (int i = 0; i < int(Combo1.size()); ++i)
        connect(Combo1[i], &QComboBox::activated, this, [this, i] { Combo1_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(Check4[i], &QCheckBox::clicked, this, [this, i] { Check4_Click(i); });
    connect(CommandOK, &QPushButton::clicked, this, &FrmCHEdit::CommandOK_Click);
    connect(CommandCancel, &QPushButton::clicked, this, &FrmCHEdit::CommandCancel_Click);
}

void FrmCHEdit::LoadChannelFormText() {
    setWindowTitle(GetLangText(1300) + QStringLiteral("--- CH ") +
                   ModShowFreFun::GetChannelLabel(ModMain::CurrentChannelNumber));
    Label1[0]->setText(GetLangText(1101));
    Label1[1]->setText(GetLangText(1102));
    Label1[2]->setText(GetLangText(1103));
    Label1[3]->setText(GetLangText(1140));
    Label3->setText(GetLangText(1160));

    Label2[0]->setText(GetLangText(1104));
    Label2[1]->setText(GetLangText(1106));
    Label2[2]->setText(GetLangText(1109));
    Label2[3]->setText(GetLangText(1114));
    Label2[4]->setText(GetLangText(1110));
    Label2[5]->setText(GetLangText(1107) + QLatin1Char(' ') + GetLangText(1112));
    Label2[6]->setText(GetLangText(1742));
    Label2[7]->setText(GetLangText(1743));
    Label2[8]->setText(GetLangText(1744));
    Label2[9]->setText(GetLangText(1745));
    Label2[10]->setText(GetLangText(1107) + QLatin1Char(' ') + GetLangText(1113));
    Label2[12]->setText(GetLangText(1116));
    Label2[13]->setText(GetLangText(1717));
    Label2[14]->setText(GetLangText(1142));

    Check1->setText(GetLangText(1105));
    Check2[0]->setText(GetLangText(1301));
    Check2[1]->setText(GetLangText(1301));
    Check4[0]->setText(GetLangText(1207));
    Check4[1]->setText(GetLangText(1114));
    Check5->setText(GetLangText(1746));
    Check6->setText(GetLangText(1111));

    Combo1[6]->addItems({GetLangText(1755), GetLangText(1756)});

    // CTCSS tones and "Define" (the custom tone of Text2); 512 DCS codes.
    QStringList ctcss = ModShowFreFun::CtcssToneTexts();
    ctcss << QStringLiteral("Define");
    QStringList dcs;
    dcs.reserve(512);
    for (int i = 0; i < 512; ++i)
        dcs << Mod_Show_Item::DCSCodeText(i, 3);
    for (int i = 0; i < 2; ++i) {
        Combo3[i]->addItems(ctcss);
        Combo3[2 + i]->addItems(dcs);
    }
    ModPubFun::SetOKCancelCaption(this);
}

void FrmCHEdit::InitChannelLists() {
    Combo2->clear();
    Combo2->addItems({GetLangText(1210), QStringLiteral("+")});
    if (ChannelRules::DirectionsOffered(ModMain::BandIndex) > 2)
        Combo2->addItems({QStringLiteral("-"), QStringLiteral("TX")});

    Combo1[0]->clear();
    for (int i = 0; i <= 8; ++i)
        Combo1[0]->addItem(Mod_Show_Item::GetItemShowText(QStringLiteral("Step"), i));
    Combo1[1]->addItems({QStringLiteral("12.5KHz"), QStringLiteral("20KHz"), QStringLiteral("25KHz")});
    Combo1[2]->addItems({GetLangText(1205), GetLangText(1221), GetLangText(1204)});
    for (int i : {5, 10})
        Combo1[i]->addItems({GetLangText(1206), QStringLiteral("CTCSS"), QStringLiteral("DCS")});
    const QStringList squelch{GetLangText(1784), GetLangText(1785), GetLangText(1786), GetLangText(1787),
                              GetLangText(1788)};
    Combo1[9]->addItems(squelch);
    Combo1[11]->addItems(squelch);
    Combo1[13]->addItems({GetLangText(1755), QStringLiteral("Repeater"), QStringLiteral("Busy")});
    Combo1[3]->addItems({GetLangText(1202), GetLangText(1203)});

    Combo1[4]->clear();
    Combo1[4]->addItem(GetLangText(1206));
    if (ModMain::ShowDtmfFlag != 0)
        Combo1[4]->addItem(kSignalItems[1]);
    Label2[7]->setVisible(ModMain::ShowDtmfFlag != 0);
    Combo1[7]->setVisible(ModMain::ShowDtmfFlag != 0);
    if (ModMain::ShowTwoToneFlag != 0)
        Combo1[4]->addItem(kSignalItems[2]);
    if (ModMain::ShowFiveToneFlag != 0)
        Combo1[4]->addItem(kSignalItems[3]);
    Label2[8]->setVisible(ModMain::ShowFiveToneFlag != 0);
    Combo1[8]->setVisible(ModMain::ShowFiveToneFlag != 0);

    const QStringList pttId{GetLangText(1755), GetLangText(1765), GetLangText(1766), GetLangText(1767)};
    Combo1[7]->addItems(pttId);
    Combo1[8]->addItems(pttId);

    // Off, then 1211 to 1220 without 1213.
    Combo1[12]->addItems({GetLangText(1210), GetLangText(1211), GetLangText(1212), GetLangText(1214),
                          GetLangText(1215), GetLangText(1216), GetLangText(1217), GetLangText(1218),
                          GetLangText(1219), GetLangText(1220)});

    for (QComboBox* c : Combo4)
        c->clear();
    for (int i = 0; i < 16; ++i)
        Combo4[0]->addItem(QStringLiteral("M%1").arg(i + 1));
    const auto& two = SettingsMain.TwoTone.Entries;
    for (int i = 0; i < int(two.size()); ++i)
        if (two[i].EmptyFlag == 0)
            Combo4[1]->addItem(QString::number(i));
    const auto& five = SettingsMain.FiveTone.Codes;
    for (int i = 0; i < int(five.size()); ++i)
        if (five[i].EmptyFlag == 0)
            Combo4[2]->addItem(QString::number(i));

    // A filled list starts without a selection, as the record has not been shown yet.
    for (QComboBox* c : findChildren<QComboBox*>()) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(-1);
    }
}

// ---------------------------------------------------------------- record to controls

void FrmCHEdit::LoadChannelData() {
    const int n = ModMain::CurrentChannelNumber;
    const int found = ModPreFile::FindChannelIndex(n);
    ChannelEditBuffer = found >= 0 ? ChannelTable[found] : ModFreDataFun::MakeDefaultChannelRecord(n);
    ShowChannelData();

    if (ChannelRules::FrequenciesFixed(ModMain::BandIndex)) {
        for (QWidget* w : {static_cast<QWidget*>(Label2[1]), static_cast<QWidget*>(Combo1[1]),
                           static_cast<QWidget*>(Label2[2]), static_cast<QWidget*>(Combo1[2])})
            w->hide();
        for (int i : {kRx, kOffset, kTx})
            Text1[i]->setEnabled(false);
    } else if (ModMain::BandIndex == 1) {
        for (QWidget* w : {static_cast<QWidget*>(Label2[1]), static_cast<QWidget*>(Combo1[1]),
                           static_cast<QWidget*>(Label2[2]), static_cast<QWidget*>(Combo1[2])})
            w->show();
    }
    Shown.Remember(this);
}

void FrmCHEdit::ShowChannelData() {
    ChannelRecord& r = ChannelEditBuffer;
    for (QWidget* w : std::initializer_list<QWidget*>{Combo3[0], Combo3[1], Combo3[2], Combo3[3], Combo4[0],
                                                      Combo4[1], Combo4[2], Check2[0], Check2[1], Check3,
                                                      Label2[3], Combo1[3], Combo1[11], Label2[11]})
        w->hide();

    // A frequency that is no number (a damaged file) shows blank, with one message for both boxes.
    Text1[kRx]->setText(r.IsProgrammed() ? ModShowFreFun::StoredFreqToText(r.RxFreq) : QString());
    SetDirection(r.Direction);
    Text1[kOffset]->setText(ModShowFreFun::StoredFreqToText(
        r.OffsetFreq, RxDamaged(r) ? ModShowFreFun::NotNumeric::Blank : ModShowFreFun::NotNumeric::Message));
    Text1[kTx]->setText(CalcTxFreqText(Text1[kRx]->text(), Combo2->currentIndex(), Text1[kOffset]->text()));

    const QString name = ModShowFreFun::FixStrToText(r.Name);
    for (int i = 0; i < 5; ++i)
        Text1[kNameFirst + i]->setText(name.mid(i, 1));

    SetComboText(Combo1[0], ModPubFun::GetComboTextByIndex(Combo1[0], r.StepIndex));
    SetComboText(Combo1[1], ModPubFun::GetComboTextByIndex(Combo1[1], r.Bandwidth));
    SetComboText(Combo1[2], ModPubFun::GetComboTextByIndex(Combo1[2], r.Power));

    if (r.OptSignal >= 1 && r.OptSignal <= 3)
        SetComboText(Combo1[4], ModPubFun::FindComboText(Combo1[4], kSignalItems[r.OptSignal], QString()));
    else
        SetComboIndex(Combo1[4], 0);

    SetComboIndex(Combo1[5], r.DecodeType);
    SetComboIndex(Combo1[10], r.EncodeType);
    SetComboIndex(Combo1[7], r.DtmfPttId);
    SetComboIndex(Combo1[8], r.FiveTonePttId);

    SetComboText(Combo1[9],
                 ModPubFun::FindComboText(
                     Combo1[9], ModPubFun::GetComboTextByIndex(Combo1[11], r.SquelchMode), QString()));

    SetComboIndex(Combo1[13], r.BusyLock);
    SetCheckValue(Check1, r.TxInhibit);
    SetCheckValue(Check4[0], r.Reverse);
    SetCheckValue(Check4[1], r.Talkaround);
    SetCheckValue(Check6, r.ScanAdd);

    RefreshSquelchModeLists();

    Text2->setText(FormatTone(r.CustomCtcss / 10.0));

    // The entry list of the optional signalling.
    auto showEntry = [this](QComboBox* list, int number) {
        list->show();
        const QString t = ModPubFun::FindComboText(list, QString::number(number), QString());
        if (t.isEmpty())
            SetComboIndex(list, -1);
        else
            SetComboText(list, t);
    };
    if (r.OptSignal == 1) {
        Combo4[0]->show();
        SetComboIndex(Combo4[0], r.DtmfIndex);
    } else if (r.OptSignal == 2) {
        showEntry(Combo4[1], r.TwoToneNo);
    } else if (r.OptSignal == 3) {
        showEntry(Combo4[2], r.FiveToneNo);
    }

    // Tone rows; every list shows its own field whatever the type.
    auto showTone = [this](int row, int type, int ctcss, int dcs) {
        QComboBox* ctcssList = Combo3[row];
        QComboBox* dcsList = Combo3[2 + row];
        if (type == 1)
            ctcssList->show();
        else if (type == 2) {
            dcsList->show();
            Check2[row]->show();
        }
        SetComboIndex(ctcssList, ctcss);
        SetComboIndex(dcsList, dcs % 512);
        SetCheckValue(Check2[row], dcs / 512);
    };
    showTone(0, r.DecodeType, r.DecodeCtcss, r.DecodeDcs);
    showTone(1, r.EncodeType, r.EncodeCtcss, r.EncodeDcs);

    r.RxFreq = r.RxFreq.trimmed().leftJustified(r.RxFreq.size(), QLatin1Char(' '));
    const QString rx = r.RxFreq.trimmed();
    if (!rx.isEmpty() && rx != QLatin1String("FFFFFFFFF") && r.IsProgrammed())
        EnableChannelControls();
    else
        DisableChannelControls();
}

QString FrmCHEdit::CalcTxFreqText(const QString& rxText, int direction, const QString& offsetText) {
    double rx = 0;
    double offset = 0;
    const bool rxOk = IsNumeric(rxText, &rx);
    const bool offsetOk = IsNumeric(offsetText, &offset);
    switch (direction) {
    case 0:
        return rxText;
    case 1:
        return rxOk && offsetOk ? FormatMHz(rx + offset) : QString();
    case 2:
        return rxOk && offsetOk ? FormatMHz(rx - offset) : QString();
    case kDirectionTx:
        return offsetOk ? FormatMHz(offset) : QString();
    default:
        return QString();
    }
}

// ---------------------------------------------------------------- enable rules

bool FrmCHEdit::IsShown(const QWidget* w) const {
    return !w->isHidden();
}

void FrmCHEdit::SetEnabledIfShown(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{Combo3[0], Combo3[1], Combo3[2], Combo3[3], Combo4[0],
                                                      Combo4[1], Combo4[2], Check2[0], Check2[1], Check3})
        if (IsShown(w))
            w->setEnabled(enabled);
}

void FrmCHEdit::EnableChannelControls() {
    const int n = ModMain::CurrentChannelNumber;
    Text1[kTx]->setEnabled(false);
    Text1[kOffset]->setEnabled(true);
    Combo2->setEnabled(ChannelRules::DuplexSettable(ModMain::BandIndex, n));
    if (n == 203) {
        Check4[1]->setEnabled(false);
    } else {
        Check4[1]->setEnabled(true);
        RefreshTalkaroundEnable();
    }
    for (int i = kNameFirst; i <= kNameLast; ++i)
        Text1[i]->setEnabled(true);
    for (int i = 0; i <= 10; ++i)
        Combo1[i]->setEnabled(true);
    Check7->setEnabled(n <= 200);
    Check6->setEnabled(ChannelRules::ScanSettable(n));
    for (QWidget* w :
         std::initializer_list<QWidget*>{Combo1[12], Combo1[13], Combo1[14], Check1, Check4[0], Check5})
        w->setEnabled(true);
    SetEnabledIfShown(true);
    // The custom tone box comes back with the rest; leaving it disabled would lock it for good.
    Text2->setEnabled(true);
    Text1[kRx]->setEnabled(true);
}

void FrmCHEdit::DisableChannelControls() {
    Text1[kTx]->setEnabled(false);
    for (int i = 1; i <= kNameLast; ++i)
        Text1[i]->setEnabled(false);
    Text2->setEnabled(false);
    for (int i = 0; i < int(Combo1.size()); ++i)
        if (i != 11)
            Combo1[i]->setEnabled(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Check1, Check4[0], Check4[1], Check5, Check6, Check7, Combo2})
        w->setEnabled(false);
    SetEnabledIfShown(false);
}

void FrmCHEdit::RefreshTalkaroundEnable() {
    Check4[1]->setEnabled(
        ChannelRules::TalkaroundSettable(ModMain::CurrentChannelNumber, Combo2->currentIndex()));
}

void FrmCHEdit::RefreshSquelchModeLists() {
    if (Combo1[9]->currentText().isEmpty())
        SetComboIndex(Combo1[11], 0);
    else
        SetComboText(Combo1[11], Combo1[9]->currentText());
    Combo1[9]->clear();
    Combo1[9]->addItem(Combo1[11]->itemText(0));
    {
        const QSignalBlocker block(Combo1[9]);
        Combo1[9]->setCurrentIndex(-1);
    }
    const Qt::CheckState reverse = Check4[0]->checkState();
    if (reverse == Qt::PartiallyChecked)
        return;
    const int toneType = reverse == Qt::Checked ? Combo1[10]->currentIndex() : Combo1[5]->currentIndex();
    const QList<int> offered = ChannelRules::SquelchModesOffered(toneType > 0, Combo1[4]->currentIndex() > 0);
    for (int i : offered.mid(1))
        Combo1[9]->addItem(Combo1[11]->itemText(i));
    SetComboText(Combo1[9], ModPubFun::FindComboText(Combo1[9], Combo1[11]->currentText(), QString()));
}

// ---------------------------------------------------------------- click logic

void FrmCHEdit::Text1_Change(int index) {
    if (index != kRx)
        return;
    if (Text1[kRx]->text().isEmpty())
        DisableChannelControls();
    else
        EnableChannelControls();
}

void FrmCHEdit::Check4_Click(int index) {
    if (Check4[index]->checkState() == Qt::Checked)
        SetCheckValue(Check4[1 - index], 0);
    RefreshSquelchModeLists();
}

void FrmCHEdit::Combo1_Click(int index) {
    auto showFirst = [this](QComboBox* list) {
        list->show();
        list->setEnabled(true);
        SetComboIndex(list, list->count() > 0 ? 0 : -1);
    };
    switch (index) {
    case 4: {
        for (QWidget* w : std::initializer_list<QWidget*>{Combo4[0], Combo4[1], Combo4[2], Check3})
            w->hide();
        // Each signalling has its entry list: Combo4[0] DTMF, [1] 2-tone, [2] 5-tone.
        if (const int signal = SignalNumber(Combo1[4]->currentText()); signal > 0)
            showFirst(Combo4[signal - 1]);
        RefreshSquelchModeLists();
        break;
    }
    case 5:
    case 10: {
        const int row = index == 5 ? 0 : 1;
        if (index == 5) {
            for (QWidget* w : {static_cast<QWidget*>(Combo3[0]), static_cast<QWidget*>(Combo3[2]),
                               static_cast<QWidget*>(Check2[0])})
                w->hide();
            RefreshSquelchModeLists();
        } else {
            RefreshSquelchModeLists();
            for (QWidget* w : {static_cast<QWidget*>(Combo3[1]), static_cast<QWidget*>(Combo3[3]),
                               static_cast<QWidget*>(Check2[1])})
                w->hide();
        }
        const int type = Combo1[index]->currentIndex();
        if (type == 1) {
            Combo3[row]->show();
            SetComboIndex(Combo3[row], 0);
        } else if (type == 2) {
            Combo3[2 + row]->show();
            SetComboIndex(Combo3[2 + row], 0);
            Check2[row]->show();
            Check2[row]->setEnabled(true);
            SetCheckValue(Check2[row], 0);
        }
        break;
    }
    case 7:
        if (Combo1[7]->currentIndex() > 0)
            SetComboIndex(Combo1[8], 0);
        break;
    case 8:
        if (Combo1[8]->currentIndex() > 0)
            SetComboIndex(Combo1[7], 0);
        break;
    default:
        break;
    }
}

void FrmCHEdit::SetComboIndex(QComboBox* combo, int index) {
    {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
    RaiseComboClick(combo);
}

void FrmCHEdit::SetComboText(QComboBox* combo, const QString& text) {
    SetComboIndex(combo, combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void FrmCHEdit::RaiseComboClick(QComboBox* combo) {
    for (int i = 0; i < int(Combo1.size()); ++i)
        if (Combo1[i] == combo)
            Combo1_Click(i);
}

void FrmCHEdit::SetCheckValue(QCheckBox* box, int value) {
    const Qt::CheckState state = value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked;
    if (box->checkState() == state)
        return;
    {
        const QSignalBlocker block(box);
        box->setCheckState(state);
    }
    RaiseCheckClick(box);
}

void FrmCHEdit::RaiseCheckClick(QCheckBox* box) {
    for (int i = 0; i < 2; ++i)
        if (Check4[i] == box)
            Check4_Click(i);
}

// ---------------------------------------------------------------- checks on leaving a box

QString FrmCHEdit::Check_DefindCTCSS(const QString& text) const {
    return ChannelRules::CheckCustomToneText(text);
}

void FrmCHEdit::OffsetCheck() {
    const ChannelRecord& r = ChannelEditBuffer;
    Text1[kRx]->setText(ModShowFreFun::CheckRxFreqText(Text1[kRx]->text(), r.RxFreq));
    Integer d = Integer(std::max(0, Combo2->currentIndex()));
    if (d == kDirectionTx) {
        Text1[kOffset]->setText(ModShowFreFun::CheckRxFreqText(Text1[kOffset]->text(), r.RxFreq));
    } else {
        Text1[kOffset]->setText(
            ModShowFreFun::CalcOffsetFreqText(Text1[kOffset]->text(), Text1[kRx]->text(), d));
        SetDirection(d);
    }
    Text1[kTx]->setText(CalcTxFreqText(Text1[kRx]->text(), d, Text1[kOffset]->text()));
}

void FrmCHEdit::DeriveTxFromTxBox() {
    const ChannelRecord& r = ChannelEditBuffer;
    const QString rx = ModShowFreFun::CheckRxFreqText(Text1[kRx]->text(), r.RxFreq);
    Text1[kRx]->setText(rx);
    // A TX box never filled (a new channel confirmed straight from the RX box) means TX = RX;
    // checking the empty text would raise an out-of-band message and invent a frequency.
    const QString typedTx = Text1[kTx]->text();
    const QString tx = IsNumeric(typedTx) ? ModShowFreFun::CheckRxFreqText(typedTx, r.OffsetFreq) : rx;
    Text1[kTx]->setText(tx);
    double rxValue = 0;
    double txValue = 0;
    if (!IsNumeric(rx, &rxValue) || !IsNumeric(tx, &txValue))
        return;
    if (!ModShowFreFun::IsRxTxSameBand(rx, tx)) {
        SetDirection(kDirectionTx);
        Text1[kOffset]->setText(tx);
        return;
    }
    SetDirection(txValue == rxValue ? 0 : rxValue < txValue ? 1 : 2);
    Text1[kOffset]->setText(FormatMHz(std::abs(txValue - rxValue)));
}

void FrmCHEdit::SetDirection(int d) {
    // The short list of band 0 gets the missing directions when the frequencies need them, so
    // what is stored is what the list shows.
    static const std::array<QString, 4> kItems{QString(), QStringLiteral("+"), QStringLiteral("-"),
                                               QStringLiteral("TX")};
    while (Combo2->count() <= d && d < int(kItems.size()))
        Combo2->addItem(kItems[Combo2->count()]);
    SetComboIndex(Combo2, d);
}

// Passing through a box is no edit: the checks run only on what the user changed, so a stored
// value they would correct (an offset past 90 MHz, a tone outside 50-260 Hz, a frequency that
// is no number and shows blank) stays as it is.
void FrmCHEdit::Text1_LostFocus(int index) {
    if (!FrequenciesEdited())
        return;
    if (index == kOffset)
        OffsetCheck();
    else if (index == kTx)
        DeriveTxFromTxBox();
}

void FrmCHEdit::Text2_LostFocus() {
    if (Shown.Changed({Text2}))
        Text2->setText(Check_DefindCTCSS(Text2->text()));
}

void FrmCHEdit::Combo2_LostFocus() {
    if (FrequenciesEdited())
        OffsetCheck();
    RefreshTalkaroundEnable();
}

// ---------------------------------------------------------------- store

bool FrmCHEdit::FrequenciesEdited() const {
    return Shown.Changed({Text1[kRx], Combo2, Text1[kOffset], Text1[kTx]});
}

void FrmCHEdit::ChannelData_Save() {
    ChannelRecord& r = ChannelEditBuffer;
    // A field keeps its stored value while its controls show what they showed at loading:
    // a value no list offers is kept, and so is one that the display cannot show as stored
    // (a name ending in NUL, a direction off with an offset kept, a tone outside 50-260 Hz).
    // A list the user changed gives its index; one showing no item keeps the field.
    auto takeIndex = [this](QComboBox* list, Integer& field) {
        if (Shown.Chosen(list))
            field = Integer(list->currentIndex());
    };
    auto checkValue = [](QCheckBox* c) {
        return c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0;
    };
    auto takeCheck = [&](QCheckBox* box, Integer& field) {
        if (Shown.Chosen(box))
            field = Integer(checkValue(box));
    };

    r.Used = 1;
    if (FrequenciesEdited()) {
        Text1[kRx]->setText(ModShowFreFun::CheckRxFreqText(Text1[kRx]->text(), r.RxFreq));
        r.RxFreq = ModShowFreFun::FreqTextToStored(Text1[kRx]->text());

        Integer d = Integer(std::max(0, Combo2->currentIndex()));
        QString t;
        if (d == kDirectionTx) {
            t = ModShowFreFun::CheckRxFreqText(Text1[kOffset]->text(), r.RxFreq);
        } else {
            t = ModShowFreFun::CalcOffsetFreqText(Text1[kOffset]->text(), Text1[kRx]->text(), d);
            SetDirection(d);
        }
        Text1[kOffset]->setText(t);
        r.Direction = d;
        r.OffsetFreq = ModShowFreFun::FreqTextToStored(t);
    }

    if (Shown.Changed({Text1[kNameFirst], Text1[kNameFirst + 1], Text1[kNameFirst + 2], Text1[kNameFirst + 3],
                       Text1[kNameLast]})) {
        QString name;
        for (int i = kNameFirst; i <= kNameLast; ++i)
            name += Text1[i]->text().isEmpty() ? QStringLiteral(" ") : Text1[i]->text();
        r.Name = name.leftJustified(5, QLatin1Char(' '), true);
    }

    takeIndex(Combo1[0], r.StepIndex);
    takeIndex(Combo1[1], r.Bandwidth);
    takeIndex(Combo1[2], r.Power);
    takeIndex(Combo1[5], r.DecodeType);
    takeIndex(Combo1[10], r.EncodeType);
    takeIndex(Combo1[7], r.DtmfPttId);
    takeIndex(Combo1[8], r.FiveTonePttId);

    // The squelch list shows only the modes the tone and signalling in force offer; a stored
    // mode it does not offer stays until the user picks another.
    if (Shown.Chosen(Combo1[9])) {
        SetComboText(Combo1[11], Combo1[9]->currentText());
        r.SquelchMode = Integer(Combo1[11]->currentIndex());
    }
    takeIndex(Combo1[13], r.BusyLock);

    // A signalling the list does not offer (its feature is off) shows as none and is kept.
    if (Shown.Changed({Combo1[4]}))
        r.OptSignal = Integer(SignalNumber(Combo1[4]->currentText()));

    takeIndex(Combo3[0], r.DecodeCtcss);
    takeIndex(Combo3[1], r.EncodeCtcss);
    auto takeDcs = [&](QComboBox* list, QCheckBox* inverted, Integer& field) {
        if (Shown.Changed({list, inverted}) && list->currentIndex() >= 0)
            field = Integer(checkValue(inverted) * 512 + list->currentIndex());
    };
    takeDcs(Combo3[2], Check2[0], r.DecodeDcs);
    takeDcs(Combo3[3], Check2[1], r.EncodeDcs);

    takeIndex(Combo4[0], r.DtmfIndex);
    auto takeEntryNumber = [&](QComboBox* list, Integer& field) {
        if (Shown.Chosen(list))
            field = Integer(list->currentText().toInt());
    };
    takeEntryNumber(Combo4[1], r.TwoToneNo);
    takeEntryNumber(Combo4[2], r.FiveToneNo);

    takeCheck(Check1, r.TxInhibit);
    takeCheck(Check4[0], r.Reverse);
    takeCheck(Check4[1], r.Talkaround);
    takeCheck(Check6, r.ScanAdd);

    if (Shown.Changed({Text2})) {
        Text2->setText(Check_DefindCTCSS(Text2->text()));
        r.CustomCtcss = Integer(std::lround(Text2->text().toDouble() * 10));
    }
}

void FrmCHEdit::ModifyUFreData(int channelNo) {
    const int found = ModPreFile::FindChannelIndex(channelNo);
    if (found < 0) {
        MessageBox::show(QStringLiteral("No Find Data!"));
        return;
    }
    ChannelEditBuffer = ChannelTable[found];
    ChannelData_Save();
    ChannelTable[found] = ChannelEditBuffer;
}

void FrmCHEdit::AddNewUFreData(int channelNo) {
    ChannelEditBuffer.ChannelNo = Integer(channelNo);
    ChannelData_Save();
    ModFreDataFun::AppendChannel(ChannelEditBuffer); // a full table takes no new channel
}

void FrmCHEdit::CommandOK_Click() {
    const int n = ModMain::CurrentChannelNumber;
    if (Shown.Changed({Text2}))
        Text2->setText(Check_DefindCTCSS(Text2->text()));
    const ChannelTableArray before = ChannelTable;
    const Integer countBefore = ChannelCount;
    // An RX box that shows blank asks for a deletion only once the user has typed in it; left as
    // shown, the channel keeps what it holds. A record not programmed (a file can hold one, with
    // any value but 1 in its used flag) shows as an empty channel whose other controls are
    // disabled: left blank, it stays as it is.
    const bool blankRxKept =
        RxShownBlank(ChannelEditBuffer) && !Text1[kRx]->isModified() && Text1[kRx]->text().isEmpty();
    if (blankRxKept && FrequenciesEdited()) {
        // A TX frequency or an offset has no RX frequency to go with: it could be stored only
        // beside one made up, so the user is asked for it.
        RxFrequencyNeeded();
        return;
    }
    if (blankRxKept && !ChannelEditBuffer.IsProgrammed()) {
        // nothing to store
    } else if (!IsNumeric(Text1[kRx]->text()) && !blankRxKept) {
        // An empty RX asks for the channel to be deleted.
        if (n >= 201 && n <= 203) {
            RxFrequencyNeeded();
            return;
        }
        if (ModFreDataFun::ChannelExists(n)) {
            // The three special channels always exist: what must remain is a channel 1 to 200.
            int normal = 0;
            for (int i = 0; i < ChannelCount; ++i)
                if (ChannelTable[i].ChannelNo >= 1 && ChannelTable[i].ChannelNo <= kNormalChannels)
                    ++normal;
            if (normal < 2) {
                MessageBox::show(QStringLiteral("Leave at least one normal channel!"));
                Text1[kRx]->setFocus();
                return;
            }
            ModFreDataFun::DeleteChannel(n);
        }
    } else {
        // The TX box is derived again only from frequencies the user changed. A new RX beside
        // the direction, offset and TX as shown moves the TX as those say, as moving on from the
        // RX box does: a mouse click on OK must not leave the TX on the old frequency as an
        // offset nobody chose. A TX the user typed is taken as typed.
        if (FrequenciesEdited()) {
            if (!Shown.Changed({Combo2, Text1[kOffset], Text1[kTx]}))
                OffsetCheck();
            Text1_LostFocus(kTx);
        }
        if (ModFreDataFun::ChannelExists(n))
            ModifyUFreData(n);
        else
            AddNewUFreData(n);
    }
    // The options' channel selections follow a change of the table; an OK that changed
    // nothing leaves them as they are.
    if (ChannelCount != countBefore || ChannelTable != before)
        ModShowFreFun::FixChannelSelections();
    if (ChannelStoredHook)
        ChannelStoredHook(n);
    accept();
}

void FrmCHEdit::RxFrequencyNeeded() {
    const int n = ModMain::CurrentChannelNumber;
    if (n >= 201 && n <= 203)
        MessageBox::show(QStringLiteral("VFO can't be null!"));
    else
        ModShowFreFun::ShowBandMessage();
    Text1[kRx]->setFocus();
}

void FrmCHEdit::CommandCancel_Click() {
    reject();
}

// ---------------------------------------------------------------- keys and focus

bool FrmCHEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window (a message box, a list's popup) taking the focus is not leaving the
        // box; and a message raised here must not run the check again.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || InFocusHandler)
            return false;
        InFocusHandler = true;
        if (watched == Text1[kOffset])
            Text1_LostFocus(kOffset);
        else if (watched == Text1[kTx])
            Text1_LostFocus(kTx);
        else if (watched == Text2)
            Text2_LostFocus();
        else if (watched == Combo2)
            Combo2_LostFocus();
        InFocusHandler = false;
    }
    return false;
}
