// The channel editor: an OK without edits keeps the record as it was, and what OK stores of the frequencies
// typed or left.
#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModShowFreFun.h"
#include "core/RecordCodec.h"
#include "link/ModComm.h"
#include "mainwindow/FrmCHEdit.h"
#include "support/ChannelEditorFixture.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Codeplug;

namespace {

// The image as a write would build it, or nothing when the build fails (its message is
// answered here).
QByteArray BuiltImage() {
    // Every message the build shows is answered Ok, so it cannot block. ClearCommData runs first
    // so nothing from an earlier build enters this one, and the responder is cleared before
    // returning.
    MessageBox::setResponder([](const QString&, MessageBox::Buttons, MessageBox::Icon, const QString&) {
        return MessageBox::Answer::Ok;
    });
    ModComm::ClearCommData();
    ModComm::ImageBuildOK = -1;
    ModComm::SetCommData();
    MessageBox::setResponder({});
    // A zero ImageBuildOK means the build failed, and the empty result tells the caller the
    // document could not be written; otherwise the first kImageSize bytes of RadioImage are
    // returned.
    if (!ModComm::ImageBuildOK)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(ModComm::RadioImage.data()), ModComm::kImageSize);
}

using Setter = std::function<void(ChannelRecord&)>;

} // namespace

// This registration lets a data row carry, as a Setter, the change it makes to the record.
Q_DECLARE_METATYPE(Setter)

class tst_FrmCHEdit : public ChannelEditorTestCase {
    Q_OBJECT

private slots:
    void init() { StartTest(); }
    // Opening the editor and pressing OK stores the record exactly as it was: values outside
    // the lists, a signalling the list does not offer, what the display cannot show as stored.
    void untouchedOkKeepsRecord_data() {
        // Each row gives the band, whether DTMF, two-tone and five-tone signalling are offered,
        // the channel to open and a change made to its record before opening. It also says whether
        // the document can then be built into an image. Only the row with values from a file
        // expects the build to fail.
        QTest::addColumn<int>("band");
        QTest::addColumn<bool>("signallingOffered");
        QTest::addColumn<int>("channel");
        QTest::addColumn<Setter>("set");
        QTest::addColumn<bool>("writable");
        QTest::newRow("defaults") << 1 << false << 5 << Setter([](ChannelRecord&) {}) << true;
        QTest::newRow("CTCSS and custom tone") << 1 << false << 5 << Setter([](ChannelRecord& r) {
            r.DecodeType = r.EncodeType = 1, r.DecodeCtcss = 12, r.EncodeCtcss = 51, r.CustomCtcss = 885;
            r.SquelchMode = 1, r.BusyLock = 2, r.Power = 2, r.Bandwidth = 1, r.StepIndex = 8;
            // A NUL and trailing spaces in the name must survive the OK unchanged.
            r.Name = QStringLiteral("AB") + QChar(0) + QStringLiteral("  ");
            r.TxInhibit = 1, r.ScanAdd = 0, r.Reverse = 1;
        }) << true;
        QTest::newRow("DCS inverted") << 1 << false << 5 << Setter([](ChannelRecord& r) {
            r.DecodeType = r.EncodeType = 2, r.DecodeDcs = 530, r.EncodeDcs = 18;
        }) << true;
        QTest::newRow("DTMF not offered, squelch 2")
            << 1 << false << 5
            << Setter([](ChannelRecord& r) { r.OptSignal = 1, r.DtmfIndex = 4, r.SquelchMode = 2; }) << true;
        QTest::newRow("5-tone not offered, squelch 4") << 1 << false << 5 << Setter([](ChannelRecord& r) {
            r.OptSignal = 3, r.FiveToneNo = 7, r.SquelchMode = 4, r.DecodeType = 1, r.FiveTonePttId = 2;
        }) << true;
        QTest::newRow("2-tone not offered")
            << 1 << false << 5
            << Setter([](ChannelRecord& r) { r.OptSignal = 2, r.TwoToneNo = 31, r.SquelchMode = 3; }) << true;
        QTest::newRow("signalling offered, entries absent") << 1 << true << 5 << Setter([](ChannelRecord& r) {
            r.OptSignal = 3, r.FiveToneNo = 7, r.DtmfPttId = 2, r.FiveTonePttId = 3, r.SquelchMode = 2;
        }) << true;
        QTest::newRow("outside the lists, from a file") << 1 << false << 5 << Setter([](ChannelRecord& r) {
            r.EncodeType = 176, r.DecodeType = 32, r.DtmfPttId = 116, r.FiveTonePttId = -1;
            r.BusyLock = 9, r.Power = 7, r.Bandwidth = 5, r.StepIndex = 12, r.SquelchMode = 9,
            r.OptSignal = 9;
            r.DecodeCtcss = 60, r.EncodeCtcss = -1, r.DecodeDcs = 1500, r.EncodeDcs = -5;
            r.TwoToneNo = 40, r.FiveToneNo = 300, r.DtmfIndex = 22, r.TxInhibit = 3, r.ScanAdd = 2;
            r.Reverse = 1, r.Talkaround = 1, r.CustomCtcss = 0;
        }) << false;
        QTest::newRow("outside the lists, from a radio") << 1 << false << 5 << Setter([](ChannelRecord& r) {
            r.EncodeType = 3, r.DecodeType = 3, r.DtmfPttId = 15, r.FiveTonePttId = 15, r.BusyLock = 7;
            r.Power = 3, r.Bandwidth = 3, r.SquelchMode = 255, r.OptSignal = 200, r.TwoToneNo = 255;
            r.FiveToneNo = 100, r.DecodeCtcss = 52, r.EncodeCtcss = 255, r.DecodeDcs = -1, r.EncodeDcs = 1024;
            r.CustomCtcss = -2;
        }) << true;
        QTest::newRow("tone types in force, indexes outside")
            << 1 << false << 5 << Setter([](ChannelRecord& r) {
                   r.DecodeType = 1, r.DecodeCtcss = 60, r.EncodeType = 2, r.EncodeDcs = 2000,
                   r.SquelchMode = 1;
               })
            << true;
        QTest::newRow("direction off, offset kept") << 1 << false << 5 << Setter([](ChannelRecord& r) {
            // Direction 0 with a stored offset of 000500000, which is 5 MHz: the offset goes
            // unused but must be kept.
            r.Direction = 0, r.OffsetFreq = QStringLiteral("000500000");
        }) << true;
        QTest::newRow("offset past 90 MHz") << 1 << false << 5 << Setter([](ChannelRecord& r) {
            // 009500000 is a 95 MHz offset.
            r.Direction = 1, r.OffsetFreq = QStringLiteral("009500000");
        }) << true;
        QTest::newRow("custom tone past 260 Hz")
            << 1 << false << 5 << Setter([](ChannelRecord& r) { r.CustomCtcss = 3000; }) << true;
        QTest::newRow("name outside the box filter")
            << 1 << false << 5 << Setter([](ChannelRecord& r) { r.Name = QStringLiteral("ab c "); }) << true;
        QTest::newRow("RT with its TX") << 1 << false << 203 << Setter([](ChannelRecord& r) {
            // Direction 3 makes the offset field hold the TX frequency itself, here 477 MHz on
            // channel 203.
            r.Direction = 3, r.OffsetFreq = QStringLiteral("047700000"), r.Talkaround = 1, r.ScanAdd = 0;
        }) << true;
        QTest::newRow("band 0, direction -") << 0 << false << 5 << Setter([](ChannelRecord& r) {
            // Direction 2 with offset 000050000, which is 0.5 MHz, in band 0.
            r.Direction = 2, r.OffsetFreq = QStringLiteral("000050000"), r.Power = 2, r.Bandwidth = 2;
        }) << true;
    }
    void untouchedOkKeepsRecord() {
        QFETCH(int, band);
        QFETCH(bool, signallingOffered);
        QFETCH(int, channel);
        QFETCH(Setter, set);
        // The scope guard puts the three signalling flags back to 0 when the test returns, also
        // when a failed check returns early, so no row leaks them into later rows.
        const auto flags = qScopeGuard(
            [] { ModMain::ShowDtmfFlag = ModMain::ShowTwoToneFlag = ModMain::ShowFiveToneFlag = 0; });
        ModMain::ShowDtmfFlag = ModMain::ShowTwoToneFlag = ModMain::ShowFiveToneFlag =
            signallingOffered ? 1 : 0;
        UseBand(band);
        MakeDocument({{3, "476.25"}, {5, "476.5"}});
        OptionsMain.OptionChannelNo1 = 150; // no such channel: an OK that changes nothing keeps it
        set(Channel(channel));
        // The reserved bytes get a pattern that differs from byte to byte, so any reserved byte
        // the OK rewrites shows in the encoded comparison.
        for (int i = 0; i < 100; ++i)
            Channel(channel).Reserved[size_t(i)] = Byte(i * 3);
        // These are snapshots of the encoded record, the whole channel table, the options and the
        // built image, each compared after the OK.
        const QByteArray record = RecordCodec::encodeChannel(Channel(channel));
        const ChannelTableArray table = ChannelTable;
        const OptionsRecord options = OptionsMain;
        const QByteArray image = BuiltImage();
        // The editor opens on the channel in CurrentChannelNumber.
        ModMain::CurrentChannelNumber = channel;
        {
            ScriptedMessages none;
            FrmCHEdit dlg;
            // The handler presses OK as soon as exec shows the dialog, with nothing changed.
            WhenModal<FrmCHEdit>([](FrmCHEdit* d) { d->CommandOK->click(); });
            QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        }
        // Hex with spaces makes a failing comparison show which byte differs.
        QCOMPARE(RecordCodec::encodeChannel(Channel(channel)).toHex(' '), record.toHex(' '));
        QVERIFY(ChannelTable == table);
        QCOMPARE(OptionsMain, options);
        // The image must build exactly when the row says the document is writable.
        QTEST(!image.isEmpty(), "writable");
        if (!image.isEmpty())
            QCOMPARE(BuiltImage(), image); // a document that could be written still can, the same
    }

    // A frequency that is no number (a damaged file) shows blank with one message for the
    // dialog; passing through the boxes and OK keep the channel as stored.
    void damagedFrequencyKept_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("rx");
        QTest::addColumn<QString>("offset");
        // `normals` lists the programmed channels, each at 476.5. In the last-normal-channel row,
        // channel 5 is the only one.
        QTest::addColumn<QList<int>>("normals");
        QTest::newRow("RX") << 1 << 5 << "04X612500"
                            << "000075000" << QList<int>{3, 5};
        QTest::newRow("offset") << 1 << 5 << "047650000"
                                << "0000?0000" << QList<int>{3, 5};
        QTest::newRow("both") << 1 << 5 << "ZZZZZZZZZ"
                              << "ZZZZZZZZZ" << QList<int>{3, 5};
        QTest::newRow("both, band 0") << 0 << 5 << "ZZZZZZZZZ"
                                      << "ZZZZZZZZZ" << QList<int>{3, 5};
        QTest::newRow("last normal channel") << 1 << 5 << "04X612500"
                                             << "000075000" << QList<int>{5};
        QTest::newRow("VFO") << 1 << 202 << "04X612500"
                             << "0000?0000" << QList<int>{3, 5};
    }
    void damagedFrequencyKept() {
        QFETCH(int, band);
        QFETCH(int, channel);
        QFETCH(QString, rx);
        QFETCH(QString, offset);
        QFETCH(QList<int>, normals);
        UseBand(band);
        QList<std::pair<int, QString>> doc;
        for (int n : normals)
            doc.append({n, QStringLiteral("476.5")});
        MakeDocument(doc);
        ChannelRecord& r = Channel(channel);
        // The damaged strings are written into the record after MakeDocument, as a damaged file
        // would hold them.
        r.RxFreq = rx, r.OffsetFreq = offset, r.Direction = 1;
        const QByteArray record = RecordCodec::encodeChannel(r);
        const ChannelTableArray table = ChannelTable;
        ModMain::CurrentChannelNumber = channel;
        // The editor must show the message once while it is built, and done() checks it was
        // consumed.
        ScriptedMessages opening{{QStringLiteral("Not IsNumeric")}};
        FrmCHEdit dlg;
        QVERIFY(opening.done());
        // Each box is blank exactly when its stored string is not numeric, so the RX row shows a
        // blank RX box beside a filled offset box, and the offset row the reverse.
        QCOMPARE(dlg.Text1[0]->text().isEmpty(), !ModShowFreFun::IsStoredFreqNumeric(rx));
        QCOMPARE(dlg.Text1[1]->text().isEmpty(), !ModShowFreFun::IsStoredFreqNumeric(offset));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        {
            ScriptedMessages none;
            // Giving each enabled box the focus in turn makes the previous one lose it, as tabbing
            // would, so each box's leaving handling runs. Disabled boxes are skipped because they
            // cannot take the focus.
            for (QWidget* w : {static_cast<QWidget*>(dlg.Text1[0]), static_cast<QWidget*>(dlg.Combo2),
                               static_cast<QWidget*>(dlg.Text1[1]), static_cast<QWidget*>(dlg.Text1[10]),
                               static_cast<QWidget*>(dlg.Text2), static_cast<QWidget*>(dlg.CommandOK)})
                if (w->isEnabled())
                    w->setFocus();
            dlg.CommandOK->click();
        }
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The record and the table must stay byte-identical: a blank display must turn into
        // neither a stored blank nor a deleted channel.
        QCOMPARE(RecordCodec::encodeChannel(Channel(channel)).toHex(' '), record.toHex(' '));
        QVERIFY(ChannelTable == table);
    }

    // A used channel whose stored RX frequency reads as none (only a file carries one) shows a
    // blank RX box; the untouched OK keeps it where it is, and the options' channels with it.
    // So does a channel not programmed: its used flag holds anything but 1.
    void noneFrequencyKept_data() {
        QTest::addColumn<QString>("rx");
        QTest::addColumn<int>("used");
        // These stored RX strings read as no frequency; the rows after them pair a valid RX with a
        // used flag other than 1.
        QTest::newRow("blanks") << "         " << 1;
        QTest::newRow("erased record") << "FFFFFFFFF" << 1;
        QTest::newRow("NUL first") << QChar(0) + QStringLiteral("46250000") << 1;
        QTest::newRow("stored unused") << "047650000" << 0;
        QTest::newRow("used flag 2") << "047650000" << 2;
        QTest::newRow("used flag -1") << "047650000" << -1;
        QTest::newRow("used flag 0x3737") << "047650000" << 0x3737;
    }
    void noneFrequencyKept() {
        QFETCH(QString, rx);
        QFETCH(int, used);
        MakeDocument({{3, "476.25"}, {5, "476.5"}, {9, "477"}});
        Channel(5).RxFreq = rx;
        Channel(5).Used = Integer(used);
        OptionsMain.OptionChannelNo1 = 4; // channel 5
        OptionsMain.OptionChannelNo2 = 8; // channel 9
        // The whole data file is encoded beforehand, so the channel and the options' channel
        // indexes are compared in one go.
        const QByteArray file = RecordCodec::encodeDataFile(DataHeaderMain, ChannelTable);
        ModMain::CurrentChannelNumber = 5;
        ScriptedMessages none;
        FrmCHEdit dlg;
        QVERIFY(dlg.Text1[0]->text().isEmpty());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // Every enabled widget that takes Tab focus gets the focus and then loses it, as a user
        // passing through the whole dialog would.
        for (QWidget* w : dlg.findChildren<QWidget*>())
            if (w->isEnabled() && w->focusPolicy() & Qt::TabFocus)
                w->setFocus();
        dlg.CommandOK->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Six channels means 3, 5 and 9 plus the special channels 201 to 203, so channel 5 was not
        // deleted.
        QCOMPARE(int(ChannelCount), 6);
        QVERIFY(RecordCodec::encodeDataFile(DataHeaderMain, ChannelTable) == file);
    }

    // A channel not programmed becomes programmed once an RX frequency is typed, whatever its
    // used flag held.
    void notProgrammedTakesTypedFrequency_data() {
        QTest::addColumn<int>("used");
        QTest::newRow("0") << 0;
        QTest::newRow("2") << 2;
        QTest::newRow("-1") << -1;
        QTest::newRow("0x3737") << 0x3737;
    }
    void notProgrammedTakesTypedFrequency() {
        QFETCH(int, used);
        MakeDocument({{3, "476.25"}, {5, "476.5"}});
        Channel(5).Used = Integer(used);
        ModMain::CurrentChannelNumber = 5;
        ScriptedMessages none;
        FrmCHEdit dlg;
        // Combo1[5] is disabled while the RX box is empty and enabled as soon as a frequency is
        // typed.
        QVERIFY(!dlg.Combo1[5]->isEnabled());
        QTest::keyClicks(dlg.Text1[0], QStringLiteral("477"));
        QVERIFY(dlg.Combo1[5]->isEnabled());
        dlg.CommandOK_Click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(int(Channel(5).Used), 1);
        // 477 is stored as 047700000: the frequency in units of 10 Hz, zero-padded to nine digits,
        // just as 476.5 becomes 047650000.
        QCOMPARE(Channel(5).RxFreq, QStringLiteral("047700000"));
        // Channel 5 now counts as programmed, alongside 3 and the special channels.
        QCOMPARE(Numbers(), (QList<int>{3, 5, 201, 202, 203}));
    }

    // What is typed beside such a blank RX box is not dropped without a word: a TX frequency
    // or an offset asks for the RX frequency, with the focus in its box, and nothing is stored
    // until one is typed; then OK stores them together.
    void noneFrequencyNeededForTyped_data() {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("rx");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("typed"); // into the offset box, which holds the TX itself for "TX"
        const QList<std::pair<const char*, QString>> stored{
            {"blanks", QStringLiteral("         ")},
            {"erased record", QStringLiteral("FFFFFFFFF")},
            {"NUL first", QChar(0) + QStringLiteral("46250000")}};
        // Each stored string gets two rows. In the TX row, direction 3 with 477.5 typed as the TX
        // itself; in the offset row, direction 1 with a 1 MHz offset typed. Both end at TX 477.5
        // once RX 476.5 is typed, since 476.5 + 1 = 477.5.
        for (const auto& [name, rx] : stored) {
            QTest::addRow("%s, TX typed", name) << 5 << rx << 3 << "477.5";
            QTest::addRow("%s, offset typed", name) << 5 << rx << 1 << "1";
        }
        QTest::newRow("VFO, blanks, offset typed") << 202 << "         " << 1 << "1";
    }
    void noneFrequencyNeededForTyped() {
        QFETCH(int, channel);
        QFETCH(QString, rx);
        QFETCH(int, direction);
        QFETCH(QString, typed);
        MakeDocument({{3, "476.25"}, {5, "476.5"}});
        Channel(channel).RxFreq = rx;
        const ChannelTableArray table = ChannelTable;
        ModMain::CurrentChannelNumber = channel;
        FrmCHEdit dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // Set by code: only the NUL-first record shows these two enabled.
        dlg.Combo2->setCurrentIndex(direction);
        dlg.Text1[1]->setText(typed);
        {
            // The refusal is one message. A VFO channel, numbered above 200, gets the literal VFO
            // text instead of language text 2001.
            ScriptedMessages needed{
                {channel > 200 ? QStringLiteral("VFO can't be null!") : ModFunLang::GetLangText(2001)}};
            dlg.CommandOK->click();
        }
        // The dialog stays open with the focus in the RX box, and the table is still unchanged.
        QVERIFY(dlg.isVisible());
        QCOMPARE(QApplication::focusWidget(), dlg.Text1[0]);
        QVERIFY(ChannelTable == table);
        QTest::keyClicks(dlg.Text1[0], QStringLiteral("476.5"));
        {
            ScriptedMessages none;
            // Tabbing from the RX box up to OK runs each box's leaving handling before the click,
            // with no message expected.
            while (QApplication::focusWidget() != dlg.CommandOK)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::mouseClick(dlg.CommandOK, Qt::LeftButton);
        }
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The RX typed now and the TX or offset typed earlier are stored together.
        QCOMPARE(Channel(channel).RxFreq, QStringLiteral("047650000"));
        QCOMPARE(ModShowFreFun::GetTxFreqText(Channel(channel)), QStringLiteral("477.50000"));
    }

    // Such a channel goes once the user types in its blank RX box and clears it.
    void blankChannelDeleted_data() {
        QTest::addColumn<QString>("rx");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged") << "04X612500"
                                 << "Not IsNumeric";
        // Only the damaged record shows the Not IsNumeric message on opening; the erased and
        // NUL-first ones open silently.
        QTest::newRow("erased record") << "FFFFFFFFF" << QString();
        QTest::newRow("NUL first") << QChar(0) + QStringLiteral("46250000") << QString();
    }
    void blankChannelDeleted() {
        QFETCH(QString, rx);
        QFETCH(QString, message);
        MakeDocument({{3, "476.25"}, {5, "476.5"}});
        Channel(5).RxFreq = rx;
        ModMain::CurrentChannelNumber = 5;
        ScriptedMessages opening;
        if (!message.isEmpty())
            opening.expect(message);
        FrmCHEdit dlg;
        // Typing 4 and deleting it is an edit that leaves the RX box empty. OK then deletes
        // channel 5, leaving 3 and the special channels.
        QTest::keyClicks(dlg.Text1[0], QStringLiteral("4"));
        QTest::keyClick(dlg.Text1[0], Qt::Key_Backspace);
        QVERIFY(dlg.Text1[0]->text().isEmpty());
        dlg.CommandOK_Click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Numbers(), (QList<int>{3, 201, 202, 203}));
    }

    // A pick stores the item picked, also the one already shown; the fields not touched keep
    // their values, also those outside the lists.
    void pickStoresOnlyThatField() {
        MakeDocument({{5, "476.5"}});
        ChannelRecord& r = Channel(5);
        // Power 7 and BusyLock 9 are stored first; the checks below tie Combo1[2] to Power and
        // Combo1[13] to BusyLock.
        r.Power = 7, r.BusyLock = 9, r.SquelchMode = 2, r.OptSignal = 1, r.EncodeType = 3, r.DecodeCtcss = 60;
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        // Power 7 shows as index 0, so setCurrentIndex(0) would change nothing. Emitting
        // activated(0) stands for the user picking the item already shown, which must store 0.
        QCOMPARE(dlg.Combo1[2]->currentIndex(), 0);
        emit dlg.Combo1[2]->activated(0);
        dlg.Combo1[13]->setCurrentIndex(1);
        ScriptedMessages none;
        dlg.CommandOK_Click();
        QCOMPARE(int(r.Power), 0);
        QCOMPARE(int(r.BusyLock), 1);
        // Only Power and BusyLock may change; the untouched fields keep the values set above.
        QCOMPARE(int(r.SquelchMode), 2);
        QCOMPARE(int(r.OptSignal), 1);
        QCOMPARE(int(r.EncodeType), 3);
        QCOMPARE(int(r.DecodeCtcss), 60);
    }

    // Moving through the boxes is no edit: leaving the offset and the custom tone box corrects
    // nothing the user did not type, so only the field typed changes.
    void passingThroughChangesOnlyWhatIsTyped_data() {
        QTest::addColumn<QString>("typed"); // into the last name box, which then moves on
        QTest::addColumn<QString>("name");
        QTest::newRow("Tab through every control") << QString() << QStringLiteral("AB   ");
        QTest::newRow("name typed, focus on the tone box") << QStringLiteral("Z") << QStringLiteral("AB  Z");
    }
    void passingThroughChangesOnlyWhatIsTyped() {
        QFETCH(QString, typed);
        MakeDocument({{5, "476.5"}});
        ChannelRecord& r = Channel(5);
        r.Name = QStringLiteral("AB   ");
        // The 95 MHz offset and the custom tone 3000 lie past what the boxes accept, so a
        // correction made on leaving those boxes would show in the record.
        r.Direction = 1, r.OffsetFreq = QStringLiteral("009500000"), r.CustomCtcss = 3000;
        ChannelRecord expected = r;
        QFETCH(QString, name);
        // The expected record is the stored one with only the name replaced, and everything else
        // must encode to the same bytes.
        expected.Name = name;
        ModMain::CurrentChannelNumber = 5;
        ScriptedMessages none;
        FrmCHEdit dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // An empty `typed` means tabbing from the RX box through every control to OK without
        // changing anything.
        if (typed.isEmpty()) {
            dlg.Text1[0]->setFocus();
            while (QApplication::focusWidget() != dlg.CommandOK)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else {
            // Typing Z into the last name box turns AB with three spaces into AB, two spaces and
            // Z, and the focus then moves on to Text2 by itself.
            dlg.Text1[6]->setFocus();
            QTest::keyClicks(dlg.Text1[6], typed);
            QCOMPARE(QApplication::focusWidget(), dlg.Text2);
        }
        QTest::mouseClick(dlg.CommandOK, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(RecordCodec::encodeChannel(Channel(5)).toHex(' '),
                 RecordCodec::encodeChannel(expected).toHex(' '));
    }

    // RX / TX / offset as OK stores them.
    void storeFrequencies_data() {
        // Each row starts from RX 462 with a 5 MHz offset, so the TX box shows 467. It gives what
        // is typed into RX and TX, whether the offset box is left before OK, and the direction, RX
        // and offset that OK must store.
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("rx");
        QTest::addColumn<QString>("tx");
        QTest::addColumn<bool>("leaveOffsetBox");
        QTest::addColumn<int>("storedDirection");
        QTest::addColumn<QString>("storedRx");
        QTest::addColumn<QString>("storedOffset");
        QTest::addColumn<bool>("twoBands"); // 400-450 and 450-490 MHz
        // Starting from RX 462, "+" 5 MHz (TX box 467).
        QTest::newRow("TX above RX") << 1 << "462.00000"
                                     << "467.00000" << false << 1 << "046200000"
                                     << "000500000" << false;
        // A TX equal to the RX stores direction 0 with a zero offset.
        QTest::newRow("TX equals RX") << 1 << "462.00000"
                                      << "462.00000" << false << 0 << "046200000"
                                      << "000000000" << false;
        // TX 460.5 below RX 462 stores direction 2 with a 1.5 MHz offset, 000150000.
        QTest::newRow("TX below RX") << 1 << "462.00000"
                                     << "460.50000" << false << 2 << "046200000"
                                     << "000150000" << false;
        // A null tx leaves the TX box as shown. RX 463 keeps direction + and the 5 MHz offset, so
        // the TX follows to 468 instead of staying at 467.
        QTest::newRow("RX changed, OK at once: TX follows")
            << 1 << "463.00000" << QString() << false << 1 << "046300000"
            << "000500000" << false;
        QTest::newRow("RX changed, offset box left first")
            << 1 << "463.00000" << QString() << true << 1 << "046300000"
            << "000500000" << false;
        // The offset field then holds the TX frequency itself.
        QTest::newRow("TX in another band") << 1 << "440.00000"
                                            << "468.00000" << false << 3 << "044000000"
                                            << "046800000" << true;
    }
    void storeFrequencies() {
        QFETCH(int, direction);
        QFETCH(QString, rx);
        QFETCH(QString, tx);
        QFETCH(bool, leaveOffsetBox);
        QFETCH(bool, twoBands);
        // The first band's upper edge and the second band's lower edge both move to 450 MHz,
        // splitting the range into the two bands the column comment gives.
        if (twoBands) {
            ModMain::RxBandHigh[0] = ModMain::TxBandHigh[0] = 450;
            ModMain::RxBandLow[1] = ModMain::TxBandLow[1] = 450;
        }
        MakeDocument({{3, "450"}, {5, "462"}, {9, "470"}});
        Channel(5).Direction = Integer(direction);
        Channel(5).OffsetFreq = QStringLiteral("000500000");
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        // The dialog opens showing RX 462.00000, offset 5.00000 and TX 467.00000 in the TX box
        // Text1[10].
        QCOMPARE(dlg.Text1[0]->text(), QStringLiteral("462.00000"));
        QCOMPARE(dlg.Text1[1]->text(), QStringLiteral("5.00000"));
        QCOMPARE(dlg.Text1[10]->text(), QStringLiteral("467.00000"));
        dlg.Text1[0]->setText(rx);
        // A null tx, as opposed to an empty one, means the TX box keeps what it shows.
        if (!tx.isNull())
            dlg.Text1[10]->setText(tx);
        if (leaveOffsetBox)
            dlg.Text1_LostFocus(1);
        ScriptedMessages none;
        dlg.CommandOK_Click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Numbers(), QList<int>({3, 5, 9, 201, 202, 203}));
        QTEST(int(Channel(5).Direction), "storedDirection");
        QTEST(Channel(5).RxFreq, "storedRx");
        QTEST(Channel(5).OffsetFreq, "storedOffset");
    }

    // A new RX typed and OK clicked with the mouse stores what leaving the RX box with Enter
    // first stores: the TX follows the RX as the shown direction and offset say, never staying
    // on the old frequency as a made-up offset.
    void rxTypedOkRoutesAgree_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("offset"); // stored; for "TX" the TX frequency itself
        QTest::addColumn<QString>("tx");
        // The new RX 476.40625 must lead to these TX values: simplex keeps the TX equal to the RX,
        // + 5 gives 481.40625, - 1 gives 475.40625, and a given TX stays at 477.
        QTest::newRow("simplex") << 0 << "000000000"
                                 << "476.40625";
        QTest::newRow("+ 5 MHz") << 1 << "000500000"
                                 << "481.40625";
        QTest::newRow("- 1 MHz") << 2 << "000100000"
                                 << "475.40625";
        QTest::newRow("TX given") << 3 << "047700000"
                                  << "477.00000";
    }
    void rxTypedOkRoutesAgree() {
        QFETCH(int, direction);
        QFETCH(QString, offset);
        QFETCH(QString, tx);
        QList<ChannelRecord> stored;
        // The same typing is done twice, each time on a newly made document: first OK is clicked
        // at once, then after Enter. The two stored records must be byte-identical.
        for (bool enterFirst : {false, true}) {
            MakeDocument({{5, "476.5"}});
            Channel(5).Direction = Integer(direction);
            Channel(5).OffsetFreq = offset;
            ModMain::CurrentChannelNumber = 5;
            ScriptedMessages none;
            FrmCHEdit dlg;
            dlg.show();
            QVERIFY(QTest::qWaitForWindowActive(&dlg));
            dlg.Text1[0]->setFocus();
            // Selecting all first makes the typed frequency replace 476.5.
            dlg.Text1[0]->selectAll();
            QTest::keyClicks(dlg.Text1[0], QStringLiteral("476.40625"));
            if (enterFirst)
                QTest::keyClick(dlg.Text1[0], Qt::Key_Return);
            QTest::mouseClick(dlg.CommandOK, Qt::LeftButton);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(Channel(5).RxFreq, QStringLiteral("047640625"));
            QCOMPARE(ModShowFreFun::GetTxFreqText(Channel(5)), tx);
            stored << Channel(5);
        }
        QCOMPARE(RecordCodec::encodeChannel(stored[0]).toHex(' '),
                 RecordCodec::encodeChannel(stored[1]).toHex(' '));
    }

    void displayShowsTxFromDirection_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("txBox");
        QTest::newRow("+") << 1 << "000500000"
                           << "467.00000";
        QTest::newRow("-") << 2 << "000500000"
                           << "457.00000";
        QTest::newRow("TX") << 3 << "047000000"
                            << "470.00000";
        QTest::newRow("none") << 0 << "000500000"
                              << "462.00000";
    }
    // RX is 462 in every row. The TX box shows 462 + 5 = 467 and 462 - 5 = 457, the stored 470 for
    // direction 3, and the RX itself for direction 0 even though an offset is stored.
    void displayShowsTxFromDirection() {
        QFETCH(int, direction);
        QFETCH(QString, offset);
        MakeDocument({{5, "462"}});
        Channel(5).Direction = Integer(direction);
        Channel(5).OffsetFreq = offset;
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        QTEST(dlg.Text1[10]->text(), "txBox");
        // The direction combo's index is the stored direction value itself.
        QCOMPARE(dlg.Combo2->currentIndex(), direction);
        // Talkaround cannot be set on a channel with its own TX frequency.
        QCOMPARE(dlg.Check4[1]->isEnabled(), direction != 3);
    }
};

QTEST_MAIN(tst_FrmCHEdit)
#include "tst_FrmCHEdit.moc"
