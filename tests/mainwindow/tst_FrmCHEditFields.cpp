// The channel editor's table and fields: new, full and deleted channels, the grid and Cancel, and the rules
// of the tones, the name, the signalling, the direction and the squelch.
#include "core/Codeplug.h"
#include "core/ModFreDataFun.h"
#include "core/ModMain.h"
#include "mainwindow/FrmCHEdit.h"
#include "mainwindow/frmMain.h"
#include "support/ChannelEditorFixture.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace Codeplug;

// Qt Test runs each private slot as a test, and each slot ending in _data as the row table of the
// slot of the same name. The tests drive the dialog through its public widgets and handlers and
// then read the channel table back through the fixture.
class tst_FrmCHEditFields : public ChannelEditorTestCase {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and before every data row, so each case starts
    // from StartTest. The cases rely on this because they assign ModMain globals such as
    // CurrentChannelNumber and the band.
    void init() { StartTest(); }
    // A new channel confirmed straight from the RX box is stored with TX = RX, silently,
    // behind the last record whatever its number.
    void newChannelIsAppended() {
        // The document holds channels 3 and 9, and Numbers later shows 201, 202 and 203 after
        // them, so channel 1 is absent when the dialog opens.
        MakeDocument({{3, "450"}, {9, "470"}});
        ModMain::CurrentChannelNumber = 1;
        FrmCHEdit dlg;
        // For an absent channel the RX box and box 10 open empty, while the TX box opens as
        // "0.00000".
        QCOMPARE(dlg.Text1[0]->text(), QString());
        QCOMPARE(dlg.Text1[1]->text(), QStringLiteral("0.00000"));
        QCOMPARE(dlg.Text1[10]->text(), QString());
        // The decode-type list and the first name box stay disabled until the RX box holds some
        // text; typing "4" enables both.
        QVERIFY(!dlg.Combo1[5]->isEnabled());
        QVERIFY(!dlg.Text1[2]->isEnabled());
        QVERIFY(dlg.Text1[0]->isEnabled());
        dlg.Text1[0]->setText(QStringLiteral("4"));
        QVERIFY(dlg.Combo1[5]->isEnabled());
        QVERIFY(dlg.Text1[2]->isEnabled());
        dlg.Text1[0]->setText(QStringLiteral("455.5"));
        // No message is expected here, so OK has to confirm without raising any.
        ScriptedMessages none;
        dlg.CommandOK_Click();
        // The new record goes after the special channels, not in numeric order between 3 and 9.
        QCOMPARE(Numbers(), QList<int>({3, 9, 201, 202, 203, 1}));
        const ChannelRecord& r = Channel(1);
        QCOMPARE(r.Used, Integer(1));
        // The typed value is stored times 100000 and zero-padded to nine digits: 455.5 becomes
        // 45550000, written as "045550000". Direction 0 and a zero offset give TX = RX.
        QCOMPARE(r.RxFreq, QStringLiteral("045550000"));
        QCOMPARE(r.Direction, Integer(0));
        QCOMPARE(r.OffsetFreq, QStringLiteral("000000000"));
    }

    // A damaged table that is full yet lacks the channel takes no new record.
    void fullTableTakesNoNewChannel() {
        // The loop below keeps appending copies of channel 3 until AppendChannel returns false.
        // The table then fills every slot and still lacks channel 7.
        MakeDocument({}, false);
        while (ModFreDataFun::AppendChannel(ModFreDataFun::MakeChannelRecord(3, QStringLiteral("450"))))
            ;
        // The whole array is copied, so the check after OK catches a change to any record, not
        // only to the count.
        const ChannelTableArray before = ChannelTable;
        ModMain::CurrentChannelNumber = 7;
        FrmCHEdit dlg;
        dlg.Text1[0]->setText(QStringLiteral("455"));
        ScriptedMessages none;
        dlg.CommandOK_Click();
        QCOMPARE(int(ChannelCount), kChannelSlots);
        QVERIFY(ChannelTable == before);
    }

    // The "normals" column lists only ordinary channels. The "after" column also contains 201 to
    // 203, which the fixture's document holds alongside them.
    void deletion_data() {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QList<int>>("normals");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("normal channel deleted")
            << 3 << QList<int>{3, 5, 9} << QString() << QList<int>{5, 9, 201, 202, 203};
        QTest::newRow("absent channel: nothing")
            << 7 << QList<int>{3, 5} << QString() << QList<int>{3, 5, 201, 202, 203};
        // Channels 202 and 203 both bring up the same refusal text, and the dialog is then
        // rejected with the table untouched.
        QTest::newRow("VFO refused") << 202 << QList<int>{3, 5} << "VFO can't be null!"
                                     << QList<int>{3, 5, 201, 202, 203};
        QTest::newRow("RT refused") << 203 << QList<int>{3, 5} << "VFO can't be null!"
                                    << QList<int>{3, 5, 201, 202, 203};
        // The three special channels do not count as normal ones.
        QTest::newRow("last normal channel kept")
            << 5 << QList<int>{5} << "Leave at least one normal channel!" << QList<int>{5, 201, 202, 203};
    }
    void deletion() {
        QFETCH(int, channel);
        QFETCH(QList<int>, normals);
        QFETCH(QString, message);
        QList<std::pair<int, QString>> doc;
        for (int n : normals)
            doc.append({n, QStringLiteral("470")});
        MakeDocument(doc);
        ModMain::CurrentChannelNumber = Integer(channel);
        FrmCHEdit dlg;
        // The RX box accepts this text as typed, but OK cannot read it as a frequency and takes it
        // as a request to delete the channel.
        dlg.Text1[0]->setText(QStringLiteral("1.2.3")); // typeable, not a number: a deletion
        {
            // The scripted messages live in their own block, so the expected message is settled
            // before the dialog result and the table are checked.
            ScriptedMessages messages;
            if (!message.isEmpty())
                messages.expect(message);
            dlg.CommandOK_Click();
        }
        // The test never calls exec; OK sets the dialog's result directly, Accepted when it goes
        // ahead and Rejected after a refusal.
        QCOMPARE(dlg.result(), int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        QTEST(Numbers(), "after");
    }

    void customCtcss_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        // On losing focus the box clamps its value to the range 50.0 to 260.0, and an entry that
        // is empty or has no digits becomes 251.1. OK stores the shown value in tenths, so 88.5
        // becomes 885.
        QTest::newRow("above") << "300"
                               << "260.0" << 2600;
        QTest::newRow("below") << "40"
                               << "50.0" << 500;
        QTest::newRow("lower edge") << "50"
                                    << "50.0" << 500;
        QTest::newRow("empty") << ""
                               << "251.1" << 2511;
        QTest::newRow("dot") << "."
                             << "251.1" << 2511;
        QTest::newRow("in range") << "88.5"
                                  << "88.5" << 885;
    }
    void customCtcss() {
        QFETCH(QString, typed);
        MakeDocument({{5, "462"}});
        // A stored 500 opens as "50.0", one decimal place after dividing by ten.
        Channel(5).CustomCtcss = 500;
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        QCOMPARE(dlg.Text2->text(), QStringLiteral("50.0"));
        dlg.Text2->setText(typed);
        // The lost-focus handler is called by hand, because the dialog is never shown and no focus
        // change happens.
        dlg.Text2_LostFocus();
        QTEST(dlg.Text2->text(), "shown");
        dlg.CommandOK_Click();
        QTEST(int(Channel(5).CustomCtcss), "stored");
    }

    // Name boxes take one character each, in capitals, and move on; the filter holds for
    // pasted text too.
    void nameFilter() {
        MakeDocument({{5, "462"}});
        Channel(5).Name = QStringLiteral("XYZ  ");
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        // Name character i shows in Text1[2 + i], so Z of "XYZ  " lands in box 4. A blank
        // character shows as an empty box.
        QCOMPARE(dlg.Text1[4]->text(), QStringLiteral("Z"));
        QCOMPARE(dlg.Text1[5]->text(), QString());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.Text1[2]->setFocus();
        // Without this event pass the focus-in selection would not have happened yet, and the key
        // would not replace the box's text.
        QCoreApplication::processEvents(); // the box selects its text on getting the focus
        // Key_A with no modifier types a small letter; the box stores it as a capital and hands
        // the focus to box 3.
        QTest::keyClick(dlg.Text1[2], Qt::Key_A, Qt::NoModifier);
        QCOMPARE(dlg.Text1[2]->text(), QStringLiteral("A"));
        QTRY_COMPARE(QApplication::focusWidget(), dlg.Text1[3]);
        // A refused character neither enters the box nor moves the focus on.
        QTest::keyClick(dlg.Text1[3], Qt::Key_AsciiTilde, Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), dlg.Text1[3]); // refused: stays
        QCoreApplication::processEvents();
        QTest::keyClicks(dlg.Text1[3], QStringLiteral("b"));
        QCOMPARE(dlg.Text1[3]->text(), QStringLiteral("B"));
        dlg.Text1[4]->clear();
        QApplication::clipboard()->setText(QStringLiteral("~"));
        // A paste passes through the same filter as typing, so a refused character leaves the
        // cleared box empty.
        dlg.Text1[4]->paste();
        QCOMPARE(dlg.Text1[4]->text(), QString());
        QApplication::clipboard()->setText(QStringLiteral("47x"));
        // The RX box refuses the pasted "47x" as a whole and keeps its full text instead of taking
        // the digits.
        dlg.Text1[0]->selectAll();
        dlg.Text1[0]->paste();
        QCOMPARE(dlg.Text1[0]->text(), QStringLiteral("462.00000"));
        dlg.CommandOK_Click();
        // Box 4 was cleared and boxes 5 and 6 were empty, so the stored name is padded with blanks
        // to five characters.
        QCOMPARE(Channel(5).Name, QStringLiteral("AB   "));
    }

    // What a user types or pastes into the name boxes, and the name OK stores. Keys go to the
    // window, so each reaches whichever box has the focus at that moment.
    void nameInput_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("stored");
        const auto row = [](const char* tag, const char* name, int box, const char* how, const char* input,
                            const char* stored) {
            QTest::newRow(tag) << QString(name) << box << QString(how) << QString(input) << QString(stored);
        };
        row("typed small letters", "", 2, "type", "ab", "AB   ");
        // Boxes 2 to 6 take A, B, 1, - and C. The focus then moves past the last name box to the
        // tone box, which refuses "d".
        row("typed five, the sixth refused by the tone box", "", 2, "type", "ab1-cd", "AB1-C");
        row("typed refused keys", "", 2, "type", "a~\\b!", "AB   ");
        row("typed into a middle box", "", 4, "type", "7", "  7  ");
        // Each box selects its text on focus, so the typed letters overwrite Y and Z one box after
        // the other.
        row("typed over a name", "XYZ  ", 3, "type", "qr", "XQR  ");
        // Even with a placed cursor and no selection, the typed letter replaces the box's one
        // character instead of being refused.
        row("typed after a second click", "XYZ  ", 3, "click", "q", "XQZ  ");
        row("pasted small letter", "", 3, "paste", "b", " B   ");
        // A paste fills only its own box and drops the rest; nothing is carried on to the next
        // box.
        row("pasted more than fits", "", 3, "paste", "bc", " B   ");
        row("pasted refused", "XYZ  ", 3, "paste", "~", "XYZ  ");
        row("pasted over a name", "XYZ  ", 3, "paste", "q", "XQZ  ");
    }
    void nameInput() {
        QFETCH(QString, name);
        QFETCH(int, box);
        QFETCH(QString, how);
        QFETCH(QString, input);
        MakeDocument({{5, "462"}});
        // Names are held as five characters, so an empty name becomes five blanks and "XYZ" keeps
        // its trailing blanks.
        Channel(5).Name = name.leftJustified(5);
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QLineEdit* target = dlg.Text1[box];
        target->setFocus();
        QCoreApplication::processEvents(); // the box selects its text on getting the focus
        if (how == QLatin1String("click")) // a second click places the cursor, no selection
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() - 3, target->height() / 2));
        if (how == QLatin1String("paste")) { // the context menu, middle click and drop insert alike
            QApplication::clipboard()->setText(input);
            target->paste();
        } else {
            for (QChar c : input)
                QTest::keyClick(dlg.windowHandle(), c.toLatin1());
        }
        dlg.CommandOK_Click();
        QTEST(Channel(5).Name, "stored");
    }

    // Enter moves to the next control; it never presses OK.
    void enterMovesOn() {
        MakeDocument({{5, "462"}});
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.Text1[0]->setFocus();
        dlg.Text1[0]->setText(QString());
        // Return in an empty RX box neither accepts nor deletes anything. Four records means
        // channel 5 plus the three special channels.
        QTest::keyClick(dlg.Text1[0], Qt::Key_Return);
        QVERIFY(dlg.isVisible());
        QCOMPARE(ChannelCount, Integer(4));
        dlg.CommandOK->setFocus();
        // Even with the OK button focused, Enter only moves the focus on, here to Cancel, and the
        // dialog stays open.
        QTest::keyClick(dlg.CommandOK, Qt::Key_Enter);
        QVERIFY(dlg.isVisible());
        QCOMPARE(QApplication::focusWidget(), dlg.CommandCancel);
    }

    void invertedDcsRoundTrip_data() {
        QTest::addColumn<int>("dcs");
        QTest::addColumn<bool>("inverted");
        QTest::newRow("inverted") << 530 << true;
        QTest::newRow("normal") << 18 << false;
    }
    void invertedDcsRoundTrip() {
        QFETCH(int, dcs);
        QFETCH(bool, inverted);
        MakeDocument({{5, "462"}});
        // Decode type 2 shows the DCS list (Combo3[2]) and hides the CTCSS list (Combo3[0]).
        // Encode type 1 with index 11 shows "94.8" in Combo3[1].
        Channel(5).DecodeType = 2;
        Channel(5).DecodeDcs = Integer(dcs);
        Channel(5).EncodeType = 1;
        Channel(5).EncodeCtcss = 11;
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        QVERIFY(!dlg.Combo3[2]->isHidden());
        QVERIFY(dlg.Combo3[0]->isHidden());
        // Both rows show code "022" and differ only in the inverted box. OK writes back the exact
        // stored number in each case.
        QCOMPARE(dlg.Combo3[2]->currentText(), QStringLiteral("022"));
        QCOMPARE(dlg.Check2[0]->isChecked(), inverted);
        QCOMPARE(dlg.Combo3[1]->currentText(), QStringLiteral("94.8"));
        dlg.CommandOK_Click();
        QCOMPARE(int(Channel(5).DecodeDcs), dcs);
        QCOMPARE(int(Channel(5).EncodeCtcss), 11);
        // Choosing DCS again starts at "000", not inverted.
        FrmCHEdit again;
        // The second dialog opens on the saved DCS record. Choosing DCS again through the handler
        // still resets the code and the inverted box.
        again.Combo1[5]->setCurrentIndex(2);
        again.Combo1_Click(5);
        QCOMPARE(again.Combo3[2]->currentText(), QStringLiteral("000"));
        QVERIFY(!again.Check2[0]->isChecked());
    }

    // OK redraws the channel's row of the main window's grid.
    void okRedrawsGridRow() {
        // Qt's test mode sends the main window's standard paths to test locations instead of the
        // user's own.
        QStandardPaths::setTestModeEnabled(true);
        frmMain main;
        MakeDocument({{3, "450"}, {7, "460"}});
        main.ShowListByData();
        QCOMPARE(main.CellText(0, 7, 1), QStringLiteral("460.00000"));
        ModMain::CurrentChannelNumber = 7;
        // With the main window as parent, OK updates the cell shown below without the test calling
        // ShowListByData again.
        FrmCHEdit dlg(&main);
        dlg.Text1[0]->setText(QStringLiteral("455.5"));
        ScriptedMessages none;
        dlg.CommandOK_Click();
        QCOMPARE(main.CellText(0, 7, 1), QStringLiteral("455.50000"));
    }

    void cancelLeavesDocument() {
        MakeDocument({{5, "462"}, {6, "463"}});
        const ChannelTableArray before = ChannelTable;
        const Integer count = ChannelCount;
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        dlg.Text1[0]->setText(QStringLiteral("470"));
        dlg.Text1[2]->setText(QStringLiteral("Q"));
        // The TX lost-focus handler runs before Cancel, so even edits that passed through a
        // handler must leave the table and the count as they were.
        dlg.Text1_LostFocus(1);
        dlg.CommandCancel->click();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(ChannelTable == before);
        QCOMPARE(ChannelCount, count);
    }

    // A signalling value whose choice the list does not offer survives OK.
    void unofferedSignallingKept() {
        MakeDocument({{5, "462"}});
        Channel(5).OptSignal = 3;
        Channel(5).FiveToneNo = 7;
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        // With the signalling flags at 0 the list offers one item. Even so, OK keeps a stored
        // 5-tone choice and its entry number instead of overwriting them.
        QCOMPARE(dlg.Combo1[4]->count(), 1);
        dlg.CommandOK_Click();
        QCOMPARE(int(Channel(5).OptSignal), 3);
        QCOMPARE(int(Channel(5).FiveToneNo), 7);
    }

    // With the signalling features on, a choice shows its own entry list, and OK stores the
    // signalling with the chosen entry; the editor shows them again.
    void signallingChoice_data() {
        QTest::addColumn<int>("signal"); // the record's number, also the list's item
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("entry");
        QTest::newRow("DTMF") << 1 << "DTMF" << 3;
        QTest::newRow("2-tone") << 2 << "2Tone" << 4;
        QTest::newRow("5-tone") << 3 << "5Tone" << 6;
    }
    void signallingChoice() {
        QFETCH(int, signal);
        QFETCH(QString, item);
        QFETCH(int, entry);
        // The guard puts the flags back even when a failing QCOMPARE returns early, so later tests
        // see the flags at 0.
        const auto flags = qScopeGuard(
            [] { ModMain::ShowDtmfFlag = ModMain::ShowTwoToneFlag = ModMain::ShowFiveToneFlag = 0; });
        ModMain::ShowDtmfFlag = ModMain::ShowTwoToneFlag = ModMain::ShowFiveToneFlag = 1;
        MakeDocument({{5, "462"}});
        // Marking these entries as not empty makes them appear in the 2-tone and 5-tone lists.
        SettingsMain.TwoTone.Entries[4].EmptyFlag = 0;
        SettingsMain.FiveTone.Codes[6].EmptyFlag = 0;
        ModMain::CurrentChannelNumber = 5;
        {
            FrmCHEdit dlg;
            dlg.Combo1[4]->setCurrentIndex(dlg.Combo1[4]->findText(item));
            dlg.Combo1_Click(4);
            for (int i = 0; i < 3; ++i)
                QCOMPARE(dlg.Combo4[i]->isHidden(), i != signal - 1);
            QComboBox* entries = dlg.Combo4[signal - 1];
            // DTMF entries are labelled M plus the index plus one, so entry 3 is "M4". The 2-tone
            // and 5-tone lists are labelled by the entry number itself.
            entries->setCurrentIndex(entries->findText(signal == 1 ? QStringLiteral("M%1").arg(entry + 1)
                                                                   : QString::number(entry)));
            dlg.CommandOK_Click();
        }
        const ChannelRecord& r = Channel(5);
        QCOMPARE(int(r.OptSignal), signal);
        QCOMPARE(int(signal == 1 ? r.DtmfIndex : signal == 2 ? r.TwoToneNo : r.FiveToneNo), entry);
        FrmCHEdit again;
        QCOMPARE(again.Combo1[4]->currentText(), item);
        QVERIFY(!again.Combo4[signal - 1]->isHidden());
        // When the editor reopens, the DTMF list's index equals the stored index. The chosen
        // 2-tone or 5-tone entry sits at index 0, the only entry marked as used.
        QCOMPARE(again.Combo4[signal - 1]->currentIndex(), signal == 1 ? entry : 0);
    }

    // Band 0 offers only "off" and "+"; a stored "-" is still shown and kept.
    void bandZeroKeepsMinusDirection() {
        UseBand(0);
        MakeDocument({{5, "477"}});
        Channel(5).Direction = 2;
        Channel(5).OffsetFreq = QStringLiteral("000050000");
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        QCOMPARE(dlg.Combo2->currentText(), QStringLiteral("-"));
        // TX is RX minus the offset: 477 minus 0.5 (stored as 000050000) gives 476.50000.
        QCOMPARE(dlg.Text1[10]->text(), QStringLiteral("476.50000"));
        ScriptedMessages none;
        dlg.CommandOK_Click();
        QCOMPARE(int(Channel(5).Direction), 2);
        QCOMPARE(Channel(5).OffsetFreq, QStringLiteral("000050000"));
    }

    void reverseAndTalkaroundExclude() {
        MakeDocument({{5, "462"}});
        Channel(5).Reverse = 1;
        Channel(5).Talkaround = 1;
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        // Both flags are set in the record, yet only box 1 opens checked. Checking box 0 then
        // clears box 1, so the two never stay on together.
        QVERIFY(dlg.Check4[1]->isChecked());
        QVERIFY(!dlg.Check4[0]->isChecked());
        dlg.Check4[0]->click();
        QVERIFY(!dlg.Check4[1]->isChecked());
    }

    void squelchList() {
        MakeDocument({{5, "462"}});
        Channel(5).SquelchMode = 1;
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        // No tone, no signalling: only the first mode.
        QCOMPARE(dlg.Combo1[9]->count(), 1);
        QCOMPARE(dlg.Combo1[9]->currentIndex(), 0);
        dlg.Combo1[5]->setCurrentIndex(1);
        dlg.Combo1_Click(5);
        QCOMPARE(dlg.Combo1[9]->count(), 2);
        // Choosing decode type 1 adds a second squelch mode and shows the CTCSS list starting at
        // "62.5". Choosing mode 1 then stores it.
        QCOMPARE(dlg.Combo3[0]->currentText(), QStringLiteral("62.5"));
        dlg.Combo1[9]->setCurrentIndex(1);
        dlg.CommandOK_Click();
        QCOMPARE(int(Channel(5).SquelchMode), 1);
    }

    void displayRules_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("directions");
        QTest::addColumn<bool>("directionEnabled");
        QTest::addColumn<bool>("frequenciesEnabled");
        QTest::addColumn<bool>("bandwidthShown");
        QTest::addColumn<bool>("scanAddEnabled");
        QTest::addColumn<bool>("talkaroundEnabled");
        // Band 0 offers 2 directions, and band 1 offers 4. In band 0 the frequency boxes are
        // disabled and the bandwidth lists hidden. Channel 9's direction list is disabled here
        // while channels 5 and 41 keep theirs enabled.
        QTest::newRow("band 0, ch 5") << 0 << 5 << "5" << 2 << true << false << false << true << true;
        QTest::newRow("band 0, ch 41") << 0 << 41 << "41" << 2 << true << false << false << true << true;
        QTest::newRow("band 0, ch 9") << 0 << 9 << "9" << 2 << false << false << false << true << true;
        QTest::newRow("band 1, ch 9") << 1 << 9 << "9" << 4 << true << true << true << true << true;
        // The special channels never allow scan-add. Only RT also loses talkaround, and in band 0
        // RT loses its direction list too.
        QTest::newRow("band 1, VFO1") << 1 << 201 << "VFO1" << 4 << true << true << true << false << true;
        QTest::newRow("band 1, VFO2") << 1 << 202 << "VFO2" << 4 << true << true << true << false << true;
        QTest::newRow("band 1, RT") << 1 << 203 << "RT" << 4 << true << true << true << false << false;
        QTest::newRow("band 0, RT") << 0 << 203 << "RT" << 2 << false << false << false << false << false;
    }
    void displayRules() {
        QFETCH(int, band);
        QFETCH(int, channel);
        QFETCH(QString, caption);
        UseBand(band);
        MakeDocument({{5, "476.5"}, {9, "477"}, {41, "477.5"}});
        ModMain::CurrentChannelNumber = Integer(channel);
        FrmCHEdit dlg;
        // The special channels show the captions VFO1, VFO2 and RT in the title, while ordinary
        // channels show their number.
        QVERIFY(dlg.windowTitle().endsWith(QStringLiteral("--- CH ") + caption));
        QTEST(dlg.Combo2->count(), "directions");
        QTEST(dlg.Combo2->isEnabled(), "directionEnabled");
        QTEST(dlg.Text1[0]->isEnabled(), "frequenciesEnabled");
        QTEST(dlg.Text1[1]->isEnabled(), "frequenciesEnabled");
        // The box that shows the derived TX value is disabled in every row.
        QVERIFY(!dlg.Text1[10]->isEnabled());
        QTEST(!dlg.Combo1[1]->isHidden(), "bandwidthShown");
        QTEST(!dlg.Combo1[2]->isHidden(), "bandwidthShown");
        QTEST(dlg.Check6->isEnabled(), "scanAddEnabled");
        QTEST(dlg.Check4[1]->isEnabled(), "talkaroundEnabled");
    }
};

// QTEST_MAIN creates the application object and runs the slots. The moc include is needed because
// the Q_OBJECT class lives in this source file.
QTEST_MAIN(tst_FrmCHEditFields)
#include "tst_FrmCHEditFields.moc"
