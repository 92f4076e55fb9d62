/*
 * Edits the radio's DTMF settings: sixteen code memories, the PTT-ID begin and end codes, the kill
 * and stun codes, the own ID, and the digit and timing lists. Form_Load copies the document's DTMF
 * record into DtmfWork, shows it and has Shown remember what every control held. StoreDTMFData
 * later writes back only the fields whose controls differ from that snapshot, so an untouched
 * field keeps its stored value even where the dialog shows a fallback. The event filter records
 * which code box last had the focus, for the composer button, and rewrites the ANI codes built on
 * the own ID when that ID changes.
 */
#include "signalling/FrmDTMF.h"

#include "core/CodeplugText.h"
#include "core/FieldRules.h"
#include "core/ModFunLang.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "platform/MessageBox.h"
#include "platform/widgets/EditKeyFilter.h"
#include "platform/widgets/SettingsForms.h"
#include "signalling/FrmDTMFSpecial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What a code box takes ("*" and "#" are stored as "E" and "F"); the own ID is digits.
const QString kCodeChars = QStringLiteral("0123456789*#ABCD");
// Gives the own ID box its maximum length, its character set and its capitals flag for the key
// filter.
const FieldRules::TextRule& kOwnId = FieldRules::Rule(FieldRules::TextField::DtmfOwnId);
constexpr int kLongCode = 24;      // characters of a code memory or PTT-ID code
constexpr int kShortCode = 14;     // characters of the kill and stun codes
constexpr int kSeparatorBase = 10; // separator and group digits: "A" 10 .. "#" 15

// Empty text counts as not digits, so an empty stored ID is shown as zeros.
bool AllDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The own ID as the radio takes it: n digits (n the typed length, 3 when that is not 3..5),
// zeros appended to a shorter text.
QString FitOwnId(const QString& text, int length) {
    // Example: "12" with length 3 gives "120", and "123456" with length 3 gives "123".
    return text.left(length).leftJustified(length, QLatin1Char('0'));
}

// Example: "12" gives 3, "1234" gives 4, "123456" gives 3.
int OwnIdLengthOf(const QString& text) {
    const int n = int(text.size());
    return n >= 3 && n <= 5 ? n : 3;
}

// The shown text of a stored code: its first CodeLength characters with "*" and "#" back.
QString CodeText(const QString& code, int length) {
    // qMax turns a negative stored length into an empty text instead of a failing left().
    return ModPubFun::HexToDTMFText(code).left(qMax(0, length));
}

QString StoredCode(const QString& text, int capacity) {
    // The converted text is padded with spaces to capacity and cut at it, so the stored field
    // always has capacity characters; the typed length is stored beside it.
    return ModPubFun::DTMFTextToHex(text).leftJustified(capacity, QLatin1Char(' '), true);
}

// An ANI code as the composer builds it: a three-digit call, the separator and a three-digit
// own ID ("123A000"), or the separator and the ID alone ("A000").
struct AniCode {
    bool valid = false;
    QString call;
    QString separator;
    QString id;
};

// Seven characters need numeric first and last three, as ModPubFun::IsNumeric judges; the middle
// character is taken as the separator whatever it is. Example: "123A000" gives call "123",
// separator "A", id "000". Any other shape is invalid and the rewrites skip it.
AniCode AniCodeOf(const QString& t) {
    if (t.size() == 7 && ModPubFun::IsNumeric(t.left(3)) && ModPubFun::IsNumeric(t.right(3)))
        return {true, t.left(3), t.mid(3, 1), t.right(3)};
    if (t.size() == 4 && ModPubFun::IsNumeric(t.right(3)))
        return {true, QString(), t.left(1), t.right(3)};
    return {};
}

} // namespace

FrmDTMF::FrmDTMF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmDTMF"));
    auto* top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* memories = new QGridLayout(Frame1);
    columns->addWidget(Frame1);
    auto* settings = new QGridLayout;
    columns->addLayout(settings);

    auto* keys = new EditKeyFilter(this);

    // Boxes 0-15 are the memories inside Frame1, and 16-19 are the PTT-ID begin, PTT-ID end, kill
    // and stun codes on the dialog. Boxes 0-17 take 24 characters, 18 and 19 take 14.
    for (int i = 0; i < 20; ++i) {
        QWidget* owner = i < 16 ? static_cast<QWidget*>(Frame1) : this;
        const int length = i < 18 ? kLongCode : kShortCode;
        Text2[i] = new QLineEdit(owner);
        Text2[i]->setObjectName(QStringLiteral("Text2_%1").arg(i));
        Text2[i]->setMaxLength(length);
        keys->filterChars(Text2[i], kCodeChars, true, length);
        // Wide enough for the longest code.
        Text2[i]->setMinimumWidth(
            Text2[i]->fontMetrics().horizontalAdvance(QString(length + 2, QLatin1Char('8'))));
        SettingsForms::SelectAllOnFocus(Text2[i]);
        // Focus events of each code box reach eventFilter, which records the box index for the
        // composer.
        Text2[i]->installEventFilter(this);
        Label1[i] = new QLabel(owner);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        // Only the memory labels are numbered here; labels 16-19 get their texts in InitDTMFLists.
        if (i < 16) {
            Label1[i]->setText(QStringLiteral("M%1").arg(i + 1));
            SettingsForms::AddRow(memories, i, 0, Label1[i], Text2[i]);
        }
    }
    Label2 = new QLabel(Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    memories->addWidget(Label2, 16, 0, 1, 2);
    CommandSpecial = new QPushButton(Frame1);
    CommandSpecial->setObjectName(QStringLiteral("CommandSpecial"));
    CommandSpecial->setAutoDefault(false);
    memories->addWidget(CommandSpecial, 17, 1, Qt::AlignRight);
    memories->setRowStretch(18, 1);

    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setMaxLength(kOwnId.Length);
    keys->filterChars(Text3, kOwnId.Characters, kOwnId.Capitals, kOwnId.Length);
    SettingsForms::SelectAllOnFocus(Text3);
    // Focus events of the own ID box drive Text3_GotFocus and Text3_LostFocus.
    Text3->installEventFilter(this);

    for (int i = 0; i < 14; ++i) {
        Combo1[i] = new QComboBox(this);
        Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Label3[i] = new QLabel(this);
        Label3[i]->setObjectName(QStringLiteral("Label3_%1").arg(i));
    }
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));

    // The codes first, then the own ID and the lists in the order of the record.
    int row = 0;
    for (int i : {16, 17, 18, 19})
        SettingsForms::AddRow(settings, row++, 0, Label1[i], Text2[i]);
    SettingsForms::AddRow(settings, row++, 0, Label3[4], Text3);
    for (int i : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12})
        SettingsForms::AddRow(settings, row++, 0, Label3[i], Combo1[i]);
    settings->addWidget(Check1, row++, 1);
    settings->setRowStretch(row, 1);
    // Never shown: 0, 4 and 13 hold no field, 3 keeps the PTT-ID mode as it is.
    for (int i : {0, 3, 4, 13})
        Combo1[i]->hide();
    for (int i : {0, 3, 13})
        Label3[i]->hide();

    SettingsForms::AddOkCancelRow(this, top, CommandOK, CommandCancel);

    QList<QWidget*> order;
    for (int i = 0; i < 16; ++i)
        order << Text2[i];
    order << CommandSpecial << Text2[16] << Text2[17] << Text2[18] << Text2[19] << Text3;
    for (int i : {1, 2, 5, 6, 7, 8, 9, 10, 11, 12})
        order << Combo1[i];
    SettingsForms::SetTabOrder(order << Check1 << CommandOK << CommandCancel);
    keys->enterMovesFocusIn(this);

    // Form_Load runs before the combos are connected, so filling and selecting the lists calls no
    // Combo1_Click, and the snapshot taken at its end holds the loaded values.
    Form_Load();

    for (int i = 0; i < 14; ++i)
        connect(Combo1[i], &QComboBox::currentIndexChanged, this, [this, i] { Combo1_Click(i); });
    connect(CommandOK, &QPushButton::clicked, this, &FrmDTMF::CommandOK_Click);
    connect(CommandSpecial, &QPushButton::clicked, this, &FrmDTMF::CommandSpecial_Click);
}

void FrmDTMF::Form_Load() {
    const ModFunLang::TextCacheScope sameTexts;
    // Names the first memory until a code box gets the focus, so the composer button can work at
    // once.
    CodeBoxIndex = 0;
    InitDTMFLists();
    // Shown from a copy: what the dialog cannot show stays as it is in the document.
    DtmfWork = Codeplug::SettingsMain.Dtmf;
    ShowDTMFData();
    // StoreDTMFData compares each control against what is remembered here.
    Shown.Remember(this);
}

void FrmDTMF::InitDTMFLists() {
    setWindowTitle(QStringLiteral("DTMF"));
    Frame1->setTitle(ModFunLang::GetLangText(1602));
    Label2->setText(ModFunLang::GetLangText(1603));
    Label3[1]->setText(ModFunLang::GetLangText(1740));
    Label3[2]->setText(ModFunLang::GetLangText(1741));
    Label3[3]->setText(ModFunLang::GetLangText(1743));
    Label3[4]->setText(ModFunLang::GetLangText(3002));
    Label3[5]->setText(ModFunLang::GetLangText(1604));
    Label3[6]->setText(ModFunLang::GetLangText(1605));
    Label3[7]->setText(ModFunLang::GetLangText(1606));
    Label3[8]->setText(ModFunLang::GetLangText(1607));
    Label3[9]->setText(ModFunLang::GetLangText(1608));
    Label3[10]->setText(ModFunLang::GetLangText(1609));
    Label3[11]->setText(ModFunLang::GetLangText(1610));
    Label3[12]->setText(ModFunLang::GetLangText(1611));
    Check1->setText(ModFunLang::GetLangText(1612));
    CommandSpecial->setText(ModFunLang::GetLangText(3003));
    Label1[16]->setText(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60302")));
    Label1[17]->setText(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60303")));
    Label1[18]->setText(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60069")));
    Label1[19]->setText(ModFunLang::GetIniText(QStringLiteral("OPTION"), QStringLiteral("60093")));

    const QString off = ModFunLang::GetLangText(1755);
    SettingsForms::FillCombo(Combo1[1], {off, ModFunLang::GetLangText(1756)});
    SettingsForms::FillCombo(Combo1[2], CodeplugText::DtmfSendTimeItems());
    SettingsForms::FillCombo(Combo1[3], {off, ModFunLang::GetLangText(1765), ModFunLang::GetLangText(1766),
                                         ModFunLang::GetLangText(1767)});
    const QStringList digits{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                             QStringLiteral("D"), QStringLiteral("*"), QStringLiteral("#")};
    SettingsForms::FillCombo(Combo1[5], digits);
    SettingsForms::FillCombo(Combo1[6], QStringList{off} + digits);
    SettingsForms::FillCombo(Combo1[7], {ModFunLang::GetLangText(1650), ModFunLang::GetLangText(1651),
                                         ModFunLang::GetLangText(1653)});
    // Combo1[8] is stored by its plain index; Combo1[9] and Combo1[11] lack the first item, which
    // is why they are stored as index + 1.
    QStringList tens = ModShowFreFun::NumberItems(0, 250, 10);
    SettingsForms::FillCombo(Combo1[8], tens);
    tens.removeFirst();
    SettingsForms::FillCombo(Combo1[9], tens);
    SettingsForms::FillCombo(Combo1[11], tens);
    SettingsForms::FillCombo(Combo1[10], ModShowFreFun::TenthItems(0, 250));
    // Off comes first; StoreDTMFData writes 0 for off and the chosen number otherwise.
    SettingsForms::FillCombo(Combo1[12], QStringList{off} + ModShowFreFun::NumberItems(5, 75));
    ModPubFun::SetOKCancelCaption(this);
}

void FrmDTMF::ShowDTMFData() {
    const DtmfData& d = DtmfWork;
    // The ANI is always on in this radio.
    Combo1[1]->setCurrentIndex(1);
    ModPubFun::SelectComboByIndex(Combo1[2], d.SendTimeIndex);
    ModPubFun::SelectComboByIndex(Combo1[3], d.PttIdMode);

    // A stored length outside 3..5 is shown as 3.
    const int idLength = d.OwnIdLength >= 3 && d.OwnIdLength <= 5 ? d.OwnIdLength : 3;
    const QString id = ModShowFreFun::FixStrToText(d.OwnId);
    // A stored ID that is not all digits is shown as zeros, e.g. "0000" for length 4.
    Text3->setText(AllDigits(id) ? FitOwnId(id, idLength) : QString(idLength, QLatin1Char('0')));
    // The shown ID is the base that the first leave of the box compares against.
    OwnIdOnFocus = Text3->text();

    const bool separatorInList = d.SeparatorDigit >= 10 && d.SeparatorDigit <= 15;
    // Example: stored 12 selects index 2, "C". A value outside 10..15 shows "*", but since the
    // snapshot is taken afterwards the stored value stays unless the user picks another item.
    Combo1[5]->setCurrentIndex(separatorInList ? d.SeparatorDigit - kSeparatorBase : 4); // else "*"
    const bool groupInList = d.GroupDigit >= 10 && d.GroupDigit <= 15;
    // Example: stored 11 selects index 2, "B"; StoreDTMFData maps back with index + 9.
    Combo1[6]->setCurrentIndex(groupInList ? d.GroupDigit - kSeparatorBase + 1 : 0); // else off

    Text2[16]->setText(CodeText(d.PttIdBegin.DtmfCode, d.PttIdBegin.DtmfCodeLength));
    Text2[17]->setText(CodeText(d.PttIdEnd.DtmfCode, d.PttIdEnd.DtmfCodeLength));
    Text2[18]->setText(CodeText(d.KillCode.Code, d.KillCode.CodeLength));
    Text2[19]->setText(CodeText(d.StunCode.Code, d.StunCode.CodeLength));
    for (int i = 0; i < 16; ++i)
        Text2[i]->setText(CodeText(d.CodeMemory[i].DtmfCode, d.CodeMemory[i].DtmfCodeLength));

    ModPubFun::SelectComboByIndex(Combo1[7], d.DecodeResponse);
    ModPubFun::SelectComboByIndex(Combo1[8], d.FirstDigitDelay);
    // The pre-send delay is stored in tens: a stored 3 selects "30".
    ModPubFun::SelectComboByText(Combo1[9], QString::number(d.PreSendDelay * 10), QString());
    // The reset time is stored in tenths: a stored 15 selects "1.5", and it is written back as the
    // list index.
    ModPubFun::SelectComboByText(Combo1[10], ModShowFreFun::FormatFixed(d.ResetTime / 10.0, 1, 1), QString());
    ModPubFun::SelectComboByText(Combo1[11], QString::number(d.PostSendDelay * 10), QString());
    // Values below 5 show off, since the list's numbers start at 5.
    if (d.PauseTime >= 5)
        ModPubFun::SelectComboByText(Combo1[12], QString::number(d.PauseTime), QString());
    else
        Combo1[12]->setCurrentIndex(0);
    Check1->setChecked(d.SideTone == 1);
}

bool FrmDTMF::eventFilter(QObject* watched, QEvent* event) {
    // The focus leaving with the window (a message box, the composer) and coming back is no
    // move between the dialog's boxes.
    if (SettingsForms::FocusMovedWithinWindow(event)) {
        const bool in = event->type() == QEvent::FocusIn;
        if (watched == Text3) {
            if (in)
                Text3_GotFocus();
            else
                Text3_LostFocus();
        } else if (in) {
            // Only entering a code box is recorded; leaving one changes nothing.
            for (int i = 0; i < 20; ++i)
                if (watched == Text2[i])
                    Text2_GotFocus(i);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmDTMF::Text2_GotFocus(int index) {
    // CommandSpecial_Click checks this index before opening the composer.
    CodeBoxIndex = index;
}

void FrmDTMF::Text3_GotFocus() {
    // Text3_LostFocus compares the fitted ID against the one held on entering.
    OwnIdOnFocus = Text3->text();
}

// A new own ID carries over into the ANI codes built from the old one ("123A000", "A000"
// with separator A and ID 000). Only codes ending in the ID the box held are rewritten, and
// only when the ID changed: a code that merely looks alike is the user's own.
void FrmDTMF::Text3_LostFocus() {
    // Example: typed "45" becomes "450"; the box then shows the fitted ID.
    const QString id = FitOwnId(Text3->text(), OwnIdLengthOf(Text3->text()));
    Text3->setText(id);
    const QString previous = OwnIdOnFocus;
    OwnIdOnFocus = id;
    // An ID that refits to the same text rewrites nothing.
    if (id == previous)
        return;
    // Only codes using the current separator follow. Example: ID changed from 000 to 456 with
    // separator "A": "123A000" becomes "123A456" and "A000" becomes "A456", while "123B000" stays.
    // Only the first ComposerTargets boxes are scanned.
    const QString s = Combo1[5]->currentText();
    for (int i = 0; i < ComposerTargets; ++i) {
        const AniCode ani = AniCodeOf(Text2[i]->text());
        if (ani.valid && ani.separator == s && ani.id == previous)
            Text2[i]->setText(ani.call + ani.separator + id);
    }
}

void FrmDTMF::Combo1_Click(int index) {
    if (index == 1) {
        // The ANI cannot be switched off: choosing off selects on again, and that second call
        // finds index 1 and stops.
        if (Combo1[1]->currentIndex() == 0)
            Combo1[1]->setCurrentIndex(1);
    } else if (index == 5) {
        // The ANI codes built with the own ID take the new separator.
        const QString s = Combo1[5]->currentText();
        const QString d = Text3->text();
        for (int i = 0; i < ComposerTargets; ++i) {
            const AniCode ani = AniCodeOf(Text2[i]->text());
            // Example: separator changed to "B" with ID 000 turns "123A000" into "123B000";
            // "1234000" has the numeric middle "4", which is no separator, and stays.
            if (ani.valid && ani.id == d && !ModPubFun::IsNumeric(ani.separator))
                Text2[i]->setText(ani.call + s + ani.id);
        }
    }
}

void FrmDTMF::CommandOK_Click() {
    const QString kill = ModShowFreFun::FixStrToText(Text2[18]->text());
    // The check runs only for a non-empty kill code; on a match the dialog stays open with the
    // focus on the kill box.
    if (!kill.isEmpty() && ModShowFreFun::FixStrToText(Text2[19]->text()) == kill) {
        Text2[18]->setFocus(Qt::OtherFocusReason);
        MessageBox::show(ModFunLang::GetLangText(3001));
        return;
    }
    StoreDTMFData();
    accept();
}

void FrmDTMF::StoreDTMFData() {
    // Each field below is overwritten only when its control differs from what Form_Load showed.
    DtmfData d = DtmfWork;
    const auto changed = [this](int i) { return Shown.Changed({Combo1[i]}); };
    if (changed(1))
        d.AniMode = Integer(Combo1[1]->currentIndex());
    if (changed(2))
        d.SendTimeIndex = Integer(Combo1[2]->currentIndex());
    if (changed(3))
        d.PttIdMode = Integer(Combo1[3]->currentIndex());

    if (Shown.Changed({Text3})) {
        // The box may still have the focus: the ID is fitted as leaving the box would.
        const QString idText = Text3->text();
        const int idLength = OwnIdLengthOf(idText);
        d.OwnIdLength = Integer(idLength);
        // Example: "123" is stored as "123", a NUL and a space; a five-digit ID fills the field
        // and the NUL is cut.
        d.OwnId = (FitOwnId(idText, idLength) + QChar(0)).leftJustified(5, QLatin1Char(' '), true);
    }

    if (changed(5))
        d.SeparatorDigit = Integer(Combo1[5]->currentIndex() + kSeparatorBase);
    if (changed(6))
        d.GroupDigit = Combo1[6]->currentIndex() <= 0 ? 255 : Integer(Combo1[6]->currentIndex() + 9);
    if (changed(7))
        d.DecodeResponse = Integer(Combo1[7]->currentIndex());
    if (changed(8))
        d.FirstDigitDelay = Integer(Combo1[8]->currentIndex());
    if (changed(9))
        d.PreSendDelay = Integer(Combo1[9]->currentIndex() + 1);
    if (changed(10))
        d.ResetTime = Integer(Combo1[10]->currentIndex());
    if (changed(11))
        d.PostSendDelay = Integer(Combo1[11]->currentIndex() + 1);
    if (changed(12))
        d.PauseTime = Combo1[12]->currentIndex() <= 0
                          ? 0
                          : Integer(ModPubFun::GetLongOrDefault(Combo1[12]->currentText(), 0));
    if (Shown.Changed({Check1}))
        d.SideTone = Check1->isChecked() ? 1 : 0;

    const auto storeLong = [this](DtmfCodeEntry& e, int box) {
        if (!Shown.Changed({Text2[box]}))
            return;
        const QString text = Text2[box]->text();
        // The typed length is kept beside the padded code, so CodeText later shows only that many
        // characters.
        e.DtmfCodeLength = Integer(text.size());
        e.DtmfCode = StoredCode(text, kLongCode);
    };
    const auto storeShort = [this](DtmfShortCode& e, int box) {
        if (!Shown.Changed({Text2[box]}))
            return;
        const QString text = Text2[box]->text();
        e.CodeLength = Integer(text.size());
        e.Code = StoredCode(text, kShortCode);
    };
    storeLong(d.PttIdBegin, 16);
    storeLong(d.PttIdEnd, 17);
    storeShort(d.KillCode, 18);
    storeShort(d.StunCode, 19);
    for (int i = 0; i < 16; ++i)
        storeLong(d.CodeMemory[i], i);

    // The record reaches the document only here, in one assignment; Cancel leaves it as it was.
    Codeplug::SettingsMain.Dtmf = d;
}

void FrmDTMF::CommandSpecial_Click() {
    // The composer opens only when the last focused code box lies below ComposerTargets.
    if (CodeBoxIndex < 0 || CodeBoxIndex >= ComposerTargets)
        return;
    // The composer runs modally with this dialog as its parent.
    FrmDTMFSpecial composer(this);
    composer.exec();
}
