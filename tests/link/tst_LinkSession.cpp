// The link session against the simulated radio, through the real serial port.
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "link/ModComm.h"
#include "link/ModCommFun.h"
#include "link/ModCommSpeed.h"
#include "link/ModEMG.h"
#include "link/ModFun_Pro.h"
#include "link/ModSetComm2.h"
#include "link/widgets/FrmEMG.h"
#include "link/widgets/FrmPassWord.h"
#include "link/widgets/FrmProgress.h"
#include "platform/SerialComm.h"
#include "support/LinkFixture.h"
#include "support/ModalDriver.h"
#include "support/RadioMemoryFixture.h"
#include "support/RadioSim.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace Codeplug;
using Fault = RadioSim::Fault;
using Kind = RadioSim::FaultKind;
using Answer = MessageBox::Answer;

namespace {
QString lang(int key) {
    return ModFunLang::GetLangText(key);
}
QString en(const ModMain::CommMessages::Pair& pair) {
    return pair[1];
}

ChannelRecord channel(int n) {
    ChannelRecord r;
    r.ChannelNo = Integer(n);
    r.Used = 1;
    r.ScanAdd = Integer(n % 2);
    r.RxFreq = QStringLiteral("0%1").arg(47600000 + n * 1250, 8, 10, QLatin1Char('0'));
    r.Power = Integer(n % 3);
    r.Bandwidth = Integer(n % 3);
    r.DecodeCtcss = Integer(n % 51);
    r.EncodeDcs = Integer(n % 1024);
    r.DecodeDcs = 17;
    r.Name = FixedText(QStringLiteral("CH%1").arg(n), 5);
    if (r.Name.trimmed().size() < 5)
        r.Name = FixedText(r.Name.trimmed() + QChar(0), 5);
    return r;
}

void setChannels(const QList<int>& numbers) {
    ChannelTable = ChannelTableArray{};
    ChannelCount = 0;
    for (int n : numbers)
        ChannelTable[size_t(ChannelCount++)] = channel(n);
}

QList<int> range(int first, int last, int step = 1) {
    QList<int> list;
    for (int n = first; n <= last; n += step)
        list.append(n);
    return list;
}

// Block addresses a transfer moves, worked out from the memory map alone.
QList<int> expectedBlocks(const QList<int>& present, bool withBitmaps) {
    QList<int> blocks;
    for (int a = 0; a <= 0x3290; a += 16) {
        if (a >= 0x1990 && a <= 0x31FF)
            continue;
        if (!withBitmaps && a >= 0x1940 && a <= 0x197F)
            continue;
        if (a < 0x1900 && !present.contains(a / 32 + 1))
            continue;
        blocks.append(a);
    }
    return blocks;
}
} // namespace

class tst_LinkSession : public QObject {
    Q_OBJECT
    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<RadioSim> radio;

    void read(const QString& result, Answer confirm = Answer::Ok) {
        ScriptedMessages script{{en(ModMain::CommMessageTable.ReadConfirm), confirm}};
        if (!result.isEmpty())
            script.expect(result);
        ModCommFun::StartRead(nullptr);
    }
    void write(const QString& result) {
        ScriptedMessages script{{en(ModMain::CommMessageTable.WriteConfirm)}};
        if (!result.isEmpty())
            script.expect(result);
        ModCommFun::StartWrite(nullptr);
    }
    // The message of a radio that does not answer, naming the port tried.
    QString noAnswer() const {
        return lang(2003) + QStringLiteral("\r\nPort tried: ") +
               ModSetComm2::PortName(ModMain::ComPortNumber, radio->device());
    }
    // Frames of a type (at an address, -1 any) the radio received.
    int sendsOf(char type, int address) const {
        int sends = 0;
        for (const auto& frame : radio->frames)
            sends += frame.type == type && (address < 0 || frame.address == address);
        return sends;
    }
    QList<int> blocksAfterPassword(char type) const {
        // The addresses of block frames, leaving out the password read.
        QList<int> list;
        for (const auto& frame : radio->frames)
            if (frame.type == type && frame.address != 0x3B10)
                list.append(frame.address);
        return list;
    }

private slots:
    void init() {
        folder.reset(); // its destructor resets the program folder
        folder = std::make_unique<TempProgramFolder>();
        ResetLinkState();
        radio = std::make_unique<RadioSim>();
        QVERIFY(radio->isReady());
        ConnectRadio(*radio);
    }
    void cleanup() {
        ModMain::NoEchoFlag = 0;
        QCOMPARE(ModFun_Pro::LinkOperation, 0L);
        QVERIFY(!ModFun_Pro::MSComm1().isOpen());
        radio.reset();
    }

    void roundTrip_data();
    void roundTrip();
    void readThenWriteKeepsRadioBytes();
    void resendOnSecondAndThirdSend_data();
    void resendOnSecondAndThirdSend();
    void retryRequestsTheSameBlock_data();
    void retryRequestsTheSameBlock();
    void cancelLeavesCodeplugUntouched();
    void noAnswerNamesThePort_data();
    void noAnswerNamesThePort();
    void replyValidation_data();
    void replyValidation();
    void overdueReply_data();
    void overdueReply();
    void handshake_data();
    void handshake();
    void machineStallsWhileReplyIsOnItsWay_data();
    void machineStallsWhileReplyIsOnItsWay();
    void replyPacedPastTheTimeOutTimesOut();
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

void tst_LinkSession::roundTrip_data() {
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("none") << QList<int>{201, 202, 203};
    QTest::newRow("1 and 200") << QList<int>{200, 1, 201, 202, 203};
    QTest::newRow("alternating") << range(1, 200, 2) + QList<int>{201, 202, 203};
    QTest::newRow("all 200") << range(1, 203);
}

void tst_LinkSession::roundTrip() {
    QFETCH(QList<int>, numbers);
    setChannels(numbers);
    OptionsMain.KeyBeep = 4;
    OptionsMain.PowerOnText = QStringLiteral("HELLO   ");
    SettingsMain.Dtmf.SendTimeIndex = 3;
    write(lang(2005));
    const QList<int> normal = [&] {
        QList<int> list;
        for (int n : numbers)
            if (n <= 200)
                list.append(n);
        return list;
    }();
    QCOMPARE(blocksAfterPassword('W'), expectedBlocks(normal, true));
    if (normal.size() == 200)
        QCOMPARE(blocksAfterPassword('W').size(), 419);
    QCOMPARE(radio->countOf('E'), 1);
    // Reserved bytes of what was written are zero.
    for (int a : {0x1987, 0x198F, 0x3203, 0x321C, 0x323F, 0x3246, 0x325C, 0x3262, 0x3269, 0x327F})
        QCOMPARE(int(quint8(radio->memory[a])), 0);
    for (int n : normal) {
        QCOMPARE(int(quint8(radio->memory[(n - 1) * 32 + 8])), 0);
        QCOMPARE(int(quint8(radio->memory[(n - 1) * 32 + 24])), 0);
    }

    const ChannelTableArray written = ChannelTable;
    const OptionsRecord options = OptionsMain;
    std::sort(const_cast<ChannelTableArray&>(written).begin(),
              const_cast<ChannelTableArray&>(written).begin() + ChannelCount,
              [](const ChannelRecord& a, const ChannelRecord& b) { return a.ChannelNo < b.ChannelNo; });
    const Integer count = ChannelCount;
    setChannels({});
    OptionsMain = OptionsRecord{};
    radio->frames.clear();
    read(lang(2004));
    QCOMPARE(int(ChannelCount), int(count));
    for (int i = 0; i < count; ++i) {
        ChannelRecord expected = written[size_t(i)];
        if (expected.ChannelNo > 200)
            expected.ScanAdd = 0;
        if (expected.ChannelNo == 203)
            expected.Direction = 3; // "RT" reads its TX bytes as a transmit frequency
        QCOMPARE(ChannelTable[size_t(i)], expected);
    }
    QCOMPARE(OptionsMain, options);
    QCOMPARE(int(SettingsMain.Dtmf.SendTimeIndex), 3);
    const QList<int> reads = blocksAfterPassword('R');
    QCOMPARE(reads.mid(0, 4), (QList<int>{0x1940, 0x1950, 0x1960, 0x1970}));
    QCOMPARE(reads.mid(4), expectedBlocks(normal, false));
    QCOMPARE(DataHeaderSaved.Settings.Options, OptionsMain); // the read became the saved state
    if (normal.size() == 200)
        QCOMPARE(reads.size() - 4, 415);
}

// What the radio holds, also values outside every list, goes back unchanged: the write
// sends exactly the blocks the read fetched, with exactly the bytes they held.
void tst_LinkSession::readThenWriteKeepsRadioBytes() {
    radio->memory = RadioMemoryOutsideLists();
    const QByteArray before = radio->memory;
    read(lang(2004));
    QCOMPARE(int(ChannelCount), int(RadioMemoryChannels().size()) + 3);
    QCOMPARE(int(OptionsMain.ModeKeyCodes[10]), 40);
    QCOMPARE(int(SettingsMain.Dtmf.SendTimeIndex), 226);
    QList<int> fetched = blocksAfterPassword('R');
    radio->frames.clear();
    radio->memory.replace(0, 0x3300, QByteArray(0x3300, char(0xEE)));
    write(lang(2005));
    QList<int> sent = blocksAfterPassword('W');
    std::sort(fetched.begin(), fetched.end());
    std::sort(sent.begin(), sent.end());
    QCOMPARE(sent, fetched);
    for (int a : sent)
        QCOMPARE(radio->memory.mid(a, 16).toHex(' '), before.mid(a, 16).toHex(' '));
}

void tst_LinkSession::resendOnSecondAndThirdSend_data() {
    QTest::addColumn<int>("silent");
    QTest::newRow("second send") << 1;
    QTest::newRow("third send") << 2;
}

void tst_LinkSession::resendOnSecondAndThirdSend() {
    QFETCH(int, silent);
    radio->holdTimeOutWhileBusy = false;
    setChannels({1, 2, 201, 202, 203});
    write(lang(2005));
    radio->frames.clear();
    radio->addFault(Fault{Kind::Silence, 'R', 0x0010, -1, silent});
    read(lang(2004));
    QCOMPARE(radio->addressesOf('R').count(0x0010), silent + 1);
    QCOMPARE(int(ChannelCount), 5);
}

void tst_LinkSession::retryRequestsTheSameBlock_data() {
    QTest::addColumn<char>("type");
    QTest::addColumn<int>("blocksCounted");
    QTest::newRow("read") << 'R' << 415;
    QTest::newRow("write") << 'W' << 420; // 419 blocks and the step that ends the transfer
}

void tst_LinkSession::retryRequestsTheSameBlock() {
    QFETCH(char, type);
    QFETCH(int, blocksCounted);
    radio->holdTimeOutWhileBusy = false;
    setChannels(range(1, 203));
    if (type == 'R') {
        write(lang(2005));
        radio->frames.clear();
    }
    radio->addFault(Fault{Kind::Silence, type, 0x0100, -1, 3});
    ScriptedMessages script{
        {en(type == 'R' ? ModMain::CommMessageTable.ReadConfirm : ModMain::CommMessageTable.WriteConfirm)},
        {noAnswer(), Answer::Retry},
        {lang(type == 'R' ? 2004 : 2005)}};
    type == 'R' ? ModCommFun::StartRead(nullptr) : ModCommFun::StartWrite(nullptr);
    QCOMPARE(script.shown().at(1).buttons, MessageBox::Buttons::RetryCancel);
    QList<char> types;
    QList<int> addresses;
    for (const auto& f : radio->frames)
        types.append(f.type), addresses.append(f.address);
    QCOMPARE(addresses.count(0x0100), 4); // three silent sends, then once after the restart
    const int firstRestart = int(types.indexOf('P', 1));
    QVERIFY(firstRestart > 0);
    QCOMPARE(types.mid(firstRestart, 4), (QList<char>{'P', 'I', 'R', type}));
    QCOMPARE(addresses[firstRestart + 2], 0x3B10);
    QCOMPARE(addresses[firstRestart + 3], 0x0100);
    QCOMPARE(addresses.count(0x00F0), 1);                   // the blocks before are not sent again
    QCOMPARE(int(ModCommSpeed::BlocksDone), blocksCounted); // and counted once
    QCOMPARE(radio->memory.left(0x1990),
             QByteArray(reinterpret_cast<const char*>(ModComm::RadioImage.data()), 0x1990));
    QCOMPARE(int(ChannelCount), 203);
}

void tst_LinkSession::cancelLeavesCodeplugUntouched() {
    radio->holdTimeOutWhileBusy = false;
    setChannels({1, 2, 3, 201, 202, 203});
    write(lang(2005));
    setChannels({5, 201, 202, 203});
    const ChannelTableArray before = ChannelTable;
    const DataFileHeader header = DataHeaderMain;
    const ChannelTableArray savedTable = ChannelTableSaved;
    radio->addFault(Fault{Kind::Silence, 'R', 0x0020, -1, 3});
    ScriptedMessages script{
        {en(ModMain::CommMessageTable.ReadConfirm)}, {noAnswer(), Answer::Cancel}, {lang(2006)}};
    ModCommFun::StartRead(nullptr);
    QVERIFY(ChannelTable == before);
    QVERIFY(DataHeaderMain == header);
    QVERIFY(ChannelTableSaved == savedTable);
}

// A radio that stays silent: the message names the port tried, in the chosen language.
void tst_LinkSession::noAnswerNamesThePort_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("portLine");
    QTest::newRow("English") << 1 << "Port tried: %1";
    QTest::newRow("Chinese") << 2 << QStringLiteral("尝试的端口：%1");
}

void tst_LinkSession::noAnswerNamesThePort() {
    QFETCH(int, language);
    QFETCH(QString, portLine);
    radio->holdTimeOutWhileBusy = false;
    setChannels({1, 201, 202, 203});
    radio->addFault(Fault{Kind::Silence, 'R', 0x0000, -1, 3});
    ModFunLang::UseLanguage(language);
    const auto english = qScopeGuard([] { ModFunLang::UseLanguage(1); });
    const ModMain::CommMessages::Pair& confirm = ModMain::CommMessageTable.ReadConfirm;
    ScriptedMessages script{
        {confirm[size_t(language)]},
        {lang(2003) + QStringLiteral("\r\n") + portLine.arg(radio->device()), Answer::Cancel},
        {lang(2006)}};
    ModCommFun::StartRead(nullptr);
    QVERIFY(script.done());
}

void tst_LinkSession::replyValidation_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<char>("type");
    QTest::addColumn<int>("address");
    const auto rows = [](const char* frame, char type, int address) {
        const QString name = QString::fromLatin1(frame);
        QTest::newRow(qPrintable(name + ", bad checksum")) << int(Kind::BadChecksum) << type << address;
        QTest::newRow(qPrintable(name + ", missing 06")) << int(Kind::MissingAck) << type << address;
        QTest::newRow(qPrintable(name + ", extra byte")) << int(Kind::ExtraByte) << type << address;
        QTest::newRow(qPrintable(name + ", late reply")) << int(Kind::Late) << type << address;
    };
    rows("bitmap block", 'R', 0x1950);
    rows("channel block", 'R', 0x0000);
    QTest::newRow("channel block, wrong address") << int(Kind::WrongAddress) << 'R' << 0x0000;
    QTest::newRow("channel block, wrong length byte") << int(Kind::WrongLength) << 'R' << 0x0000;
    rows("password block", 'R', 0x3B10);
    QTest::newRow("identification of 15 bytes") << int(Kind::MissingAck) << 'I' << -1;
    QTest::newRow("identification of 17 bytes") << int(Kind::ExtraByte) << 'I' << -1;
    QTest::newRow("handshake without 06") << int(Kind::MissingAck) << 'P' << -1;
    QTest::newRow("write ack with a stray byte") << int(Kind::ExtraByte) << 'W' << 0x0000;
    QTest::newRow("write ack late") << int(Kind::Late) << 'W' << 0x1940;
}

void tst_LinkSession::replyValidation() {
    QFETCH(int, kind);
    QFETCH(char, type);
    QFETCH(int, address);
    radio->holdTimeOutWhileBusy = false; // each fault makes the session wait its time out
    setChannels({1, 201, 202, 203});
    const auto fault = [&] { radio->addFault(Fault{Kind(kind), type, address, -1, 1}); };
    if (type == 'W')
        fault();
    write(lang(2005));
    if (type != 'W') {
        radio->frames.clear();
        fault();
        read(lang(2004));
        QCOMPARE(ChannelTable[0], channel(1));
    }
    int sends = 0;
    for (const auto& frame : radio->frames)
        sends += frame.type == type && (address < 0 || frame.address == address);
    QCOMPARE(sends, 2); // ignored, sent again
}

// A reply so late that it comes in after its frame was sent again, just ahead of the echo of
// the frame sent again: it is that frame's answer or a stray, never part of the next reply.
// Each late reply costs the frame one more send, and the transfer goes through.
// A radio too busy to answer before its frame was sent twice more answers all three sends
// after the last echo: the reply is there, as often as the frame was sent.
// A cable without the echo (the no-echo setting) finds its replies the same way; there a late
// reply cannot be told from the answer to the frame sent again, which it equals, so it is taken
// after one more send.
void tst_LinkSession::overdueReply_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<char>("type");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("times");
    QTest::addColumn<bool>("echo");
    QTest::addColumn<int>("sends");
    const int overdue = int(Kind::Overdue);
    const int busy = int(Kind::Busy);
    for (const bool echo : {true, false}) {
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow((QByteArray(name) + (echo ? "" : ", no echo")).constData());
        };
        row("channel block read, once") << overdue << 'R' << 0x0000 << 1 << echo << 2;
        row("channel block read, twice") << overdue << 'R' << 0x0000 << 2 << echo << (echo ? 3 : 2);
        row("block write, once") << overdue << 'W' << 0x0020 << 1 << echo << 2;
        row("block write, twice") << overdue << 'W' << 0x0020 << 2 << echo << (echo ? 3 : 2);
        row("identification, twice") << overdue << 'I' << -1 << 2 << echo << (echo ? 3 : 2);
        row("busy on a block read") << busy << 'R' << 0x0000 << 2 << echo << 3;
        row("busy on a block write") << busy << 'W' << 0x0020 << 2 << echo << 3;
        row("busy on the identification") << busy << 'I' << -1 << 2 << echo << 3;
    }
}

void tst_LinkSession::overdueReply() {
    QFETCH(int, kind);
    QFETCH(char, type);
    QFETCH(int, address);
    QFETCH(int, times);
    QFETCH(bool, echo);
    QFETCH(int, sends);
    ModMain::NoEchoFlag = echo ? 0 : 1;
    radio->echo = echo;
    setChannels({1, 2, 201, 202, 203});
    const auto fault = [&] { radio->addFault(Fault{Kind(kind), type, address, -1, times}); };
    if (type != 'R')
        fault();
    write(lang(2005));
    const int writeSends = sendsOf(type, address);
    radio->frames.clear();
    if (type == 'R')
        fault();
    setChannels({});
    read(lang(2004));
    QCOMPARE(int(ChannelCount), 5);
    QCOMPARE(ChannelTable[1], channel(2));
    QCOMPARE(type == 'R' ? sendsOf(type, address) : writeSends, sends);
}

void tst_LinkSession::handshake_data() {
    QTest::addColumn<QByteArray>("noise");
    QTest::addColumn<bool>("oneBytePerWrite");
    QTest::addColumn<bool>("echo");
    QTest::newRow("stray bytes before the echo") << QByteArray("\x00\xFFVT") << false << true;
    QTest::newRow("more stray bytes than the buffer holds") << QByteArray(140, 'x') << false << true;
    QTest::newRow("one byte a receive event") << QByteArray() << true << true;
    QTest::newRow("no echo") << QByteArray() << false << false;
}

void tst_LinkSession::handshake() {
    QFETCH(QByteArray, noise);
    QFETCH(bool, oneBytePerWrite);
    QFETCH(bool, echo);
    setChannels({201, 202, 203});
    std::fill(radio->memory.begin(), radio->memory.begin() + 0x3300, char(0));
    radio->noiseBeforeEcho = noise;
    radio->oneBytePerWrite = oneBytePerWrite;
    radio->echo = echo;
    radio->holdTimeOutWhileBusy = echo; // without the echo the session waits its time out
    if (echo) {
        read(lang(2004));
        QCOMPARE(radio->countOf('P'), 1);
        QCOMPARE(int(ChannelCount), 3);
    } else {
        // Without the echo the reply is not the radio's: three sends, then the prompt.
        ScriptedMessages script{
            {en(ModMain::CommMessageTable.ReadConfirm)}, {noAnswer(), Answer::Cancel}, {lang(2006)}};
        ModCommFun::StartRead(nullptr);
        QCOMPARE(radio->countOf('P'), 3);
        QCOMPARE(radio->countOf('I'), 0);
    }
}

void tst_LinkSession::machineStallsWhileReplyIsOnItsWay_data() {
    QTest::addColumn<char>("type");
    QTest::addColumn<int>("address");
    QTest::addColumn<bool>("oneBytePerWrite");
    QTest::newRow("identification") << 'I' << -1 << false;
    QTest::newRow("bitmap block, one byte a receive event") << 'R' << 0x1940 << true;
}

// A loaded machine may keep the program from running for longer than the reply wait while a
// reply is on its way: the session of a test still takes that reply and sends no frame twice,
// so the tests hold however busy the machine is.
void tst_LinkSession::machineStallsWhileReplyIsOnItsWay() {
    QFETCH(char, type);
    QFETCH(int, address);
    QFETCH(bool, oneBytePerWrite);
    setChannels({201, 202, 203});
    std::fill(radio->memory.begin(), radio->memory.begin() + 0x3300, char(0));
    radio->oneBytePerWrite = oneBytePerWrite;
    radio->stallMs = 2 * ModFun_Pro::kReplyTimeoutMs;
    radio->addFault(Fault{Kind::Stall, type, address, -1, 1});
    read(lang(2004));
    QCOMPARE(int(ChannelCount), 3);
    QCOMPARE(radio->countOf('P'), 1);
    QCOMPARE(address < 0 ? radio->countOf(type) : int(radio->addressesOf(type).count(address)), 1);
}

// The time-out itself: with the simulated radio's hold-back off, a reply whose every byte takes
// as long as the session's whole wait is not through when the wait runs out. The session sends
// three times, then asks; the radio's answers never complete in time.
void tst_LinkSession::replyPacedPastTheTimeOutTimesOut() {
    setChannels({201, 202, 203});
    radio->holdTimeOutWhileBusy = false;
    radio->byteMs = ModFun_Pro::kReplyTimeoutMs;
    ScriptedMessages script{
        {en(ModMain::CommMessageTable.ReadConfirm)}, {noAnswer(), Answer::Cancel}, {lang(2006)}};
    ModCommFun::StartRead(nullptr);
    QCOMPARE(radio->countOf('P'), 3);
    QCOMPARE(radio->countOf('I'), 0);
    QCOMPARE(int(ChannelCount), 3);
}

void tst_LinkSession::identification_data() {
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
    QTest::newRow("write, wrong model and band")
        << QByteArray("ZZ") << 1 << QByteArray("V100") << 2
        << QStringList{"Model type is wrong. Overwrite?", "Band Error!", writeFail};
    QTest::newRow("radio information, wrong model")
        << QByteArray("XX99") << 0 << QByteArray("V100") << 3
        << QStringList{"Model type is wrong. Overwrite?", QStringLiteral("2008")};
    QTest::newRow("read of the other band")
        << QByteArray("KM290Q") << 1 << QByteArray("V100") << 1 << QStringList{"2004"};
}

void tst_LinkSession::identification() {
    QFETCH(QByteArray, model);
    QFETCH(int, band);
    QFETCH(QByteArray, version);
    QFETCH(int, operation);
    QFETCH(QStringList, messages);
    setChannels({201, 202, 203});
    std::fill(radio->memory.begin(), radio->memory.begin() + 0x3300, char(0));
    radio->model = model;
    radio->band = band;
    radio->version = version;
    const double rxLow = ModMain::RxBandLow[0];
    const EmbeddedInfoRecord info = ModEMG::EmbeddedInfo;
    {
        ScriptedMessages script;
        if (operation != 3)
            script.expect(operation == 1 ? en(ModMain::CommMessageTable.ReadConfirm)
                                         : en(ModMain::CommMessageTable.WriteConfirm));
        for (const QString& m : messages)
            script.expect(m.size() == 4 && m[0].isDigit() ? lang(m.toInt()) : m);
        if (operation == 3) {
            ModCommFun::ReadRMGDataFromRadio(); // runs on without a dialog of its own
            QTRY_VERIFY_WITH_TIMEOUT(script.done(), RadioSim::kHangMs);
        } else {
            operation == 1 ? ModCommFun::StartRead(nullptr) : ModCommFun::StartWrite(nullptr);
        }
    }
    QVERIFY(ModEMG::EmbeddedInfo == info);
    QCOMPARE(ModMain::ModelCode, QStringLiteral("KM290Q"));
    QCOMPARE(radio->countOf('W'), 0);
    if (messages.last() == QStringLiteral("2004")) {
        QCOMPARE(int(ModMain::BandIndex), 1);
        QCOMPARE(ModMain::RxBandLow[0], 400.0);
    } else {
        QCOMPARE(int(ModMain::BandIndex), 0);
        QCOMPARE(ModMain::RxBandLow[0], rxLow);
    }
}

void tst_LinkSession::password() {
    setChannels({1, 201, 202, 203});
    write(lang(2005));
    radio->setPassword(QByteArray("Ab\0\0", 4));
    radio->frames.clear();

    // Cancel: the read fails and nothing changes.
    setChannels({7, 201, 202, 203});
    const ChannelTableArray before = ChannelTable;
    WhenModal<FrmPassWord>([](FrmPassWord* d) { d->CommandCancel->click(); });
    read(lang(2006));
    QVERIFY(ChannelTable == before);
    QCOMPARE(radio->countOf('P'), 1);

    // The right password (a blank after it is ignored) restarts the session from "PROGRAM".
    radio->frames.clear();
    WhenModal<FrmPassWord>([](FrmPassWord* d) {
        d->Text1->setText(QStringLiteral("Ab "));
        d->CommandOK->click();
    });
    read(lang(2004));
    QCOMPARE(ModMain::TypedPassword, QStringLiteral("Ab"));
    QCOMPARE(radio->countOf('P'), 2);
    QCOMPARE(int(ChannelTable[0].ChannelNo), 1);

    // Typed once, it spares the prompt for the rest of the run; the other case does not match.
    radio->frames.clear();
    read(lang(2004));
    QCOMPARE(radio->countOf('P'), 1);
    radio->setPassword(QByteArray("AB\0\0", 4));
    QString offered, shown;
    WhenModal<FrmPassWord>([&](FrmPassWord* d) {
        offered = d->Text1->text();
        shown = d->Text1->displayText();
        d->CommandOK->click();
    });
    read(lang(2006));
    QCOMPARE(offered, QStringLiteral("Ab")); // offered again
    QCOMPARE(shown, QStringLiteral("**"));
}

void tst_LinkSession::endWithoutAcknowledgement() {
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

void tst_LinkSession::openErrorMessages_data() {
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
    QTest::newRow("other reason") << 1 << int(Failure::Other) << ""
                                  << "otherwise";
    QTest::newRow("no device") << 2 << int(Failure::NoDevice) << ""
                               << "otherwise";
}

void tst_LinkSession::openErrorMessages() {
    QFETCH(int, language);
    QFETCH(int, failure);
    QFETCH(QString, group);
    QFETCH(QString, message);
    ModMain::LanguageIndex = std::int16_t(language);
    const QString text = ModFun_Pro::PortOpenErrorMessage(SerialComm::OpenFailure(failure), 101,
                                                          QStringLiteral("/dev/ttyUSB0"), group, "otherwise");
    ModMain::LanguageIndex = 1;
    QCOMPARE(text, message);
}

void tst_LinkSession::portCannotBeOpened_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("message"); // %1: the device's own name
    QTest::newRow("missing device, read")
        << "/dev/km290q-no-such-port" << 1
        << "COM7 (%1) cannot be opened: the device is not there. Check that the cable is plugged in.";
    QTest::newRow("held by another program, write")
        << "held" << 2
        << "COM7 (%1) cannot be opened: another program is using it. Close that program and try again.";
    QTest::newRow("no port chosen, radio information") << "" << 3 << "2002"; // the language text
}

void tst_LinkSession::portCannotBeOpened() {
    QFETCH(QString, port);
    QFETCH(int, operation);
    QFETCH(QString, message);
    SerialComm other;
    if (port == QStringLiteral("held")) {
        other.setDevice(radio->device());
        QVERIFY(other.open());
        port = radio->device();
    }
    ModFun_Pro::PortDevice = [port](int) { return port; };
    ModMain::ComPortNumber = 7;
    {
        // No confirmation: the command stops at the port.
        ScriptedMessages script{{message == QLatin1String("2002") ? lang(2002) : message.arg(port.mid(5))}};
        operation == 1   ? ModCommFun::StartRead(nullptr)
        : operation == 2 ? ModCommFun::StartWrite(nullptr)
                         : ModCommFun::ReadRMGDataFromRadio();
    }
    QCOMPARE(radio->frames.size(), 0);
}

void tst_LinkSession::portVanishes_data() {
    QTest::addColumn<QString>("when");
    QTest::newRow("mid-transfer") << "transfer";
    QTest::newRow("while the confirmation is open") << "confirmation";
    QTest::newRow("while the time-out prompt is open, then Retry") << "retry";
}

void tst_LinkSession::portVanishes() {
    QFETCH(QString, when);
    setChannels(range(1, 20) + QList<int>{201, 202, 203});
    const ChannelTableArray before = ChannelTable;
    if (when == QStringLiteral("transfer"))
        radio->addFault(Fault{Kind::Vanish, 'R', 0x0040, -1, 1});
    if (when == QStringLiteral("retry")) {
        radio->holdTimeOutWhileBusy = false;
        radio->addFault(Fault{Kind::Silence, 'R', 0x0040, -1, 3});
    }
    const auto vanishIf = [&](const char* moment) {
        return [this, moment, when] {
            if (when == QLatin1String(moment))
                radio->vanish();
        };
    };
    QElapsedTimer clock;
    clock.start();
    {
        ScriptedMessages script{
            {en(ModMain::CommMessageTable.ReadConfirm), Answer::Ok, vanishIf("confirmation")}};
        if (when == QStringLiteral("retry"))
            script.expect(noAnswer(), Answer::Retry, vanishIf("retry"));
        script.expect(lang(2006));
        ModCommFun::StartRead(nullptr);
    }
    QVERIFY(clock.elapsed() < 20000); // ended, not left waiting
    QVERIFY(ChannelTable == before);
    QVERIFY(!FrmProgress::OpenForm());
}

void tst_LinkSession::failedBuildClosesPort() {
    setChannels({1, 201, 202, 203});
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

void tst_LinkSession::closingProgressEndsSession() {
    setChannels(range(1, 200) + QList<int>{201, 202, 203});
    write(lang(2005));
    setChannels({9, 201, 202, 203});
    const ChannelTableArray before = ChannelTable;
    radio->frames.clear();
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
    QTest::qWait(1000);
    QVERIFY(radio->frames.size() <= frames + 1);
}

void tst_LinkSession::promptHoldsEventsBack() {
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

void tst_LinkSession::radioInformation() {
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
    QCOMPARE(radio->addressesOf('R'), [] {
        QList<int> blocks;
        for (int a = 0x3B00; a <= 0x3BF0; a += 16)
            blocks.append(a);
        return blocks;
    }());
    QCOMPARE(ModEMG::EmbeddedInfo.SerialNumber, FixedText(QStringLiteral("SN-0042") + QChar(0), 16));
    QCOMPARE(ModEMG::EmbeddedInfo.RfFirmwareText, QStringLiteral("V1.05"));
    QCOMPARE(radio->countOf('W'), 0);
}

// A programming line's look at a radio: the blocks up to the serial number, nothing of a
// radio read before left in what it shows.
void tst_LinkSession::radioIdentity() {
    radio->memory.fill(char(0xFF));
    radio->setSerial("SN-0042");
    radio->memory[0x3B0B] = 1;
    radio->memory[0x3B0C] = 5;
    ModComm::InfoBlockImage.fill(Byte('X'));
    bool shown = false;
    WhenModal<FrmEMG>([&shown](FrmEMG* d) {
        shown = true;
        d->CommandClose->click();
    });
    ModCommFun::ReadRadioIdentity();
    QTRY_VERIFY_WITH_TIMEOUT(shown, RadioSim::kHangMs);
    QCOMPARE(radio->addressesOf('R'), (QList<int>{0x3B00, 0x3B10, 0x3B20}));
    QCOMPARE(radio->countOf('E'), 1);
    QCOMPARE(ModEMG::EmbeddedInfo.SerialNumber, FixedText(QStringLiteral("SN-0042") + QChar(0), 16));
    QCOMPARE(ModEMG::EmbeddedInfo.RfFirmwareText, QStringLiteral("V1.05"));
    QVERIFY(!ModEMG::EmbeddedInfo.ProductionDate.contains(QLatin1Char('X')));
}

QTEST_MAIN(tst_LinkSession)
#include "tst_LinkSession.moc"
