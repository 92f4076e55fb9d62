/*
 * Checks the ModComm codec that turns the codeplug globals (ChannelTable, ChannelCount,
 * OptionsMain, SettingsMain) into the RadioImage byte array and back. SetChannelToComm writes a
 * single slot at a given address and GetChannelFromComm reads it back. SetCommData builds a whole
 * image and reports failure through ImageBuildOK and a message box, while GetDataFromComm and its
 * frequency and option parts decode an image. Every test starts from resetCodeplug, and together
 * they pin down the slot layout and bitmaps, the options area, field widths, error texts and a
 * byte-exact read-then-build of random valid images.
 */
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "link/ModComm.h"
#include "support/ScriptedMessages.h"
#include <QRandomGenerator>
#include <QtTest>

using namespace Codeplug;
using ModComm::RadioImage;

namespace {
// Puts every shared global back to its default; init() runs this before each test because all
// tests share these globals.
void resetCodeplug() {
    DataHeaderMain = DataFileHeader{};
    ChannelTable = ChannelTableArray{};
    ModComm::ClearCommData();
}

// A used channel with a given number. The default RX text has nine digits; its last eight land in
// the slot as the bytes 46 20 12 50 checked below.
ChannelRecord channel(int n, const QString& rx = QStringLiteral("046201250")) {
    ChannelRecord r;
    r.ChannelNo = Integer(n);
    r.Used = 1;
    r.RxFreq = rx;
    return r;
}

void addChannel(const ChannelRecord& r) {
    // ChannelCount is both the next free row and the number of rows the build walks, so rows are
    // added through it rather than by writing ChannelTable alone.
    ChannelTable[size_t(ChannelCount++)] = r;
}

// Copies length bytes of the image from address with no range check, so callers keep address plus
// length within kImageSize.
QByteArray imageBytes(long address, int length) {
    return QByteArray(reinterpret_cast<const char*>(RadioImage.data()) + address, length);
}

bool build() {
    ModComm::ClearCommData();
    // ImageBuildOK is set to -1 first so that only an explicit 0 from the build counts as failure.
    ModComm::ImageBuildOK = -1;
    ModComm::SetCommData();
    return ModComm::ImageBuildOK != 0;
}
} // namespace

class tst_ModComm : public QObject {
    Q_OBJECT
private slots:
    void init() { resetCodeplug(); }
    void slotFields_data();
    void slotFields();
    void slotPlacesAndBitmaps();
    void emptyTableGivesEmptySlots();
    void frequencyAndNameTexts();
    void decodeTable();
    void valuesOutsideListsKept_data();
    void valuesOutsideListsKept();
    void randomImagesRoundTrip_data();
    void randomImagesRoundTrip();
    void packedFieldWidths_data();
    void packedFieldWidths();
    void buildFailures_data();
    void buildFailures();
    void failureNamesSpecialChannelInChinese();
    void wordsKeepTheirBits();
    void optionAddresses();
    void optionsRoundTrip();
    void optionTexts();
};

using Setter = void (*)(ChannelRecord&);
Q_DECLARE_METATYPE(Setter)

void tst_ModComm::slotFields_data() {
    QTest::addColumn<Setter>("set");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("direction") << Setter([](ChannelRecord& r) { r.Direction = 2; }) << 9
                               << QByteArray("\x02", 1);
    QTest::newRow("power") << Setter([](ChannelRecord& r) { r.Power = 2; }) << 9 << QByteArray("\x08", 1);
    QTest::newRow("talkaround") << Setter([](ChannelRecord& r) { r.Talkaround = 1; }) << 9
                                << QByteArray("\x80", 1);
    QTest::newRow("tx inhibit") << Setter([](ChannelRecord& r) { r.TxInhibit = 1; }) << 10
                                << QByteArray("\x01", 1);
    QTest::newRow("reverse") << Setter([](ChannelRecord& r) { r.Reverse = 1; }) << 10
                             << QByteArray("\x02", 1);
    QTest::newRow("bandwidth") << Setter([](ChannelRecord& r) { r.Bandwidth = 2; }) << 10
                               << QByteArray("\x08", 1);
    QTest::newRow("tone types and dtmf")
        << Setter([](ChannelRecord& r) { r.EncodeType = 2, r.DecodeType = 1, r.DtmfIndex = 15; }) << 11
        << QByteArray("\xF6", 1);
    QTest::newRow("ctcss") << Setter([](ChannelRecord& r) { r.DecodeCtcss = 50, r.EncodeCtcss = 51; }) << 12
                           << QByteArray("\x32\x33", 2);
    // Words are stored low byte first: 512+19 = 531 = 0x0213 gives 13 02, and 511 = 0x01FF gives
    // FF 01.
    QTest::newRow("dcs") << Setter([](ChannelRecord& r) { r.DecodeDcs = 512 + 19, r.EncodeDcs = 511; }) << 14
                         << QByteArray("\x13\x02\xFF\x01", 4);
    // Byte 19 packs DtmfPttId in the low nibble and FiveTonePttId in the high one: 3 + 2*16 =
    // 0x23; 31 and 99 are 0x1F and 0x63.
    QTest::newRow("busy, ptt ids, squelch, signalling") << Setter([](ChannelRecord& r) {
        r.BusyLock = 2, r.DtmfPttId = 3, r.FiveTonePttId = 2, r.SquelchMode = 1, r.OptSignal = 3;
        r.TwoToneNo = 31, r.FiveToneNo = 99;
    }) << 18 << QByteArray("\x02\x23\x01\x03\x1F\x63", 6);
    // 2511 = 0x09CF, stored as CF 09.
    QTest::newRow("custom ctcss") << Setter([](ChannelRecord& r) { r.CustomCtcss = 2511; }) << 30
                                  << QByteArray("\xCF\x09", 2);
}

void tst_ModComm::slotFields() {
    QFETCH(Setter, set);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    ChannelRecord r = channel(1);
    // Zeroing the DCS values leaves only what set() changes, so the checked bytes reflect that
    // field alone.
    r.EncodeDcs = r.DecodeDcs = 0;
    r.Name = QChar(0) + QString(4, QLatin1Char(' ')); // how an empty name reads back
    set(r);
    // SetChannelToComm returns false when a field does not fit; every value here fits.
    QVERIFY(ModComm::SetChannelToComm(r, 0));
    QCOMPARE(imageBytes(offset, int(bytes.size())), bytes);
    ChannelRecord back = channel(1);
    ModComm::GetChannelFromComm(back, 0);
    // ChannelRecord compares field by field, so this proves every field set above round-trips.
    QCOMPARE(back, r); // every field of the slot comes back as it went
}

void tst_ModComm::slotPlacesAndBitmaps() {
    ChannelRecord nine = channel(9);
    nine.ScanAdd = 1;
    ChannelRecord twoHundred = channel(200);
    twoHundred.ScanAdd = 0;
    addChannel(nine);
    addChannel(twoHundred);
    addChannel(channel(201));
    addChannel(channel(203));
    QVERIFY(build());
    // Channels 1-200 sit at (number - 1) * 32: channel 9 at 0x100 and channel 200 at 199*32 =
    // 0x18E0. Channel 201 takes 0x1900 and channel 203 takes 0x3280.
    QCOMPARE(imageBytes(0x0100, 4), QByteArray("\x46\x20\x12\x50", 4));
    QCOMPARE(imageBytes(0x18E0, 4), QByteArray("\x46\x20\x12\x50", 4));
    QCOMPARE(imageBytes(0x1900, 4), QByteArray("\x46\x20\x12\x50", 4));
    QCOMPARE(imageBytes(0x3280, 4), QByteArray("\x46\x20\x12\x50", 4));
    // Both bitmaps hold one bit per channel, at byte (n-1)/8 and bit (n-1)%8: 0x1940 marks used
    // channels and 0x1960 scan members. Channel 9 is bit 0 of byte 1, and channel 200 is bit 7 of
    // byte 24, so 0x80.
    QCOMPARE(int(RadioImage[0x1941]), 0x01);
    QCOMPARE(int(RadioImage[0x1961]), 0x01);
    QCOMPARE(int(RadioImage[0x1958]), 0x80);
    QCOMPARE(int(RadioImage[0x1978]), 0x00);
    // A special channel missing from the table leaves its slot all zeros.
    QCOMPARE(imageBytes(0x1920, 32), QByteArray(32, 0)); // VFO2 absent
}

void tst_ModComm::emptyTableGivesEmptySlots() {
    // Options are written even with no channels; the beep level lands at 0x3200, the start of the
    // options area.
    OptionsMain.KeyBeep = 3;
    QVERIFY(build());
    // All slots below 0x1980 and both bitmaps stay zero.
    QCOMPARE(imageBytes(0, 0x1980), QByteArray(0x1980, 0));
    QCOMPARE(imageBytes(0x3280, 32), QByteArray(32, 0));
    QCOMPARE(int(RadioImage[0x3200]), 3);
}

void tst_ModComm::frequencyAndNameTexts() {
    // A blank RX text writes four FF bytes, and the TX bytes stay 0.
    ChannelRecord r = channel(1, QStringLiteral("  "));
    r.Name = QStringLiteral("ab-1 ");
    QVERIFY(ModComm::SetChannelToComm(r, 0));
    QCOMPARE(imageBytes(0, 4), QByteArray(4, char(0xFF)));
    QCOMPARE(imageBytes(4, 4), QByteArray(4, 0));
    // Name bytes 25-29 take the five characters unchanged on write.
    QCOMPARE(imageBytes(25, 5), QByteArray("ab-1 "));

    r = channel(1, QStringLiteral("146201250"));
    r.Name = QStringLiteral("ab-1 ");
    QVERIFY(ModComm::SetChannelToComm(r, 0));
    ModComm::GetChannelFromComm(r, 0);
    // Only the last eight digits are stored, so a leading 1 reads back as 0.
    QCOMPARE(r.RxFreq, QStringLiteral("046201250")); // the ninth digit does not travel
    // Per this check, lowercase letters read back as spaces and the trailing space as a NUL.
    QCOMPARE(r.Name, QStringLiteral("  -1") + QChar(0));

    r.Name = QStringLiteral("AB-12");
    QVERIFY(ModComm::SetChannelToComm(r, 0));
    ModComm::GetChannelFromComm(r, 0);
    QCOMPARE(r.Name, QStringLiteral("AB-12"));

    // A longer name (a damaged file may hold one) is cut, with a message.
    r.Name = QStringLiteral("ABCDEFG");
    {
        // The warning text is expected, yet the write still succeeds and keeps the first five
        // characters.
        ScriptedMessages script{{QStringLiteral("Name is too long!")}};
        QVERIFY(ModComm::SetChannelToComm(r, 0));
    }
    QCOMPARE(imageBytes(25, 5), QByteArray("ABCDE"));
}

void tst_ModComm::decodeTable() {
    // Channel 3 used, channel 5 used but its slot holds no frequency, 201 and 203 valid.
    RadioImage[0x1940] = 0x14;
    RadioImage[0x1960] = 0x04;
    // Channel 3's slot (0x40), VFO1 (0x1900) and channel 203's slot (0x3280) get a frequency.
    for (long a : {0x40L, 0x1900L, 0x3280L})
        for (int i = 0; i < 4; ++i)
            RadioImage[size_t(a + i)] = 0x46;
    // Channel 5's slot at 0x80 gets FF, so it is skipped though its bit is set.
    for (int i = 0; i < 4; ++i)
        RadioImage[size_t(0x80 + i)] = 0xFF;
    for (int i = 0; i < 4; ++i)
        RadioImage[size_t(0x1920 + i)] = 0xFF; // VFO2: no frequency
    RadioImage[0x3280 + 9] = 0x01;             // ignored for RT
    for (int i = 0; i < 4; ++i)
        RadioImage[size_t(0x1900 + 4 + i)] = 0xFF;
    ChannelTable[0].StepIndex = 7;
    ModComm::GetFrequencyDataFromComm();
    // Rows fill in slot order with valid slots only: 3, 201, 203.
    QCOMPARE(int(ChannelCount), 3);
    QCOMPARE(int(ChannelTable[0].ChannelNo), 3);
    QCOMPARE(int(ChannelTable[0].ScanAdd), 1);
    QCOMPARE(int(ChannelTable[0].StepIndex), 7); // not carried by the slot
    QCOMPARE(int(ChannelTable[1].ChannelNo), 201);
    QCOMPARE(int(ChannelTable[1].ScanAdd), 0);
    QCOMPARE(ChannelTable[1].OffsetFreq, QStringLiteral("000000000"));
    QCOMPARE(int(ChannelTable[2].ChannelNo), 203);
    // For channel 203, Direction comes from the TX bytes: zeros are a frequency and give 3, and FF
    // (set below) gives 0 with a zero offset.
    QCOMPARE(int(ChannelTable[2].Direction), 3); // TX bytes 00 are a number
    for (int i = 0; i < 4; ++i)
        RadioImage[size_t(0x3280 + 4 + i)] = 0xFF;
    ModComm::GetFrequencyDataFromComm();
    QCOMPARE(int(ChannelTable[2].Direction), 0);
    QCOMPARE(ChannelTable[2].OffsetFreq, QStringLiteral("000000000"));
}

// Each row pokes raw bytes outside what the program's lists offer into a slot and names the field
// and value they must read as. The slot is then rewritten from the record and must match byte for
// byte.
void tst_ModComm::valuesOutsideListsKept_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    QTest::newRow("power 3") << 9 << QByteArray("\x0C", 1) << "Power" << 3;
    QTest::newRow("bandwidth 3") << 10 << QByteArray("\x0C", 1) << "Bandwidth" << 3;
    QTest::newRow("encode type 3") << 11 << QByteArray("\x03", 1) << "EncodeType" << 3;
    QTest::newRow("decode type 3") << 11 << QByteArray("\x0C", 1) << "DecodeType" << 3;
    QTest::newRow("ctcss 60") << 12 << QByteArray("\x3C", 1) << "DecodeCtcss" << 60;
    QTest::newRow("ctcss 255") << 13 << QByteArray("\xFF", 1) << "EncodeCtcss" << 255;
    QTest::newRow("dcs 1500") << 14 << QByteArray("\xDC\x05", 2) << "DecodeDcs" << 1500;
    // Words read as signed 16-bit values: 0xFFFF is -1 and 0x8000 is -32768.
    QTest::newRow("dcs 0xFFFF") << 16 << QByteArray("\xFF\xFF", 2) << "EncodeDcs" << -1;
    QTest::newRow("dcs 0x8000") << 16 << QByteArray("\x00\x80", 2) << "EncodeDcs" << -32768;
    QTest::newRow("busy lock 7") << 18 << QByteArray("\x07", 1) << "BusyLock" << 7;
    // Both nibbles are 15, so the combined value is 15 + 16*15.
    QTest::newRow("ptt ids 15") << 19 << QByteArray("\xFF", 1) << "PttIds" << 15 * 16 + 15;
    QTest::newRow("squelch 200") << 20 << QByteArray("\xC8", 1) << "SquelchMode" << 200;
    QTest::newRow("signalling 9") << 21 << QByteArray("\x09", 1) << "OptSignal" << 9;
    QTest::newRow("2-tone 32") << 22 << QByteArray("\x20", 1) << "TwoToneNo" << 32;
    QTest::newRow("5-tone 255") << 23 << QByteArray("\xFF", 1) << "FiveToneNo" << 255;
    QTest::newRow("custom ctcss 0") << 30 << QByteArray("\x00\x00", 2) << "CustomCtcss" << 0;
    QTest::newRow("custom ctcss 0xFFFF") << 30 << QByteArray("\xFF\xFF", 2) << "CustomCtcss" << -1;
}

void tst_ModComm::valuesOutsideListsKept() {
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, field);
    ChannelRecord r = channel(1);
    r.Name = QStringLiteral("AB") + QChar(0) + QStringLiteral("  ");
    QVERIFY(ModComm::SetChannelToComm(r, 0));
    for (int i = 0; i < bytes.size(); ++i)
        RadioImage[size_t(offset + i)] = Byte(bytes[i]);
    // The slot after the poke is kept to compare with the rewrite.
    const QByteArray slot = imageBytes(0, 32);
    ModComm::GetChannelFromComm(r, 0);
    const QHash<QString, int> value{{"Power", r.Power},
                                    {"Bandwidth", r.Bandwidth},
                                    {"EncodeType", r.EncodeType},
                                    {"DecodeType", r.DecodeType},
                                    {"DecodeCtcss", r.DecodeCtcss},
                                    {"EncodeCtcss", r.EncodeCtcss},
                                    {"DecodeDcs", r.DecodeDcs},
                                    {"EncodeDcs", r.EncodeDcs},
                                    {"BusyLock", r.BusyLock},
                                    {"PttIds", r.DtmfPttId + 16 * r.FiveTonePttId},
                                    {"SquelchMode", r.SquelchMode},
                                    {"OptSignal", r.OptSignal},
                                    {"TwoToneNo", r.TwoToneNo},
                                    {"FiveToneNo", r.FiveToneNo},
                                    {"CustomCtcss", r.CustomCtcss}};
    QTEST(value.value(field, -99999), "value");
    // Clearing the image first makes the rewrite alone produce the bytes, with no leftovers.
    ModComm::ClearCommData();
    QVERIFY(ModComm::SetChannelToComm(r, 0));
    QCOMPARE(imageBytes(0, 32), slot);
}

namespace {
// An image whose every byte the codec reads is random, drawn only from what the radio's
// memory map can hold there: frequencies in BCD, names and the power-on text in the radio's
// character set, the password as digits, the RT channel's direction as its TX bytes imply.
// Bytes the codec neither reads nor writes are 0, as a write leaves them.
void fillRandomImage(QRandomGenerator& random) {
    RadioImage.fill(0);
    auto byte = [&random] { return Byte(random.bounded(256)); };
    auto bcd = [&random] { return Byte(random.bounded(10) * 16 + random.bounded(10)); };
    const QByteArray nameChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ- ";
    auto nameChar = [&] { return Byte(nameChars[random.bounded(int(nameChars.size()))]); };
    // Channels 1-200 are each left out with chance 1/3; 201-203 always get a slot.
    for (int n = 1; n <= 203; ++n) {
        if (n <= 200) {
            if (random.bounded(3) == 0)
                continue;
            // This is the same bitmap layout the build writes: used bits at 0x1940, scan bits at
            // 0x1960.
            RadioImage[size_t(0x1940 + (n - 1) / 8)] |= Byte(1 << ((n - 1) % 8));
            if (random.bounded(2))
                RadioImage[size_t(0x1960 + (n - 1) / 8)] |= Byte(1 << ((n - 1) % 8));
        }
        const long a = ModComm::SlotAddress(n);
        for (int i = 0; i < 8; ++i)
            RadioImage[size_t(a + i)] = bcd();
        // 0x8F keeps direction (bits 0-1), power (bits 2-3) and talkaround (bit 7) and clears bits
        // 4-6; bytes 8 and 24 stay 0.
        RadioImage[size_t(a + 9)] = byte() & 0x8F;
        // Channel 203's TX bytes are digits and never FF, so its direction reads as 3; the byte is
        // set to match so the rebuild agrees.
        if (n == 203)
            RadioImage[size_t(a + 9)] |= 3;
        // Byte 10 holds TX inhibit, reverse and bandwidth in bits 0-3.
        RadioImage[size_t(a + 10)] = byte() & 0x0F;
        for (int i = 11; i <= 23; ++i)
            RadioImage[size_t(a + i)] = byte();
        for (int i = 25; i <= 29; ++i)
            RadioImage[size_t(a + i)] = nameChar();
        RadioImage[size_t(a + 30)] = byte();
        RadioImage[size_t(a + 31)] = byte();
    }
    for (int i = 0; i < 7; ++i)
        RadioImage[size_t(0x1980 + i)] = nameChar();
    // 0x3203 is skipped because the build never writes that byte, as optionAddresses shows.
    for (int address = 0x3200; address <= 0x321A; ++address)
        if (address != 0x3203)
            RadioImage[size_t(address)] = byte();
    // Six flags take one bit each at 0x321B, hence 0x3F.
    RadioImage[0x321B] = byte() & 0x3F;
    // The password gets zero to six digits, and the rest of its bytes stay 0.
    const int digits = random.bounded(7);
    for (int i = 0; i < digits; ++i)
        RadioImage[size_t(0x3240 + i)] = Byte('0' + random.bounded(10));
    for (int i = 0; i < 12; ++i)
        RadioImage[size_t(0x3250 + i)] = byte();
    for (int address : {0x3260, 0x3261, 0x3267, 0x3268})
        RadioImage[size_t(address)] = byte();
}
} // namespace

void tst_ModComm::randomImagesRoundTrip_data() {
    QTest::addColumn<quint32>("seed");
    // Fixed seeds (multiples of 7919) make each failing image reproducible.
    for (quint32 i = 1; i <= 40; ++i)
        QTest::addRow("image %u", i) << i * 7919u;
}

void tst_ModComm::randomImagesRoundTrip() {
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    fillRandomImage(random);
    // A copy taken before decoding, which the build must reproduce exactly.
    const auto read = RadioImage;
    ModComm::GetDataFromComm();
    QVERIFY(build());
    // The first differing byte fails the test, reporting its address in hex and both values.
    for (int address = 0; address < ModComm::kImageSize; ++address)
        if (RadioImage[size_t(address)] != read[size_t(address)])
            QFAIL(qPrintable(QStringLiteral("byte 0x%1 read %2, written %3")
                                 .arg(address, 4, 16, QLatin1Char('0'))
                                 .arg(read[size_t(address)])
                                 .arg(RadioImage[size_t(address)])));
}

namespace {
QString channelError(const QString& where, const QString& field, const QString& value,
                     const QString& allowed) {
    // The message the build shows for a value that does not fit; where names the channel, or is
    // empty as in the channel-number error.
    return QStringLiteral("SetCommDataByFrequencyError\r\n%1%2: %3 does not fit the radio's field (%4).")
        .arg(where, field, value, allowed);
}

// One packed slot field: its label in messages, its record member, the largest value that fits,
// its byte offset in the slot and its bit shift.
struct Width {
    const char* field;
    Integer ChannelRecord::*member;
    int last;
    int offset; // of its byte in the slot
    int shift;
};
// For example, Power sits in byte 9 at shift 2, so its largest value gives 3 << 2 = 0x0C, as in
// valuesOutsideListsKept.
const Width kWidths[] = {{"Direction", &ChannelRecord::Direction, 3, 9, 0},
                         {"Power", &ChannelRecord::Power, 3, 9, 2},
                         {"Talkaround", &ChannelRecord::Talkaround, 1, 9, 7},
                         {"TX inhibit", &ChannelRecord::TxInhibit, 1, 10, 0},
                         {"Reverse", &ChannelRecord::Reverse, 1, 10, 1},
                         {"Bandwidth", &ChannelRecord::Bandwidth, 3, 10, 2},
                         {"Encode type", &ChannelRecord::EncodeType, 3, 11, 0},
                         {"Decode type", &ChannelRecord::DecodeType, 3, 11, 2},
                         {"DTMF entry", &ChannelRecord::DtmfIndex, 15, 11, 4},
                         {"Decode CTCSS", &ChannelRecord::DecodeCtcss, 255, 12, 0},
                         {"Encode CTCSS", &ChannelRecord::EncodeCtcss, 255, 13, 0},
                         {"Busy lock", &ChannelRecord::BusyLock, 255, 18, 0},
                         {"DTMF PTT ID", &ChannelRecord::DtmfPttId, 15, 19, 0},
                         {"5-tone PTT ID", &ChannelRecord::FiveTonePttId, 15, 19, 4},
                         {"Squelch mode", &ChannelRecord::SquelchMode, 255, 20, 0},
                         {"Optional signal", &ChannelRecord::OptSignal, 255, 21, 0},
                         {"2-tone entry", &ChannelRecord::TwoToneNo, 255, 22, 0},
                         {"5-tone entry", &ChannelRecord::FiveToneNo, 255, 23, 0}};
} // namespace

// Each packed field takes the widest value it holds; one more, or a negative one, would
// spill into its neighbours, so the build stops there and names the channel and the field.
void tst_ModComm::packedFieldWidths_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("message"); // empty: the image is built
    // Three rows per field: the largest value builds, while one above it and -1 fail with the
    // field's message.
    for (int i = 0; i < int(std::size(kWidths)); ++i) {
        const Width& w = kWidths[i];
        for (const int v : {w.last, w.last + 1, -1}) {
            const QString message =
                v == w.last ? QString()
                            : channelError(QStringLiteral("Channel 2, "), QLatin1String(w.field),
                                           QString::number(v), QStringLiteral("0-%1").arg(w.last));
            QTest::addRow("%s %d", w.field, v) << i << v << message;
        }
    }
}

void tst_ModComm::packedFieldWidths() {
    QFETCH(int, which);
    QFETCH(int, value);
    QFETCH(QString, message);
    // Channel 1 comes first so that the message names the failing row "Channel 2".
    addChannel(channel(1));
    ChannelRecord r = channel(2);
    r.*kWidths[which].member = Integer(value);
    addChannel(r);
    ScriptedMessages script;
    if (!message.isEmpty())
        script.expect(message);
    QCOMPARE(build(), message.isEmpty());
    if (message.isEmpty()) {
        // The value sits in its own bits; every other byte of the slot is as without it.
        const Width& w = kWidths[which];
        QByteArray slot = imageBytes(0x20, 32);
        // The default channel has 0 in every packed field, so the byte is value << shift alone;
        // for example, DTMF entry 15 << 4 = 0xF0.
        QCOMPARE(int(Byte(slot[w.offset])), value << w.shift);
        r.*w.member = 0;
        // Rewriting with the field at 0 and zeroing that byte must give the same 32 bytes, which
        // shows no neighbouring field was touched.
        QVERIFY(ModComm::SetChannelToComm(r, 0x20));
        slot[w.offset] = 0;
        QCOMPARE(slot, imageBytes(0x20, 32));
    }
}

void tst_ModComm::buildFailures_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("message");
    const QString ch2 = QStringLiteral("Channel 2, ");
    const QString oneByte = QStringLiteral("characters of one byte");
    QTest::newRow("two-byte name character")
        << 0 << channelError(ch2, QStringLiteral("Name"), QStringLiteral("\"A\u4E2DB\""), oneByte);
    QTest::newRow("letter in frequency")
        << 1
        << channelError(ch2, QStringLiteral("RX frequency"), QStringLiteral("\"04620G250\""),
                        QStringLiteral("digits"));
    QTest::newRow("letter in offset")
        << 2
        << channelError(ch2, QStringLiteral("Offset or TX frequency"), QStringLiteral("\"0000X0000\""),
                        QStringLiteral("digits"));
    // Channel number 0 carries no channel prefix in its message.
    QTest::newRow("channel number 0") << 3
                                      << channelError(QString(), QStringLiteral("Channel number"),
                                                      QStringLiteral("0"), QStringLiteral("1-203"));
    QTest::newRow("two-byte power-on text")
        << 4
        << QStringLiteral("SetCommDataByOptionError\r\nPower-on display: \"\u4E2D\" does not fit the "
                          "radio's field (characters of one byte).");
    // ModeKeyCodes[3] appears as "Programmable key 4".
    QTest::newRow("key code 300") << 5
                                  << QStringLiteral(
                                         "SetCommDataByOptionError\r\nProgrammable key 4: 300 does "
                                         "not fit the radio's field (0-255).");
    QTest::newRow("flag 2") << 6
                            << QStringLiteral("SetCommDataByOptionError\r\nKnob mode: 2 does not fit the "
                                              "radio's field (0-1).");
}

void tst_ModComm::buildFailures() {
    QFETCH(int, which);
    QFETCH(QString, message);
    addChannel(channel(1));
    ChannelRecord bad = channel(2);
    switch (which) {
    case 0:
        bad.Name = QStringLiteral("A\u4E2DB  ");
        break;
    case 1:
        bad.RxFreq = QStringLiteral("04620G250");
        break;
    case 2:
        bad.OffsetFreq = QStringLiteral("0000X0000");
        break;
    case 3:
        bad.ChannelNo = 0;
        break;
    case 4:
        OptionsMain.PowerOnText = QStringLiteral("\u4E2D       ");
        break;
    case 5:
        OptionsMain.ModeKeyCodes[3] = 300;
        break;
    case 6:
        OptionsMain.KnobMode = 2;
        break;
    }
    // The bad channel sits between two good ones.
    addChannel(bad);
    addChannel(channel(3));
    ScriptedMessages script{{message}};
    QVERIFY(!build());
    // Channel 1, built before the failure, stays in the image.
    QCOMPARE(imageBytes(0, 4), QByteArray("\x46\x20\x12\x50", 4)); // entries before stay
    // A channel error stops the build at once, so channel 3 (slot 0x40) and the options (0x3206)
    // stay 0. Option errors are not checked here because channels are built before options.
    if (which < 4) {
        QCOMPARE(imageBytes(0x40, 4), QByteArray(4, 0)); // the rest are not built
        QCOMPARE(int(RadioImage[0x3206]), 0);            // nor the options
    }
}

// The special channels are named as the grid names them, in the program's language.
void tst_ModComm::failureNamesSpecialChannelInChinese() {
    // Power 5 is outside 0-3; in language 2 the message names channel 201 as VFO1.
    ChannelRecord vfo = channel(201);
    vfo.Power = 5;
    addChannel(vfo);
    ModFunLang::UseLanguage(2);
    {
        ScriptedMessages script{{QStringLiteral("SetCommDataByFrequencyError\r\n信道 VFO1，功率：5 "
                                                "超出对讲机数据的范围（0-3）。")}};
        QVERIFY(!build());
    }
    // Switching back to language 1 gives later tests the English texts.
    ModFunLang::UseLanguage(1);
}

// Words take any Integer: one the radio gave above 0x7FFF goes back as the same bytes.
void tst_ModComm::wordsKeepTheirBits() {
    ChannelRecord r = channel(1);
    // Negative Integers are written as their 16-bit two's-complement bytes: -1 becomes FF FF,
    // -32768 becomes 00 80 and -2 becomes FE FF.
    r.DecodeDcs = Integer(-1);
    r.EncodeDcs = Integer(-32768);
    r.CustomCtcss = Integer(-2);
    QVERIFY(ModComm::SetChannelToComm(r, 0));
    QCOMPARE(imageBytes(14, 4), QByteArray("\xFF\xFF\x00\x80", 4));
    QCOMPARE(imageBytes(30, 2), QByteArray("\xFE\xFF", 2));
}

void tst_ModComm::optionAddresses() {
    // Each field set to a number of its own shows where it lands in the options area.
    OptionsRecord& o = OptionsMain;
    // Twenty fields numbered 1-20 fill 0x3200-0x3213 in this order, except 0x3203.
    Integer* singles[] = {&o.KeyBeep,       &o.FreqStepIndex,   &o.DisplayModeA,     &o.DisplayModeB,
                          &o.SquelchLevelA, &o.SquelchLevelB,   &o.SpeakerVolume,    &o.PowerOnPasswordOn,
                          &o.ScanMethod,    &o.ScanResumeTime,  &o.AutoPowerOn,      &o.MainSubDirection,
                          &o.ChannelOption, &o.BacklightLevel,  &o.TimeOutTimer,     &o.AutoPowerOff,
                          &o.PilotTone,     &o.ScreenDirection, &o.MicKeyBrightness, &o.SpeakerSwitch};
    for (int i = 0; i < int(std::size(singles)); ++i)
        *singles[i] = Integer(i + 1);
    // Shortcut keys go to 0x3214-0x3217, tail elimination to 0x3218-0x3219, and the DTMF send time
    // (99) to 0x321A.
    o.ShortcutKeyCodes = {21, 22, 23, 24};
    o.TailEliminationMode = 25, o.TailEliminationFreq = 26;
    SettingsMain.Dtmf.SendTimeIndex = 99;
    // The six flags pack into 0x321B from bit 0 in this order: 1,0,1,0,1,0 gives 0x15.
    o.KnobMode = 1, o.TrfEnable = 0, o.PowerOnReset = 1, o.NormalChannelStore = 0, o.ChannelLock = 1;
    o.SqlKeyFunction = 0;
    for (int i = 0; i < 12; ++i)
        o.ModeKeyCodes[size_t(i)] = Integer(34 + i);
    o.OptionChannelNo1 = 46, o.VfoMemoryA = 47, o.OptionChannelNo2 = 48, o.VfoMemoryB = 49;
    o.PowerOnPassword = QStringLiteral("12");
    QVERIFY(build());
    QByteArray area(128, 0);
    // 0x3203 stays 0: the field numbered 4 (display mode B) never reaches the radio.
    const char head[] = {1,  2,  3,  0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                         15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 99, 0x15};
    area.replace(0, int(sizeof head), QByteArray(head, int(sizeof head)));
    // The password "12" goes at 0x3240, with the rest of its bytes zero.
    area.replace(0x40, 2, "12");
    // Mode keys fill 0x3250-0x325B; option channels and VFO memories go to 0x3260, 0x3261, 0x3267
    // and 0x3268.
    for (int i = 0; i < 12; ++i)
        area[0x50 + i] = char(34 + i);
    area[0x60] = 46, area[0x61] = 47, area[0x67] = 48, area[0x68] = 49;
    QCOMPARE(imageBytes(0x3200, 128), area);
}

void tst_ModComm::optionsRoundTrip() {
    OptionsRecord& o = OptionsMain;
    o.KeyBeep = 5, o.FreqStepIndex = 8, o.DisplayModeA = 2, o.SquelchLevelA = 9, o.SquelchLevelB = 4;
    o.SpeakerVolume = 36, o.PowerOnPasswordOn = 1, o.ScanMethod = 2, o.ScanResumeTime = 1, o.AutoPowerOn = 1;
    o.MainSubDirection = 1, o.ChannelOption = 1, o.BacklightLevel = 3, o.TimeOutTimer = 30,
    o.AutoPowerOff = 3;
    o.PilotTone = 2, o.ScreenDirection = 1, o.MicKeyBrightness = 31, o.SpeakerSwitch = 2;
    o.ShortcutKeyCodes = {17, 16, 15, 14};
    o.TailEliminationMode = 4, o.TailEliminationFreq = 2;
    o.KnobMode = o.TrfEnable = o.PowerOnReset = o.NormalChannelStore = o.ChannelLock = o.SqlKeyFunction = 1;
    o.ModeKeyCodes = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    o.OptionChannelNo1 = 199, o.VfoMemoryA = 1, o.OptionChannelNo2 = 5, o.VfoMemoryB = 1;
    o.PowerOnPassword = QStringLiteral("123456");
    o.PowerOnText = QStringLiteral("HELLO-1 ");
    // DisplayModeB and OptionsReserved do not travel in the image, so they are set again on the
    // cleared record below and the comparison covers only what travels.
    o.DisplayModeB = 7;
    o.OptionsReserved[3] = 9;
    SettingsMain.Dtmf.SendTimeIndex = 5;
    QVERIFY(build());
    QCOMPARE(int(RadioImage[0x321B]), 0x3F);
    QCOMPARE(int(RadioImage[0x321A]), 5);
    QCOMPARE(int(RadioImage[0x3203]), 0);
    const OptionsRecord written = o;
    const DtmfData dtmf = SettingsMain.Dtmf;
    o = OptionsRecord{};
    o.DisplayModeB = 7;
    o.OptionsReserved[3] = 9;
    // Zeroed so that the read must bring 5 back from 0x321A.
    SettingsMain.Dtmf.SendTimeIndex = 0;
    ModComm::GetOptionDataFromComm();
    QCOMPARE(o, written);
    QCOMPARE(SettingsMain.Dtmf, dtmf);

    // Bytes outside the lists the options offer are taken as they come.
    RadioImage[0x3200] = 6;
    RadioImage[0x3260] = 200;
    RadioImage[0x321A] = 226;
    RadioImage[0x3214] = 40;
    RadioImage[0x320E] = 200;
    ModComm::GetOptionDataFromComm();
    QCOMPARE(int(o.KeyBeep), 6);
    QCOMPARE(int(o.OptionChannelNo1), 200);
    QCOMPARE(int(SettingsMain.Dtmf.SendTimeIndex), 226);
    QCOMPARE(int(o.ShortcutKeyCodes[0]), 40);
    QCOMPARE(int(o.TimeOutTimer), 200);
}

void tst_ModComm::optionTexts() {
    OptionsRecord& o = OptionsMain;
    // An eight-character text, of which only seven bytes are stored at 0x1980.
    o.PowerOnText = QStringLiteral("ABCDEFGH");
    // Per the expected bytes, the password is written as "12A4" followed by NULs for the spaces.
    o.PowerOnPassword = QStringLiteral("12A4  ");
    QVERIFY(build());
    QCOMPARE(imageBytes(0x1980, 7), QByteArray("ABCDEFG"));
    QCOMPARE(imageBytes(0x3240, 6), QByteArray("12A4\0\0", 6));
    ModComm::GetOptionDataFromComm();
    // The eighth character reads back as a space.
    QCOMPARE(o.PowerOnText, QStringLiteral("ABCDEFG "));
    // Reading stops at the first non-digit, so the A and everything after it come back as spaces.
    QCOMPARE(o.PowerOnPassword, QStringLiteral("12    "));

    // The NUL is written as a space.
    o.PowerOnText = QStringLiteral("abc") + QChar(0) + QStringLiteral("    ");
    o.PowerOnPassword = QString(6, QLatin1Char(' '));
    QVERIFY(build());
    QCOMPARE(imageBytes(0x1980, 7), QByteArray("abc    "));
    QCOMPARE(imageBytes(0x3240, 6), QByteArray(6, 0));
    ModComm::GetOptionDataFromComm();
    // Per this check, the lowercase letters read back as spaces, as they do in names.
    QCOMPARE(o.PowerOnText, QString(8, QLatin1Char(' ')));
    // Six zero bytes read back as six spaces.
    QCOMPARE(o.PowerOnPassword, QString(6, QLatin1Char(' ')));
}

QTEST_MAIN(tst_ModComm)
#include "tst_ModComm.moc"
