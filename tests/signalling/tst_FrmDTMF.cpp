// The DTMF dialog and its special-call composer: what is shown and stored, the code boxes'
// input, the ANI codes that follow the own ID and the separator, and how the dialog is reached.
#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/RecordCodec.h"
#include "signalling/FrmDTMF.h"
#include "signalling/FrmDTMFSpecial.h"
#include "support/DialogTexts.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

namespace {

// Shortcut to the DTMF part of the main settings, which the dialog shows on opening and writes on
// OK.
DtmfData& Dtmf() {
    return Codeplug::SettingsMain.Dtmf;
}

// Serialises all of the main settings with RecordCodec. Comparing these bytes proves that no field
// changed, including fields the dialog never shows.
QByteArray SettingsBytes() {
    QByteArray out;
    RecordCodec::ByteWriter w(out);
    RecordCodec::write(w, Codeplug::SettingsMain);
    return out;
}

// Lets listFields address one DtmfData field by the name given in its row. Every row's field must
// be one of these keys, since value() returns a null member pointer for any other name.
const QHash<QString, Integer DtmfData::*> kFields = {
    {"AniMode", &DtmfData::AniMode},
    {"SendTimeIndex", &DtmfData::SendTimeIndex},
    {"PttIdMode", &DtmfData::PttIdMode},
    {"SeparatorDigit", &DtmfData::SeparatorDigit},
    {"GroupDigit", &DtmfData::GroupDigit},
    {"DecodeResponse", &DtmfData::DecodeResponse},
    {"FirstDigitDelay", &DtmfData::FirstDigitDelay},
    {"PreSendDelay", &DtmfData::PreSendDelay},
    {"ResetTime", &DtmfData::ResetTime},
    {"PostSendDelay", &DtmfData::PostSendDelay},
    {"PauseTime", &DtmfData::PauseTime},
};

// The dialog shown and active, so focus moves between its boxes as a user's would.
void ShowActive(QWidget& dialog) {
    // Focus only moves in an active window, so the tests that check focus call this first. A
    // failed QVERIFY here returns from this helper, not from the calling test.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

// TabFocusReason mimics the user tabbing. The compare confirms the box really got the focus before
// the test relies on what losing focus does.
void MoveFocus(QWidget* to) {
    to->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), to);
}

} // namespace

// Each test function and each data row gets a fresh temporary program folder, English texts and
// new default data.
class tst_FrmDTMF : public QObject {
    Q_OBJECT
    std::unique_ptr<TempProgramFolder> folder;

private slots:
    // Test mode makes QStandardPaths use test locations instead of the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        // Rebuilt for every row, so no row sees another row's edits to the settings.
        folder = std::make_unique<TempProgramFolder>();
        ModFunLang::UseLanguage(1);
        ModInitData::NewDefaultData();
    }
    // Destroys the temporary folder after each test function or row.
    void cleanup() { folder.reset(); }

    // A list field: stored value -> item shown -> value after OK, untouched (choose -1) or
    // with an item chosen.
    void listFields_data() {
        // Columns: the field name, the value stored before opening, the Combo1 index, the text
        // expected to be shown, the item to choose (or -1), and the value expected after OK.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("combo");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("choose");
        QTest::addColumn<int>("after");
        // AniMode 7 shows "On" and is kept when left untouched. Choosing item 1 ("On") or item 0
        // ("Off") both store 1.
        QTest::newRow("ANI 7 kept") << "AniMode" << 7 << 1 << "On" << -1 << 7;
        QTest::newRow("ANI off chosen is locked on") << "AniMode" << 0 << 1 << "On" << 0 << 1;
        QTest::newRow("ANI 7 picked as shown") << "AniMode" << 7 << 1 << "On" << 1 << 1;
        QTest::newRow("duration default") << "SendTimeIndex" << 1 << 2 << "50ms" << -1 << 1;
        // A stored value that no item holds is shown as a fallback item (SendTimeIndex 9 shows
        // "30ms") and is kept unless an item is chosen.
        QTest::newRow("duration outside") << "SendTimeIndex" << 9 << 2 << "30ms" << -1 << 9;
        QTest::newRow("duration chosen") << "SendTimeIndex" << 9 << 2 << "30ms" << 5 << 5;
        QTest::newRow("PTT-ID mode hidden") << "PttIdMode" << 2 << 3 << "EOT" << -1 << 2;
        QTest::newRow("separator A") << "SeparatorDigit" << 10 << 5 << "A" << -1 << 10;
        QTest::newRow("separator outside") << "SeparatorDigit" << 99 << 5 << "*" << -1 << 99;
        // Separator items store 10 plus their index: item 4 ("*") stores 14 and item 5 ("#")
        // stores 15, and stored 10 shows "A".
        QTest::newRow("separator chosen #") << "SeparatorDigit" << 99 << 5 << "*" << 5 << 15;
        QTest::newRow("separator outside picked as shown") << "SeparatorDigit" << 99 << 5 << "*" << 4 << 14;
        // Group digit 255 shows "Off" and item 0 stores 255. Items 1 to 6 store 9 plus their
        // index, so item 1 is A (10) and item 6 is 15.
        QTest::newRow("group 255 kept") << "GroupDigit" << 255 << 6 << "Off" << -1 << 255;
        QTest::newRow("group 255 to A") << "GroupDigit" << 255 << 6 << "Off" << 1 << 10;
        QTest::newRow("group C to off") << "GroupDigit" << 12 << 6 << "C" << 0 << 255;
        QTest::newRow("group # chosen") << "GroupDigit" << 10 << 6 << "A" << 6 << 15;
        QTest::newRow("response outside") << "DecodeResponse" << 5 << 7 << "None" << -1 << 5;
        QTest::newRow("response chosen") << "DecodeResponse" << 0 << 7 << "None" << 2 << 2;
        // The first-digit delay is stored in tens of milliseconds and the item index equals the
        // stored value. So 20 shows "200", and item 250 stores 250 (2500 ms).
        QTest::newRow("first digit 200") << "FirstDigitDelay" << 20 << 8 << "200" << -1 << 20;
        QTest::newRow("first digit outside") << "FirstDigitDelay" << 300 << 8 << "0" << -1 << 300;
        QTest::newRow("first digit 2500") << "FirstDigitDelay" << 0 << 8 << "0" << 250 << 250;
        // The pre-send delay stores the item index plus 1: item 0 shows "10" and stores 1, item 1
        // stores 2. A stored 0 is still shown as "10" but kept.
        QTest::newRow("pre-send 0 kept") << "PreSendDelay" << 0 << 9 << "10" << -1 << 0;
        QTest::newRow("pre-send 0 to 20") << "PreSendDelay" << 0 << 9 << "10" << 1 << 2;
        QTest::newRow("pre-send 0 picked as shown") << "PreSendDelay" << 0 << 9 << "10" << 0 << 1;
        // The reset time is stored in tenths: 15 shows "1.5", and 251 lies outside the list, so it
        // shows "0.0".
        QTest::newRow("reset 1.5") << "ResetTime" << 15 << 10 << "1.5" << -1 << 15;
        QTest::newRow("reset outside") << "ResetTime" << 251 << 10 << "0.0" << -1 << 251;
        QTest::newRow("reset 25.0") << "ResetTime" << 0 << 10 << "0.0" << 250 << 250;
        QTest::newRow("post-send 200") << "PostSendDelay" << 20 << 11 << "200" << -1 << 20;
        // The post-send delay stores the item index plus 1: item 249 stores 250.
        QTest::newRow("post-send 2500") << "PostSendDelay" << 20 << 11 << "200" << 249 << 250;
        QTest::newRow("pause 10") << "PauseTime" << 10 << 12 << "10" << -1 << 10;
        // Pause values 80 and 3 show "Off" but are kept. Item 0 stores 0, and later items store
        // the index plus 4 (item 71 stores 75).
        QTest::newRow("pause 80 kept") << "PauseTime" << 80 << 12 << "Off" << -1 << 80;
        QTest::newRow("pause 80 picked as shown") << "PauseTime" << 80 << 12 << "Off" << 0 << 0;
        QTest::newRow("pause 3 kept") << "PauseTime" << 3 << 12 << "Off" << -1 << 3;
        QTest::newRow("pause to off") << "PauseTime" << 10 << 12 << "10" << 0 << 0;
        QTest::newRow("pause to 75") << "PauseTime" << 10 << 12 << "10" << 71 << 75;
    }
    void listFields() {
        QFETCH(QString, field);
        QFETCH(int, stored);
        QFETCH(int, combo);
        QFETCH(QString, shown);
        QFETCH(int, choose);
        QFETCH(int, after);
        // Only the row's field is changed in the expected copy. Any other field that OK alters
        // therefore fails the whole-struct compare at the end.
        Dtmf().*kFields.value(field) = Integer(stored);
        DtmfData expected = Dtmf();
        expected.*kFields.value(field) = Integer(after);
        FrmDTMF dialog;
        QCOMPARE(Dtmf().*kFields.value(field), Integer(stored)); // showing stores nothing
        QCOMPARE(dialog.Combo1[combo]->currentText(), shown);
        if (choose >= 0) {
            // As a pick from the open list: the selection moves (when it differs), then the
            // list reports the item picked.
            dialog.Combo1[combo]->setCurrentIndex(choose);
            // Rows that pick the item already shown (ANI 7 picked as item 1) get no
            // currentIndexChanged from setCurrentIndex. Their stored change can only come from
            // activated.
            emit dialog.Combo1[combo]->activated(choose);
        }
        dialog.CommandOK->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(Dtmf() == expected);
    }

    // The own ID: stored text and length -> shown -> typed (or nothing) -> stored after OK.
    void ownId_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("afterId");
        QTest::addColumn<int>("afterLength");
        const QChar nul(0);
        // The stored text is shown padded or cut to the stored length: "7" with length 3 shows
        // "700", and "12345" with length 9 shows "123". A non-numeric "AB1" shows "000". Untouched
        // rows keep the stored text exactly.
        QTest::newRow("default") << QString("000") + nul + " " << 3 << "000"
                                 << "" << QString("000") + nul + " " << 3;
        QTest::newRow("7 of 3 kept") << QString("7") + nul + "   " << 3 << "700"
                                     << "" << QString("7") + nul + "   " << 3;
        QTest::newRow("not numeric") << QString("AB1") + nul + " " << 3 << "000"
                                     << "" << QString("AB1") + nul + " " << 3;
        QTest::newRow("empty of 4") << QString("     ") << 4 << "0000"
                                    << "" << QString("     ") << 4;
        QTest::newRow("length outside") << QString("12345") << 9 << "123"
                                        << "" << QString("12345") << 9;
        // A typed ID is padded with zeros to three digits and followed by a NUL: "7" becomes
        // "700". Four digits store length 4, and five digits fill the field with no NUL.
        QTest::newRow("typed 7") << QString("000") + nul + " " << 3 << "000"
                                 << "7" << QString("700") + nul + " " << 3;
        QTest::newRow("typed 12") << QString("000") + nul + " " << 3 << "000"
                                  << "12" << QString("120") + nul + " " << 3;
        QTest::newRow("typed 1234") << QString("000") + nul + " " << 3 << "000"
                                    << "1234" << QString("1234") + nul << 4;
        QTest::newRow("typed 12345 has no NUL") << QString("000") + nul + " " << 3 << "000"
                                                << "12345" << QString("12345") << 5;
    }
    void ownId() {
        QFETCH(QString, stored);
        QFETCH(int, length);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, afterId);
        QFETCH(int, afterLength);
        Dtmf().OwnId = stored;
        Dtmf().OwnIdLength = Integer(length);
        FrmDTMF dialog;
        QCOMPARE(dialog.Text3->text(), shown);
        if (!typed.isEmpty()) {
            dialog.Text3->selectAll();
            QTest::keyClicks(dialog.Text3, typed);
        }
        dialog.CommandOK->click(); // the box still has the focus: OK fits the ID itself
        QCOMPARE(Dtmf().OwnId, afterId);
        QCOMPARE(int(Dtmf().OwnIdLength), afterLength);
    }

    // Codes are shown with "*" and "#" for the stored "E" and "F", cut to their length, and
    // stored back only when their box changed.
    void codes() {
        // Each code memory is 24 padded characters plus a length. A lower-case "e" is shown as it
        // is, the length cuts "12345XYZ" to "123", and a negative length shows an empty box.
        Dtmf().CodeMemory[0] = {QStringLiteral("ABCEF").leftJustified(24), 5};
        Dtmf().CodeMemory[1] = {QStringLiteral("1e2").leftJustified(24), 3};
        Dtmf().CodeMemory[2] = {QStringLiteral("12345XYZ").leftJustified(24), 3}; // bytes past the length
        Dtmf().CodeMemory[3] = {QStringLiteral("999").leftJustified(24), -4};
        // The kill code is padded to 14 characters and shown in Text2[18], with its "E" shown as
        // "*".
        Dtmf().KillCode = {QStringLiteral("12E").leftJustified(14), 3};
        const QByteArray before = SettingsBytes();
        {
            FrmDTMF dialog;
            QCOMPARE(dialog.Text2[0]->text(), QStringLiteral("ABC*#"));
            QCOMPARE(dialog.Text2[1]->text(), QStringLiteral("1e2"));
            QCOMPARE(dialog.Text2[2]->text(), QStringLiteral("123"));
            QCOMPARE(dialog.Text2[3]->text(), QString());
            QCOMPARE(dialog.Text2[18]->text(), QStringLiteral("12*"));
            dialog.CommandOK->click();
        }
        // An OK after only showing must leave every byte as it was, the odd entries above
        // included.
        QCOMPARE(SettingsBytes(), before);

        FrmDTMF dialog;
        // "9#" is stored as "9F" with length 2, and Text2[19] holds the stun code. The cleared box
        // 0 stores 24 blanks with length 0, while untouched box 1 keeps its lower-case "1e2".
        dialog.Text2[2]->setText(QStringLiteral("9#"));
        dialog.Text2[5]->setText(QStringLiteral("ABC*#"));
        dialog.Text2[19]->setText(QStringLiteral("*1"));
        dialog.Text2[0]->clear();
        dialog.CommandOK->click();
        QCOMPARE(Dtmf().CodeMemory[2], (DtmfCodeEntry{QStringLiteral("9F").leftJustified(24), 2}));
        QCOMPARE(Dtmf().CodeMemory[5], (DtmfCodeEntry{QStringLiteral("ABCEF").leftJustified(24), 5}));
        QCOMPARE(Dtmf().CodeMemory[0], (DtmfCodeEntry{QString(24, QLatin1Char(' ')), 0}));
        QCOMPARE(Dtmf().StunCode, (DtmfShortCode{QStringLiteral("E1").leftJustified(14), 2}));
        QCOMPARE(Dtmf().CodeMemory[1].DtmfCode, QStringLiteral("1e2").leftJustified(24));
    }

    // Every way in keeps a code box to 0-9, A-D, * and # (small a-d as capitals) and its
    // length, and the own ID to digits.
    void typingAndPasting_data() {
        // Text2 boxes 18 and 19 take 14 characters; the lower code boxes take 24.
        QTest::addColumn<int>("box"); // Text2 index, or -1 for the own ID
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("result");
        // Typed characters outside the set are dropped one by one, so "1e x.2" leaves "12".
        QTest::newRow("typed letters and symbols") << 0 << false << "abc*#"
                                                   << "ABC*#";
        QTest::newRow("typed outside the set") << 0 << false << "1e x.2"
                                               << "12";
        QTest::newRow("typed past 24") << 17 << false << QString(30, '5') << QString(24, '5');
        QTest::newRow("typed past 14") << 18 << false << QString(20, '1') << QString(14, '1');
        QTest::newRow("pasted code") << 3 << true << "12*#ab"
                                     << "12*#AB";
        // A paste holding any character outside the set is dropped whole, unlike typing, which
        // filters: "12E4" leaves the box empty.
        QTest::newRow("pasted with a bad character") << 3 << true << "12E4"
                                                     << "";
        QTest::newRow("pasted with a blank") << 3 << true << "12 4"
                                             << "";
        // A paste that is too long is cut to the box's 14 characters rather than dropped.
        QTest::newRow("pasted past 14") << 19 << true << QString(15, '1') << QString(14, '1');
        QTest::newRow("ID typed") << -1 << false << "1a2#3"
                                  << "123";
        QTest::newRow("ID pasted letters") << -1 << true << "12a"
                                           << "";
        QTest::newRow("ID pasted digits") << -1 << true << "4567"
                                          << "4567";
    }
    void typingAndPasting() {
        QFETCH(int, box);
        QFETCH(bool, paste);
        QFETCH(QString, input);
        QFETCH(QString, result);
        FrmDTMF dialog;
        QLineEdit* edit = box < 0 ? dialog.Text3 : dialog.Text2[box];
        edit->clear();
        if (paste) {
            // Goes through the system clipboard, so the paste passes through the box's own input
            // handling.
            QGuiApplication::clipboard()->setText(input);
            edit->paste();
        } else {
            QTest::keyClicks(edit, input);
        }
        QCOMPARE(edit->text(), result);
        // Ctrl+V is dropped like the other clipboard keys.
        QGuiApplication::clipboard()->setText(QStringLiteral("1"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), result);
    }

    void killEqualToStunIsRefused() {
        // The stun code starts as "99", so the later accept proves it was replaced by the new
        // "12".
        Dtmf().StunCode = {QStringLiteral("99").leftJustified(14), 2};
        const QByteArray before = SettingsBytes();
        FrmDTMF dialog;
        ShowActive(dialog);
        dialog.Text2[18]->setText(QStringLiteral("12"));
        dialog.Text2[19]->setText(QStringLiteral("12"));
        // Focus is put on box 3 first, so the test can see the refusal move it back to the kill
        // box.
        MoveFocus(dialog.Text2[3]);
        {
            // Exactly one message, language text 3001, is expected when kill and stun are both
            // "12".
            ScriptedMessages messages{{ModFunLang::GetLangText(3001)}};
            dialog.CommandOK->click();
        }
        // A refusal keeps the dialog open, focuses the kill box and writes none of the edits.
        QVERIFY(dialog.isVisible());
        QCOMPARE(QApplication::focusWidget(), dialog.Text2[18]);
        QCOMPARE(SettingsBytes(), before);

        // An empty kill code goes with any stun code.
        dialog.Text2[18]->clear();
        // With the kill box cleared, the same stun code is accepted and the kill code is stored
        // with length 0.
        dialog.CommandOK->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Dtmf().StunCode, (DtmfShortCode{QStringLiteral("12").leftJustified(14), 2}));
        QCOMPARE(Dtmf().KillCode.CodeLength, Integer(0));
    }

    // Showing and cancelling leave the document as it was, values no list holds included.
    void cancelChangesNothing() {
        // Values no list holds, and an own ID with a letter and a length past its text, check that
        // merely showing the dialog rewrites nothing.
        DtmfData& d = Dtmf();
        d.AniMode = 7;
        d.GroupDigit = 255;
        d.SeparatorDigit = 3;
        d.SendTimeIndex = -2;
        d.PauseTime = 80;
        d.PreSendDelay = 0;
        d.SideTone = 2;
        d.OwnIdLength = 9;
        d.OwnId = QStringLiteral("x7");
        // Marks the current data as saved, so IsDataChanged reports only what happens afterwards.
        ModPreFile::PrepareSavedCopy();
        QVERIFY(!ModPreFile::IsDataChanged());
        const QByteArray before = SettingsBytes();
        // Both ways out, the Cancel button and closing the window, must reject the dialog and
        // leave data and saved state alone.
        for (const bool byClose : {false, true}) {
            FrmDTMF dialog;
            ShowActive(dialog);
            QVERIFY(!dialog.Check1->isChecked());
            if (byClose)
                dialog.close();
            else
                dialog.CommandCancel->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(SettingsBytes(), before);
            QVERIFY(!ModPreFile::IsDataChanged());
        }
        // An OK without edits keeps them too.
        FrmDTMF dialog;
        dialog.CommandOK->click();
        QCOMPARE(SettingsBytes(), before);
        QVERIFY(!ModPreFile::IsDataChanged());
    }

    void sideTone() {
        // A stored side tone of 2 shows unchecked. One click checks the box, and OK stores 1.
        Dtmf().SideTone = 2;
        FrmDTMF dialog;
        QVERIFY(!dialog.Check1->isChecked());
        dialog.Check1->click();
        dialog.CommandOK->click();
        QCOMPARE(Dtmf().SideTone, Integer(1));
    }

    // ANI codes built with the own ID and the separator follow them; other codes stay.
    void rewrites_data() {
        QTest::addColumn<int>("separator");  // Combo1(5) item at the start
        QTest::addColumn<QString>("id");     // own ID at the start
        QTest::addColumn<QString>("change"); // "sep:<item>" or "id:<typed>"
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("after");
        // Only codes ending in separator "A" plus the own ID are rewritten. Left alone are
        // "123A001" (another ID), "1234000" (no separator), "456B000" (another separator) and
        // "A00" (shorter than the ID).
        const QStringList codes{"123A000", "A000", "123A001", "1234000", "456B000", "456A555", "A00"};
        QTest::newRow("separator A to B")
            << 0 << "000"
            << "sep:1" << codes
            << QStringList{"123B000", "B000", "123A001", "1234000", "456B000", "456A555", "A00"};
        QTest::newRow("ID 000 to 123")
            << 0 << "000"
            << "id:123" << codes
            << QStringList{"123A123", "A123", "123A001", "1234000", "456B000", "456A555", "A00"};
        // A typed "7" is applied as "700", padded to the three digits of the ID.
        QTest::newRow("ID typed 7 is 700")
            << 0 << "000"
            << "id:7" << codes
            << QStringList{"123A700", "A700", "123A001", "1234000", "456B000", "456A555", "A00"};
        QTest::newRow("ID to 4 digits")
            << 0 << "000"
            << "id:1234" << codes
            << QStringList{"123A1234", "A1234", "123A001", "1234000", "456B000", "456A555", "A00"};
        // Tabbing through the ID box without a change, or typing the same ID again, leaves every
        // code as it was.
        QTest::newRow("unchanged ID tabbed through") << 0 << "000"
                                                     << "id:" << codes << codes;
        QTest::newRow("same ID typed again") << 0 << "000"
                                             << "id:000" << codes << codes;
        // With separator item 4 ("*"), codes ending "*555" follow the new ID, while "456A555"
        // keeps its other separator.
        QTest::newRow("ID 555 to 123 with star") << 4 << "555"
                                                 << "id:123" << QStringList{"456*555", "*555", "456A555"}
                                                 << QStringList{"456*123", "*123", "456A555"};
    }
    void rewrites() {
        QFETCH(int, separator);
        QFETCH(QString, id);
        QFETCH(QString, change);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, after);
        // The separator is stored as 10 plus the item index, so item 0 is "A" (10) and item 4 is
        // "*" (14).
        Dtmf().SeparatorDigit = Integer(10 + separator);
        Dtmf().OwnId = id;
        Dtmf().OwnIdLength = Integer(id.size());
        FrmDTMF dialog;
        ShowActive(dialog);
        for (int i = 0; i < codes.size(); ++i)
            dialog.Text2[i]->setText(codes[i]);
        dialog.Text2[16]->setText(codes[0]); // the PTT-ID codes take part ...
        dialog.Text2[18]->setText(codes[1]); // ... the kill code does not
        const QString value = change.section(QLatin1Char(':'), 1);
        if (change.startsWith(QLatin1String("sep"))) {
            // A separator change rewrites the codes at once, with no need for a focus change.
            dialog.Combo1[5]->setCurrentIndex(value.toInt());
        } else {
            // An ID change is applied when the focus leaves Text3, which is why the focus is moved
            // on to Combo1[1] after typing.
            MoveFocus(dialog.Text3);
            if (!value.isEmpty()) {
                dialog.Text3->selectAll();
                QTest::keyClicks(dialog.Text3, value);
            }
            MoveFocus(dialog.Combo1[1]);
        }
        QStringList shown;
        for (int i = 0; i < codes.size(); ++i)
            shown << dialog.Text2[i]->text();
        QCOMPARE(shown, after);
        QCOMPARE(dialog.Text2[16]->text(), after[0]);
        // Box 18 holds "A000", which ends in the separator and ID, yet it is not rewritten: the
        // kill code takes no part.
        QCOMPARE(dialog.Text2[18]->text(), codes[1]);
        // A second change starts from the new ID.
        if (change == QLatin1String("id:123")) {
            // A second change from "123" to "456" rewrites "A123" to "A456". The rewrite therefore
            // matches the ID last applied, not the one stored at opening.
            MoveFocus(dialog.Text3);
            dialog.Text3->selectAll();
            QTest::keyClicks(dialog.Text3, QStringLiteral("456"));
            MoveFocus(dialog.Combo1[1]);
            QCOMPARE(dialog.Text2[1]->text(), after[1].left(1) + QStringLiteral("456"));
        }
    }

    // The composer writes code, separator and own ID as shown into the code box that last had
    // the focus; Cancel writes nothing.
    void composer_data() {
        // The remaining columns are the separator item, the ID typed, the code typed in the
        // composer, whether it is closed with OK, the box that should receive the result, and that
        // box's expected text.
        QTest::addColumn<int>("focusBox"); // -1: no code box had the focus
        QTest::addColumn<int>("separator");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("result");
        // With no code box focused yet, the result goes to box 0: code "12" padded to "120", then
        // separator "A", then ID "000".
        QTest::newRow("no focus yet: M1") << -1 << 0 << "000"
                                          << "12" << true << 0 << "120A000";
        // A five-digit ID is written whole after the code and the "B" separator.
        QTest::newRow("five-digit ID") << 5 << 1 << "12345"
                                       << "007" << true << 5 << "007B12345";
        QTest::newRow("PTT-ID begin") << 16 << 4 << "000"
                                      << "5" << true << 16 << "500*000";
        // Nothing typed leaves the composer's "000", followed by "#" (item 5) and the ID "321".
        QTest::newRow("PTT-ID end") << 17 << 5 << "321"
                                    << "" << true << 17 << "000#321";
        // Cancel leaves the target box with the "99" written below.
        QTest::newRow("cancel") << 3 << 0 << "000"
                                << "123" << false << 3 << "99";
    }
    void composer() {
        QFETCH(int, focusBox);
        QFETCH(int, separator);
        QFETCH(QString, id);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(int, target);
        QFETCH(QString, result);
        FrmDTMF dialog;
        ShowActive(dialog);
        // The target box is preloaded with "99", so a write is visible and the Cancel row proves
        // that nothing was written.
        dialog.Text2[target]->setText(QStringLiteral("99"));
        // Separator and ID as the user left them, not yet confirmed.
        dialog.Combo1[5]->setCurrentIndex(separator);
        MoveFocus(dialog.Text3);
        dialog.Text3->selectAll();
        QTest::keyClicks(dialog.Text3, id);
        if (focusBox >= 0)
            MoveFocus(dialog.Text2[focusBox]);
        // The focus leaves the code box for the button before the click, as a real click would
        // move it, so the dialog has seen which code box was last focused.
        MoveFocus(dialog.CommandSpecial);
        QStringList seen; // title, call type, code at opening
        // The handler is set up before the click because the composer runs modally inside the
        // click.
        WhenModal<FrmDTMFSpecial>([&](FrmDTMFSpecial* composer) {
            seen << composer->windowTitle() << composer->Combo1[0]->currentText() << composer->Text1->text();
            composer->Text1->setFocus(Qt::TabFocusReason);
            if (!typed.isEmpty()) {
                composer->Text1->selectAll();
                QTest::keyClicks(composer->Text1, typed);
            }
            (ok ? composer->CommandOK : composer->CommandCancel)->click();
        });
        dialog.CommandSpecial->click();
        // The composer always opens with the same title, the "ANI" type and the code "000",
        // whatever separator and ID were left.
        QCOMPARE(seen, (QStringList{"DTMF Special Call", "ANI", "000"}));
        QCOMPARE(dialog.Text2[target]->text(), result);
        // CodeBoxIndex records the box the composer writes to, falling back to 0 when no code box
        // had the focus.
        QCOMPARE(dialog.CodeBoxIndex, focusBox < 0 ? 0 : focusBox);
        // Nothing reaches the document before the DTMF dialog's OK.
        QCOMPARE(Dtmf().CodeMemory[0].DtmfCodeLength, Integer(0));
    }

    // The composer is for code memories and PTT-ID codes only.
    void composerNotForKillOrStun() {
        FrmDTMF dialog;
        ShowActive(dialog);
        bool opened = false;
        WhenModal<FrmDTMFSpecial>([&opened](FrmDTMFSpecial* composer) {
            opened = true;
            composer->reject();
        });
        // Neither the kill box (18) nor the stun box (19) opens the composer, even with the focus
        // on it.
        for (int box : {18, 19}) {
            MoveFocus(dialog.Text2[box]);
            dialog.CommandSpecial->click();
            QVERIFY(!opened);
        }
        // The same poll sees the composer a code memory opens.
        MoveFocus(dialog.Text2[0]);
        dialog.CommandSpecial->click();
        QVERIFY(opened);
    }

    void composerCode_data() {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");      // while typing
        QTest::addColumn<QString>("afterwards"); // after the focus left
        // The composer's code takes up to three digits and is padded with zeros once the focus
        // leaves: "5" becomes "500", and an empty box becomes "000".
        QTest::newRow("typed digits") << false << "5"
                                      << "5"
                                      << "500";
        QTest::newRow("typed letters dropped") << false << "a1*2b"
                                               << "12"
                                               << "120";
        QTest::newRow("typed past 3") << false << "12345"
                                      << "123"
                                      << "123";
        QTest::newRow("emptied") << false << ""
                                 << ""
                                 << "000";
        QTest::newRow("pasted digits") << true << "42"
                                       << "42"
                                       << "420";
        // As in the DTMF boxes, a paste with any letter is dropped whole, so the box stays empty
        // and pads to "000".
        QTest::newRow("pasted letters") << true << "4a"
                                        << ""
                                        << "000";
    }
    void composerCode() {
        QFETCH(bool, paste);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QFETCH(QString, afterwards);
        FrmDTMF dtmf;
        // The composer is built with the DTMF dialog as its parent and shown on its own, without
        // the Special button.
        FrmDTMFSpecial composer(&dtmf);
        ShowActive(composer);
        MoveFocus(composer.Text1);
        composer.Text1->clear();
        if (paste) {
            QGuiApplication::clipboard()->setText(input);
            composer.Text1->paste();
        } else {
            QTest::keyClicks(composer.Text1, input);
        }
        QCOMPARE(composer.Text1->text(), shown);
        // Moving the focus to OK is what applies the padding checked next.
        MoveFocus(composer.CommandOK);
        QCOMPARE(composer.Text1->text(), afterwards);
    }

    void textsInBothLanguages_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 1;
        QTest::newRow("Chinese") << 2;
    }
    void textsInBothLanguages() {
        QFETCH(int, language);
        // The language is chosen before the dialogs are built, so both are checked in that
        // language.
        ModFunLang::UseLanguage(language);
        FrmDTMF dialog;
        // Labels of the lists that hold no field have no text.
        QCOMPARE(MissingDialogTexts(&dialog, {"Label3_0", "Label3_13"}), QStringList());
        FrmDTMFSpecial composer(&dialog);
        QCOMPARE(MissingDialogTexts(&composer), QStringList());
        // One list item is checked in each language: item 5 of the send-duration list.
        QCOMPARE(dialog.Combo1[2]->itemText(5),
                 language == 2 ? QStringLiteral("500毫秒") : QStringLiteral("500ms"));
    }
};

// QTEST_MAIN generates main. The .moc include builds the meta-object for the Q_OBJECT test class
// declared in this .cpp.
QTEST_MAIN(tst_FrmDTMF)
#include "tst_FrmDTMF.moc"
