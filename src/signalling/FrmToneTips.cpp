/*
 * Builds the tone tips dialog and keeps it in step with Codeplug::DataHeaderMain.ToneTips. The tab
 * strip picks CurrentToneTip, ShowToneTipsData copies that item into the combos with signals
 * blocked, and each combo handler writes its choice straight back into the document. A change that
 * would leave no tone tip in use is refused, and the combo is put back to the stored value.
 * Picture1 is painted through the event filter from the document's current item. Play and Stop
 * drive the ToneTipPlayer, whose finished signal enables Play again.
 */
#include "signalling/FrmToneTips.h"

#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "core/ModPubFun.h"
#include "core/ModShowFreFun.h"
#include "platform/widgets/EditKeyFilter.h"
#include "platform/widgets/SettingsForms.h"
#include "signalling/ModBeep.h"
#include "signalling/ModRBTone.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>
#include <functional>

namespace {

// Looks the key up in the built-in tone tips table; a key the table lacks gives an empty caption.
QString T(long key) {
    return ModRBTone::GetToneTipsText(key);
}

// The picture is drawn in twips, as its geometry is given.
constexpr double kTwipsPerPixel = 15.0;
// The frequency list offers "None" and 400 to 2550 Hz: item k - 39 is k (10 Hz units).
constexpr int kLowestFrequency = 40;
constexpr int kHighestFrequency = 255;

// Maps a stored frequency to its list position: 40 gives item 1 and 255 gives item 216, while
// anything outside 40..255, 0 included, gives item 0, the None entry.
int FrequencyItem(int frequency) {
    return frequency >= kLowestFrequency && frequency <= kHighestFrequency ? frequency - kLowestFrequency + 1
                                                                           : 0;
}

// The inverse of FrequencyItem for list positions: item 1 gives 40, item 216 gives 255, and item 0
// or a negative index gives 0.
int FrequencyOfItem(int item) {
    return item <= 0 ? 0 : item + kLowestFrequency - 1;
}

// Parented to the given widget, so the dialog's object tree owns and deletes the combo.
QComboBox* NewCombo(QWidget* parent, const QString& name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    // Sized for the longest item without measuring all of them.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(5);
    return combo;
}

QLabel* NewLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// Builds every widget before Form_Load runs, since loading fills texts, lists and values into them
// and reads the tab strip's current index.
FrmToneTips::FrmToneTips(QWidget* parent, ToneOutput* output) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmToneTips"));
    // The player is a child of the dialog; the output is handed on as given, so a null output lets
    // the player choose its own.
    Player = new ModBeep::ToneTipPlayer(output, this);

    auto* top = new QVBoxLayout(this);
    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setExpanding(false);
    TabStrip1->setUsesScrollButtons(false); // every tab in sight: the dialog is as wide as they need
    // One tab per tone tip; the captions are set later by LoadToneTipsFormText.
    for (int t = 0; t < kToneTipItems; ++t)
        TabStrip1->addTab(QString());
    top->addWidget(TabStrip1);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    top->addWidget(Frame1);
    auto* frame = new QVBoxLayout(Frame1);

    auto* head = new QGridLayout;
    frame->addLayout(head);
    Combo1 = NewCombo(Frame1, QStringLiteral("Combo1"));
    Combo2 = NewCombo(Frame1, QStringLiteral("Combo2"));
    Label1 = NewLabel(Frame1, QStringLiteral("Label1"));
    Label2 = NewLabel(Frame1, QStringLiteral("Label2"));
    SettingsForms::AddRow(head, 0, 0, Label1, Combo1);
    SettingsForms::AddRow(head, 0, 1, Label2, Combo2);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);

    // Tones 1 to 7 in the left column, 8 to 14 in the right one, under their column heads.
    auto* tones = new QGridLayout;
    frame->addLayout(tones);
    for (int side = 0; side < 2; ++side) {
        // Each half of the tone grid gets its own pair of column heads, over columns 1 and 2 on
        // the left and columns 5 and 6 on the right.
        Label3[side] = NewLabel(Frame1, QStringLiteral("Label3_%1").arg(side));
        Label4[side] = NewLabel(Frame1, QStringLiteral("Label4_%1").arg(side));
        tones->addWidget(Label3[side], 0, side * 4 + 1);
        tones->addWidget(Label4[side], 0, side * 4 + 2);
    }
    // Column 3 holds nothing and only separates the two halves.
    tones->setColumnMinimumWidth(3, 16);
    for (int j = 0; j < kToneTipSteps; ++j) {
        Label5[j] = NewLabel(Frame1, QStringLiteral("Label5_%1").arg(j));
        Combo3[j] = NewCombo(Frame1, QStringLiteral("Combo3_%1").arg(j));
        Combo4[j] = NewCombo(Frame1, QStringLiteral("Combo4_%1").arg(j));
        // Example: tone j = 9 lands at row 3, column 4, with its combos in columns 5 and 6.
        const int row = j % 7 + 1;
        const int column = j / 7 * 4;
        Label5[j]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label5[j]->setBuddy(Combo3[j]);
        tones->addWidget(Label5[j], row, column);
        tones->addWidget(Combo3[j], row, column + 1);
        tones->addWidget(Combo4[j], row, column + 2);
    }

    Picture1 = new QFrame(Frame1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    Picture1->setFrameShadow(QFrame::Sunken);
    Picture1->setBackgroundRole(QPalette::Base);
    Picture1->setAutoFillBackground(true);
    Picture1->setMinimumHeight(90);
    // Paint events of Picture1 pass through eventFilter, which draws the bars without a subclass.
    Picture1->installEventFilter(this);
    frame->addWidget(Picture1);

    auto* play = new QHBoxLayout;
    frame->addLayout(play);
    play->addStretch();
    Command1 = new QPushButton(Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));
    play->addWidget(Command1);
    play->addWidget(Command2);

    auto* foot = new QHBoxLayout;
    top->addLayout(foot);
    foot->addStretch();
    CommandClose = new QPushButton(this);
    CommandClose->setObjectName(QStringLiteral("CommandClose"));
    foot->addWidget(CommandClose);
    // With auto-default off, focusing a button does not make it the dialog's default that Enter
    // would press.
    for (QPushButton* button : {Command1, Command2, CommandClose})
        button->setAutoDefault(false);

    // Tab walks the head combos, then each tone's frequency and length in tone order, then the
    // buttons.
    QList<QWidget*> order{TabStrip1, Combo1, Combo2};
    for (int j = 0; j < kToneTipSteps; ++j)
        order << Combo3[j] << Combo4[j];
    SettingsForms::SetTabOrder(order << Command1 << Command2 << CommandClose);

    auto* keys = new EditKeyFilter(this);
    // Every combo under the dialog, the tone combos included, gets the Enter key handling.
    for (QComboBox* combo : findChildren<QComboBox*>())
        keys->enterMovesFocus(combo);

    connect(TabStrip1, &QTabBar::currentChanged, this, &FrmToneTips::TabStrip1_Click);
    // Picking the item already shown is a choice too: it may stand for a value outside the list.
    for (auto signal : {&QComboBox::currentIndexChanged, &QComboBox::activated}) {
        connect(Combo1, signal, this, &FrmToneTips::Combo1_Click);
        connect(Combo2, signal, this, &FrmToneTips::Combo2_Click);
        for (int j = 0; j < kToneTipSteps; ++j) {
            // Each lambda captures the tone's position j, so one handler serves every row.
            connect(Combo3[j], signal, this, [this, j](int i) { Combo3_Click(j, i); });
            connect(Combo4[j], signal, this, [this, j](int i) { Combo4_Click(j, i); });
        }
    }
    connect(Command1, &QPushButton::clicked, this, &FrmToneTips::Command1_Click);
    // Stop and the player's finished signal share one slot, which silences the output and enables
    // Play again.
    connect(Command2, &QPushButton::clicked, this, &FrmToneTips::StopToneTipPlay);
    connect(CommandClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(Player, &ModBeep::ToneTipPlayer::finished, this, &FrmToneTips::StopToneTipPlay);

    Form_Load();
}

FrmToneTips::~FrmToneTips() {
    // The player is a child and is destroyed only after this body runs; stopping here silences it
    // while the dialog still exists.
    Player->StopToneTipPlay();
}

void FrmToneTips::Form_Load() {
    // A new tab strip starts at index 0, so tone tip 1 is shown first; tabs are 0-based and
    // CurrentToneTip is 1-based throughout.
    CurrentToneTip = TabStrip1->currentIndex() + 1;
    LoadToneTipsFormText();
    InitToneTipsLists();
    ShowToneTipsData();
}

void FrmToneTips::LoadToneTipsFormText() {
    setWindowTitle(T(29000));
    for (int t = 0; t < TabStrip1->count(); ++t)
        TabStrip1->setTabText(t, T(29001) + QLatin1Char(' ') + QString::number(t + 1));
    Label1->setText(T(29002));
    Label2->setText(T(29003));
    for (int side = 0; side < 2; ++side) {
        Label3[side]->setText(T(29004));
        Label4[side]->setText(T(29005));
    }
    for (int j = 0; j < kToneTipSteps; ++j)
        Label5[j]->setText(T(29100 + j));
    Command1->setText(T(29006));
    Command2->setText(T(29007));
    ModFunLang::SetCloseCaption(this);
}

void FrmToneTips::InitToneTipsLists() {
    // Combo1_Click stores the list index itself as RecycleTimes, so the Off item at index 0 stands
    // for 0 and each later index for its own count.
    SettingsForms::FillCombo(Combo1, QStringList{T(29200)} + ModShowFreFun::NumberItems(1, 10));
    const QStringList tenMs = ModShowFreFun::NumberItems(0, 255, 10);
    // Combo2 and every length combo share this list; their handlers store the index, which the
    // player multiplies by 10 to get milliseconds.
    SettingsForms::FillCombo(Combo2, tenMs);
    const QStringList frequencies =
        QStringList{T(29201)} + ModShowFreFun::NumberItems(kLowestFrequency, kHighestFrequency, 10);
    for (int j = 0; j < kToneTipSteps; ++j) {
        SettingsForms::FillCombo(Combo3[j], frequencies);
        SettingsForms::FillCombo(Combo4[j], tenMs);
    }
}

// Shows the current tone tip without storing anything: a value the lists lack shows their
// first item and stays in the document as it is.
void FrmToneTips::ShowToneTipsData() {
    // CurrentToneTip is 1-based and the record is 0-based.
    const ToneTipItem& item = Codeplug::DataHeaderMain.ToneTips[std::size_t(CurrentToneTip - 1)];
    {
        // Blocked so that selecting the stored values does not run the click handlers, which would
        // write back into the document.
        const QSignalBlocker b1(Combo1);
        const QSignalBlocker b2(Combo2);
        ModPubFun::SelectComboByIndex(Combo1, item.RecycleTimes);
        ModPubFun::SelectComboByIndex(Combo2, item.InterTime);
    }
    for (int j = 0; j < kToneTipSteps; ++j) {
        const QSignalBlocker b3(Combo3[j]);
        const QSignalBlocker b4(Combo4[j]);
        // A frequency outside 40..255 shows None, but the document keeps it until the user picks
        // an item.
        Combo3[j]->setCurrentIndex(FrequencyItem(item.Tones[std::size_t(j)].Frequency));
        ModPubFun::SelectComboByIndex(Combo4[j], item.Tones[std::size_t(j)].Length);
    }
    // Repaints so the picture follows the tone tip now shown.
    Picture1->update();
}

void FrmToneTips::StopToneTipPlay() {
    Player->StopToneTipPlay();
    // Play stays disabled from Command1_Click until this runs, through Stop, the player's finished
    // signal or done.
    Command1->setEnabled(true);
}

void FrmToneTips::done(int result) {
    StopToneTipPlay();
    QDialog::done(result);
}

bool FrmToneTips::eventFilter(QObject* watched, QEvent* event) {
    // Other events, and events of other watched objects, pass on untouched.
    if (watched == Picture1 && event->type() == QEvent::Paint) {
        QPainter painter(Picture1);
        const QRect area = Picture1->contentsRect();
        // Clipped to the contents rect, so the bars stay inside the frame border.
        painter.setClipRect(area);
        painter.translate(area.topLeft());
        // Scaling by 1/15 lets the picture code work in twips: an area of 200 by 90 pixels becomes
        // 3000 by 1350 units.
        painter.scale(1 / kTwipsPerPixel, 1 / kTwipsPerPixel);
        ModBeep::DrawToneTipPicture(CurrentToneTip, painter, area.width() * kTwipsPerPixel,
                                    area.height() * kTwipsPerPixel);
    }
    // The paint event is not consumed, so Picture1 still paints its own frame after the bars.
    return QDialog::eventFilter(watched, event);
}

void FrmToneTips::TabStrip1_Click(int index) {
    // Index -1 means there is no tab; selecting the tab already shown changes nothing.
    if (index < 0 || index + 1 == CurrentToneTip)
        return;
    CurrentToneTip = index + 1;
    ShowToneTipsData();
}

namespace {
// A change that would leave no tone tip in use is refused: one always stays in use.
bool LeavesNoneInUse(int tip, const std::function<void(ToneTipItem&)>& change) {
    // The whole record is copied, so the trial change never touches the document.
    ToneTipsRecord after = Codeplug::DataHeaderMain.ToneTips;
    change(after[std::size_t(tip - 1)]);
    // Example: if tip 2 is the only one in use and its repetitions go to 0, the count falls from 1
    // to 0 and the change is refused. When none is in use already, any change passes.
    return ModRBTone::CountUsedToneTips() >= 1 && ModRBTone::CountUsedToneTips(after) == 0;
}
} // namespace

void FrmToneTips::Combo1_Click(int index) {
    ToneTipItem& item = Codeplug::DataHeaderMain.ToneTips[std::size_t(CurrentToneTip - 1)];
    // A repeat pick of the stored item does nothing; a pick made while the stored value lies
    // outside the list stores the picked index.
    if (index < 0 || index == item.RecycleTimes)
        return;
    // Only Off can end use through repetitions, because every other index keeps RecycleTimes at 1
    // or more.
    if (index == 0 && LeavesNoneInUse(CurrentToneTip, [](ToneTipItem& i) { i.RecycleTimes = 0; })) {
        const QSignalBlocker blocker(Combo1);
        // The refused pick is undone with signals blocked, so putting the old value back does not
        // run this handler again.
        ModPubFun::SelectComboByIndex(Combo1, item.RecycleTimes);
        return;
    }
    item.RecycleTimes = Integer(index);
}

void FrmToneTips::Combo2_Click(int index) {
    // Stored without the in-use check: the pause plays no part in whether a tone tip is in use.
    if (index >= 0)
        Codeplug::DataHeaderMain.ToneTips[std::size_t(CurrentToneTip - 1)].InterTime = Integer(index);
}

void FrmToneTips::Combo3_Click(int tone, int index) {
    if (index < 0)
        return;
    // No in-use check is needed, since only repetitions and lengths decide use; None stores 0,
    // which the player sounds as silence.
    Codeplug::DataHeaderMain.ToneTips[std::size_t(CurrentToneTip - 1)].Tones[std::size_t(tone)].Frequency =
        Integer(FrequencyOfItem(index));
    // Bar heights follow the frequency, so the picture is redrawn.
    Picture1->update();
}

void FrmToneTips::Combo4_Click(int tone, int index) {
    ToneTipTone& stored =
        Codeplug::DataHeaderMain.ToneTips[std::size_t(CurrentToneTip - 1)].Tones[std::size_t(tone)];
    if (index < 0 || index == stored.Length)
        return;
    // Every length change is tried first: setting the last nonzero length of the only tone tip in
    // use to 0 is refused.
    if (LeavesNoneInUse(CurrentToneTip,
                        [&](ToneTipItem& i) { i.Tones[std::size_t(tone)].Length = Integer(index); })) {
        const QSignalBlocker blocker(Combo4[tone]);
        ModPubFun::SelectComboByIndex(Combo4[tone], stored.Length);
        return;
    }
    stored.Length = Integer(index);
    // Bar widths are shares of the total length, so every bar may move.
    Picture1->update();
}

void FrmToneTips::Command1_Click() {
    // Preparing fails while a tone tip plays or when one pass lasts under 5 ms; nothing sounds and
    // Play stays enabled.
    if (!Player->PrepareToneTipPlay(CurrentToneTip))
        return;
    // Play is disabled before playing starts, so a second click cannot start it again.
    Command1->setEnabled(false);
    Player->PlayToneTip();
}
