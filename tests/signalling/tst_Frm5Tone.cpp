// The 5-tone dialog: its standards and lists, what it shows of the document, and the own ID with what OK
// commits.
#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "signalling/FiveToneStandards.h"
#include "signalling/FlexGrid.h"
#include "signalling/Frm5Tone.h"
#include "support/FiveToneFixture.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

// Collects a combo box's item texts in order, so a whole list can be checked with one QCOMPARE; a
// combo with no items gives an empty list.
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

class tst_Frm5Tone : public FiveToneTestCase {
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and before each of its data rows, so StartTest
    // and EndTest bracket every single row.
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    // ------------------------------------------------------------ standards and lists

    void standards_data() {
        // Each row pairs a standard's index with its name, the sixteen tones for digits 0 to F in
        // that order, and the period that choosing the standard should propose; "-" marks a digit
        // with no tone.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tones"); // digits 0-F
        QTest::addColumn<QString>("period");
        QTest::newRow("ZVEI1")
            << 0 << "ZVEI1"
            << "2400 1060 1160 1270 1400 1530 1670 1830 2000 2200 2800 810 970 885 2600 680"
            << "70";
        QTest::newRow("ZVEI2") << 1 << "ZVEI2"
                               << "2400 1060 1160 1270 1400 1530 1670 1830 2000 2200 885 810 740 680 970 2600"
                               << "70";
        QTest::newRow("ZVEI3") << 2 << "ZVEI3"
                               << "2200 970 1060 1160 1270 1400 1530 1670 1830 2000 885 - - - 2400 -"
                               << "70";
        QTest::newRow("PZVEI")
            << 3 << "PZVEI"
            << "2400 1060 1160 1270 1400 1530 1670 1830 2000 2200 970 810 2800 885 2600 680"
            << "70";
        QTest::newRow("DZVEI")
            << 4 << "DZVEI"
            << "2200 970 1060 1160 1270 1400 1530 1670 1830 2000 825/885 740 2600 885 2400 680"
            << "70";
        QTest::newRow("PDZVEI") << 5 << "PDZVEI"
                                << "2200 970 1060 1160 1270 1400 1530 1670 1830 2000 825 886 2600 856 2400 -"
                                << "70";
        QTest::newRow("CCIR1")
            << 6 << "CCIR1"
            << "1981 1124 1197 1275 1358 1446 1540 1640 1747 1860 2400 930 2247 991 2110 1055"
            << "100";
        QTest::newRow("CCIR2")
            << 7 << "CCIR2"
            << "1981 1124 1197 1275 1358 1446 1540 1640 1747 1860 2400 930 2247 991 2110 1055"
            << "70";
        QTest::newRow("PCCIR") << 8 << "PCCIR"
                               << "1981 1124 1197 1275 1358 1446 1540 1640 1747 1860 1050 930 2400 991 2110 -"
                               << "100";
        QTest::newRow("EEA")
            << 9 << "EEA"
            << "1981 1124 1197 1275 1358 1446 1540 1640 1747 1860 1055 930 2400 991 2110 2247"
            << "40";
        QTest::newRow("EURO SIGNAL")
            << 10 << "EURO SIGNAL"
            << "979.8 903.1 832.5 767.4 707.4 652.0 601.0 554.0 510.7 470.8 - - - - 1062.9 -"
            << "100";
        QTest::newRow("NATEL") << 11 << "NATEL"
                               << "1633 631 697 770 852 941 1040 1209 1336 1477 1995 571 2205 2437 1805 2694"
                               << "70";
        QTest::newRow("MODAT")
            << 12 << "MODAT"
            << "637.5 787.5 937.5 1087.5 1237.5 1387.5 1537.5 1687.5 1837.5 1987.5 - - - - 487.5 -"
            << "40";
        // The two literals are joined into one string; the space after "1900.0" keeps "2000.0" a
        // separate entry when the text is split on spaces.
        QTest::newRow("CCITT") << 13 << "CCITT"
                               << "400.0 697.0 770.0 852.0 941.0 1209.0 1335.0 1477.0 1663.0 1800.0 1900.0 "
                                  "2000.0 2100.0 2200.0 2300.0 0.0"
                               << "70";
    }
    // Checks three views of one standard: its index by name, the panel text built for it, and the
    // period proposed when it is chosen in the settings list or in a PTT-ID list.
    void standards() {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, tones);
        QFETCH(QString, period);
        QCOMPARE(FiveToneStandards::IndexOf(name), index);
        // These four labels lead the frequency header, the period line and the last two lines,
        // giving "F(Hz)", "T(ms)", "G A" and "R E" below.
        const std::array<QString, 4> labels{"F", "T", "G", "R"};
        QStringList expected{name, "F(Hz)"};
        const QStringList digits = tones.split(' ');
        // Each digit line is the digit in capital hex, a space, then its tone or nothing: digit 10
        // of ZVEI1 gives "A 2800", and digit 11 of ZVEI3, a "-", gives "B ".
        for (int d = 0; d < 16; ++d)
            expected << QString::number(d, 16).toUpper() + ' ' + (digits[d] == "-" ? QString() : digits[d]);
        // The panel ends in "\r\n", so splitting it leaves a final empty string, hence the last
        // "".
        expected << "T(ms) " + period << "G A"
                 << "R E"
                 << "";
        QCOMPARE(FiveToneStandards::PanelText(name, labels).split("\r\n"), expected);

        // Choosing the standard proposes its period, in the settings and in a PTT-ID frame.
        auto f = open();
        // Whatever the list shows, this pair ends on index after at least one real change: if
        // index is already current, it first goes to -1. The change handler that proposes the
        // period therefore always runs.
        f->Combo1[1]->setCurrentIndex(f->Combo1[1]->currentIndex() == index ? -1 : index);
        f->Combo1[1]->setCurrentIndex(index);
        QCOMPARE(f->Combo1[3]->currentText(), period);
        QCOMPARE(f->Text1->toPlainText().split('\n').at(18), Opt("60086") + "(ms) " + period);
        // Resetting to -1 first makes choosing index a real change here too.
        f->Combo4[1]->setCurrentIndex(-1);
        f->Combo4[1]->setCurrentIndex(index);
        QCOMPARE(f->Combo5[1]->currentText(), period);
    }

    // An empty name, or one that differs only in case like "zvei1", gives just the name line and a
    // frequency header, with no digit lines; with no labels the header has no prefix.
    void panelOfNoStandard() {
        QCOMPARE(FiveToneStandards::PanelText("", {}), QStringLiteral("\r\n(Hz)\r\n"));
        QCOMPARE(FiveToneStandards::PanelText("zvei1", {"F", "T", "G", "R"}),
                 QStringLiteral("zvei1\r\nF(Hz)\r\n"));
    }

    void lists() {
        auto f = open();
        // Four lists share the eight periods from 30 to 100 in steps of 10.
        const QStringList periods{"30", "40", "50", "60", "70", "80", "90", "100"};
        for (QComboBox* c : {f->Combo1[3], f->Combo3, f->Combo5[0], f->Combo5[1]})
            QCOMPARE(Items(c), periods);
        for (QComboBox* c : {f->Combo1[1], f->Combo2, f->Combo4[0], f->Combo4[1]})
            QCOMPARE(Items(c), FiveToneStandards::Names());
        // 255 items from 10 to 2550 means steps of 10: (2550 - 10) / 10 + 1 = 255.
        for (int i : {4, 6, 8}) {
            QCOMPARE(f->Combo1[i]->count(), 255);
            QCOMPARE(f->Combo1[i]->itemText(0), "10");
            QCOMPARE(f->Combo1[i]->itemText(254), "2550");
        }
        // List 9 puts "0" before the same 10 to 2550 run, giving 256 items.
        QCOMPARE(f->Combo1[9]->count(), 256);
        QCOMPARE(f->Combo1[9]->itemText(0), "0");
        QCOMPARE(f->Combo1[9]->itemText(255), "2550");
        // Items 1 to 250 run from 0.1 to 25.0 in steps of 0.1; item 0 is not checked here.
        QCOMPARE(f->Combo1[5]->count(), 251);
        QCOMPARE(f->Combo1[5]->itemText(1), "0.1");
        QCOMPARE(f->Combo1[5]->itemText(250), "25.0");
        QCOMPARE(f->Combo1[7]->count(), 72);
        QCOMPARE(f->Combo1[7]->itemText(0), ModFunLang::GetLangText(1755));
        QCOMPARE(f->Combo1[7]->itemText(71), "75");
        QCOMPARE(Items(f->Combo1[10]), (QStringList{ModFunLang::GetLangText(1755), "B", "C", "D", "F"}));
        QCOMPARE(Items(f->Combo1[2]), (QStringList{Opt("60057"), Opt("60058"), Opt("60059")}));
        QCOMPARE(Items(f->Combo6), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
        QCOMPARE(f->Combo7[0]->count(), 7);
        // Grid rows 1 to 100 show entries numbered 0 to 99, so grid row r shows Codes[r - 1]; the
        // tests below rely on this, e.g. row 5 for Codes[4].
        QCOMPARE(f->MSHFlexGrid1->rowCount(), 100);  // under the header row
        QCOMPARE(f->MSHFlexGrid1->columnCount(), 5); // beside the number column
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(1, 0), "0");
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(100, 0), "99");
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(0, 2), Opt("60079"));

        // The pause time is chosen only with a pause code.
        f->Combo1[10]->setCurrentIndex(0);
        // Item 0 of list 10 is the language text 1755; with it chosen, list 9 is disabled, and
        // item 1 enables it again.
        QVERIFY(!f->Combo1[9]->isEnabled());
        f->Combo1[10]->setCurrentIndex(1);
        QVERIFY(f->Combo1[9]->isEnabled());
    }

    // ------------------------------------------------------------ showing

    void codeDisplay_data() {
        // Each row stores code with the given length in entry 4 and checks grid row 5's type and
        // code cells; placeholders are swapped for language texts before comparing.
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("ownId");
        QTest::addColumn<QString>("type"); // "{message}" stands for the message call's type text
        QTest::addColumn<QString>("cell"); // "{label}" for the message label
        QTest::newRow("plain") << "12345" << 5 << "54321"
                               << ""
                               << "12345";
        // A code shorter than its length is filled with E: "12E45" at length 7 shows as "12E45EE".
        QTest::newRow("filled to its length") << "12E45" << 7 << "54321"
                                              << ""
                                              << "12E45EE";
        // A code longer than its length is cut: "1234567" at length 5 shows "12345".
        QTest::newRow("cut to its length") << "1234567" << 5 << "54321"
                                           << ""
                                           << "12345";
        // A length of 41 leaves both the type and the code cell empty.
        QTest::newRow("length beyond the field") << "12345" << 41 << "54321"
                                                 << ""
                                                 << "";
        QTest::newRow("message call") << "E112345A4142" << 12 << "54321"
                                      << "{message}"
                                      << "{label}        12345AB";
        QTest::newRow("message call, three equal tones") << "E1EEE23E41" << 10 << "54321"
                                                         << "{message}"
                                                         << "{label}        11123A";
        // Compared with the message call above, the pair "ZZ" that is not hex drops one character
        // from the cell, while "41" still shows.
        QTest::newRow("message pair not hex") << "E112345AZZ41" << 12 << "54321"
                                              << "{message}"
                                              << "{label}        12345A";
        // A code of E6 followed by the own ID is typed PTTID, and its code cell stays empty.
        QTest::newRow("PTT-ID call") << "E654321" << 7 << "54321"
                                     << "PTTID"
                                     << "";
        // A code holding D followed by the own ID is typed ANI and shown as stored.
        QTest::newRow("own-ID call") << "12345D54321" << 11 << "54321"
                                     << "ANI"
                                     << "12345D54321";
        QTest::newRow("own-ID call, three equal tones") << "1EE23D54321" << 11 << "54321"
                                                        << "ANI"
                                                        << "11123D54321";
        // With own ID "55321", the stored "5E321" still counts as that own ID, because E repeats
        // the tone before it.
        QTest::newRow("own-ID call, coded own ID") << "12345D5E321" << 11 << "55321"
                                                   << "ANI"
                                                   << "12345D5E321";
        QTest::newRow("own-ID placeholder") << "12345DSelfID" << 12 << "54321"
                                            << "ANI"
                                            << "12345DSelfID";
        // A leading E does not stop the ANI type, and the code is shown unchanged.
        QTest::newRow("leading E") << "E2345D54321" << 11 << "54321"
                                   << "ANI"
                                   << "E2345D54321";
        QTest::newRow("one character") << "7" << 1 << "54321"
                                       << ""
                                       << "7";
    }
    void codeDisplay() {
        QFETCH(QString, code);
        QFETCH(int, length);
        QFETCH(QString, ownId);
        QFETCH(QString, type);
        QFETCH(QString, cell);
        // The own ID goes into a six-character field, as Main5().OwnId is compared with "54321 "
        // elsewhere.
        Main5().OwnId = FixedText(ownId, 6);
        // A marked row before it must not leave its type behind.
        SetCode(Main5().Codes[3], "E654321");
        // Entry 4 appears in grid row 5.
        SetCode(Main5().Codes[4], code, length);
        // PTT-ID end then holds the same code, so for an ordinary code the PTT-ID box can be
        // compared with the grid cell.
        Main5().PttIdEnd = Main5().Codes[4];
        auto f = open();
        type.replace("{message}", Opt("60073"));
        cell.replace("{label}", Opt("60084"));
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(5, 1), type);
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(5, 2), cell);
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(4, 1), "PTTID");
        // Only rows with no type are checked against the box; a typed row's cell holds a label or
        // no code.
        if (type.isEmpty())
            QCOMPARE(f->Text4[1]->text(), cell);
    }

    // Mid5ToneNoE takes a 1-based start and a count and replaces each E with the tone before it,
    // even one before the window: ("12E4E6", 3, 5) starts at the E, which takes the 2, giving
    // "2446".
    void midWithRepeatTones() {
        QCOMPARE(Frm5Tone::Mid5ToneNoE("1E3E5", 1, 5), "11335");
        QCOMPARE(Frm5Tone::Mid5ToneNoE("1EE", 1, 3), "111");
        QCOMPARE(Frm5Tone::Mid5ToneNoE("12E4E6", 3, 5), "2446");
        // Starting at the second E, it takes the "1" before it, giving "12345" from "E2345".
        QCOMPARE(Frm5Tone::Mid5ToneNoE("E1E2345E", 3, 5), "12345");
    }

    // Values from a file that no list item stands for are shown as none (or item 0) and kept:
    // an OK without edits changes no byte.
    void untouchedOkKeepsEveryByte() {
        FiveToneData& d = Main5();
        // Index 14 lies past the last standard row above, which is 13; the settings list then
        // shows no selection, as checked below.
        d.StandardIndex = 14;
        d.DecodeResponse = 5;
        d.TonePeriod = 0;
        d.Timing4 = 0;
        d.Timing5 = 251;
        d.Value7 = 3;
        d.FirstToneDelay = 300;
        d.PauseCodeDigit = 10;
        d.SideTone = 2;
        d.SeparatorDigit = 20;
        d.SpecialRecords[0].FunctionType = 9;
        // A name with a NUL inside and text after it must still be written back character for
        // character.
        d.SpecialRecords[0].Name = QStringLiteral("AB") + QChar(0) + QStringLiteral("XXXX");
        d.SpecialRecords[1].FunctionType = 1;
        d.SpecialRecords[1].ResponseOption = 2;
        // A code padded with NULs to 12 characters but with a length of 3.
        d.SpecialRecords[1].Code = QStringLiteral("12345").leftJustified(12, QChar(0));
        d.SpecialRecords[1].CodeLength = 3;
        d.PttIdBegin.StandardIndex = 15;
        d.PttIdBegin.TonePeriod = 12;
        SetCode(d.PttIdBegin, "1122", 6);
        // The same message code with a non-hex pair as in codeDisplay.
        SetCode(d.Codes[0], "E112345EZZ41");
        d.Codes[0].StandardIndex = 14;
        d.Codes[0].TonePeriod = 2;
        SetCode(d.Codes[1], "1122", 7);
        SetCode(d.Codes[2], "12345DSelfID");
        // An entry marked in use whose length of 50 is past the 40 that a shown code can have.
        d.Codes[3].EmptyFlag = 0;
        d.Codes[3].CodeLength = 50;
        Codeplug::SettingsMain.Alert.AlarmIdType = 2; // at an empty entry
        Codeplug::SettingsMain.Alert.AlarmIdCode = 7;
        // SettingsBytes captures the document as bytes, so one comparison after OK covers every
        // field set above.
        const QByteArray before = SettingsBytes();
        auto f = open();
        QCOMPARE(f->Combo1[1]->currentIndex(), -1);
        QCOMPARE(f->Combo7[0]->currentIndex(), -1);
        QCOMPARE(f->MSHFlexGrid1->TextMatrix(1, 3), QString());
        // Looking at another record and at the grid's cells stores nothing either.
        f->Combo6->setCurrentIndex(1);
        f->Combo6->setCurrentIndex(0);
        // Entering each editable column of the first four rows opens and closes its editor; none
        // may store anything.
        for (int col = 2; col <= 5; ++col)
            for (int row : {1, 2, 3, 4})
                f->MSHFlexGrid1->SetRowCol(row, col);
        f->Text2->setFocus();
        // Calling the lost-focus handler directly runs the own-ID step without waiting for a real
        // focus change.
        f->Text2_LostFocus();
        f->CommandOK->click();
        QCOMPARE(f->result(), int(QDialog::Accepted));
        QCOMPARE(SettingsBytes(), before);
    }

    // ------------------------------------------------------------ own ID and commit

    void okNeedsFiveCharacterOwnId() {
        auto f = open();
        // The focus checks below need the dialog to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        // Item 0 is "30", a change that must wait until the own ID is accepted; it is stored as 3
        // at the end.
        f->Combo1[3]->setCurrentIndex(0);
        const QByteArray before = SettingsBytes();
        f->Text2->setFocus();
        f->Text2->setText("1234");
        {
            // One message: the click on OK leaves the own ID to OK.
            ScriptedMessages messages{{Msg900C()}};
            QTest::mouseClick(f->CommandOK, Qt::LeftButton);
        }
        QCOMPARE(SettingsBytes(), before);
        // Page 1 is shown before the second OK, so the test can see the refusal bring page 0 back.
        f->TabPages->setCurrentIndex(1);
        {
            ScriptedMessages messages{{Msg900C()}};
            f->CommandOK->click();
        }
        QCOMPARE(SettingsBytes(), before);
        QVERIFY(f->isVisible());
        // The refused own ID is brought into sight, with the focus in it.
        QCOMPARE(f->TabPages->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), f->Text2);
        f->Text2->setText("54321");
        f->CommandOK->click();
        QVERIFY(!f->isVisible());
        // The accepted five-character ID is stored with a space after it, filling the
        // six-character field.
        QCOMPARE(Main5().OwnId, "54321 ");
        // The period shown as "30" is stored as 3, the shown value divided by ten.
        QCOMPARE(Main5().TonePeriod, Byte(3));
    }

    void leavingShortOwnIdIsRefused() {
        auto f = open();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->Text2->setFocus();
        f->Text2->setText("12");
        {
            ScriptedMessages messages{{Msg900C()}};
            // Moving the focus away from the short own ID is what raises the refusal.
            f->Combo1[2]->setFocus();
        }
        QCOMPARE(QApplication::focusWidget(), f->Text2);
        // The working copy keeps the own ID it held before the refused edit.
        QCOMPARE(Work5().OwnId, "12345 ");
    }

    // Going to the code list leaves the own ID too: a new one rebuilds the codes the list
    // shows; a short one is refused and its page comes back.
    void ownIdLeftForTheCodeList_data() {
        QTest::addColumn<QString>("ownId");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("code");
        // A five-character ID is accepted: page 1 stays and the E6 code is rebuilt with it.
        QTest::newRow("new own ID") << "22222" << 1 << "E622222";
        // A four-character ID is refused: page 0 returns and the code keeps the old own ID.
        QTest::newRow("short own ID") << "2222" << 0 << "E612345";
    }
    void ownIdLeftForTheCodeList() {
        QFETCH(QString, ownId);
        QFETCH(int, page);
        QFETCH(QString, code);
        SetCode(Main5().Codes[0], "E612345");
        auto f = open();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->Text2->setFocus();
        f->Text2->setText(ownId);
        {
            ScriptedMessages messages;
            // Only the refused row expects a message box.
            if (page == 0)
                messages.expect(Msg900C());
            f->TabPages->setCurrentIndex(1);
            // Lets queued events run before the page and the codes are checked.
            QCoreApplication::processEvents();
        }
        QCOMPARE(f->TabPages->currentIndex(), page);
        QCOMPARE(Work5().Codes[0].Code.trimmed(), code);
        if (page == 0)
            QCOMPARE(QApplication::focusWidget(), f->Text2);
    }

    // A stored own ID longer than the 5 characters a user types is shown whole, and passing
    // through its box says nothing; OK refuses it as any own ID of other than 5 characters,
    // stores nothing and keeps the dialog open, and Cancel then leaves every byte as it was.
    void longOwnIdRefusedByOk_data() {
        QTest::addColumn<QString>("ownId");
        QTest::addColumn<bool>("tabbed"); // the focus passed through the box
        QTest::newRow("OK only") << "123456" << false;
        QTest::newRow("tabbed through") << "123456" << true;
        QTest::newRow("other digits, tabbed through") << "654321" << true;
        QTest::newRow("not a digit, tabbed through") << "1234A6" << true;
    }
    void longOwnIdRefusedByOk() {
        QFETCH(QString, ownId);
        QFETCH(bool, tabbed);
        FiveToneData& d = Main5();
        // A stored length of 6 matches the six characters of the long ID.
        d.OwnId = ownId;
        d.OwnIdLength = 6;
        SetCode(d.Codes[0], "E654321");
        // These codes embed the long ID, so any rebuild from it would change bytes that the test
        // compares.
        SetCode(d.Codes[1], "E2" + ownId);
        SetCode(d.Codes[2], "12345D" + ownId.left(5));
        SetCode(d.PttIdEnd, "E6" + ownId);
        const QByteArray before = SettingsBytes();
        auto f = open();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QCOMPARE(f->Text2->text(), ownId);
        if (tabbed) {
            // Passing through the box must raise no message box.
            ScriptedMessages none;
            f->Text2->setFocus();
            // Moves the cursor to the end without selecting; the typed 7 is then not taken, since
            // the box already holds more than five characters.
            f->Text2->end(false);
            QTest::keyClick(f->Text2, Qt::Key_7);
            QCOMPARE(f->Text2->text(), ownId);
            QTest::keyClick(f->Text2, Qt::Key_Tab);
            QVERIFY(!f->Text2->hasFocus());
        }
        // Page 1 is shown first, so the refusal has to bring page 0 back.
        f->TabPages->setCurrentIndex(1);
        {
            ScriptedMessages messages{{Msg900C()}};
            QTest::mouseClick(f->CommandOK, Qt::LeftButton);
        }
        QVERIFY(f->isVisible());
        QCOMPARE(f->TabPages->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), f->Text2);
        QCOMPARE(SettingsBytes(), before);
        {
            ScriptedMessages none;
            QTest::mouseClick(f->CommandCancel, Qt::LeftButton);
        }
        QCOMPARE(f->result(), int(QDialog::Rejected));
        QCOMPARE(SettingsBytes(), before);
    }

    // Such an ID changed by the user is held to the 5 characters of any own ID.
    void longOwnIdChangedNeedsFiveCharacters() {
        Main5().OwnId = QStringLiteral("123456");
        SetCode(Main5().Codes[0], "E6123456");
        const QByteArray before = SettingsBytes();
        auto f = open();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->Text2->setFocus();
        // Selects the sixth character so the 7 replaces it: "123456" becomes "123457".
        f->Text2->setSelection(5, 1);
        QTest::keyClick(f->Text2, Qt::Key_7);
        QCOMPARE(f->Text2->text(), "123457");
        {
            ScriptedMessages messages{{Msg900C()}};
            // Leaving a changed ID of six characters is refused, and the focus stays in the box.
            QTest::keyClick(f->Text2, Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), f->Text2);
        {
            ScriptedMessages messages{{Msg900C()}};
            f->CommandOK->click();
        }
        QCOMPARE(SettingsBytes(), before);
        f->Text2->end(false);
        // Backspace leaves "12345", which OK accepts; the E6 code built on the old ID is rebuilt
        // to "E612345".
        QTest::keyClick(f->Text2, Qt::Key_Backspace);
        f->CommandOK->click();
        QCOMPARE(f->result(), int(QDialog::Accepted));
        QCOMPARE(Main5().OwnId, "12345 ");
        QCOMPARE(Main5().Codes[0].Code.trimmed(), "E612345");
    }

    void cancelKeepsTheDocument() {
        SetCode(Main5().Codes[0], "E211111");
        const QByteArray before = SettingsBytes();
        auto f = open();
        f->Combo1[1]->setCurrentIndex(6);
        f->Check1->setChecked(true);
        f->Text2->setText("22222");
        // Runs the own-ID step, so the codes are rebuilt in the working copy before Cancel.
        f->Text2_LostFocus();
        // Types into the code cell of grid row 5, which is entry 4.
        QTest::keyClicks(enter(*f, 5, 2), "777");
        // Moving to another cell commits row 5 to the working copy; Cancel must still leave the
        // document unchanged.
        f->MSHFlexGrid1->SetRowCol(6, 2);
        f->CommandCancel->click();
        QCOMPARE(SettingsBytes(), before);
    }

    void rebuildForNewOwnId_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("rebuilt"); // in the working copy once the own ID is left
        QTest::addColumn<QString>("committed");
        QTest::addColumn<bool>("pttId"); // also tried as the PTT-ID begin code
        // Once the own ID 22222 is left, "E211111" becomes "E222222" in the working copy; OK
        // stores the repeats as E, giving "E2EEEEE".
        QTest::newRow("E2 call") << "E211111"
                                 << "E222222"
                                 << "E2EEEEE" << true;
        QTest::newRow("E6 call") << "E61EEEE"
                                 << "E622222"
                                 << "E62EEEE" << true;
        QTest::newRow("own-ID code") << "12345D1EEEE"
                                     << "12345D22222"
                                     << "12345D2EEEE" << true;
        // The placeholder is not used as a PTT-ID begin code, so only the list entry is checked.
        QTest::newRow("own-ID placeholder") << "12345DSelfID"
                                            << "12345D22222"
                                            << "12345D2EEEE" << false;
        QTest::newRow("other code") << "12345"
                                    << "12345"
                                    << "12345" << true;
        // A single E is not an own-ID call and is left as it is.
        QTest::newRow("one character") << "E"
                                       << "E"
                                       << "E" << true;
    }
    void rebuildForNewOwnId() {
        QFETCH(QString, stored);
        QFETCH(QString, rebuilt);
        QFETCH(QString, committed);
        QFETCH(bool, pttId);
        // The old own ID in its six-character form, matching the stored codes "11111" and "1EEEE".
        Main5().OwnId = QStringLiteral("11111 ");
        SetCode(Main5().Codes[7], stored);
        if (pttId)
            SetCode(Main5().PttIdBegin, stored);
        auto f = open();
        f->Text2->setText("22222");
        f->Text2_LostFocus();
        QCOMPARE(Work5().Codes[7].Code.trimmed(), rebuilt);
        if (pttId)
            QCOMPARE(Work5().PttIdBegin.Code.trimmed(), rebuilt);
        f->CommandOK->click();
        QCOMPARE(Main5().Codes[7].Code.trimmed(), committed);
        // The stored length follows the committed text: "E2EEEEE" gives 7.
        QCOMPARE(int(Main5().Codes[7].CodeLength), committed.size());
        if (pttId)
            QCOMPARE(Main5().PttIdBegin.Code.trimmed(), committed);
        QCOMPARE(Main5().OwnId, "22222 ");
    }

    // The channels and the alert point at entries in use after OK.
    void okMovesReferences() {
        SetCode(Main5().Codes[2], "123");
        SetCode(Main5().Codes[5], "456");
        // Channels 0 and 1 both have OptSignal 3 and point at entries 2 and 5.
        Codeplug::ChannelTable[0].OptSignal = 3;
        Codeplug::ChannelTable[0].FiveToneNo = 2;
        Codeplug::ChannelTable[1].OptSignal = 3;
        Codeplug::ChannelTable[1].FiveToneNo = 5;
        // The alert also points at entry 2, the one that is emptied below.
        Codeplug::SettingsMain.Alert.AlarmIdType = 2;
        Codeplug::SettingsMain.Alert.AlarmIdCode = 2;
        auto f = open();
        // Grid row 3 is entry 2; its code cell opens the code box.
        QWidget* editor = enter(*f, 3, 2);
        QCOMPARE(editor, f->Text3);
        f->Text3->clear();
        // Moving to row 4 commits the emptied code to entry 2.
        f->MSHFlexGrid1->SetRowCol(4, 2);
        f->CommandOK->click();
        // After OK, entry 2 is empty, and the channel and the alert that pointed at it now point
        // at entry 5, the other entry with a code.
        QCOMPARE(Main5().Codes[2].EmptyFlag, Integer(1));
        QCOMPARE(Codeplug::ChannelTable[0].FiveToneNo, Integer(5));
        QCOMPARE(Codeplug::ChannelTable[1].FiveToneNo, Integer(5));
        QCOMPARE(int(Codeplug::SettingsMain.Alert.AlarmIdCode), 5);
    }
};

// QTEST_MAIN supplies main for this class; the moc include is needed because a Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(tst_Frm5Tone)
#include "tst_Frm5Tone.moc"
