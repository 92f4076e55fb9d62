// The link session against the simulated radio, through the real serial port: what a read and a write move,
// resends and retries, cancelling, and replies that are wrong, late or paced.
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "link/ModComm.h"
#include "link/ModCommFun.h"
#include "link/ModCommSpeed.h"
#include "link/ModFun_Pro.h"
#include "support/LinkSessionFixture.h"
#include "support/RadioMemoryFixture.h"
#include "support/RadioSim.h"
#include "support/ScriptedMessages.h"

#include <QtTest>

using namespace Codeplug;
using Fault = RadioSim::Fault;
using Kind = RadioSim::FaultKind;

namespace {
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

class tst_LinkSession : public LinkSessionTestCase {
    Q_OBJECT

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
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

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

QTEST_MAIN(tst_LinkSession)
#include "tst_LinkSession.moc"
