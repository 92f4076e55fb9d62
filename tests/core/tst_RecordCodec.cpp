/*
 * Checks RecordCodec's fixed binary layout: record sizes, the byte offset of fields in the header
 * and in a channel record, a full encode and decode round trip, rejection of files of the wrong
 * length, and how texts map to one byte per character. le16 and be16 read two bytes from an
 * encoded buffer as little-endian signed and big-endian unsigned numbers. distinctHeader puts
 * non-default values into each block of the header, so a field written at the wrong offset shows
 * up as a mismatch.
 */
#include "core/RecordCodec.h"

#include <QtTest>

namespace {
// The cast to int16 makes negative fields read back negative: bytes FE FF give -2.
int le16(const QByteArray& b, int at) {
    return static_cast<std::int16_t>(static_cast<quint8>(b[at]) | (static_cast<quint8>(b[at + 1]) << 8));
}
// High byte first with no sign extension, as the two-tone fields are stored: 0x1234 is the bytes
// 12 34.
int be16(const QByteArray& b, int at) {
    return (static_cast<quint8>(b[at]) << 8) | static_cast<quint8>(b[at + 1]);
}

// A header whose every block holds something other than its default.
DataFileHeader distinctHeader() {
    DataFileHeader h;
    h.BandIndex = 1;
    h.ChannelCount = 7;
    h.Reserved = -2;
    h.Settings.Dtmf.SendTimeIndex = 4;
    h.Settings.Dtmf.CodeMemory[15].DtmfCode = QStringLiteral("123E");
    h.Settings.TwoTone.SeqTone1 = 0x1234;
    h.Settings.TwoTone.ToneA = 0x5678;
    h.Settings.TwoTone.Entries[31].Tone2 = 0x9ABC;
    h.Settings.FiveTone.Codes[99].Name = QStringLiteral("LAST");
    h.Settings.Options.KeyBeep = 3;
    h.Settings.Options.PowerOnText = QStringLiteral("HELLO");
    h.Settings.Options.OptionsReserved[99] = 0xEE;
    h.Settings.Scan.Priority2Group3 = 9;
    h.Settings.Alert.LoneWorkerTime = 77;
    h.FmChannels[0].FmFreq = QStringLiteral("01000000");
    h.FmChannels[99].FmScan = 0;
    h.Contacts[0].BookNo = 42;
    h.Contacts[127].BookName = QStringLiteral("ZED");
    h.ToneTips[0].Tones[0].Frequency = 210;
    h.ToneTips[7].InterTime = -5;
    return h;
}
} // namespace

class tst_RecordCodec : public QObject {
    Q_OBJECT
private slots:
    void sizes() {
        // 45755 below is this header plus 203 channel records: 10636 + 203 * 173.
        QCOMPARE(RecordCodec::encodeChannel(ChannelRecord{}).size(), 173);
        // The header adds up as 14 bytes of name, band and version, 6946 of settings, 4 of count
        // and reserved, 1400 of FM channels (100 * 14), 1792 of contacts (128 * 14) and 480 of
        // tone tips (8 * 60).
        QCOMPARE(RecordCodec::encodeHeader(DataFileHeader{}).size(), 10636);
        QCOMPARE(RecordCodec::encodeContactBook(ContactBook{}).size(), 1792);
        QByteArray settings;
        // The settings block has no encode function of its own, so it is written through a
        // ByteWriter that appends to the array.
        RecordCodec::ByteWriter w(settings);
        RecordCodec::write(w, SettingsRecord{});
        QCOMPARE(settings.size(), 6946);
        QCOMPARE(RecordCodec::encodeDataFile(DataFileHeader{}, ChannelTableArray{}).size(), 45755);
    }

    void headerOffsets() {
        const QByteArray b = RecordCodec::encodeHeader(distinctHeader());
        QCOMPARE(b.left(8), QByteArray("KM290Q  "));
        QCOMPARE(le16(b, 8), 1);
        QCOMPARE(b.mid(10, 4), QByteArray("V100"));
        // Settings start after the 8-byte name, 2-byte band and 4-byte version.
        const int settings = 14;
        QCOMPARE(b.mid(settings + 15 * 26, 4), QByteArray("123E"));
        QCOMPARE(le16(b, settings + 502), 4);
        // Nothing sets these five bytes, so they keep their default: "000", a NUL and a blank.
        QCOMPARE(b.mid(settings + 508, 5), QByteArray("000\0 ", 5));
        QCOMPARE(be16(b, settings + 531), 0x1234);
        // Within the two-tone block SeqTone1 is big-endian while ToneA, 12 bytes on, is
        // little-endian.
        QCOMPARE(le16(b, settings + 531 + 12), 0x5678);
        // Two-tone entries are 17 bytes each from 24 bytes into the block, with Tone2 big-endian
        // at byte 8 of an entry.
        QCOMPARE(be16(b, settings + 531 + 24 + 31 * 17 + 8), 0x9ABC);
        // Names are padded with blanks to their field length: "LAST" fills 7 bytes as "LAST   ".
        QCOMPARE(b.mid(settings + 1099 + 307 + 99 * 53 + 46, 7), QByteArray("LAST   "));
        QCOMPARE(le16(b, settings + 6706), 3);
        QCOMPARE(b.mid(settings + 6706 + 102, 8), QByteArray("HELLO   "));
        QCOMPARE(quint8(b[settings + 6706 + 209]), quint8(0xEE));
        QCOMPARE(quint8(b[settings + 6916 + 17]), quint8(9));
        QCOMPARE(quint8(b[settings + 6934 + 11]), quint8(77));
        // 6960 is the end of the settings block, 14 + 6946.
        QCOMPARE(le16(b, 6960), 7);
        QCOMPARE(le16(b, 6962), -2);
        QCOMPARE(b.mid(6964 + 4, 8), QByteArray("01000000"));
        QCOMPARE(le16(b, 6964 + 99 * 14 + 12), 0);
        QCOMPARE(le16(b, 8364), 42);
        QCOMPARE(b.mid(8364 + 127 * 14 + 7, 7), QByteArray("ZED    "));
        // Tone tips are 60 bytes each, from 10156 to the end of the header at 10636.
        QCOMPARE(le16(b, 10156), 210);
        QCOMPARE(le16(b, 10156 + 7 * 60 + 58), -5);
    }

    void channelOffsets() {
        ChannelRecord c;
        c.ChannelNo = 203;
        c.RxFreq = QStringLiteral("047612500");
        c.OffsetFreq = QStringLiteral("000500000");
        c.Direction = 3;
        c.FiveToneNo = 99;
        c.Name = QStringLiteral("AB");
        c.CustomCtcss = 2511;
        c.Reserved[0] = 0x11;
        c.Reserved[99] = 0x99;
        const QByteArray b = RecordCodec::encodeChannel(c);
        QCOMPARE(le16(b, 0), 203);
        QCOMPARE(le16(b, 4), 1);
        QCOMPARE(b.mid(6, 9), QByteArray("047612500"));
        QCOMPARE(b.mid(15, 9), QByteArray("000500000"));
        QCOMPARE(le16(b, 24), 3);
        // Offset 4 and offset 48 hold values from the record's defaults, since this test sets
        // neither.
        QCOMPARE(le16(b, 48), 17);
        QCOMPARE(le16(b, 64), 99);
        QCOMPARE(b.mid(66, 5), QByteArray("AB   "));
        QCOMPARE(le16(b, 71), 2511);
        QCOMPARE(quint8(b[73]), quint8(0x11));
        // Reserved takes the last 100 bytes, 73 to 172.
        QCOMPARE(quint8(b[172]), quint8(0x99));
    }

    void roundTrip() {
        DataFileHeader header = distinctHeader();
        ChannelTableArray channels{};
        for (int i = 0; i < kChannelSlots; ++i) {
            channels[i].ChannelNo = Integer(i + 1);
            channels[i].EncodeDcs = Integer(i * 5);
            // Each slot gets its own number, DCS value and five-character name, so a record placed
            // in the wrong slot fails the comparison.
            channels[i].Name = QStringLiteral("CH%1").arg(i, 3, 10, QLatin1Char('0'));
        }
        const QByteArray file = RecordCodec::encodeDataFile(header, channels);
        QCOMPARE(file.mid(10636 + 173 * 202 + 66, 5), QByteArray("CH202"));
        DataFileHeader h2;
        ChannelTableArray c2{};
        QVERIFY(RecordCodec::decodeDataFile(file, h2, c2));
        // Texts come back blank-filled to their length, everything else as it was.
        QCOMPARE(RecordCodec::encodeHeader(h2), RecordCodec::encodeHeader(header));
        QCOMPARE(h2.Settings.Options.PowerOnText, QStringLiteral("HELLO   "));
        QVERIFY(h2.Settings.TwoTone == header.Settings.TwoTone);
        QVERIFY(h2.ToneTips == header.ToneTips);
        QVERIFY(c2 == channels);
        const QByteArray book = RecordCodec::encodeContactBook(header.Contacts);
        // The contact book encodes to exactly the bytes the file holds at the contacts offset.
        QCOMPARE(book, file.mid(8364, 1792));
        QCOMPARE(RecordCodec::decodeContactBook(book)[127].BookName, QStringLiteral("ZED    "));
    }

    void wrongLengthDecodesNothing() {
        DataFileHeader h;
        h.BandIndex = 5;
        ChannelTableArray c{};
        // One byte short or one byte long is refused, and the outputs are left as they were even
        // though the input is all 0x01.
        QVERIFY(!RecordCodec::decodeDataFile(QByteArray(45754, '\x01'), h, c));
        QVERIFY(!RecordCodec::decodeDataFile(QByteArray(45756, '\x01'), h, c));
        QCOMPARE(h.BandIndex, Integer(5));
        QCOMPARE(c[0].ChannelNo, Integer(0));
    }

    void textsAreOneLatin1ByteEach() {
        ChannelRecord c;
        c.Name = QStringLiteral("\u00C4\u20ACxyzLONG"); // Ä, €, then longer than the field
        const QByteArray b = RecordCodec::encodeChannel(c);
        QCOMPARE(b.size(), 173);
        // Text is written as Latin-1, one byte per character: Ä fits as 0xC4, € has no byte and
        // becomes '?', and everything past five bytes is dropped.
        QCOMPARE(b.mid(66, 5), QByteArray("\xC4?xyz"));
        QCOMPARE(RecordCodec::decodeChannel(b).Name, QStringLiteral("\u00C4?xyz"));

        QByteArray high(173, '\xFF');
        const ChannelRecord d = RecordCodec::decodeChannel(high);
        QCOMPARE(d.Name, QString(5, QChar(0xFF)));
        // Every byte 0xFF decodes to the character U+00FF and encodes back to the same 173 bytes.
        QCOMPARE(RecordCodec::encodeChannel(d), high);
        // A short buffer reads as zeros instead of past its end.
        QCOMPARE(RecordCodec::decodeChannel(QByteArray(3, '\x05')).Used, Integer(5));
        // Used comes out 5 and not 0x0505, so it starts at the third byte; CustomCtcss lies wholly
        // past the buffer and reads 0.
        QCOMPARE(RecordCodec::decodeChannel(QByteArray(3, '\x05')).CustomCtcss, Integer(0));
        // A text the buffer ends in keeps the bytes it holds, NULs after them; one past it is NULs.
        QCOMPARE(RecordCodec::decodeChannel(QByteArray(68, 'A')).Name,
                 QStringLiteral("AA") + QString(3, QChar(0)));
        QCOMPARE(RecordCodec::decodeChannel(QByteArray(3, 'A')).Name, QString(5, QChar(0)));
    }
};

// QTEST_MAIN builds main() and runs every private slot in declaration order.
QTEST_MAIN(tst_RecordCodec)
#include "tst_RecordCodec.moc"
