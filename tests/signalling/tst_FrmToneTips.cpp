/*
 * Tests FrmToneTips, the dialog that edits the eight tone tips in
 * Codeplug::DataHeaderMain.ToneTips. Each tab shows one tip: a repetition list, a pause list and
 * fourteen frequency and length lists. Choices are written into the header at once, and Play
 * sounds the tip through the output passed to the constructor. Tips are built with SetToneTip as
 * "frequency/length" pairs in units of 10 Hz and 10 ms, so "210/10" logs as "tone 2100 100". The
 * pause is in 10 ms units as well. RecordingToneOutput logs each tone, silence and stop, and with
 * Ending::ByTest a tone ends only when the test calls finishCurrent.
 */
#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "signalling/FrmToneTips.h"
#include "signalling/ModBeep.h"
#include "support/ModalDriver.h"
#include "support/RecordingToneOutput.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include "support/ToneTipFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

namespace {
// Tone tips are numbered from 1 like the tabs; the array is indexed from 0.
ToneTipItem& Tip(int item) {
    return Codeplug::DataHeaderMain.ToneTips[std::size_t(item - 1)];
}
} // namespace

class tst_FrmToneTips : public QObject {
    Q_OBJECT
private slots:
    // Loaded once before all tests, ahead of any dialog caption being read.
    void initTestCase() { ModFunLang::InitCloseHelpCaptions(); }
    void init() {
        // Resets all tone tips before each test so tips left by earlier tests cannot count as in
        // use.
        Codeplug::DataHeaderMain = DataFileHeader{};
        ModMain::LanguageIndex = 1;
    }

    void texts_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts"); // title, tab 3, labels 1 to 5, buttons, first items
        QTest::newRow("English") << 1 << QStringList{"Roger Beep",      "RB Tone 3",     "Recycle Times",
                                                     "Inter Time[ms]",  "Frequency[Hz]", "Tone Long[ms]",
                                                     "Fourteenth Tone", "&Play",         "&Stop",
                                                     "&Close",          "Off",           "None"};
        QTest::newRow("Chinese") << 2 << QStringList{"RB音",     "RB音 3",   "循环次数",   "间隔时间[ms]",
                                                     "频率[Hz]", "音长[ms]", "第十四个音", "播放(&P)",
                                                     "停止(&S)", "关闭(&C)", "关",         "无"};
    }
    void texts() {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        ModMain::LanguageIndex = Integer(language);
        FrmToneTips d(nullptr, new RecordingToneOutput);
        QCOMPARE((QStringList{d.windowTitle(), d.TabStrip1->tabText(2), d.Label1->text(), d.Label2->text(),
                              d.Label3[1]->text(), d.Label4[1]->text(), d.Label5[13]->text(),
                              d.Command1->text(), d.Command2->text(), d.CommandClose->text(),
                              d.Combo1->itemText(0), d.Combo3[6]->itemText(0)}),
                 texts);
        QCOMPARE(d.TabStrip1->count(), 8);
        // The tab captions differ only in their last digit, so tab 8 is tab 3's caption with 3
        // replaced by 8.
        QCOMPARE(d.TabStrip1->tabText(7), texts[1].chopped(1) + QLatin1Char('8'));
        for (QLabel* label : d.findChildren<QLabel*>())
            QVERIFY2(!label->text().isEmpty(), qPrintable(label->objectName()));
    }

    void lists() {
        FrmToneTips d(nullptr, new RecordingToneOutput);
        // Off plus 1 to 10 repetitions.
        QCOMPARE(d.Combo1->count(), 11);
        QCOMPARE(d.Combo1->itemText(10), QStringLiteral("10"));
        // Pauses 0 to 2550 ms in 10 ms steps.
        QCOMPARE(d.Combo2->count(), 256);
        QCOMPARE(d.Combo2->itemText(255), QStringLiteral("2550"));
        for (int j = 0; j < 14; ++j) {
            // None plus 400 to 2550 Hz in 10 Hz steps gives 217 items.
            QCOMPARE(d.Combo3[j]->count(), 217);
            QCOMPARE(d.Combo3[j]->itemText(1), QStringLiteral("400"));
            QCOMPARE(d.Combo3[j]->itemText(216), QStringLiteral("2550"));
            QCOMPARE(d.Combo4[j]->count(), 256);
            // Lengths run from 0 in 10 ms steps, so index 1 is 10 ms.
            QCOMPARE(d.Combo4[j]->itemText(1), QStringLiteral("10"));
        }
    }

    // Stored value -> shown item. Values the lists lack show the first item, and neither
    // showing them nor switching tabs stores anything.
    void showing_data() {
        QTest::addColumn<int>("recycle");
        QTest::addColumn<int>("inter");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("shown"); // repetitions, pause, frequency, length
        QTest::newRow("in the lists") << 3 << 50 << 40 << 25 << QStringList{"3", "500", "400", "250"};
        QTest::newRow("list ends") << 10 << 255 << 255 << 255 << QStringList{"10", "2550", "2550", "2550"};
        // Length 1 shows as 10 ms; frequency 0 shows None.
        QTest::newRow("no tone") << 1 << 0 << 0 << 1 << QStringList{"1", "0", "None", "10"};
        // 200 Hz lies below the 400 Hz start of the list, so it shows None.
        QTest::newRow("200 Hz is not offered") << 1 << 0 << 20 << 1 << QStringList{"1", "0", "None", "10"};
        // Any value the list lacks shows item 0: Off, 0, None and 0.
        QTest::newRow("above the lists") << 300 << 256 << 256 << 300 << QStringList{"Off", "0", "None", "0"};
        QTest::newRow("below the lists") << -1 << -5 << -40 << -2 << QStringList{"Off", "0", "None", "0"};
        QTest::newRow("11 repetitions") << 11 << 0 << 39 << 1 << QStringList{"Off", "0", "None", "10"};
    }
    void showing() {
        QFETCH(int, recycle);
        QFETCH(int, inter);
        QFETCH(int, frequency);
        QFETCH(int, length);
        QFETCH(QStringList, shown);
        // Tip 2 has 1 repetition, so switching tabs can be seen to reload the lists.
        SetToneTip(2, "210/10", 1, 0);
        ToneTipItem& tip =
            SetToneTip(1, QStringLiteral("%1/%2 210/0").arg(frequency).arg(length), recycle, inter);
        // The last tone gets the same values, to prove all fourteen lists follow the same rules.
        tip.Tones[13] = {Integer(frequency), Integer(length)};
        const DataFileHeader before = Codeplug::DataHeaderMain;
        {
            FrmToneTips d(nullptr, new RecordingToneOutput);
            QCOMPARE(d.CurrentToneTip, 1);
            QCOMPARE((QStringList{d.Combo1->currentText(), d.Combo2->currentText(),
                                  d.Combo3[0]->currentText(), d.Combo4[0]->currentText()}),
                     shown);
            QCOMPARE(d.Combo3[13]->currentText(), shown[2]);
            QCOMPARE(d.Combo4[13]->currentText(), shown[3]);
            // The second tone "210/0" still shows its frequency although its length is 0.
            QCOMPARE(d.Combo3[1]->currentText(), QStringLiteral("2100"));
            d.TabStrip1->setCurrentIndex(1);
            QCOMPARE(d.CurrentToneTip, 2);
            QCOMPARE(d.Combo1->currentText(), QStringLiteral("1"));
            d.TabStrip1->setCurrentIndex(0);
            QCOMPARE(d.Combo3[0]->currentText(), shown[2]);
            d.CommandClose->click();
        }
        // Neither showing out-of-range values nor switching tabs stored anything.
        QVERIFY(Codeplug::DataHeaderMain == before);
    }

    // Each choice is stored at once into the tone tip of the selected tab.
    void choicesAreStored() {
        SetToneTip(1, "210/10", 1, 0);
        SetToneTip(3, "20/10 100/10", 2, 7);
        FrmToneTips d(nullptr, new RecordingToneOutput);
        d.TabStrip1->setCurrentIndex(2);
        // Tip 3's first tone is 200 Hz, not in the list, so None is shown.
        QCOMPARE(d.Combo3[0]->currentText(), QStringLiteral("None")); // 200 Hz is not offered
        // Picking the item already shown still stores it, here turning 200 Hz into 0.
        emit d.Combo3[0]->activated(0);                               // picked as shown
        QCOMPARE(Tip(3).Tones[0].Frequency, Integer(0));
        d.Combo3[0]->setCurrentIndex(1); // 400 Hz
        QCOMPARE(Tip(3).Tones[0].Frequency, Integer(40));
        d.Combo3[1]->setCurrentText(QStringLiteral("None"));
        QCOMPARE(Tip(3).Tones[1].Frequency, Integer(0));
        d.Combo3[13]->setCurrentText(QStringLiteral("2550"));
        QCOMPARE(Tip(3).Tones[13].Frequency, Integer(255));
        d.Combo4[5]->setCurrentText(QStringLiteral("370"));
        QCOMPARE(Tip(3).Tones[5].Length, Integer(37));
        d.Combo2->setCurrentText(QStringLiteral("1230"));
        QCOMPARE(Tip(3).InterTime, Integer(123));
        d.Combo1->setCurrentText(QStringLiteral("10"));
        QCOMPARE(Tip(3).RecycleTimes, Integer(10));
        // SetToneTip returns the tip it built, giving the value tip 1 was set to.
        QCOMPARE(Tip(1), SetToneTip(8, "210/10", 1, 0)); // the first tab's tip is untouched
    }

    // Choices that would leave no tone tip in use put the list back and change nothing.
    void keepsOneToneTipInUse_data() {
        QTest::addColumn<QStringList>("tips"); // tips 1 to 3 as "tones|recycle"
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("combo"); // "Combo1" or "Combo4_<j>"
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("stored");
        // A tip counts as in use when its repetitions are not Off and at least one tone has a
        // non-zero length, as these rows show.
        const QStringList one{"210/10 100/20|1", "|0", "|0"};
        QTest::newRow("only tip: Off") << one << 1 << "Combo1" << 0 << false;
        QTest::newRow("only tip: last length 0")
            << QStringList{"210/0 100/20|2", "|0", "|0"} << 1 << "Combo4_1" << 0 << false;
        // One tone still has 200 ms, so tip 1 stays in use.
        QTest::newRow("only tip: one of two lengths 0") << one << 1 << "Combo4_0" << 0 << true;
        QTest::newRow("only tip: other repetitions") << one << 1 << "Combo1" << 4 << true;
        QTest::newRow("two tips: Off")
            << QStringList{"210/10|1", "100/10|3", "|0"} << 2 << "Combo1" << 0 << true;
        QTest::newRow("two tips: all lengths 0")
            << QStringList{"210/10|1", "100/10|3", "|0"} << 2 << "Combo4_0" << 0 << true;
        // A tip not in use may be changed freely while another one is.
        QTest::newRow("tip without lengths: Off")
            << QStringList{"210/10|1", "100/0|3", "|0"} << 2 << "Combo1" << 0 << true;
        QTest::newRow("tip without repetitions: length 0")
            << QStringList{"210/10|1", "100/10|0", "|0"} << 2 << "Combo4_0" << 0 << true;
        // Tip 1 is already not in use, so making it Off removes nothing.
        QTest::newRow("none in use: Off") << QStringList{"210/0|1", "|0", "|0"} << 1 << "Combo1" << 0 << true;
        // The first item, shown for a value outside the list, picked as it stands.
        QTest::newRow("only tip, 11 repetitions: Off")
            << QStringList{"210/10|11", "|0", "|0"} << 1 << "Combo1" << 0 << false;
        QTest::newRow("two tips, 11 repetitions: Off")
            << QStringList{"210/10|11", "100/10|3", "|0"} << 1 << "Combo1" << 0 << true;
        // The out-of-list 2560 ms length shows 0; picking it is stored, as tip 2 stays in use.
        QTest::newRow("two tips, length 2560 ms: 0")
            << QStringList{"210/256 100/10|1", "100/10|3", "|0"} << 1 << "Combo4_0" << 0 << true;
    }
    void keepsOneToneTipInUse() {
        QFETCH(QStringList, tips);
        QFETCH(int, tab);
        QFETCH(QString, combo);
        QFETCH(int, choice);
        QFETCH(bool, stored);
        // Every tip gets pause 0; only tones and repetitions matter here.
        for (int i = 0; i < 3; ++i)
            SetToneTip(i + 1, tips[i].section(QLatin1Char('|'), 0, 0),
                       tips[i].section(QLatin1Char('|'), 1).toInt(), 0);
        FrmToneTips d(nullptr, new RecordingToneOutput);
        d.TabStrip1->setCurrentIndex(tab - 1);
        // The dialog names its lists Combo1, Combo4_0, Combo4_1 and so on.
        QComboBox* box = d.findChild<QComboBox*>(combo);
        QVERIFY(box);
        const int shownBefore = box->currentIndex();
        const ToneTipItem before = Tip(tab);
        // As a pick from the open list: the selection moves, then the list reports the pick.
        box->setCurrentIndex(choice);
        emit box->activated(choice);
        ToneTipItem expected = before;
        if (stored) {
            if (combo == QLatin1String("Combo1"))
                expected.RecycleTimes = Integer(choice);
            else
                expected.Tones[std::size_t(combo.section(QLatin1Char('_'), 1).toInt())].Length =
                    Integer(choice);
        }
        QCOMPARE(Tip(tab), expected);
        // A refused choice puts the list back on the item shown before.
        QCOMPARE(box->currentIndex(), stored ? choice : shownBefore);
    }

    // Play sounds the tone tip of the tab selected when it was pressed, to its end; Play
    // stays disabled meanwhile and Stop silences it at once.
    void playAndStop() {
        SetToneTip(1, "210/10 100/20", 2, 5);
        SetToneTip(2, "150/10", 1, 0);
        // The test ends each tone itself, so playback advances only in the loop below.
        auto* output = new RecordingToneOutput(RecordingToneOutput::Ending::ByTest);
        const auto log = output->log();
        FrmToneTips d(nullptr, output);
        d.Command1->click();
        QVERIFY(!d.Command1->isEnabled());
        // Only the first tone starts; the next waits for finishCurrent.
        QCOMPARE(*log, QStringList{"tone 2100 100"});
        // Switching tabs mid-play must not change the tip being played.
        d.TabStrip1->setCurrentIndex(1);
        // Drains the playback: finishCurrent returns false once nothing is pending.
        while (output->finishCurrent()) {
        }
        // Two repetitions, each followed by the 50 ms pause, the last one included.
        QCOMPARE(*log, (QStringList{"tone 2100 100", "tone 1000 200", "silence 50", "tone 2100 100",
                                    "tone 1000 200", "silence 50"}));
        QVERIFY(d.Command1->isEnabled());

        log->clear();
        d.Command1->click(); // now the second tab's tip
        QCOMPARE(*log, QStringList{"tone 1500 100"});
        d.Command2->click();
        // Stop silences at once, re-enables Play and leaves nothing pending.
        QCOMPARE(*log, (QStringList{"tone 1500 100", "stop"}));
        QVERIFY(d.Command1->isEnabled());
        QVERIFY(!output->finishCurrent());
    }

    void nothingToPlay() {
        // A tip whose only tone has length 0 plays nothing and never disables Play.
        SetToneTip(1, "210/0", 3, 5);
        auto* output = new RecordingToneOutput(RecordingToneOutput::Ending::ByTest);
        FrmToneTips d(nullptr, output);
        d.Command1->click();
        QVERIFY(d.Command1->isEnabled());
        QVERIFY(output->log()->isEmpty());
    }

    // Closing the modal dialog while a tone tip plays silences it, and nothing runs on the
    // closed dialog afterwards.
    void closeWhilePlaying() {
        // No entries: any message box during close would fail the test.
        ScriptedMessages noMessages;
        // 300 repetitions keep the tip playing long past the close.
        SetToneTip(1, "210/10 100/20", 300, 0);
        auto* output = new RecordingToneOutput(RecordingToneOutput::Ending::ByTest);
        const auto log = output->log();
        auto* d = new FrmToneTips(nullptr, output);
        bool playing = false;
        WhenModal<FrmToneTips>([&playing, output](FrmToneTips* dialog) {
            dialog->Command1->click();
            // Ends the first tone so the second is playing when Close is clicked.
            output->finishCurrent();
            playing = !dialog->Command1->isEnabled() && output->isPlaying();
            dialog->CommandClose->click();
        });
        d->exec();
        QVERIFY(playing);
        QCOMPARE(*log, (QStringList{"tone 2100 100", "tone 1000 200", "stop"}));
        QVERIFY(!output->finishCurrent());
        delete d;
        QTest::qWait(20);
        // No entry arrived after the dialog was deleted.
        QCOMPARE(log->size(), 3);
    }

    // The same with the speaker's own output, silent here, whose timers run on after the
    // dialog is gone unless it stops them.
    void closeWhilePlayingTheSpeaker() {
        // Each tone lasts 50 ms, so the speaker's own timers are still running when Close fires at
        // 120 ms.
        SetToneTip(1, "210/5 100/5", 300, 0);
        auto* d = new FrmToneTips;
        WhenModal<FrmToneTips>([](FrmToneTips* dialog) {
            dialog->Command1->click();
            QTimer::singleShot(120, dialog, [dialog] { dialog->CommandClose->click(); });
        });
        d->exec();
        QVERIFY(!d->Player->IsPlaying());
        delete d;
        // Waits past the point where any leftover timer would fire on the deleted dialog.
        QTest::qWait(150);
    }
};

QTEST_MAIN(tst_FrmToneTips)
#include "tst_FrmToneTips.moc"
