/*
 * Qt Test cases for the scan settings dialog FrmScan. It edits the shared
 * Codeplug::SettingsMain.Scan record through the Combo1 lists 0 to 12, the full revert-option list
 * Combo2 and the entry-tone check box Check1. The tests check that OK writes stored values back
 * unchanged unless the user chose something. They also check which lists are enabled for each scan
 * and priority mode, which revert options each priority mode offers, and the order Enter moves
 * through the rows. Before each slot, init resets the data header and sets a channel table of 4, 1
 * and 9.
 */
#include "core/Codeplug.h"
#include "settings/FrmScan.h"
#include "support/ChannelTableFixture.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

namespace {
// Full-list positions of the revert options on offer.
QList<int> offered(const FrmScan& dialog) {
    // Matching is by item text, so an offered text missing from Combo2 shows up as -1.
    QList<int> positions;
    for (int i = 0; i < dialog.Combo1[6]->count(); ++i)
        positions << dialog.Combo2->findText(dialog.Combo1[6]->itemText(i));
    return positions;
}

// Combo1 indices of the priority-channel lists by group: group 1 of channels 1 and 2 (2, 4), group
// 2 (3, 5), group 3 (11, 12).
const std::array<int, 6> kPriorityCombos = {2, 4, 3, 5, 11, 12};
} // namespace

class tst_FrmScan : public QObject {
    Q_OBJECT
private slots:
    void init() {
        Codeplug::DataHeaderMain = DataFileHeader{};
        SetChannelNumbers({4, 1, 9});
    }

    // With every field zero, scan mode 0 disables every list after the first, the timing lists 7
    // and 9 show their first items, and each priority list shows 1.
    void zeroRecord() {
        TempProgramFolder folder;
        const ScanRecord zero{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        Codeplug::SettingsMain.Scan = zero;
        FrmScan dialog;
        QCOMPARE(dialog.Combo1[0]->currentIndex(), 0);
        for (int i = 1; i < 13; ++i)
            QVERIFY2(!dialog.Combo1[i]->isEnabled(), qPrintable(QString::number(i)));
        QCOMPARE(dialog.Combo1[7]->currentText(), QStringLiteral("0.5"));
        QCOMPARE(dialog.Combo1[9]->currentText(), QStringLiteral("0.1"));
        for (int combo : kPriorityCombos)
            QCOMPARE(dialog.Combo1[combo]->currentText(), QStringLiteral("1"));
        dialog.CommandOK->click();
        QCOMPARE(Codeplug::SettingsMain.Scan, zero); // values outside the lists kept
    }

    // Out-of-list values and the bytes without a field.
    void storedValuesThroughOk() {
        TempProgramFolder folder;
        // With only channels 3 and 6, stored priority 5 shows channel 6, and the absent 99 shows
        // the lowest channel, 3.
        SetChannelNumbers({3, 6});
        ScanRecord& s = Codeplug::SettingsMain.Scan;
        s.ScanMode = 1;
        s.LookBackTimeA = 60;
        s.RxResumeDelay = 0;
        s.Byte7 = 0xA7;
        s.Byte9 = 9;
        s.Byte10 = 0xFE;
        s.Byte12 = 0x12;
        s.Priority1Group1 = 5; // channel 6
        s.Priority2Group2 = 99;
        const ScanRecord before = s;
        {
            FrmScan dialog;
            QCOMPARE(dialog.Combo1[2]->currentText(), QStringLiteral("6"));
            QCOMPARE(dialog.Combo1[5]->currentText(), QStringLiteral("3"));
            QCOMPARE(dialog.Combo1[7]->currentText(), QStringLiteral("0.5"));
            dialog.CommandOK->click();
        }
        QCOMPARE(s, before);
        // What the user picks is stored, the rest stays.
        FrmScan dialog;
        // Index 3 of the look-back list stores 8, while the untouched RxResumeDelay keeps its 0.
        dialog.Combo1[7]->setCurrentIndex(3);
        // Activating the item shown for the absent channel 99 stores channel 3 as 2.
        emit dialog.Combo1[5]->activated(dialog.Combo1[5]->currentIndex());
        dialog.CommandOK->click();
        QCOMPARE(int(s.LookBackTimeA), 8);
        QCOMPARE(int(s.Priority2Group2), 2);
        QCOMPARE(int(s.RxResumeDelay), 0);
        QCOMPARE(int(s.Byte7), 0xA7);
    }

    // The revert options on offer; a stored option the list lacks shows the first and is kept.
    void revertOptionsPerPriorityMode_data() {
        // mode is the priority mode, revert is the stored option, positions are the full-list
        // positions offered, and shown is the full-list position displayed. Mode 0 offers 0, 1, 4
        // and 5; channel 1 adds 2 and 6, channel 2 adds 3 and 7, and both adds all four.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("revert");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<int>("shown"); // full-list position
        QTest::newRow("none") << 0 << 5 << QList<int>{0, 1, 4, 5} << 5;
        QTest::newRow("channel 1") << 1 << 6 << QList<int>{0, 1, 2, 4, 5, 6} << 6;
        QTest::newRow("channel 1 lacks 7") << 1 << 7 << QList<int>{0, 1, 2, 4, 5, 6} << 0;
        QTest::newRow("channel 2") << 2 << 3 << QList<int>{0, 1, 3, 4, 5, 7} << 3;
        QTest::newRow("both") << 3 << 7 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << 7;
        QTest::newRow("above list") << 3 << 12 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << 0;
    }
    void revertOptionsPerPriorityMode() {
        QFETCH(int, mode);
        QFETCH(int, revert);
        QFETCH(QList<int>, positions);
        QFETCH(int, shown);
        TempProgramFolder folder;
        Codeplug::SettingsMain.Scan.PriorityMode = Byte(mode);
        Codeplug::SettingsMain.Scan.RevertChannel = Byte(revert);
        const SettingsRecord before = Codeplug::SettingsMain;
        {
            FrmScan dialog;
            QCOMPARE(offered(dialog), positions);
            // Checks by full-list position, so the result does not depend on which offered index
            // holds the option.
            QCOMPARE(dialog.Combo2->findText(dialog.Combo1[6]->currentText()), shown);
            dialog.CommandOK->click();
            // Showing the first option for a lacking value must not change the stored one.
            QCOMPARE(Codeplug::SettingsMain, before);
        }
        FrmScan dialog;
        emit dialog.Combo1[6]->activated(dialog.Combo1[6]->currentIndex());
        dialog.CommandOK->click();
        // Activating the shown item stores its full-list position, so a lacking value becomes 0.
        QCOMPARE(int(Codeplug::SettingsMain.Scan.RevertChannel), shown);
    }

    // Setting the priority mode list to none drops option 6, which mode 0 does not offer, and
    // resets the working copy ScanWork to option 0 at once. After offered index 2 (option 4) is
    // picked and the mode is set to both, the same option sits at index 4 of the longer list, and
    // OK stores it with the new mode.
    void switchingPriorityMode() {
        TempProgramFolder folder;
        Codeplug::SettingsMain.Scan.ScanMode = 1;
        Codeplug::SettingsMain.Scan.PriorityMode = 3;
        Codeplug::SettingsMain.Scan.RevertChannel = 6;
        FrmScan dialog;
        dialog.Combo1[1]->setCurrentIndex(0);
        QCOMPARE(offered(dialog), (QList<int>{0, 1, 4, 5}));
        QCOMPARE(int(dialog.ScanWork.RevertChannel), 0);
        dialog.Combo1[6]->setCurrentIndex(2); // option 4
        dialog.Combo1[1]->setCurrentIndex(3);
        QCOMPARE(dialog.Combo1[6]->currentIndex(), 4);
        dialog.CommandOK->click();
        QCOMPARE(int(Codeplug::SettingsMain.Scan.RevertChannel), 4);
        QCOMPARE(int(Codeplug::SettingsMain.Scan.PriorityMode), 3);
    }

    // Which priority-channel boxes are editable, by scan mode and priority mode.
    void enableMatrix_data() {
        // enabled lists the priority Combo1 indices expected to be editable. Scan off leaves none
        // editable, and each priority channel enables its three groups.
        QTest::addColumn<int>("scanMode");
        QTest::addColumn<int>("priorityMode");
        QTest::addColumn<QList<int>>("enabled");
        QTest::newRow("off, both") << 0 << 3 << QList<int>{};
        QTest::newRow("on, none") << 1 << 0 << QList<int>{};
        QTest::newRow("on, channel 1") << 1 << 1 << QList<int>{2, 3, 11};
        QTest::newRow("on, channel 2") << 1 << 2 << QList<int>{4, 5, 12};
        QTest::newRow("on, both") << 1 << 3 << QList<int>{2, 3, 4, 5, 11, 12};
    }
    void enableMatrix() {
        QFETCH(int, scanMode);
        QFETCH(int, priorityMode);
        QFETCH(QList<int>, enabled);
        TempProgramFolder folder;
        Codeplug::SettingsMain.Scan.ScanMode = Byte(scanMode);
        Codeplug::SettingsMain.Scan.PriorityMode = Byte(priorityMode);
        FrmScan dialog;
        for (int combo : kPriorityCombos)
            QCOMPARE(dialog.Combo1[combo]->isEnabled(), enabled.contains(combo));
        // The other scan lists and the entry-tone box depend on scan mode alone.
        for (int i : {1, 6, 7, 8, 9, 10})
            QCOMPARE(dialog.Combo1[i]->isEnabled(), scanMode == 1);
        QCOMPARE(dialog.Check1->isEnabled(), scanMode == 1);
        // Switching scan on and off again through the list.
        dialog.Combo1[0]->setCurrentIndex(1 - scanMode);
        for (int combo : kPriorityCombos)
            QCOMPARE(dialog.Combo1[combo]->isEnabled(), scanMode == 0 && priorityMode == 3);
    }

    // Enter (like Tab) goes down the rows as shown: group 3 of a priority channel after group 2.
    void enterFollowsTheRows() {
        TempProgramFolder folder;
        Codeplug::SettingsMain.Scan.ScanMode = 1;
        Codeplug::SettingsMain.Scan.PriorityMode = 3;
        FrmScan dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Expected focus order by Combo1 index, with 11 after 3 and 12 after 5.
        const QList<int> rows = {0, 1, 2, 3, 11, 4, 5, 12, 6, 7, 8, 9, 10};
        dialog.Combo1[0]->setFocus();
        for (qsizetype k = 1; k < rows.size(); ++k) {
            // Sends Enter to whatever has focus, so each step starts where the last one ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), dialog.Combo1[rows[k]]);
        }
    }

    // A stored tone of 2 shows unchecked and survives an untouched OK; checking the box stores 1.
    void entryToneOutsideTheBox() {
        TempProgramFolder folder;
        Codeplug::SettingsMain.Scan.ScanEntryTone = 2;
        {
            FrmScan dialog;
            QVERIFY(!dialog.Check1->isChecked());
            dialog.CommandOK->click();
        }
        QCOMPARE(int(Codeplug::SettingsMain.Scan.ScanEntryTone), 2);
        FrmScan dialog;
        dialog.Check1->setChecked(true);
        dialog.CommandOK->click();
        QCOMPARE(int(Codeplug::SettingsMain.Scan.ScanEntryTone), 1);
    }

    // With only channel 202 in the table, the group-3 list of channel 1 holds one item, and the
    // stored 77 survives OK.
    void noNormalChannelKeepsTheStoredOne() {
        TempProgramFolder folder;
        SetChannelNumbers({202});
        Codeplug::SettingsMain.Scan.Priority1Group3 = 77;
        FrmScan dialog;
        QCOMPARE(dialog.Combo1[11]->count(), 1);
        dialog.CommandOK->click();
        QCOMPARE(int(Codeplug::SettingsMain.Scan.Priority1Group3), 77);
    }
};

QTEST_MAIN(tst_FrmScan)
#include "tst_FrmScan.moc"
