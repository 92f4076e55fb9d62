#include "core/Codeplug.h"
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModShowFreFun.h"
#include "core/RecordCodec.h"
#include "link/ModComm.h"
#include "mainwindow/FrmCHEdit.h"
#include "mainwindow/frmMain.h"
#include "support/BandFixture.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace Codeplug;

namespace {

// A document holding the given channels (number, RX MHz) in this order, and the three
// special channels behind them.
void MakeDocument(const QList<std::pair<int, QString>>& channels, bool specials = true) {
    DataHeaderMain = DataFileHeader{};
    ChannelTable = ChannelTableArray{};
    ChannelCount = 0;
    for (const auto& [no, rx] : channels)
        ModFreDataFun::AppendChannel(ModFreDataFun::MakeChannelRecord(Integer(no), rx));
    if (specials)
        for (int no : {201, 202, 203})
            ModFreDataFun::AppendChannel(
                ModFreDataFun::MakeChannelRecord(Integer(no), QStringLiteral("476.5")));
    DataHeaderSaved = DataHeaderMain;
    ChannelTableSaved = ChannelTable;
}

ChannelRecord& Channel(int no) {
    for (int i = 0; i < ChannelCount; ++i)
        if (ChannelTable[i].ChannelNo == no)
            return ChannelTable[i];
    qFatal("channel %d missing", no);
}

QList<int> Numbers() {
    QList<int> n;
    for (int i = 0; i < ChannelCount; ++i)
        n << ChannelTable[i].ChannelNo;
    return n;
}

// The image as a write would build it, or nothing when the build fails (its message is
// answered here).
QByteArray BuiltImage() {
    MessageBox::setResponder([](const QString&, MessageBox::Buttons, MessageBox::Icon, const QString&) {
        return MessageBox::Answer::Ok;
    });
    ModComm::ClearCommData();
    ModComm::ImageBuildOK = -1;
    ModComm::SetCommData();
    MessageBox::setResponder({});
    if (!ModComm::ImageBuildOK)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(ModComm::RadioImage.data()), ModComm::kImageSize);
}

using Setter = std::function<void(ChannelRecord&)>;

} // namespace

Q_DECLARE_METATYPE(Setter)

class tst_FrmCHEdit : public QObject {
    Q_OBJECT
    TempProgramFolder Folder;

private slots:
    void init() {
        UseBand(1);
        ModMain::LanguageIndex = 1;
        ModMain::LanguageFilePath = QStringLiteral("\\language\\english.ini");
    }

    // Opening the editor and pressing OK stores the record exactly as it was: values outside
    // the lists, a signalling the list does not offer, what the display cannot show as stored.
    void untouchedOkKeepsRecord_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<bool>("signallingOffered");
        QTest::addColumn<int>("channel");
        QTest::addColumn<Setter>("set");
        QTest::addColumn<bool>("writable");
        QTest::newRow("defaults") << 1 << false << 5 << Setter([](ChannelRecord&) {}) << true;
        QTest::newRow("CTCSS and custom tone") << 1 << false << 5 << Setter([](ChannelRecord& r) {
            r.DecodeType = r.EncodeType = 1, r.DecodeCtcss = 12, r.EncodeCtcss = 51, r.CustomCtcss = 885;
            r.SquelchMode = 1, r.BusyLock = 2, r.Power = 2, r.Bandwidth = 1, r.StepIndex = 8;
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
            r.Direction = 0, r.OffsetFreq = QStringLiteral("000500000");
        }) << true;
        QTest::newRow("offset past 90 MHz") << 1 << false << 5 << Setter([](ChannelRecord& r) {
            r.Direction = 1, r.OffsetFreq = QStringLiteral("009500000");
        }) << true;
        QTest::newRow("custom tone past 260 Hz")
            << 1 << false << 5 << Setter([](ChannelRecord& r) { r.CustomCtcss = 3000; }) << true;
        QTest::newRow("name outside the box filter")
            << 1 << false << 5 << Setter([](ChannelRecord& r) { r.Name = QStringLiteral("ab c "); }) << true;
        QTest::newRow("RT with its TX") << 1 << false << 203 << Setter([](ChannelRecord& r) {
            r.Direction = 3, r.OffsetFreq = QStringLiteral("047700000"), r.Talkaround = 1, r.ScanAdd = 0;
        }) << true;
        QTest::newRow("band 0, direction -") << 0 << false << 5 << Setter([](ChannelRecord& r) {
            r.Direction = 2, r.OffsetFreq = QStringLiteral("000050000"), r.Power = 2, r.Bandwidth = 2;
        }) << true;
    }
    void untouchedOkKeepsRecord() {
        QFETCH(int, band);
        QFETCH(bool, signallingOffered);
        QFETCH(int, channel);
        QFETCH(Setter, set);
        const auto flags = qScopeGuard(
            [] { ModMain::ShowDtmfFlag = ModMain::ShowTwoToneFlag = ModMain::ShowFiveToneFlag = 0; });
        ModMain::ShowDtmfFlag = ModMain::ShowTwoToneFlag = ModMain::ShowFiveToneFlag =
            signallingOffered ? 1 : 0;
        UseBand(band);
        MakeDocument({{3, "476.25"}, {5, "476.5"}});
        OptionsMain.OptionChannelNo1 = 150; // no such channel: an OK that changes nothing keeps it
        set(Channel(channel));
        for (int i = 0; i < 100; ++i)
            Channel(channel).Reserved[size_t(i)] = Byte(i * 3);
        const QByteArray record = RecordCodec::encodeChannel(Channel(channel));
        const ChannelTableArray table = ChannelTable;
        const OptionsRecord options = OptionsMain;
        const QByteArray image = BuiltImage();
        ModMain::CurrentChannelNumber = channel;
        {
            ScriptedMessages none;
            FrmCHEdit dlg;
            WhenModal<FrmCHEdit>([](FrmCHEdit* d) { d->CommandOK->click(); });
            QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        }
        QCOMPARE(RecordCodec::encodeChannel(Channel(channel)).toHex(' '), record.toHex(' '));
        QVERIFY(ChannelTable == table);
        QCOMPARE(OptionsMain, options);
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
        r.RxFreq = rx, r.OffsetFreq = offset, r.Direction = 1;
        const QByteArray record = RecordCodec::encodeChannel(r);
        const ChannelTableArray table = ChannelTable;
        ModMain::CurrentChannelNumber = channel;
        ScriptedMessages opening{{QStringLiteral("Not IsNumeric")}};
        FrmCHEdit dlg;
        QVERIFY(opening.done());
        QCOMPARE(dlg.Text1[0]->text().isEmpty(), !ModShowFreFun::IsStoredFreqNumeric(rx));
        QCOMPARE(dlg.Text1[1]->text().isEmpty(), !ModShowFreFun::IsStoredFreqNumeric(offset));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        {
            ScriptedMessages none;
            for (QWidget* w : {static_cast<QWidget*>(dlg.Text1[0]), static_cast<QWidget*>(dlg.Combo2),
                               static_cast<QWidget*>(dlg.Text1[1]), static_cast<QWidget*>(dlg.Text1[10]),
                               static_cast<QWidget*>(dlg.Text2), static_cast<QWidget*>(dlg.CommandOK)})
                if (w->isEnabled())
                    w->setFocus();
            dlg.CommandOK->click();
        }
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(RecordCodec::encodeChannel(Channel(channel)).toHex(' '), record.toHex(' '));
        QVERIFY(ChannelTable == table);
    }

    // A used channel whose stored RX frequency reads as none (only a file carries one) shows a
    // blank RX box; the untouched OK keeps it where it is, and the options' channels with it.
    // So does a channel not programmed: its used flag holds anything but 1.
    void noneFrequencyKept_data() {
        QTest::addColumn<QString>("rx");
        QTest::addColumn<int>("used");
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
        const QByteArray file = RecordCodec::encodeDataFile(DataHeaderMain, ChannelTable);
        ModMain::CurrentChannelNumber = 5;
        ScriptedMessages none;
        FrmCHEdit dlg;
        QVERIFY(dlg.Text1[0]->text().isEmpty());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        for (QWidget* w : dlg.findChildren<QWidget*>())
            if (w->isEnabled() && w->focusPolicy() & Qt::TabFocus)
                w->setFocus();
        dlg.CommandOK->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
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
        QVERIFY(!dlg.Combo1[5]->isEnabled());
        QTest::keyClicks(dlg.Text1[0], QStringLiteral("477"));
        QVERIFY(dlg.Combo1[5]->isEnabled());
        dlg.CommandOK_Click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(int(Channel(5).Used), 1);
        QCOMPARE(Channel(5).RxFreq, QStringLiteral("047700000"));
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
            ScriptedMessages needed{
                {channel > 200 ? QStringLiteral("VFO can't be null!") : ModFunLang::GetLangText(2001)}};
            dlg.CommandOK->click();
        }
        QVERIFY(dlg.isVisible());
        QCOMPARE(QApplication::focusWidget(), dlg.Text1[0]);
        QVERIFY(ChannelTable == table);
        QTest::keyClicks(dlg.Text1[0], QStringLiteral("476.5"));
        {
            ScriptedMessages none;
            while (QApplication::focusWidget() != dlg.CommandOK)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::mouseClick(dlg.CommandOK, Qt::LeftButton);
        }
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Channel(channel).RxFreq, QStringLiteral("047650000"));
        QCOMPARE(ModShowFreFun::GetTxFreqText(Channel(channel)), QStringLiteral("477.50000"));
    }

    // Such a channel goes once the user types in its blank RX box and clears it.
    void blankChannelDeleted_data() {
        QTest::addColumn<QString>("rx");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged") << "04X612500"
                                 << "Not IsNumeric";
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
        r.Power = 7, r.BusyLock = 9, r.SquelchMode = 2, r.OptSignal = 1, r.EncodeType = 3, r.DecodeCtcss = 60;
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        QCOMPARE(dlg.Combo1[2]->currentIndex(), 0);
        emit dlg.Combo1[2]->activated(0);
        dlg.Combo1[13]->setCurrentIndex(1);
        ScriptedMessages none;
        dlg.CommandOK_Click();
        QCOMPARE(int(r.Power), 0);
        QCOMPARE(int(r.BusyLock), 1);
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
        r.Direction = 1, r.OffsetFreq = QStringLiteral("009500000"), r.CustomCtcss = 3000;
        ChannelRecord expected = r;
        QFETCH(QString, name);
        expected.Name = name;
        ModMain::CurrentChannelNumber = 5;
        ScriptedMessages none;
        FrmCHEdit dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        if (typed.isEmpty()) {
            dlg.Text1[0]->setFocus();
            while (QApplication::focusWidget() != dlg.CommandOK)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else {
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
        QTest::newRow("TX equals RX") << 1 << "462.00000"
                                      << "462.00000" << false << 0 << "046200000"
                                      << "000000000" << false;
        QTest::newRow("TX below RX") << 1 << "462.00000"
                                     << "460.50000" << false << 2 << "046200000"
                                     << "000150000" << false;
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
        if (twoBands) {
            ModMain::RxBandHigh[0] = ModMain::TxBandHigh[0] = 450;
            ModMain::RxBandLow[1] = ModMain::TxBandLow[1] = 450;
        }
        MakeDocument({{3, "450"}, {5, "462"}, {9, "470"}});
        Channel(5).Direction = Integer(direction);
        Channel(5).OffsetFreq = QStringLiteral("000500000");
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        QCOMPARE(dlg.Text1[0]->text(), QStringLiteral("462.00000"));
        QCOMPARE(dlg.Text1[1]->text(), QStringLiteral("5.00000"));
        QCOMPARE(dlg.Text1[10]->text(), QStringLiteral("467.00000"));
        dlg.Text1[0]->setText(rx);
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
    void displayShowsTxFromDirection() {
        QFETCH(int, direction);
        QFETCH(QString, offset);
        MakeDocument({{5, "462"}});
        Channel(5).Direction = Integer(direction);
        Channel(5).OffsetFreq = offset;
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        QTEST(dlg.Text1[10]->text(), "txBox");
        QCOMPARE(dlg.Combo2->currentIndex(), direction);
        // Talkaround cannot be set on a channel with its own TX frequency.
        QCOMPARE(dlg.Check4[1]->isEnabled(), direction != 3);
    }

    // A new channel confirmed straight from the RX box is stored with TX = RX, silently,
    // behind the last record whatever its number.
    void newChannelIsAppended() {
        MakeDocument({{3, "450"}, {9, "470"}});
        ModMain::CurrentChannelNumber = 1;
        FrmCHEdit dlg;
        QCOMPARE(dlg.Text1[0]->text(), QString());
        QCOMPARE(dlg.Text1[1]->text(), QStringLiteral("0.00000"));
        QCOMPARE(dlg.Text1[10]->text(), QString());
        QVERIFY(!dlg.Combo1[5]->isEnabled());
        QVERIFY(!dlg.Text1[2]->isEnabled());
        QVERIFY(dlg.Text1[0]->isEnabled());
        dlg.Text1[0]->setText(QStringLiteral("4"));
        QVERIFY(dlg.Combo1[5]->isEnabled());
        QVERIFY(dlg.Text1[2]->isEnabled());
        dlg.Text1[0]->setText(QStringLiteral("455.5"));
        ScriptedMessages none;
        dlg.CommandOK_Click();
        QCOMPARE(Numbers(), QList<int>({3, 9, 201, 202, 203, 1}));
        const ChannelRecord& r = Channel(1);
        QCOMPARE(r.Used, Integer(1));
        QCOMPARE(r.RxFreq, QStringLiteral("045550000"));
        QCOMPARE(r.Direction, Integer(0));
        QCOMPARE(r.OffsetFreq, QStringLiteral("000000000"));
    }

    // A damaged table that is full yet lacks the channel takes no new record.
    void fullTableTakesNoNewChannel() {
        MakeDocument({}, false);
        while (ModFreDataFun::AppendChannel(ModFreDataFun::MakeChannelRecord(3, QStringLiteral("450"))))
            ;
        const ChannelTableArray before = ChannelTable;
        ModMain::CurrentChannelNumber = 7;
        FrmCHEdit dlg;
        dlg.Text1[0]->setText(QStringLiteral("455"));
        ScriptedMessages none;
        dlg.CommandOK_Click();
        QCOMPARE(int(ChannelCount), kChannelSlots);
        QVERIFY(ChannelTable == before);
    }

    void deletion_data() {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QList<int>>("normals");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("normal channel deleted")
            << 3 << QList<int>{3, 5, 9} << QString() << QList<int>{5, 9, 201, 202, 203};
        QTest::newRow("absent channel: nothing")
            << 7 << QList<int>{3, 5} << QString() << QList<int>{3, 5, 201, 202, 203};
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
        dlg.Text1[0]->setText(QStringLiteral("1.2.3")); // typeable, not a number: a deletion
        {
            ScriptedMessages messages;
            if (!message.isEmpty())
                messages.expect(message);
            dlg.CommandOK_Click();
        }
        QCOMPARE(dlg.result(), int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        QTEST(Numbers(), "after");
    }

    void customCtcss_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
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
        Channel(5).CustomCtcss = 500;
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        QCOMPARE(dlg.Text2->text(), QStringLiteral("50.0"));
        dlg.Text2->setText(typed);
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
        QCOMPARE(dlg.Text1[4]->text(), QStringLiteral("Z"));
        QCOMPARE(dlg.Text1[5]->text(), QString());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.Text1[2]->setFocus();
        QCoreApplication::processEvents(); // the box selects its text on getting the focus
        QTest::keyClick(dlg.Text1[2], Qt::Key_A, Qt::NoModifier);
        QCOMPARE(dlg.Text1[2]->text(), QStringLiteral("A"));
        QTRY_COMPARE(QApplication::focusWidget(), dlg.Text1[3]);
        QTest::keyClick(dlg.Text1[3], Qt::Key_AsciiTilde, Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), dlg.Text1[3]); // refused: stays
        QCoreApplication::processEvents();
        QTest::keyClicks(dlg.Text1[3], QStringLiteral("b"));
        QCOMPARE(dlg.Text1[3]->text(), QStringLiteral("B"));
        dlg.Text1[4]->clear();
        QApplication::clipboard()->setText(QStringLiteral("~"));
        dlg.Text1[4]->paste();
        QCOMPARE(dlg.Text1[4]->text(), QString());
        QApplication::clipboard()->setText(QStringLiteral("47x"));
        dlg.Text1[0]->selectAll();
        dlg.Text1[0]->paste();
        QCOMPARE(dlg.Text1[0]->text(), QStringLiteral("462.00000"));
        dlg.CommandOK_Click();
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
        row("typed five, the sixth refused by the tone box", "", 2, "type", "ab1-cd", "AB1-C");
        row("typed refused keys", "", 2, "type", "a~\\b!", "AB   ");
        row("typed into a middle box", "", 4, "type", "7", "  7  ");
        row("typed over a name", "XYZ  ", 3, "type", "qr", "XQR  ");
        row("typed after a second click", "XYZ  ", 3, "click", "q", "XQZ  ");
        row("pasted small letter", "", 3, "paste", "b", " B   ");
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
        QTest::keyClick(dlg.Text1[0], Qt::Key_Return);
        QVERIFY(dlg.isVisible());
        QCOMPARE(ChannelCount, Integer(4));
        dlg.CommandOK->setFocus();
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
        Channel(5).DecodeType = 2;
        Channel(5).DecodeDcs = Integer(dcs);
        Channel(5).EncodeType = 1;
        Channel(5).EncodeCtcss = 11;
        ModMain::CurrentChannelNumber = 5;
        FrmCHEdit dlg;
        QVERIFY(!dlg.Combo3[2]->isHidden());
        QVERIFY(dlg.Combo3[0]->isHidden());
        QCOMPARE(dlg.Combo3[2]->currentText(), QStringLiteral("022"));
        QCOMPARE(dlg.Check2[0]->isChecked(), inverted);
        QCOMPARE(dlg.Combo3[1]->currentText(), QStringLiteral("94.8"));
        dlg.CommandOK_Click();
        QCOMPARE(int(Channel(5).DecodeDcs), dcs);
        QCOMPARE(int(Channel(5).EncodeCtcss), 11);
        // Choosing DCS again starts at "000", not inverted.
        FrmCHEdit again;
        again.Combo1[5]->setCurrentIndex(2);
        again.Combo1_Click(5);
        QCOMPARE(again.Combo3[2]->currentText(), QStringLiteral("000"));
        QVERIFY(!again.Check2[0]->isChecked());
    }

    // OK redraws the channel's row of the main window's grid.
    void okRedrawsGridRow() {
        QStandardPaths::setTestModeEnabled(true);
        frmMain main;
        MakeDocument({{3, "450"}, {7, "460"}});
        main.ShowListByData();
        QCOMPARE(main.CellText(0, 7, 1), QStringLiteral("460.00000"));
        ModMain::CurrentChannelNumber = 7;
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
        const auto flags = qScopeGuard(
            [] { ModMain::ShowDtmfFlag = ModMain::ShowTwoToneFlag = ModMain::ShowFiveToneFlag = 0; });
        ModMain::ShowDtmfFlag = ModMain::ShowTwoToneFlag = ModMain::ShowFiveToneFlag = 1;
        MakeDocument({{5, "462"}});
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
        QTest::newRow("band 0, ch 5") << 0 << 5 << "5" << 2 << true << false << false << true << true;
        QTest::newRow("band 0, ch 41") << 0 << 41 << "41" << 2 << true << false << false << true << true;
        QTest::newRow("band 0, ch 9") << 0 << 9 << "9" << 2 << false << false << false << true << true;
        QTest::newRow("band 1, ch 9") << 1 << 9 << "9" << 4 << true << true << true << true << true;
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
        QVERIFY(dlg.windowTitle().endsWith(QStringLiteral("--- CH ") + caption));
        QTEST(dlg.Combo2->count(), "directions");
        QTEST(dlg.Combo2->isEnabled(), "directionEnabled");
        QTEST(dlg.Text1[0]->isEnabled(), "frequenciesEnabled");
        QTEST(dlg.Text1[1]->isEnabled(), "frequenciesEnabled");
        QVERIFY(!dlg.Text1[10]->isEnabled());
        QTEST(!dlg.Combo1[1]->isHidden(), "bandwidthShown");
        QTEST(!dlg.Combo1[2]->isHidden(), "bandwidthShown");
        QTEST(dlg.Check6->isEnabled(), "scanAddEnabled");
        QTEST(dlg.Check4[1]->isEnabled(), "talkaroundEnabled");
    }
};

QTEST_MAIN(tst_FrmCHEdit)
#include "tst_FrmCHEdit.moc"
