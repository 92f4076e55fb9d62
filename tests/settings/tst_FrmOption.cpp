/*
 * Qt Test cases for the options dialog FrmOption. It edits the shared Codeplug::OptionsMain record
 * through the Combo1 lists, the Check1 boxes, seven one-character Text1 display-text boxes and the
 * Text2 password box. The tests check that an untouched OK writes every stored value back
 * unchanged, even ones no control can show, that Cancel writes nothing, and that an edited control
 * stores its value by the kind of list it is. Before each slot, init sets band 1 and a channel
 * table of 1, 2 and 3, because the channel lists are built from that table. Keyboard slots show
 * the dialog and wait until it is active before sending keys.
 */
#include "core/Codeplug.h"
#include "core/ModMain.h"
#include "settings/FrmOption.h"
#include "support/ChannelTableFixture.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class tst_FrmOption : public QObject {
    Q_OBJECT
private slots:
    void init() {
        Codeplug::DataHeaderMain = DataFileHeader{};
        ModMain::BandIndex = 1;
        SetChannelNumbers({1, 2, 3});
    }

    // Values no list can show stay as they are through open and OK.
    void unusualRecordSurvivesOk() {
        TempProgramFolder folder;
        ModMain::BandIndex = 0;
        // Only 3 and 7 are offered in the channel lists here, so the channel list shows 3 as the
        // lowest channel.
        SetChannelNumbers({7, 201, 3});
        OptionsRecord& o = Codeplug::OptionsMain;
        // Several of the values below lie outside what their controls offer: key beep 9, volume
        // 99, a negative timeout, a password flag of 5, blank-padded texts and key code 40.
        o.KeyBeep = 9;
        o.DisplayModeA = 0;
        o.ChannelLock = 1;
        o.DisplayModeB = 7;
        o.SpeakerVolume = 99;
        o.BacklightLevel = 0;
        o.TimeOutTimer = -4;
        // Option channel fields hold the channel number minus one, so 150 means channel 151, which
        // is not in the table.
        o.OptionChannelNo1 = 150;
        o.OptionChannelNo2 = 200; // "201" is not offered
        o.VfoMemoryA = 3;
        o.PowerOnPasswordOn = 5;
        o.PowerOnPassword = QStringLiteral("12    ");
        o.PowerOnText = QStringLiteral("AB C-9  ");
        o.ModeKeyCodes[8] = 40;
        // Fills the reserved bytes with a pattern, so the final comparison also catches changes to
        // bytes that have no control.
        for (int i = 0; i < 100; ++i)
            o.OptionsReserved[i] = Byte(i * 7);
        const OptionsRecord before = o;

        FrmOption dialog;
        // Key beep 9 has no item, so the list shows its first one.
        QCOMPARE(dialog.Combo1[10]->currentIndex(), 0);
        // Channel 151 is missing, so the lowest offered channel, 3, is shown, while the stored
        // value must stay 150.
        QCOMPARE(dialog.Combo1[3]->currentText(), QStringLiteral("3"));
        QCOMPARE(dialog.Combo1[1]->currentIndex(), 1); // shown locked to channel display
        QVERIFY(!dialog.Combo1[1]->isEnabled());
        QVERIFY(!dialog.Combo1[2]->isEnabled());
        QVERIFY(dialog.Combo1[2]->isHidden()); // band 0 has no VFO/memory rows
        // A password flag of 5 counts as on, so the password box is visible.
        QVERIFY(!dialog.Text2->isHidden());
        dialog.CommandOK->click();
        // Equality with the snapshot covers every field, including the reserved bytes and the
        // untrimmed texts.
        QCOMPARE(Codeplug::OptionsMain, before);

        // Picking the item shown for a value outside the list stores that item.
        FrmOption again;
        // Only the activated list is written: key beep becomes 0, while the untouched timeout list
        // keeps its -4.
        emit again.Combo1[10]->activated(0);
        again.CommandOK->click();
        QCOMPARE(int(Codeplug::OptionsMain.KeyBeep), 0);
        QCOMPARE(int(Codeplug::OptionsMain.TimeOutTimer), -4);
    }

    // List, check box and password changes are all dropped on Cancel, and a fresh dialog still
    // shows key beep at position 0.
    void cancelKeepsOptions() {
        TempProgramFolder folder;
        const OptionsRecord before = Codeplug::OptionsMain;
        {
            FrmOption dialog;
            dialog.Combo1[10]->setCurrentIndex(4);
            dialog.Combo1[0]->setCurrentIndex(1);
            dialog.Check1[0]->click();
            dialog.Text2->setText(QStringLiteral("4321"));
            dialog.CommandCancel->click();
        }
        QCOMPARE(Codeplug::OptionsMain, before);
        FrmOption again;
        QCOMPARE(again.Combo1[10]->currentIndex(), 0);
    }

    // A list choice is stored by its kind: position, number shown or channel number - 1.
    void choiceStoredByKind_data() {
        // combo is the Combo1 index, item is the text to pick (empty means the last item), and
        // stored is the value expected in that list's field. Volume, backlight and mic light store
        // the number shown, channels store the number minus one (channel 9 stores 8), and the
        // other lists store the position, e.g. step 50K stores 8.
        QTest::addColumn<int>("combo");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("stored");
        QTest::newRow("volume 36") << 11 << "36" << 36;
        QTest::newRow("backlight 3") << 7 << "3" << 3;
        QTest::newRow("channel 9") << 3 << "9" << 8;
        QTest::newRow("channel B 5") << 6 << "5" << 4;
        QTest::newRow("last TOT") << 24 << "" << 30;
        QTest::newRow("last resume") << 21 << "" << 2;
        QTest::newRow("step 50K") << 28 << "50K" << 8;
        QTest::newRow("mic light 31") << 9 << "31" << 31;
    }
    void choiceStoredByKind() {
        QFETCH(int, combo);
        QFETCH(QString, item);
        QFETCH(int, stored);
        TempProgramFolder folder;
        SetChannelNumbers({9, 5, 2, 202});
        FrmOption dialog;
        QComboBox* box = dialog.Combo1[combo];
        // An empty item selects the last entry, for lists whose texts the rows do not name.
        box->setCurrentIndex(item.isEmpty() ? box->count() - 1 : box->findText(item));
        dialog.CommandOK->click();
        const OptionsRecord& o = Codeplug::OptionsMain;
        // Maps each tested combo index to the record field it writes, so each row checks exactly
        // one field.
        const std::map<int, Integer> fields = {
            {11, o.SpeakerVolume}, {7, o.BacklightLevel},  {3, o.OptionChannelNo1}, {6, o.OptionChannelNo2},
            {24, o.TimeOutTimer},  {21, o.ScanResumeTime}, {28, o.FreqStepIndex},   {9, o.MicKeyBrightness}};
        QCOMPARE(int(fields.at(combo)), stored);
    }

    // Stored values map back to items by kind. Volume 12 and backlight 2 show their numbers,
    // channel value 4 shows channel 5, and step index 3 shows the fourth item, 10K. The channel
    // list is sorted, so 2 comes first even though the table starts with 9.
    void shownByKind() {
        TempProgramFolder folder;
        SetChannelNumbers({9, 5, 2});
        OptionsRecord& o = Codeplug::OptionsMain;
        o.SpeakerVolume = 12;
        o.BacklightLevel = 2;
        o.OptionChannelNo1 = 4;
        o.OptionChannelNo2 = 6; // channel 7 does not exist: the lowest channel shows
        o.FreqStepIndex = 3;
        FrmOption dialog;
        QCOMPARE(dialog.Combo1[3]->count(), 3);
        QCOMPARE(dialog.Combo1[3]->itemText(0), QStringLiteral("2"));
        QCOMPARE(dialog.Combo1[11]->currentText(), QStringLiteral("12"));
        QCOMPARE(dialog.Combo1[7]->currentText(), QStringLiteral("2"));
        QCOMPARE(dialog.Combo1[3]->currentText(), QStringLiteral("5"));
        QCOMPARE(dialog.Combo1[6]->currentText(), QStringLiteral("2"));
        QCOMPARE(dialog.Combo1[28]->currentText(), QStringLiteral("10K"));
    }

    // When the table holds only channels 201 to 203, none of them is offered, and the channel list
    // holds a single item, 1. Choosing that item stores 0, which is channel 1 minus one, in place
    // of the loaded 30.
    void noNormalChannelOffersOne() {
        TempProgramFolder folder;
        SetChannelNumbers({201, 202, 203});
        Codeplug::OptionsMain.OptionChannelNo1 = 30;
        FrmOption dialog;
        QCOMPARE(dialog.Combo1[3]->count(), 1);
        QCOMPARE(dialog.Combo1[3]->itemText(0), QStringLiteral("1"));
        // Clearing and restoring the index makes the list report a change, so OK stores the item
        // instead of keeping the loaded value.
        dialog.Combo1[3]->setCurrentIndex(-1);
        dialog.Combo1[3]->setCurrentIndex(0);
        dialog.CommandOK->click();
        QCOMPARE(int(Codeplug::OptionsMain.OptionChannelNo1), 0);
    }

    // Turning on channel lock (Combo1[0] to 1) forces the display-mode list to item 1 and disables
    // it together with Combo1[2] and Combo1[5]. Turning the lock off enables the display-mode list
    // again, while Combo1[2] stays disabled under band 1. OK then stores lock 0 and keeps the
    // forced display mode 1.
    void channelLockRules() {
        TempProgramFolder folder;
        FrmOption dialog;
        QVERIFY(dialog.Combo1[1]->isEnabled());
        dialog.Combo1[0]->setCurrentIndex(1);
        QCOMPARE(dialog.Combo1[1]->currentIndex(), 1);
        QVERIFY(!dialog.Combo1[1]->isEnabled());
        QVERIFY(!dialog.Combo1[2]->isEnabled());
        QVERIFY(!dialog.Combo1[5]->isEnabled());
        dialog.Combo1[0]->setCurrentIndex(0);
        QVERIFY(dialog.Combo1[1]->isEnabled());
        QVERIFY(!dialog.Combo1[2]->isEnabled());
        dialog.CommandOK->click();
        QCOMPARE(int(Codeplug::OptionsMain.ChannelLock), 0);
        QCOMPARE(int(Codeplug::OptionsMain.DisplayModeA), 1);
    }

    // The boxes show the stored text; an untouched OK keeps it as stored (a NUL ending a short
    // text, an eighth character), an edit stores the boxes.
    void powerOnText_data() {
        // Stored text is eight characters: the seven box characters padded with blanks, then one
        // more blank. So boxes reading A and B, with Z typed in the seventh box, store 'AB    Z '.
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("edited"); // stored after typing Z into the seventh box
        // A text that starts with NUL, followed by blanks, shows as seven empty boxes.
        const QString nul(QChar(0));
        QTest::newRow("new document")
            << nul + QStringLiteral("       ") << QStringList(7, QString()) << QStringLiteral("      Z ");
        QTest::newRow("two letters") << QStringLiteral("AB      ")
                                     << QStringList{"A", "B", "", "", "", "", ""}
                                     << QStringLiteral("AB    Z ");
        QTest::newRow("inner blank") << QStringLiteral("A B") << QStringList{"A", "", "B", "", "", "", ""}
                                     << QStringLiteral("A B   Z ");
        QTest::newRow("eighth character")
            << QStringLiteral("ABCDEFGH") << QStringList{"A", "B", "C", "D", "E", "F", "G"}
            << QStringLiteral("ABCDEFZ ");
    }
    void powerOnText() {
        QFETCH(QString, loaded);
        QFETCH(QStringList, boxes);
        TempProgramFolder folder;
        Codeplug::OptionsMain.PowerOnText = loaded;
        {
            FrmOption dialog;
            for (int i = 0; i < 7; ++i)
                QCOMPARE(dialog.Text1[i]->text(), boxes[i]);
            dialog.CommandOK->click();
            // An untouched OK keeps the loaded text exactly as it was, even a short one, one with
            // a NUL, or one with an eighth character no box shows.
            QCOMPARE(Codeplug::OptionsMain.PowerOnText, loaded);
        }
        FrmOption dialog;
        dialog.Text1[6]->setText(QStringLiteral("Z"));
        dialog.CommandOK->click();
        // QTEST compares against the edited column of the current data row.
        QTEST(Codeplug::OptionsMain.PowerOnText, "edited");
    }

    // A password holding letters (the record allows them) is shown and kept as stored until
    // the box is edited; it can be edited in place.
    void passwordShownAsStored() {
        TempProgramFolder folder;
        Codeplug::OptionsMain.PowerOnPasswordOn = 1;
        Codeplug::OptionsMain.PowerOnPassword = QStringLiteral("12A3  ");
        {
            FrmOption dialog;
            // Trailing blanks are dropped only for display; an unedited OK keeps the six-character
            // stored form.
            QCOMPARE(dialog.Text2->text(), QStringLiteral("12A3"));
            dialog.CommandOK->click();
            QCOMPARE(Codeplug::OptionsMain.PowerOnPassword, QStringLiteral("12A3  "));
        }
        FrmOption dialog;
        // Key clicks need the dialog shown and active.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.Text2->setFocus();
        // Moves the cursor after the last character without selecting anything, so Backspace
        // removes the 3.
        dialog.Text2->end(false);
        QTest::keyClick(dialog.Text2, Qt::Key_Backspace);
        // B is rejected and 9 is taken, so 12A3 becomes 12A9. The edit is stored padded with
        // blanks to six characters.
        QTest::keyClicks(dialog.Text2, QStringLiteral("B9"));
        QCOMPARE(dialog.Text2->text(), QStringLiteral("12A9"));
        dialog.CommandOK->click();
        QCOMPARE(Codeplug::OptionsMain.PowerOnPassword, QStringLiteral("12A9  "));
    }

    // The password box stays hidden until the password check box is turned on. Typed non-digits
    // are dropped, and a paste containing any non-digit is refused as a whole. Input stops at six
    // digits, and a six-digit password is stored with no padding.
    void passwordTakesDigitsOnly() {
        TempProgramFolder folder;
        FrmOption dialog;
        QVERIFY(dialog.Text2->isHidden());
        dialog.Check1[0]->click();
        QVERIFY(!dialog.Text2->isHidden());
        QTest::keyClicks(dialog.Text2, QStringLiteral("1a2 -3"));
        QCOMPARE(dialog.Text2->text(), QStringLiteral("123"));
        QApplication::clipboard()->setText(QStringLiteral("4x5"));
        dialog.Text2->paste();
        QCOMPARE(dialog.Text2->text(), QStringLiteral("123"));
        QApplication::clipboard()->setText(QStringLiteral("456789"));
        dialog.Text2->selectAll();
        dialog.Text2->paste();
        QCOMPARE(dialog.Text2->text(), QStringLiteral("456789"));
        QTest::keyClicks(dialog.Text2, QStringLiteral("0"));
        QCOMPARE(dialog.Text2->text(), QStringLiteral("456789"));
        dialog.CommandOK->click();
        QCOMPARE(int(Codeplug::OptionsMain.PowerOnPasswordOn), 1);
        QCOMPARE(Codeplug::OptionsMain.PowerOnPassword, QStringLiteral("456789"));
    }

    // Enter (like Tab) goes frame by frame, in the order the dialog shows the controls.
    void enterFollowsTheFrames_data() {
        // Each row gives the objectName that has focus and the objectName that Enter must move
        // focus to, so renaming a control breaks these rows.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("work mode to tail elimination") << "Combo1_6"
                                                       << "Combo1_13";
        QTest::newRow("tail elimination to power") << "Combo1_14"
                                                   << "Check1_0";
        QTest::newRow("power to display text") << "Combo1_17"
                                               << "Text1_0";
        QTest::newRow("display text to backlight") << "Text1_6"
                                                   << "Combo1_7";
        QTest::newRow("volume to other") << "Combo1_12"
                                         << "Combo1_18";
        QTest::newRow("other, second column") << "Combo1_24"
                                              << "Combo1_25";
        QTest::newRow("last to OK") << "Combo1_30"
                                    << "CommandOK";
    }
    void enterFollowsTheFrames() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        TempProgramFolder folder;
        FrmOption dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* start = dialog.findChild<QWidget*>(from);
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Return);
        // Compares object names rather than pointers, so a failure reports where focus went.
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
    }

    // Each display-text box takes one character. A rejected '!' leaves the box empty and keeps
    // focus there. A typed 'q' becomes 'Q' and moves focus to the next box. OK stores the seven
    // boxes as eight characters, with blanks for empty boxes, so Q in box 2 and - in box 3 give '
    // Q-    '.
    void displayTextBoxes() {
        TempProgramFolder folder;
        FrmOption dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.Text1[2]->setFocus();
        QTest::keyClicks(dialog.Text1[2], QStringLiteral("!"));
        QCOMPARE(dialog.Text1[2]->text(), QString());
        QCOMPARE(QApplication::focusWidget(), dialog.Text1[2]);
        QTest::keyClicks(dialog.Text1[2], QStringLiteral("q"));
        QCOMPARE(dialog.Text1[2]->text(), QStringLiteral("Q"));
        QCOMPARE(QApplication::focusWidget(), dialog.Text1[3]);
        dialog.Text1[3]->setText(QStringLiteral("-"));
        dialog.CommandOK->click();
        QCOMPARE(Codeplug::OptionsMain.PowerOnText, QStringLiteral("  Q-    "));
    }
};

QTEST_MAIN(tst_FrmOption)
#include "tst_FrmOption.moc"
