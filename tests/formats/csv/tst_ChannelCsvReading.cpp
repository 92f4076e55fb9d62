// Channel lists as CSV read from other programs: a list in the common layout is read as its
// columns say, and every refusal is named with nothing stored.
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "formats/csv/ChannelCsv.h"
#include "support/ChannelListFixture.h"
#include "support/TempProgramFolder.h"

#include <QtTest>
#include <sys/stat.h>

using ChannelCsv::ImportMode;
using ChannelCsv::ImportResult;
Q_DECLARE_METATYPE(ImportMode)

class tst_ChannelCsvReading : public QObject {
    Q_OBJECT
    TempProgramFolder folder;

private slots:
    // Each test starts with the messages of language 1, the ones compared below, and with the band
    // 1 template. Its limits are 400-490 MHz.
    void init() {
        ModFunLang::UseLanguage(1);
        LoadTemplate(1);
    }

    // ------------------------------------------------------------ the common layout

    void commonLayoutToneModes_data() {
        QTest::addColumn<QString>(
            "toneCells"); // Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode
        QTest::addColumn<QList<int>>("expected"); // EncodeType, its value, DecodeType, its value, CustomCtcss
        // d023 and d754 are octal, as DCS codes are written. An R in DtcsPolarity for a side adds
        // r = 512 to that side's stored code: "NR" marks decode only, and "RN" marks encode only.
        const int d023 = 023, d754 = 0754, r = 512;
        // With a blank Tone both sides are off and every tone cell is ignored. CustomCtcss keeps
        // the value it has when no custom tone is needed.
        QTest::newRow("none") << ",88.5,88.5,023,NN,023,Tone->Tone" << QList<int>{0, 0, 0, 0, 2511};
        // Tone encodes with rToneFreq only (88.5 Hz is index 9). TSQL uses cToneFreq on both sides
        // (100.0 Hz is index 13).
        QTest::newRow("Tone") << "Tone,88.5,100.0,023,NN,023,Tone->Tone" << QList<int>{1, 9, 0, 0, 2511};
        QTest::newRow("TSQL") << "TSQL,88.5,100.0,023,NN,023,Tone->Tone" << QList<int>{1, 13, 1, 13, 2511};
        // DTCS uses DtcsCode on both sides and ignores RxDtcsCode, so decode is 023, made inverted
        // by the R.
        QTest::newRow("DTCS") << "DTCS,88.5,88.5,023,NR,754,Tone->Tone"
                              << QList<int>{2, d023, 2, d023 + r, 2511};
        QTest::newRow("Tone->Tone") << "Cross,88.5,100.0,023,NN,754,Tone->Tone"
                                    << QList<int>{1, 9, 1, 13, 2511};
        QTest::newRow("Tone->DTCS") << "Cross,88.5,100.0,023,NN,754,Tone->DTCS"
                                    << QList<int>{1, 9, 2, d754, 2511};
        QTest::newRow("DTCS->Tone") << "Cross,88.5,100.0,023,RN,754,DTCS->Tone"
                                    << QList<int>{2, d023 + r, 1, 13, 2511};
        QTest::newRow("->Tone") << "Cross,88.5,100.0,023,NN,754,->Tone" << QList<int>{0, 0, 1, 13, 2511};
        QTest::newRow("->DTCS") << "Cross,88.5,100.0,023,NN,754,->DTCS" << QList<int>{0, 0, 2, d754, 2511};
        QTest::newRow("DTCS->") << "Cross,88.5,100.0,023,NN,754,DTCS->" << QList<int>{2, d023, 0, 0, 2511};
        QTest::newRow("DTCS->DTCS") << "Cross,88.5,100.0,023,NR,754,DTCS->DTCS"
                                    << QList<int>{2, d023, 2, d754 + r, 2511};
        // A tone missing from the list takes index 51 and is stored in CustomCtcss in tenths of a
        // hertz, so 88.6 Hz becomes 886. A channel has only one such custom tone.
        QTest::newRow("Tone, custom")
            << "Tone,88.6,88.5,023,NN,023,Tone->Tone" << QList<int>{1, 51, 0, 0, 886};
        QTest::newRow("Tone->Tone, one custom")
            << "Cross,88.6,100.0,023,NN,754,Tone->Tone" << QList<int>{1, 51, 1, 13, 886};
        QTest::newRow("TSQL, custom")
            << "TSQL,88.5,123.4,023,NN,023,Tone->Tone" << QList<int>{1, 51, 1, 51, 1234};
    }
    void commonLayoutToneModes() {
        QFETCH(QString, toneCells);
        QFETCH(QList<int>, expected);
        // Every common-layout cell is given: Location 5, a small-letter name, a frequency with six
        // decimals, no duplex and a zero offset, the tone cells, then Mode, TStep, Skip, Power and
        // a comment.
        const QByteArray csv = kCommonHeader + "5,ch5,446.006250,,0.000000," + toneCells.toUtf8() +
                               ",NFM,12.50,S,Low,from a directory\r\n";
        const ImportResult result = Import(csv);
        QVERIFY2(result.Accepted(), qPrintable(result.Problems.join('\n')));
        QCOMPARE(result.AddedChannels, QList<int>{5});
        const ChannelRecord& c = *Find(result, 5);
        const int encodeValue = c.EncodeType == 1 ? c.EncodeCtcss : c.EncodeType == 2 ? c.EncodeDcs : 0;
        const int decodeValue = c.DecodeType == 1 ? c.DecodeCtcss : c.DecodeType == 2 ? c.DecodeDcs : 0;
        QCOMPARE((QList<int>{c.EncodeType, encodeValue, c.DecodeType, decodeValue, c.CustomCtcss}), expected);
        // 446.006250 MHz is stored as "044600625" in 10 Hz units, and the name is stored in
        // capitals padded to 5 characters.
        QCOMPARE(c.RxFreq, QStringLiteral("044600625"));
        QCOMPARE(c.Name, QStringLiteral("CH5  "));
        // NFM gives Bandwidth 0, 12.50 kHz is step index 4, "S" gives ScanAdd 0, and Low gives
        // Power 2.
        QCOMPARE((QList<int>{c.Used, c.Bandwidth, c.StepIndex, c.ScanAdd, c.Power}),
                 (QList<int>{1, 0, 4, 0, 2}));
    }

    // Columns in another order, quoting, other columns, LF line ends, every duplex; a column
    // the file lacks keeps the channel's value, and a new channel takes the editor's defaults.
    void handWrittenList() {
        // The list has no BusyLock column, so this value must survive the import unchanged.
        Codeplug::ChannelTable[ModPreFile::FindChannelIndex(1)].BusyLock = 2;
        // LF line ends, columns in another order, a quoted comment with doubled quotes and a
        // comma, and a trailing blank line. Channel 1 exists, while 7, 8 and 9 are new.
        const QByteArray csv = "Comment,Frequency,URCALL,Location,Duplex,Offset,Name,Power\n"
                               "\"a \"\"quoted\"\", comment\",430.025,CQCQCQ,1,+,5.000000,REP1,High\n"
                               ",430.05,,7,-,1.6,,\n"
                               ",430.075,,8,split,440.075000,SPLIT,Low\n"
                               ",430.1,,9,off,0,,Middle\n"
                               "\n";
        const ImportResult result = Import(csv);
        QVERIFY2(result.Accepted(), qPrintable(result.Problems.join('\n')));
        QCOMPARE(result.SetChannels, QList<int>{1});
        QCOMPARE(result.AddedChannels, (QList<int>{7, 8, 9}));
        // Only URCALL is reported; Comment is a column the reader knows and leaves out without a
        // warning.
        QCOMPARE(result.Warnings, QStringList{QStringLiteral("Columns ignored: URCALL.")});
        const ChannelRecord& one = *Find(result, 1);
        QCOMPARE((QList<QString>{one.RxFreq, one.OffsetFreq, one.Name}),
                 (QList<QString>{"043002500", "000500000", "REP1 "}));
        // "+" gives Direction 1 and "High" gives Power 0.
        QCOMPARE((QList<int>{one.Direction, one.Power, one.BusyLock}), (QList<int>{1, 0, 2}));
        const ChannelRecord& seven = *Find(result, 7);
        // The new channel equals the editor's default for 7 in every field except those its cells
        // set. Its blank Name and Power cells keep the defaults.
        ChannelRecord made = ModFreDataFun::MakeDefaultChannelRecord(7);
        made.Used = 1;
        made.RxFreq = QStringLiteral("043005000");
        made.Direction = 2;
        made.OffsetFreq = QStringLiteral("000160000");
        QVERIFY(seven == made);
        // With split, Direction is 3, and OffsetFreq holds the TX frequency itself, 440.075 MHz,
        // not a difference.
        QCOMPARE(Find(result, 8)->Direction, Integer(3));
        QCOMPARE(Find(result, 8)->OffsetFreq, QStringLiteral("044007500"));
        // "off" sets the transmit inhibit, and "Middle" gives Power 1.
        QCOMPARE((QList<int>{Find(result, 9)->TxInhibit, Find(result, 9)->Power}), (QList<int>{1, 1}));
    }

    void replaceClearsWhatTheListLacks() {
        const QByteArray csv = "Location,Frequency\r\n1,446.1\r\n7,446.2\r\n";
        const ImportResult merged = Import(csv);
        QVERIFY(merged.Accepted());
        QCOMPARE(merged.ClearedChannels, QList<int>{});
        // Merge only adds: channel 7 is new, so the count grows by one and nothing is cleared.
        QCOMPARE(merged.Count, Integer(Codeplug::ChannelCount + 1));

        const ImportResult replaced = Import(csv, ImportMode::Replace);
        QVERIFY(replaced.Accepted());
        QCOMPARE(replaced.SetChannels, QList<int>{1});
        QCOMPARE(replaced.AddedChannels, QList<int>{7});
        // With Replace, every normal channel the list lacks is cleared; here that is channel 2.
        // VFO1, VFO2 and RT stay and are named in a warning.
        QCOMPARE(replaced.ClearedChannels, QList<int>{2});
        QCOMPARE(replaced.Warnings,
                 QStringList{"VFO1, VFO2, RT stay as they are: the radio cannot be without them."});
        QVERIFY(Find(replaced, 201) && Find(replaced, 203) && !Find(replaced, 2));
        // SummaryLines gives one line for each kind of change, with its count, followed by the
        // warnings.
        QCOMPARE(
            ChannelCsv::SummaryLines(replaced),
            (QStringList{"Channels set (1): 1", "Channels added (1): 7", "Channels cleared (1): 2",
                         "Warning: VFO1, VFO2, RT stay as they are: the radio cannot be without them."}));

        // A list that holds only VFO1 and RT would leave no normal channel after Replace, so it is
        // refused. The message names its rows and the channels it would clear.
        const ImportResult onlyVfo =
            Import("Location,Frequency\r\n201,446.1\r\n203,446.1\r\n", ImportMode::Replace);
        QCOMPARE(onlyVfo.Problems,
                 QStringList{"Leave at least one normal channel! (the list's rows 2, 3 hold "
                             "only VFO1, RT; Replace would clear channels 1, 2)"});
    }

    void namesGetTheRadiosCharacters() {
        const ImportResult result = Import("Location,Name,Frequency\r\n3,abcdefg,446.1\r\n");
        QVERIFY(result.Accepted());
        // The name is put in capitals first and then cut, so "abcdefg" is stored as "ABCDE". Each
        // step gives its own warning, in that order.
        QCOMPARE(Find(result, 3)->Name, QStringLiteral("ABCDE"));
        QCOMPARE(result.Warnings,
                 (QStringList{"row 2, Name \"abcdefg\": small letters become capitals",
                              "row 2, Name \"abcdefg\": cut to the radio's 5 characters: \"ABCDE\""}));
    }

    // ------------------------------------------------------------ refusals

    void refusals_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("problem");
        // h is the common layout without the Comment column. own names columns only this program
        // writes. Every row is for location 5 unless it is testing the location itself.
        const QByteArray h =
            "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
            "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power\r\n";
        const QByteArray own = "Location,Frequency,Tone,Talkaround,Reverse,SquelchMode,TwoToneNo,Record\r\n";
        auto row = [&](const char* name, const QByteArray& csv, const char* problem) {
            QTest::newRow(name) << csv << QString::fromUtf8(problem);
        };
        row("outside the band", h + "5,,512.000000,,0,,,,,,,,FM,5,,High",
            "row 2, Frequency \"512.000000\": outside the band's limits (400.00000-490.00000 MHz)");
        row("finer than 10 Hz", h + "5,,446.000005,,0,,,,,,,,FM,5,,High",
            "row 2, Frequency \"446.000005\": finer than the radio's 10 Hz");
        row("no frequency", h + "5,A,,,0,,,,,,,,FM,5,,High", "row 2, Frequency \"\": a frequency is needed");
        row("no number", h + "5,,4x6,,0,,,,,,,,FM,5,,High",
            "row 2, Frequency \"4x6\": not a frequency in MHz");
        // 446 MHz plus a 50 MHz offset gives a TX frequency of 496 MHz, above the band's 490 MHz.
        row("TX outside", h + "5,,446,+,50,,,,,,,,FM,5,,High",
            "row 2, Offset \"50\": the TX frequency 496.00000 MHz is outside the band's limits "
            "(400.00000-490.00000 MHz)");
        row("offset past 90 MHz", h + "5,,446,,95,,,,,,,,FM,5,,High",
            "row 2, Offset \"95\": more than the radio's largest offset (90.00000 MHz)");
        // With split, the Offset cell is the TX frequency itself, so 500 is judged against the
        // band limits.
        row("split outside", h + "5,,446,split,500,,,,,,,,FM,5,,High",
            "row 2, Offset \"500\": the TX frequency is outside the band's limits (400.00000-490.00000 MHz)");
        row("duplex", h + "5,,446,x,0,,,,,,,,FM,5,,High",
            "row 2, Duplex \"x\": not a duplex the radio has (blank, \"+\", \"-\", \"split\", \"off\")");
        row("tone mode", h + "5,,446,,0,TSQL-R,88.5,88.5,023,NN,023,,FM,5,,High",
            "row 2, Tone \"TSQL-R\": not a tone mode the radio has (blank, \"Tone\", \"TSQL\", \"DTCS\", "
            "\"Cross\")");
        row("cross mode", h + "5,,446,,0,Cross,88.5,88.5,023,NN,023,Tone->,FM,5,,High",
            "row 2, CrossMode \"Tone->\": not a cross mode the radio has (\"Tone->Tone\", \"Tone->DTCS\", "
            "\"DTCS->Tone\", \"->Tone\", \"->DTCS\", \"DTCS->\", \"DTCS->DTCS\")");
        row("tone past the custom range", h + "5,,446,,0,Tone,300.0,88.5,023,NN,023,,FM,5,,High",
            "row 2, rToneFreq \"300.0\": the custom tone holds 50.0-260.0 Hz in tenths");
        // 88.6 Hz takes the channel's one custom tone slot, and 99.9 Hz is not in the list either,
        // so it has nowhere to go.
        row("two tones the list lacks", h + "5,,446,,0,Cross,88.6,99.9,023,NN,023,Tone->Tone,FM,5,,High",
            "row 2, cToneFreq \"99.9\": neither in the radio's tone list nor the channel's one custom tone "
            "(88.6 Hz, for rToneFreq)");
        row("tone in hundredths", h + "5,,446,,0,Tone,88.55,88.5,023,NN,023,,FM,5,,High",
            "row 2, rToneFreq \"88.55\": not a CTCSS tone in Hz with at most one decimal");
        row("DCS code", h + "5,,446,,0,DTCS,88.5,88.5,089,NN,023,,FM,5,,High",
            "row 2, DtcsCode \"089\": not a DCS code (three octal digits, 000-777)");
        row("DCS polarity", h + "5,,446,,0,DTCS,88.5,88.5,023,NX,023,,FM,5,,High",
            "row 2, DtcsPolarity \"NX\": not two letters N (normal) or R (inverted), transmit then receive");
        row("mode", h + "5,,446,,0,,,,,,,,AM,5,,High",
            "row 2, Mode \"AM\": the radio has the modes \"FM\" (wide) and \"NFM\" (narrow) only");
        row("step", h + "5,,446,,0,,,,,,,,FM,7.5,,High",
            "row 2, TStep \"7.5\": not one of the radio's steps (2.50, 5.00, 6.25, 10.00, 12.50, 20.00, "
            "25.00, "
            "30.00, 50.00 kHz)");
        row("skip", h + "5,,446,,0,,,,,,,,FM,5,P,High",
            "row 2, Skip \"P\": not one of the channel's choices (\"S\", blank)");
        row("watts", h + "5,,446,,0,,,,,,,,FM,5,,5.0W",
            "row 2, Power \"5.0W\": not one of the radio's power levels (\"High\", \"Middle\", \"Low\"; the "
            "radio's "
            "levels have no watts)");
        row("name", h + "5,A#B,446,,0,,,,,,,,FM,5,,High",
            "row 2, Name \"A#B\": a name holds only the characters 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ- "
            "and the space (not #)");
        // Only a location of 0 adds the hint about placing rows in order; 204 gets the plain range
        // message.
        row("location 0", h + "0,,446,,0,,,,,,,,FM,5,,High",
            "row 2, Location \"0\": no such channel (1-200, 201 VFO1, 202 VFO2, 203 RT); a list numbered "
            "from 0 "
            "goes in with the option \"place the rows in order from channel N\" (--from N on the command "
            "line)");
        row("location 204", h + "204,,446,,0,,,,,,,,FM,5,,High",
            "row 2, Location \"204\": no such channel (1-200, 201 VFO1, 202 VFO2, 203 RT)");
        row("location twice", h + "5,,446,,0,,,,,,,,FM,5,,High\r\n5,,447,,0,,,,,,,,FM,5,,High",
            "row 3, Location \"5\": channel 5 is already in row 2");
        row("talkaround and reverse", own + "5,446,,On,On,,,",
            "row 2, Talkaround \"On\": talkaround and reverse exclude each other");
        row("talkaround on RT", own + "203,446,,On,,,,",
            "row 2, Talkaround \"On\": no talkaround on RT or with a "
            "separate TX frequency");
        row("squelch without signalling", own + "5,446,Tone,,,Optional Signal,,",
            "row 2, SquelchMode \"Optional Signal\": not offered with this tone and signalling");
        row("2-tone entry not in use", own + "5,446,,,,,5,",
            "row 2, TwoToneNo \"5\": not an entry in use (0-31)");
        row("damaged record", own + "5,446,,,,,,km1:00zz",
            "row 2, Record \"km1:00zz\": not a channel record this program wrote (clear the cell to leave it "
            "out)");
    }
    // Each refusal must hold in both modes, with exactly that one problem. Neither the result's
    // table nor the live codeplug may change.
    void refusals() {
        QFETCH(QByteArray, csv);
        QFETCH(QString, problem);
        const ChannelTableArray before = Codeplug::ChannelTable;
        for (ImportMode mode : {ImportMode::Merge, ImportMode::Replace}) {
            const ImportResult result = Import(csv, mode);
            QCOMPARE(result.Problems, QStringList{problem});
            QVERIFY(!result.Accepted());
            QVERIFY(!result.ChangesSomething());
            QVERIFY(result.Table == before);
        }
        QVERIFY(Codeplug::ChannelTable == before);
    }

    void everyProblemIsNamed() {
        // Every problem is reported, not just the first: rows 2, 4 and 5 are wrong, and row 3 is
        // valid.
        const ImportResult result = Import("Location,Frequency,Mode\r\n1,446,AM\r\n2,446.1,FM\r\n3,999,FM\r\n"
                                           "x,446,FM\r\n");
        QCOMPARE(result.Problems.size(), 3);
        QVERIFY(result.Problems[0].startsWith("row 2, Mode"));
        QVERIFY(result.Problems[1].startsWith("row 4, Frequency"));
        QVERIFY(result.Problems[2].startsWith("row 5, Location"));
    }

    void notAChannelList_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QString notText = "It is not text: it holds binary data. Save it as UTF-8 text.";
        // The explicit length keeps the NUL byte inside the data, where a plain C string would
        // stop.
        QTest::newRow("binary") << QByteArray("Location,Name\r\n1,A\0B\r\n", 20) << notText;
        // A block of zero bytes, as a binary data file gives, is refused as not being text.
        QTest::newRow("a data file") << QByteArray(45755, '\0') << notText;
        QTest::newRow("empty") << QByteArray() << "It is empty.";
        // Lines that hold only blanks and a separator count as empty, like no bytes at all.
        QTest::newRow("blank lines") << QByteArray("\r\n , \r\n\r\n") << "It is empty.";
        QTest::newRow("no known column")
            << QByteArray("Date,Amount\r\n2024-01-01,5\r\n")
            << "Its first row names none of the columns of a channel list "
               "(Location, Name, Frequency, Duplex, "
               "Offset, Tone, rToneFreq, cToneFreq, DtcsCode, DtcsPolarity, "
               "RxDtcsCode, CrossMode, Mode, TStep, "
               "Skip, Power).\nThe first row read, split at each comma: \"Date\" "
               "\"Amount\"";
        // The reason names the separator the reader chose, so a semicolon file shows its cells
        // split at semicolons.
        QTest::newRow("no known column, semicolons")
            << QByteArray("Datum;Betrag\r\n")
            << "Its first row names none of the columns of a channel "
               "list (Location, Name, Frequency, Duplex, "
               "Offset, Tone, rToneFreq, cToneFreq, DtcsCode, "
               "DtcsPolarity, RxDtcsCode, CrossMode, Mode, TStep, "
               "Skip, Power).\nThe first row read, split at each "
               "semicolon: \"Datum\" \"Betrag\"";
        // One byte over the 4 MiB limit is refused before the content is looked at.
        QTest::newRow("larger than a list") << QByteArray(4 * 1024 * 1024 + 1, ' ')
                                            << "It is larger than 4 MiB; a channel list is far smaller.";
        QTest::newRow("no Location") << QByteArray("Name,Frequency\r\nA,446\r\n")
                                     << "Its first row names no \"Location\" column, which gives each row's "
                                        "channel number.";
    }
    void notAChannelList() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const ImportResult result = Import(bytes, ImportMode::Replace);
        // A file that is refused as a whole has a fixed first line followed by the reason, and no
        // row problems, because no row was judged.
        QCOMPARE(result.FileError, "This file is not a CSV channel list; nothing was changed.\n" + reason);
        QVERIFY(!result.Accepted());
        QVERIFY(result.Problems.isEmpty());
    }

    // Opening a FIFO for reading waits for a writer for ever: the window would freeze.
    void fifoIsRefusedUnopened() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("list.csv"));
        // Creates a real FIFO. The import must refuse it without opening it, because the test
        // would block for ever otherwise.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const ImportResult result = ChannelCsv::ImportChannelsFromFile(
            fifo, Codeplug::ChannelTable, Codeplug::ChannelCount, ChannelCsv::ImportOptions{});
        QVERIFY(result.FileError.contains(QStringLiteral("FIFO")));
        QVERIFY(!result.Accepted());
    }

    // A file that is no sound CSV is refused whole, before a row of it counts: with Replace, the
    // rows a guess would swallow are channels it would clear.
    void damagedCsvChangesNothing_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("reason");
        const QByteArray h = "Location,Frequency,Comment\r\n";
        QTest::newRow("quote never closed")
            << h + "1,446.1,\"open\r\n2,446.2,x\r\n3,446.3,y\r\n"
            << "row 2, column 3: a quoted field begins here and is never closed";
        QTest::newRow("quote inside a field")
            << h + "1,446.1,say \"hi\"\r\n"
            << "row 2, column 3: a double quote inside a field that does not begin with one (put the whole "
               "field in quotes and write the quote twice)";
        QTest::newRow("text after a closing quote")
            << h + "1,446.1,\"a\"b\r\n"
            << "row 2, column 3: text after the closing quote (a quote inside a quoted field is written "
               "twice)";
        // The header has 301 columns; the refusal names column 201, the first one past the limit
        // of 200.
        QTest::newRow("a million comments") << "Location" + QByteArray(",Comment").repeated(300) + "\r\n"
                                            << "row 1, column 201: more than 200 columns";
        // One row and 20000 blank lines pass 10000 rows, and the refusal names row 10001.
        QTest::newRow("blank lines past the row limit")
            << h + "1,446.1,\r\n" + QByteArray("\r\n").repeated(20000)
            << "row 10001: more than 10000 rows (blank ones included); a channel list has a few hundred";
    }
    void damagedCsvChangesNothing() {
        QFETCH(QByteArray, csv);
        QFETCH(QString, reason);
        const ImportResult result = Import(csv, ImportMode::Replace);
        QCOMPARE(result.FileError, "This CSV file is damaged; nothing was changed.\n" + reason);
        QVERIFY(!result.Accepted() && !result.ChangesSomething());
        // Storing a refused result must leave the live table as it is.
        const ChannelTableArray before = Codeplug::ChannelTable;
        ChannelCsv::StoreInCodeplug(result);
        QVERIFY(Codeplug::ChannelTable == before);
    }

    // A missing cell is not a blank one: a row that lacks cells, or has cells past the header's
    // columns (a separator in an unquoted cell shifts the rest), is refused, not filled in.
    void rowsOfAnotherLength_data() {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("problem");
        // A row shorter than the header is refused instead of having its missing cells treated as
        // blank. Here the last line, row 3, stops after two cells.
        QTest::newRow("last line cut short")
            << QByteArray("1,446.1,+,5\r\n2,446.2")
            << "row 3 has 2 cells, the header 4: a missing cell is not a "
               "blank one (a row needs its separators up to the last column)";
        QTest::newRow("row cut in the middle") << QByteArray("1,446.1\r\n2,446.2,+,5\r\n")
                                               << "row 2 has 2 cells, the header 4: a missing cell is not a "
                                                  "blank one (a row needs its separators up to the last "
                                                  "column)";
        QTest::newRow("cells past the header")
            << QByteArray("1,446.1,+,5,x\r\n")
            << "row 2 has 5 cells, the header 4: the cells past the header "
               "have no column (a separator inside a cell needs quotes)";
        // Empty cells past the header are tolerated, as spreadsheets write them; only a non-blank
        // cell there is refused.
        QTest::newRow("blank cells past the header are none") << QByteArray("1,446.1,+,5,,\r\n") << QString();
    }
    void rowsOfAnotherLength() {
        QFETCH(QByteArray, rows);
        QFETCH(QString, problem);
        const ImportResult result = Import("Location,Frequency,Duplex,Offset\r\n" + rows);
        QCOMPARE(result.Problems, problem.isEmpty() ? QStringList() : QStringList{problem});
    }

    // Rows are records, as a spreadsheet shows them: a line break inside a quoted cell starts
    // no row, blank lines are rows.
    void rowNumbersCountRecords() {
        const ImportResult result =
            Import("Location,Frequency,Comment\r\n1,446.1,\"two\r\nlines\"\r\n\r\n3,999,\r\n");
        QCOMPARE(
            result.Problems,
            QStringList{"row 4, Frequency \"999\": outside the band's limits (400.00000-490.00000 MHz)"});
    }

    void problemsStopAtAHundred() {
        QByteArray csv = "Location,Frequency\r\n";
        // 150 rows with a bad location give 150 problems.
        for (int i = 0; i < 150; ++i)
            csv += "x,446\r\n";
        const ImportResult result = Import(csv);
        // The first 100 problems are listed, and one more line counts the remaining 50. Entry 99
        // is the hundredth problem, on row 101.
        QCOMPARE(result.Problems.size(), 101);
        QVERIFY(result.Problems[99].startsWith("row 101, Location"));
        QCOMPARE(result.Problems.last(), QStringLiteral("and 50 more problems"));
    }

    // Lists from European spreadsheets (";" or tab between cells, a decimal comma) and from
    // Chinese ones (GB18030) are read as they are meant.
    void listsFromAnySpreadsheet_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("warnings");
        const QStringList none;
        QTest::newRow("comma") << QByteArray("Location,Frequency,Offset,Duplex\r\n5,446.00625,5,+\r\n")
                               << none;
        QTest::newRow("semicolon, decimal comma")
            << QByteArray("Location;Frequency;Offset;Duplex\r\n5;446,006250;5,000000;+\r\n") << none;
        QTest::newRow("tab, decimal comma")
            << QByteArray("Location\tFrequency\tOffset\tDuplex\r\n5\t446,00625\t5\t+\r\n") << none;
        // A leading row that holds only another separator is skipped, and the separator is taken
        // from the header row.
        QTest::newRow("comma, after a spreadsheet's empty row of tabs")
            << QByteArray("\t\t\t\r\nLocation,Frequency,Offset,Duplex\r\n5,446.00625,5,+\r\n") << none;
        QTest::newRow("tab, after an empty row of semicolons")
            << QByteArray(";;;\r\nLocation\tFrequency\tOffset\tDuplex\r\n5\t446,00625\t5\t+\r\n") << none;
        QTest::newRow("semicolon, decimal point")
            << QByteArray("Location;Frequency;Offset;Duplex\r\n5;446.00625;5.0;+\r\n") << none;
        // The bytes are not UTF-8. The reader falls back to GB18030 and warns. The last header
        // cell is not a known column, so it is reported as ignored.
        QTest::newRow("GB18030") << QByteArray("Location,Frequency,Offset,Duplex,\xb1\xb8\xd7\xa2\r\n"
                                               "5,446.00625,5,+,\xc4\xe3\xba\xc3\r\n")
                                 << QStringList{"The file is not UTF-8; it was read as GB18030 (Chinese).",
                                                "Columns ignored: \u5907\u6ce8."};
        // What spreadsheets in Western Europe save: bytes that are no GB18030 either.
        QTest::newRow("Windows-1252") << QByteArray("Location,Frequency,Offset,Duplex,Caf\xe9\r\n"
                                                    "5,446.00625,5,+,Gr\xf6\xdf\xe9\r\n")
                                      << QStringList{"The file is neither UTF-8 nor GB18030; it was read as "
                                                     "Windows-1252 (Western European).",
                                                     "Columns ignored: Caf\u00e9."};
    }
    void listsFromAnySpreadsheet() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, warnings);
        const ImportResult result = Import(csv);
        QVERIFY2(result.Accepted(), qPrintable(result.Problems.join('\n') + result.FileError));
        QCOMPARE(result.Warnings, warnings);
        const ChannelRecord& five = *Find(result, 5);
        // Every layout must give the same channel: 446.00625 MHz, a 5 MHz offset and Direction 1
        // for "+".
        QCOMPARE((QList<QString>{five.RxFreq, five.OffsetFreq}), (QList<QString>{"044600625", "000500000"}));
        QCOMPARE(five.Direction, Integer(1));
    }

    // "Place the rows in order from channel N": Location is ignored, a list numbered from 0 goes in.
    void rowsPlacedInOrder_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("added");
        QTest::addColumn<QString>("problem");
        // From channel 7, the rows go to 7 and 8 whatever their Location cells say, so a location
        // of 0 is no longer refused.
        QTest::newRow("numbered from 0") << QByteArray("Location,Frequency\r\n0,446.1\r\n1,446.2\r\n") << 7
                                         << QList<int>{7, 8} << QString();
        // The blank line takes no channel, so from 199 the two frequencies go to 199 and 200.
        QTest::newRow("no Location column")
            << QByteArray("Frequency\r\n446.1\r\n\r\n446.2\r\n") << 199 << QList<int>{199, 200} << QString();
        // From 200, the second row has no channel left. The list is refused and nothing is added.
        QTest::newRow("past channel 200")
            << QByteArray("Frequency\r\n446.1\r\n446.2\r\n") << 200 << QList<int>{}
            << "row 3: no channel is left after 200 for this row";
    }
    void rowsPlacedInOrder() {
        QFETCH(QByteArray, csv);
        QFETCH(int, from);
        QFETCH(QList<int>, added);
        QFETCH(QString, problem);
        const ImportResult result =
            ChannelCsv::ImportChannels(csv, Codeplug::ChannelTable, Codeplug::ChannelCount,
                                       ChannelCsv::ImportOptions(ImportMode::Merge, from));
        QCOMPARE(result.Problems, problem.isEmpty() ? QStringList() : QStringList{problem});
        QCOMPARE(result.AddedChannels, added);
        if (!added.isEmpty())
            QCOMPARE(Find(result, added.last())->RxFreq, QStringLiteral("044620000"));
    }

    void chineseSession() {
        ModFunLang::UseLanguage(2);
        // The same refusal as the one for a list of only VFO rows in
        // replaceClearsWhatTheListLacks, here with one VFO1 row, worded in the language chosen
        // above.
        const ImportResult result = Import("Location,Frequency\r\n201,446.1\r\n", ImportMode::Replace);
        QCOMPARE(result.Problems,
                 QStringList{"请至少保留一个普通信道！（列表第 2 行只有 VFO1；替换会清除信道 1, 2）"});
    }

    void byteOrderMarkAndChinese() {
        ModFunLang::UseLanguage(2);
        // A UTF-8 byte order mark before the header is dropped, so the first column is still read
        // as Location, and the problem is reported in the session's language.
        const ImportResult result = Import("\xEF\xBB\xBFLocation,Frequency\r\n5,999\r\n");
        QCOMPARE(result.Problems,
                 QStringList{"第 2 行，Frequency \"999\"：超出频段范围（400.00000-490.00000 MHz）"});
    }
};

QTEST_MAIN(tst_ChannelCsvReading)
#include "tst_ChannelCsvReading.moc"
