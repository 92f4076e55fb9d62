/*
 * Checks the FrmAlert dialog against Codeplug::SettingsMain: which items its combos list for the
 * loaded values, which controls are enabled, and what OK and Cancel store back. Each test sets
 * record fields, opens a dialog, clicks a button and compares the record. An untouched OK keeps
 * loaded values, even ones outside a list, while an activated control stores the value of its
 * item. init() resets the data header and channel table before each test.
 */
#include "core/Codeplug.h"
#include "settings/FrmAlert.h"
#include "support/ChannelTableFixture.h"
#include "support/TempProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

namespace {
QStringList items(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}
} // namespace

class tst_FrmAlert : public QObject {
    Q_OBJECT
private slots:
    void init() {
        Codeplug::DataHeaderMain = DataFileHeader{};
        // The table holds a duplicate 3 and channels 200 and 201, which the emergency channel list
        // leaves out.
        SetChannelNumbers({12, 3, 200, 201, 3});
    }

    // The ID code list by ID type and what it selects; an untouched OK keeps the code, a
    // pick of the shown item stores that item's code.
    void idCodeList_data() {
        QTest::addColumn<int>("idType");
        QTest::addColumn<QList<int>>("defined");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("picked");
        // DTMF codes are listed as "M" plus index + 1 when their length is nonzero; 5-tone codes
        // are listed by number when not empty, or "0" alone when none is used. A loaded code
        // missing from the list shows the first item, and picking it stores that item's code.
        QTest::newRow("DTMF, none defined") << 1 << QList<int>{} << 5 << QStringList{} << "" << 0;
        QTest::newRow("DTMF M4") << 1 << QList<int>{0, 3} << 3 << QStringList{"M1", "M4"} << "M4" << 3;
        QTest::newRow("DTMF missing") << 1 << QList<int>{0, 3} << 2 << QStringList{"M1", "M4"} << "M1" << 0;
        QTest::newRow("DTMF M16") << 1 << QList<int>{15} << 15 << QStringList{"M16"} << "M16" << 15;
        QTest::newRow("5-tone, none in use") << 2 << QList<int>{} << 7 << QStringList{"0"} << "0" << 0;
        QTest::newRow("5-tone missing") << 2 << QList<int>{2, 9} << 5 << QStringList{"2", "9"} << "2" << 2;
        QTest::newRow("5-tone 99") << 2 << QList<int>{2, 99} << 99 << QStringList{"2", "99"} << "99" << 99;
        QTest::newRow("no ID") << 0 << QList<int>{1} << 9 << QStringList{} << "" << 0;
    }
    void idCodeList() {
        QFETCH(int, idType);
        QFETCH(QList<int>, defined);
        QFETCH(int, code);
        QFETCH(QStringList, list);
        QFETCH(QString, shown);
        QFETCH(int, picked);
        TempProgramFolder folder;
        SettingsRecord& s = Codeplug::SettingsMain;
        for (int i : defined) {
            if (idType == 1)
                s.Dtmf.CodeMemory[i].DtmfCodeLength = 3;
            else
                s.FiveTone.Codes[i].EmptyFlag = 0;
        }
        s.Alert.AlarmType = 1;
        s.Alert.AlarmIdType = Byte(idType);
        s.Alert.AlarmIdCode = Byte(code);
        // The whole record is copied so the untouched OK can be checked to change nothing at all.
        const SettingsRecord before = s;
        {
            FrmAlert dialog;
            QCOMPARE(items(dialog.Combo1[2]), list);
            QCOMPARE(dialog.Combo1[2]->currentText(), shown);
            dialog.CommandOK->click();
        }
        QCOMPARE(s, before);
        FrmAlert dialog;
        // Emitting activated with the current index acts as a user picking the shown item without
        // moving the selection.
        emit dialog.Combo1[2]->activated(dialog.Combo1[2]->currentIndex());
        dialog.CommandOK->click();
        QCOMPARE(int(s.Alert.AlarmIdCode), picked);
        QCOMPARE(s.Dtmf, before.Dtmf);
        QCOMPARE(s.FiveTone, before.FiveTone);
    }

    void switchingIdTypeWantsTheLoadedCode() {
        TempProgramFolder folder;
        SettingsRecord& s = Codeplug::SettingsMain;
        s.Dtmf.CodeMemory[4].DtmfCodeLength = 1;
        s.FiveTone.Codes[1].EmptyFlag = 0;
        s.FiveTone.Codes[4].EmptyFlag = 0;
        s.Alert.AlarmIdType = 1;
        s.Alert.AlarmIdCode = 4;
        FrmAlert dialog;
        QCOMPARE(dialog.Combo1[2]->currentText(), QStringLiteral("M5"));
        // Index 2 switches to 5-tone, where the loaded code 4 exists, so it stays selected and is
        // saved as 4.
        dialog.Combo1[1]->setCurrentIndex(2);
        QCOMPARE(dialog.Combo1[2]->currentText(), QStringLiteral("4"));
        dialog.CommandOK->click();
        QCOMPARE(int(s.Alert.AlarmIdType), 2);
        QCOMPARE(int(s.Alert.AlarmIdCode), 4);
    }

    void outOfListValues() {
        TempProgramFolder folder;
        AlertRecord& a = Codeplug::SettingsMain.Alert;
        a.AlarmTime = 0;
        a.PreAlertTime = 255;
        a.LoneWorkerTime = 3;
        a.LoneWorkerAutoDetect = 7;
        a.EmergencyChannel = 200;
        a.AlarmCycle = 255;
        {
            FrmAlert dialog;
            // Channels 12, 3, 200, 201, 3 give "3", "12": sorted, the duplicate listed once, 200
            // and up left out.
            QCOMPARE(items(dialog.Combo1[8]), (QStringList{"3", "12"}));
            QVERIFY(!dialog.Check1->isChecked());
            QVERIFY(!dialog.Combo2[0]->isEnabled());
            dialog.CommandCancel->click();
        }
        QCOMPARE(int(a.LoneWorkerAutoDetect), 7); // cancel stores nothing
        const AlertRecord before = a;
        {
            FrmAlert dialog;
            dialog.CommandOK->click();
        }
        QCOMPARE(a, before); // an untouched OK neither
        FrmAlert dialog;
        dialog.Check1->setChecked(true);
        // Activating Combo1[3] on its shown item stores 1 in AlarmTime, where 0 was loaded; the
        // untouched 255 and 200 survive OK.
        emit dialog.Combo1[3]->activated(dialog.Combo1[3]->currentIndex());
        dialog.CommandOK->click();
        QCOMPARE(int(a.AlarmTime), 1);
        QCOMPARE(int(a.LoneWorkerAutoDetect), 1);
        QCOMPARE(int(a.PreAlertTime), 255);
        QCOMPARE(int(a.EmergencyChannel), 200);
    }

    void emptyChannelTableKeepsTheStoredOne() {
        TempProgramFolder folder;
        SetChannelNumbers({});
        Codeplug::SettingsMain.Alert.EmergencyChannel = 9;
        FrmAlert dialog;
        // With no channels, the list is empty and OK keeps the stored 9.
        QCOMPARE(dialog.Combo1[8]->count(), 0);
        dialog.CommandOK->click();
        QCOMPARE(int(Codeplug::SettingsMain.Alert.EmergencyChannel), 9);
    }

    void enableRules() {
        TempProgramFolder folder;
        Codeplug::SettingsMain.Alert.AlarmChannelSelect = 1;
        Codeplug::SettingsMain.Alert.EmergencyChannel = 12;
        FrmAlert dialog;
        QVERIFY(dialog.Combo1[3]->isEnabled());
        // With AlarmType 0, Combo1[3] is enabled and combos 1, 2, 4 and 5 are not;
        // AlarmChannelSelect 1 disables Combo1[8]. Index 2 on Combo1[0] swaps them and stores
        // AlarmType 2.
        for (int i : {1, 2, 4, 5})
            QVERIFY(!dialog.Combo1[i]->isEnabled());
        QVERIFY(!dialog.Combo1[8]->isEnabled());
        dialog.Combo1[0]->setCurrentIndex(2);
        QVERIFY(!dialog.Combo1[3]->isEnabled());
        for (int i : {1, 2, 4, 5})
            QVERIFY(dialog.Combo1[i]->isEnabled());
        dialog.Check1->setChecked(true);
        QVERIFY(dialog.Combo2[1]->isEnabled());
        dialog.CommandOK->click();
        QCOMPARE(int(Codeplug::SettingsMain.Alert.EmergencyChannel), 12); // disabled, still stored
        QCOMPARE(int(Codeplug::SettingsMain.Alert.AlarmType), 2);
        QCOMPARE(int(Codeplug::SettingsMain.Alert.LoneWorkerAutoDetect), 1);
    }
};

QTEST_MAIN(tst_FrmAlert)
#include "tst_FrmAlert.moc"
