// The link session against the simulated radio, through the real serial port: which radio answers (its
// model, band and password), the port that cannot open or vanishes, and the session ended by a failed
// build, its progress window or a prompt.
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "link/ModComm.h"
#include "link/ModCommFun.h"
#include "link/ModEMG.h"
#include "link/ModFun_Pro.h"
#include "link/widgets/FrmEMG.h"
#include "link/widgets/FrmPassWord.h"
#include "link/widgets/FrmProgress.h"
#include "platform/SerialComm.h"
#include "support/LinkSessionFixture.h"
#include "support/ModalDriver.h"
#include "support/RadioSim.h"
#include "support/ScriptedMessages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Codeplug;
using Fault = RadioSim::Fault;
using Kind = RadioSim::FaultKind;

// Slots run between StartTest and EndTest against the simulated radio `radio`; each sets the
// radio's identity, memory or faults first, then drives a session through the real serial port and
// checks both the frames the radio logged and the program's state.
class tst_LinkSessionPort : public LinkSessionTestCase {
    Q_OBJECT

private slots:
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    void identification_data();
    void identification();
    void password();
    void endWithoutAcknowledgement();
    void openErrorMessages_data();
    void openErrorMessages();
    void portCannotBeOpened_data();
    void portCannotBeOpened();
    void portVanishes_data();
    void portVanishes();
    void failedBuildClosesPort();
    void closingProgressEndsSession();
    void promptHoldsEventsBack();
    void radioInformation();
    void radioIdentity();
};

// A row gives the model, band code and version the radio reports, the operation (1 read, 2 write,
// 3 radio information, as identification dispatches them) and the messages expected after the
// confirmation, in order.
void tst_LinkSessionPort::identification_data() {
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<int>("band");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QStringList>("messages");
    const QString readFail = QStringLiteral("2006"), writeFail = QStringLiteral("2007");
    QTest::newRow("wrong model") << QByteArray("XX99") << 0 << QByteArray("V100") << 1
                                 << QStringList{"Model type is wrong. Overwrite?", readFail};
    QTest::newRow("wrong version") << QByteArray("KM290Q") << 0 << QByteArray("V101") << 1
                                   << QStringList{"Version is wrong.", readFail};
    QTest::newRow("band code 2") << QByteArray("KM290Q") << 2 << QByteArray("V100") << 1
                                 << QStringList{"Band Error!", readFail};
    QTest::newRow("write to the other band")
        << QByteArray("KM290Q") << 1 << QByteArray("V100") << 2 << QStringList{"Band Error!", writeFail};
    // After the model question the band check still runs on the write, so both messages show, in
    // that order, before the write failure text.
    QTest::newRow("write, wrong model and band")
        << QByteArray("ZZ") << 1 << QByteArray("V100") << 2
        << QStringList{"Model type is wrong. Overwrite?", "Band Error!", writeFail};
    // Operation 3 asks no confirmation, so the model question is the first message and no
    // confirmation is expected.
    QTest::newRow("radio information, wrong model")
        << QByteArray("XX99") << 0 << QByteArray("V100") << 3
        << QStringList{"Model type is wrong. Overwrite?", QStringLiteral("2008")};
    // Band code 1 is no error on a read: the read completes, and the checks below expect BandIndex
    // 1 and RxBandLow[0] of 400.
    QTest::newRow("read of the other band")
        << QByteArray("KM290Q") << 1 << QByteArray("V100") << 1 << QStringList{"2004"};
}

void tst_LinkSessionPort::identification() {
    QFETCH(QByteArray, model);
    QFETCH(int, band);
    QFETCH(QByteArray, version);
    QFETCH(int, operation);
    QFETCH(QStringList, messages);
    setChannels({201, 202, 203});
    // Zeroing the first 0x3300 bytes gives the one read that succeeds a blank image to take over.
    std::fill(radio->memory.begin(), radio->memory.begin() + 0x3300, char(0));
    radio->model = model;
    radio->band = band;
    radio->version = version;
    // Kept so the checks below can show that a rejected identity leaves the band limits and the
    // embedded information as they were.
    const double rxLow = ModMain::RxBandLow[0];
    const EmbeddedInfoRecord info = ModEMG::EmbeddedInfo;
    {
        ScriptedMessages script;
        if (operation != 3)
            script.expect(operation == 1 ? en(ModMain::CommMessageTable.ReadConfirm)
                                         : en(ModMain::CommMessageTable.WriteConfirm));
        // An entry of four characters starting with a digit is a language text number and goes
        // through lang(); any other entry is compared as written.
        for (const QString& m : messages)
            script.expect(m.size() == 4 && m[0].isDigit() ? lang(m.toInt()) : m);
        if (operation == 3) {
            ModCommFun::ReadRMGDataFromRadio(); // runs on without a dialog of its own
            // The call returns before the exchange is over, so the test polls until every scripted
            // message has shown, for up to RadioSim::kHangMs.
            QTRY_VERIFY_WITH_TIMEOUT(script.done(), RadioSim::kHangMs);
        } else {
            operation == 1 ? ModCommFun::StartRead(nullptr) : ModCommFun::StartWrite(nullptr);
        }
    }
    QVERIFY(ModEMG::EmbeddedInfo == info);
    QCOMPARE(ModMain::ModelCode, QStringLiteral("KM290Q"));
    QCOMPARE(radio->countOf('W'), 0);
    // The last expected message tells the branch: only the completed read ends with text 2004.
    if (messages.last() == QStringLiteral("2004")) {
        QCOMPARE(int(ModMain::BandIndex), 1);
        QCOMPARE(ModMain::RxBandLow[0], 400.0);
    } else {
        QCOMPARE(int(ModMain::BandIndex), 0);
        QCOMPARE(ModMain::RxBandLow[0], rxLow);
    }
}

// Writing first leaves a known image in the radio; the radio then gets the four-byte password "Ab"
// followed by two zero bytes.
void tst_LinkSessionPort::password() {
    setChannels({1, 201, 202, 203});
    write(lang(2005));
    radio->setPassword(QByteArray("Ab\0\0", 4));
    radio->frames.clear();

    // Cancel: the read fails and nothing changes.
    setChannels({7, 201, 202, 203});
    const ChannelTableArray before = ChannelTable;
    // WhenModal acts on the next FrmPassWord dialog; cancelling it ends the read with text 2006
    // after a single 'P' handshake.
    WhenModal<FrmPassWord>([](FrmPassWord* d) { d->CommandCancel->click(); });
    read(lang(2006));
    QVERIFY(ChannelTable == before);
    QCOMPARE(radio->countOf('P'), 1);

    // The right password (a blank after it is ignored) restarts the session from "PROGRAM".
    radio->frames.clear();
    // The typed text has a trailing blank, yet TypedPassword must be "Ab", and two 'P' frames show
    // the first attempt plus the restart.
    WhenModal<FrmPassWord>([](FrmPassWord* d) {
        d->Text1->setText(QStringLiteral("Ab "));
        d->CommandOK->click();
    });
    read(lang(2004));
    QCOMPARE(ModMain::TypedPassword, QStringLiteral("Ab"));
    QCOMPARE(radio->countOf('P'), 2);
    // Channel 1 comes from the radio, replacing the channel 7 that was set only locally.
    QCOMPARE(int(ChannelTable[0].ChannelNo), 1);

    // Typed once, it spares the prompt for the rest of the run; the other case does not match.
    radio->frames.clear();
    read(lang(2004));
    QCOMPARE(radio->countOf('P'), 1);
    // With the radio's password now "AB", the remembered "Ab" no longer matches, so the dialog
    // opens again; the handler records its prefilled text and what it displays before pressing OK.
    radio->setPassword(QByteArray("AB\0\0", 4));
    QString offered, shown;
    WhenModal<FrmPassWord>([&](FrmPassWord* d) {
        offered = d->Text1->text();
        shown = d->Text1->displayText();
        d->CommandOK->click();
    });
    read(lang(2006));
    QCOMPARE(offered, QStringLiteral("Ab")); // offered again
    // Two asterisks show the field masks both characters of the offered password.
    QCOMPARE(shown, QStringLiteral("**"));
}

// With ackEnd off the radio never acknowledges 'E', so the session sends it three times; the
// following read of four channels shows the written image still counts.
void tst_LinkSessionPort::endWithoutAcknowledgement() {
    radio->holdTimeOutWhileBusy = false;
    setChannels({1, 201, 202, 203});
    radio->ackEnd = false;
    write(lang(2005));
    QCOMPARE(radio->countOf('E'), 3);
    radio->frames.clear();
    setChannels({});
    read(lang(2004)); // the image is still taken over
    QCOMPARE(int(ChannelCount), 4);
}

// Each row pairs a language, an OpenFailure kind and the owning group with the exact text; port
// 101 and /dev/ttyUSB0 are passed by openErrorMessages, which is where "COM101 (ttyUSB0)" comes
// from.
void tst_LinkSessionPort::openErrorMessages_data() {
    using Failure = SerialComm::OpenFailure;
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("message");
    QTest::newRow("permission, group")
        << 1 << int(Failure::Permission) << "dialout"
        << "COM101 (ttyUSB0) cannot be opened: permission denied. The user must be a "
           "member of the group \"dialout\" that owns /dev/ttyUSB0 (log in again after "
           "joining it).";
    QTest::newRow("permission, group, chinese")
        << 2 << int(Failure::Permission) << "uucp"
        << QString::fromUtf8("无法打开 COM101 (ttyUSB0)：没有权限。用户须加入拥有 /dev/ttyUSB0 "
                             "的用户组“uucp”（加入后重新登录）。");
    // An empty group drops the group sentence and asks instead for read and write access to the
    // device.
    QTest::newRow("permission, no group")
        << 1 << int(Failure::Permission) << ""
        << "COM101 (ttyUSB0) cannot be opened: permission denied. The user must be allowed to read and write "
           "/dev/ttyUSB0.";
    QTest::newRow("busy")
        << 1 << int(Failure::Busy) << ""
        << "COM101 (ttyUSB0) cannot be opened: another program is using it. Close that program "
           "and try again.";
    QTest::newRow("busy, chinese")
        << 2 << int(Failure::Busy) << ""
        << QString::fromUtf8("无法打开 COM101 (ttyUSB0)：该端口正被其他程序占用。请关闭该程序后重试。");
    QTest::newRow("missing, chinese")
        << 2 << int(Failure::Missing) << ""
        << QString::fromUtf8("无法打开 COM101 (ttyUSB0)：设备不存在。请检查写频线是否连接好。");
    // Other and NoDevice both give back the fallback text passed last to PortOpenErrorMessage,
    // here "otherwise", whatever the language.
    QTest::newRow("other reason") << 1 << int(Failure::Other) << ""
                                  << "otherwise";
    QTest::newRow("no device") << 2 << int(Failure::NoDevice) << ""
                               << "otherwise";
}

void tst_LinkSessionPort::openErrorMessages() {
    QFETCH(int, language);
    QFETCH(int, failure);
    QFETCH(QString, group);
    QFETCH(QString, message);
    // The language is switched only around the call and set back to 1 before QCOMPARE, so a
    // failing compare cannot leave it changed for later slots.
    ModFunLang::UseLanguage(std::int16_t(language));
    const QString text = ModFun_Pro::PortOpenErrorMessage(SerialComm::OpenFailure(failure), 101,
                                                          QStringLiteral("/dev/ttyUSB0"), group, "otherwise");
    ModFunLang::UseLanguage(1);
    QCOMPARE(text, message);
}

void tst_LinkSessionPort::portCannotBeOpened_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("message"); // %1: the device's own name
    QTest::newRow("missing device, read")
        << "/dev/km290q-no-such-port" << 1
        << "COM7 (%1) cannot be opened: the device is not there. Check that the cable is plugged in.";
    QTest::newRow("held by another program, write")
        << "held" << 2
        << "COM7 (%1) cannot be opened: another program is using it. Close that program and try again.";
    // An empty device name means no port was chosen; the expected text is then language text 2002,
    // not a formatted port message.
    QTest::newRow("no port chosen, radio information") << "" << 3 << "2002"; // the language text
}

void tst_LinkSessionPort::portCannotBeOpened() {
    QFETCH(QString, port);
    QFETCH(int, operation);
    QFETCH(QString, message);
    // For the "held" row a second SerialComm opens the simulated radio's device first, so the
    // session's own open finds it busy; the row's port becomes that device path.
    SerialComm other;
    if (port == QStringLiteral("held")) {
        other.setDevice(radio->device());
        QVERIFY(other.open());
        port = radio->device();
    }
    // Every port number now maps to the row's device, and ComPortNumber 7 produces the "COM7" in
    // the expected text.
    ModFun_Pro::PortDevice = [port](int) { return port; };
    ModMain::ComPortNumber = 7;
    {
        // No confirmation: the command stops at the port.
        ScriptedMessages script{{message == QLatin1String("2002") ? lang(2002) : message.arg(port.mid(5))}};
        operation == 1   ? ModCommFun::StartRead(nullptr)
        : operation == 2 ? ModCommFun::StartWrite(nullptr)
                         : ModCommFun::ReadRMGDataFromRadio();
    }
    // A port that fails to open must stop the command before any frame reaches the radio.
    QCOMPARE(radio->frames.size(), 0);
}

void tst_LinkSessionPort::portVanishes_data() {
    QTest::addColumn<QString>("when");
    QTest::newRow("mid-transfer") << "transfer";
    QTest::newRow("while the confirmation is open") << "confirmation";
    QTest::newRow("while the time-out prompt is open, then Retry") << "retry";
    QTest::newRow("mid-verify") << "verify";
}

void tst_LinkSessionPort::portVanishes() {
    QFETCH(QString, when);
    setChannels(range(1, 20) + QList<int>{201, 202, 203});
    const ChannelTableArray before = ChannelTable;
    const bool verify = when == QStringLiteral("verify");
    // Transfer and verify rows take the device away when block 0x0040 is requested; the retry row
    // instead keeps 0x0040 silent for three sends, which brings up the time-out prompt.
    if (when == QStringLiteral("transfer") || verify)
        radio->addFault(Fault{Kind::Vanish, 'R', 0x0040, -1, 1});
    if (when == QStringLiteral("retry")) {
        radio->holdTimeOutWhileBusy = false;
        radio->addFault(Fault{Kind::Silence, 'R', 0x0040, -1, 3});
    }
    // Builds the action a scripted message runs when it shows; it removes the device only in the
    // row naming that moment, so one script serves every row.
    const auto vanishIf = [&](const char* moment) {
        return [this, moment, when] {
            if (when == QLatin1String(moment))
                radio->vanish();
        };
    };
    // Times the whole command so the check below can show the session ended on the lost device
    // instead of waiting.
    QElapsedTimer clock;
    clock.start();
    {
        ScriptedMessages script{{verify ? lang(7851) : en(ModMain::CommMessageTable.ReadConfirm), Answer::Ok,
                                 vanishIf("confirmation")}};
        if (when == QStringLiteral("retry"))
            script.expect(noAnswer(), Answer::Retry, vanishIf("retry"));
        // A verify says why it failed and what to do, as it does for a radio that is silent (the
        // simulated radio closes its end: the port reads a closed descriptor).
        if (verify)
            script.expect(lang(7854).arg(ModFunLang::SystemReason(qt_error_string(EBADF))) +
                          QStringLiteral("\r\nPort tried: ") +
                          ModSetComm2::PortName(ModMain::ComPortNumber, radio->device()));
        // Verify rows end with text 7853, the others with the read failure text 2006.
        script.expect(lang(verify ? 7853 : 2006));
        verify ? ModCommFun::StartVerifyRead(nullptr) : ModCommFun::StartRead(nullptr);
    }
    QVERIFY(clock.elapsed() < 20000); // ended, not left waiting
    QVERIFY(ChannelTable == before);
    // The progress window must be gone once the session has ended.
    QVERIFY(!FrmProgress::OpenForm());
}

void tst_LinkSessionPort::failedBuildClosesPort() {
    setChannels({1, 201, 202, 203});
    // Power 4 does not fit the radio's 0 to 3 field, so building the image fails after the
    // confirmation, and the error is shown before anything is sent.
    ChannelTable[0].Power = 4; // would spill into the bits beside it
    {
        ScriptedMessages script{
            {en(ModMain::CommMessageTable.WriteConfirm)},
            {"SetCommDataByFrequencyError\r\nChannel 1, Power: 4 does not fit the radio's "
             "field (0-3)."}};
        ModCommFun::StartWrite(nullptr);
    }
    QCOMPARE(radio->frames.size(), 0);
    // cleanup() checks the port is closed and the link idle.
}

void tst_LinkSessionPort::closingProgressEndsSession() {
    // Writing 203 channels first makes the following read long enough for the progress window to
    // be closed partway through.
    setChannels(range(1, 200) + QList<int>{201, 202, 203});
    write(lang(2005));
    setChannels({9, 201, 202, 203});
    const ChannelTableArray before = ChannelTable;
    radio->frames.clear();
    // A 1 ms timer owned by the progress window watches the radio's frame log and closes the
    // window once more than 30 frames have arrived; owning it ties its lifetime to the window.
    WhenModal<FrmProgress>([this](FrmProgress* d) {
        auto* poll = new QTimer(d);
        QObject::connect(poll, &QTimer::timeout, d, [this, d, poll] {
            if (radio->frames.size() > 30) {
                poll->stop();
                d->close();
            }
        });
        poll->start(1);
    });
    read(lang(2006));
    QVERIFY(ChannelTable == before);
    // Nothing goes on after the end: at most the frame written just before it may still
    // reach the radio, where a session going on would resend every 300 ms.
    const int frames = int(radio->frames.size());
    // One second spans more than three of the 300 ms resend periods, so a session still running
    // would have added several frames.
    QTest::qWait(1000);
    QVERIFY(radio->frames.size() <= frames + 1);
}

// Version V200 brings up "Version is wrong."; while it is open the action calls the receive and
// wait timer handlers directly and waits 700 ms, and the session must not move on: one 'I', no
// 'R'.
void tst_LinkSessionPort::promptHoldsEventsBack() {
    radio->version = "V200";
    ScriptedMessages script{{en(ModMain::CommMessageTable.ReadConfirm)},
                            {"Version is wrong.", Answer::Ok,
                             [] {
                                 // Events that reach the session while its message is open.
                                 ModCommFun::MSComm1_OnComm();
                                 ModCommFun::WaitTimer_Timer();
                                 QTest::qWait(700);
                             }},
                            {lang(2006)}};
    ModCommFun::StartRead(nullptr);
    QCOMPARE(radio->countOf('I'), 1);
    QCOMPARE(radio->countOf('R'), 0);
}

void tst_LinkSessionPort::radioInformation() {
    // Memory filled with 0xFF, with a zero-terminated serial at 0x3B20; the bytes 1 and 5 at
    // 0x3B0B and 0x3B0C are expected back as the firmware text "V1.05".
    radio->memory.fill(char(0xFF));
    const QByteArray serial("SN-0042");
    radio->memory.replace(0x3B20, int(serial.size()) + 1, serial + '\0');
    radio->memory[0x3B0B] = 1;
    radio->memory[0x3B0C] = 5;
    bool shown = false;
    WhenModal<FrmEMG>([&shown](FrmEMG* d) {
        shown = true;
        d->CommandClose->click();
    });
    ModCommFun::ReadRMGDataFromRadio();
    QTRY_VERIFY_WITH_TIMEOUT(shown, RadioSim::kHangMs);
    // Radio information reads every block from 0x3B00 to 0x3BF0 in steps of 16, sixteen blocks,
    // and the check below confirms it never writes.
    QCOMPARE(radio->addressesOf('R'), [] {
        QList<int> blocks;
        for (int a = 0x3B00; a <= 0x3BF0; a += 16)
            blocks.append(a);
        return blocks;
    }());
    // The serial is compared as a fixed 16-character text holding the serial and its terminating
    // zero.
    QCOMPARE(ModEMG::EmbeddedInfo.SerialNumber, FixedText(QStringLiteral("SN-0042") + QChar(0), 16));
    QCOMPARE(ModEMG::EmbeddedInfo.RfFirmwareText, QStringLiteral("V1.05"));
    QCOMPARE(radio->countOf('W'), 0);
}

// A programming line's look at a radio: the blocks up to the serial number, nothing of a
// radio read before left in what it shows.
void tst_LinkSessionPort::radioIdentity() {
    radio->memory.fill(char(0xFF));
    radio->setSerial("SN-0042");
    radio->memory[0x3B0B] = 1;
    radio->memory[0x3B0C] = 5;
    // Filling InfoBlockImage with 'X' makes any byte the identity read leaves untouched show up in
    // ProductionDate.
    ModComm::InfoBlockImage.fill(Byte('X'));
    bool shown = false;
    WhenModal<FrmEMG>([&shown](FrmEMG* d) {
        shown = true;
        d->CommandClose->click();
    });
    ModCommFun::ReadRadioIdentity();
    QTRY_VERIFY_WITH_TIMEOUT(shown, RadioSim::kHangMs);
    // Only the three blocks up to the serial number at 0x3B20 are read, then a single 'E' ends the
    // session.
    QCOMPARE(radio->addressesOf('R'), (QList<int>{0x3B00, 0x3B10, 0x3B20}));
    QCOMPARE(radio->countOf('E'), 1);
    QCOMPARE(ModEMG::EmbeddedInfo.SerialNumber, FixedText(QStringLiteral("SN-0042") + QChar(0), 16));
    QCOMPARE(ModEMG::EmbeddedInfo.RfFirmwareText, QStringLiteral("V1.05"));
    QVERIFY(!ModEMG::EmbeddedInfo.ProductionDate.contains(QLatin1Char('X')));
}

QTEST_MAIN(tst_LinkSessionPort)
#include "tst_LinkSessionPort.moc"
