// Channel lists as CSV: the unedited round trip gives back the same file byte for byte, through a
// spreadsheet too, and a cell edited changes that value only.
#include "core/CodeplugText.h"
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "formats/csv/ChannelCsv.h"
#include "formats/csv/CsvTokenizer.h"
#include "support/ChannelListFixture.h"

#include <QtTest>
#include <functional>

using ChannelCsv::ImportMode;
using ChannelCsv::ImportResult;
using Check = std::function<void(const ChannelRecord&)>;
Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(ImportMode)

namespace {

// The row of a channel in a list.
int RowOf(const QByteArray& csv, int location) {
    const QStringList lines = QString::fromUtf8(csv).split(QStringLiteral("\r\n"));
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].section(',', 0, 0) == QString::number(location))
            return i + 1;
    return -1;
}

// Exports the live codeplug table. Each test compares against this same state, including any
// changes it made before calling.
QByteArray Export() {
    return ChannelCsv::ExportChannels(Codeplug::ChannelTable, Codeplug::ChannelCount);
}

// The list as a spreadsheet saves it: numbers written as numbers ("1.000000" as "1", "12.50"
// as "12.5", "023" as "23"), quotes only where a cell needs them.
QByteArray AsSpreadsheetSavesIt(const QByteArray& csv) {
    const QString text = QString::fromUtf8(csv);
    // Reads the list back with the same tokenizer the import uses, so quoting is undone before the
    // cells are rewritten.
    CsvTokenizer::Reader reader(text, QLatin1Char(','), 1000, 100);
    QString out;
    QStringList fields;
    while (reader.Next(fields)) {
        for (QString& f : fields) {
            bool number = false;
            const double v = f.toDouble(&number);
            // A blank cell stays blank rather than becoming "0". Otherwise a spreadsheet would
            // appear to change values it never touched.
            if (number && !f.trimmed().isEmpty())
                f = QString::number(v, 'g', 12);
        }
        // AppendRecord quotes a cell only where it needs quotes, so the quotes the export put
        // around other cells are dropped.
        CsvTokenizer::AppendRecord(out, fields);
    }
    return out.toUtf8();
}

} // namespace

class tst_ChannelCsv : public ChannelListTest {
    Q_OBJECT

private slots:
    // ------------------------------------------------------------ the round trip

    void unchangedListGivesTheSameFile_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<bool>("odd");
        QTest::addColumn<ImportMode>("mode");
        // Two bands times two table contents times two modes gives eight rows, each run through
        // the full round trip.
        for (int band : {0, 1})
            for (bool odd : {false, true})
                for (ImportMode mode : {ImportMode::Merge, ImportMode::Replace})
                    QTest::addRow("band %d%s, %s", band, odd ? ", odd stored values" : ", template",
                                  mode == ImportMode::Merge ? "merge" : "replace")
                        << band << odd << mode;
    }
    void unchangedListGivesTheSameFile() {
        QFETCH(int, band);
        QFETCH(bool, odd);
        QFETCH(ImportMode, mode);
        LoadTemplate(band);
        if (odd)
            AddOddChannels();
        // The data file is taken before any import. The byte comparison after StoreInCodeplug then
        // proves that storing an unchanged result writes back exactly what was there.
        const QByteArray original = SavedDataFile();
        const QByteArray csv = Export();

        const ImportResult result = Import(csv, mode);
        QVERIFY2(result.Accepted(), qPrintable(result.Problems.join('\n') + result.FileError));
        // An unchanged list must report no change at all, whether it is merged or replaces the
        // table.
        QVERIFY(!result.ChangesSomething());
        // Every channel in the table has a row and every row is counted as unchanged, so no
        // channel is missing from the export or judged as different.
        QCOMPARE(result.UnchangedRows, int(Codeplug::ChannelCount));
        // The result is stored even though nothing changes. Without this step the data file
        // comparison below would prove nothing.
        ChannelCsv::StoreInCodeplug(result);
        QCOMPARE(SavedDataFile(), original);
        // Exporting again must give the same bytes, so the export depends only on the stored
        // values.
        QCOMPARE(Export(), csv);
    }

    // Rows are judged by the values they hold: a list a spreadsheet saved, numbers rewritten and
    // quotes dropped, goes back in unchanged.
    void spreadsheetRoundTripChangesNothing_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<bool>("odd");
        for (int band : {0, 1})
            for (bool odd : {false, true})
                QTest::addRow("band %d%s", band, odd ? ", odd stored values" : "") << band << odd;
    }
    void spreadsheetRoundTripChangesNothing() {
        QFETCH(int, band);
        QFETCH(bool, odd);
        LoadTemplate(band);
        if (odd)
            AddOddChannels();
        const QByteArray saved = AsSpreadsheetSavesIt(Export());
        // Makes sure the rewriting really altered the text. If it did not, this test would only
        // repeat the plain round trip.
        QVERIFY(saved != Export());
        const ImportResult result = Import(saved, ImportMode::Replace);
        QVERIFY2(result.Accepted(), qPrintable(result.Problems.join('\n') + result.FileError));
        // Only the first summary line is checked; it is the line that says the whole list leaves
        // every channel as it is.
        QCOMPARE(ChannelCsv::SummaryLines(result).first(),
                 QStringLiteral("Nothing changes: the list says what the channels already hold."));
    }

    // The same value written another way is no change; another value is.
    void valuesWrittenAnotherWay_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("changes");
        // Each row writes one cell of channel 1 and says whether the value differs from what the
        // test stores on channel 1 below. For example, "446.1" and " 446.100 " both mean the
        // stored 446.10000 MHz.
        QTest::newRow("frequency without zeros") << "Frequency"
                                                 << "446.1" << false;
        QTest::newRow("frequency with blanks") << "Frequency"
                                               << " 446.100 " << false;
        QTest::newRow("another frequency") << "Frequency"
                                           << "446.2" << true;
        QTest::newRow("DCS without its zero") << "DtcsCode"
                                              << "23" << false;
        // The polarity letters written into the code cell must give the same value as the stored
        // normal polarity. "D023I" is inverted and so counts as a change.
        QTest::newRow("DCS with its polarity") << "DtcsCode"
                                               << "D023N" << false;
        QTest::newRow("DCS inverted") << "DtcsCode"
                                      << "D023I" << true;
        QTest::newRow("polarity in small letters") << "DtcsPolarity"
                                                   << "nn" << false;
        QTest::newRow("tone with a zero more") << "rToneFreq"
                                               << "88.50" << false;
        QTest::newRow("mode in small letters") << "Mode"
                                               << "fm" << false;
        QTest::newRow("step without zeros") << "TStep"
                                            << "5" << false;
        QTest::newRow("bandwidth without unit") << "Bandwidth"
                                                << "25" << false;
        QTest::newRow("entry with a zero") << "TwoToneNo"
                                           << "00" << false;
    }
    void valuesWrittenAnotherWay() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(bool, changes);
        ChannelRecord& one = Codeplug::ChannelTable[ModPreFile::FindChannelIndex(1)];
        // RxFreq is stored as nine digits in units of 10 Hz, so "044610000" is 446.10000 MHz;
        // other tests read 430.025 MHz as "043002500".
        one.RxFreq = QStringLiteral("044610000");
        one.EncodeType = one.DecodeType = 2;
        // 023 is an octal literal, matching the DCS code "023" the export writes. EncodeType and
        // DecodeType 2 select DCS on both sides.
        one.EncodeDcs = one.DecodeDcs = 023;
        // Tone index 9 is the 88.5 Hz tone, the value the reading tests get from rToneFreq "88.5",
        // so "88.50" must not count as a change.
        one.EncodeCtcss = 9;
        one.Bandwidth = 2;
        // In the step list 2.50, 5.00, 6.25, … kHz, index 1 is 5.00, so the TStep cell "5" is the
        // same step.
        one.StepIndex = 1;
        const ImportResult result = Import(WithCell(Export(), 1, column, text));
        QVERIFY2(result.Accepted(), qPrintable(result.Problems.join('\n')));
        // A change is reported by listing channel 1 in SetChannels. A value written another way
        // must leave the list empty.
        QCOMPARE(result.SetChannels, changes ? QList<int>{1} : QList<int>{});
    }

    // Band 0 holds 80 channels of fixed frequencies, duplex off or "+" on channels 1-8 and 41-48:
    // a list changes no more there than the channel editor (and the grid's copy and paste) lets
    // a user change.
    void fixedBandRules_data() {
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("RX frequency moved")
            << 1 << "Frequency"
            << "477.10000"
            << "Frequency \"477.10000\": the frequencies of this band are fixed";
        QTest::newRow("offset") << 2 << "Offset"
                                << "1.5"
                                << "Offset \"1.5\": the frequencies of this band are fixed";
        QTest::newRow("duplex -") << 1 << "Duplex"
                                  << "-"
                                  << "Duplex \"-\": this band has duplex off or \"+\" only";
        QTest::newRow("duplex split") << 1 << "Duplex"
                                      << "split"
                                      << "Duplex \"split\": this band has duplex off or \"+\" only";
        QTest::newRow("duplex off channel 1-8 and 41-48")
            << 9 << "Duplex"
            << "+"
            << "Duplex \"+\": this band has duplex on channels 1-8 and 41-48 only";
        QTest::newRow("power") << 1 << "Power"
                               << "Low"
                               << "Power \"Low\": this band has no power choice";
        QTest::newRow("bandwidth") << 1 << "Bandwidth"
                                   << "25KHz"
                                   << "Bandwidth \"25KHz\": this band has no bandwidth choice";
        QTest::newRow("RT")
            << 203 << "Name"
            << "RT"
            << "Location \"203\": this band has channels 1-80 only (the channel editor does not "
               "show RT)";
        QTest::newRow("duplex + on channel 41") << 41 << "Duplex"
                                                << "+" << QString();
        QTest::newRow("transmit inhibited") << 10 << "Duplex"
                                            << "off" << QString();
        QTest::newRow("name") << 10 << "Name"
                              << "HOME" << QString();
        QTest::newRow("frequency written another way") << 10 << "Frequency"
                                                       << "477" << QString();
    }
    void fixedBandRules() {
        QFETCH(int, location);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        // Band 0 has fixed frequencies, and its channel 1 is the source for the copies made below.
        LoadTemplate(0);
        // Copies of channel 1 at 9, 10 and 41 give rows for the duplex rules. Channel 9 lies
        // outside 1-8 and 41-48, channel 41 lies inside, and channel 10 tests a frequency written
        // another way: "477" equals the copied 477.0.
        for (int n : {9, 10, 41}) {
            ChannelRecord copy = Codeplug::ChannelTable[ModPreFile::FindChannelIndex(1)];
            copy.ChannelNo = Integer(n);
            ModFreDataFun::AppendChannel(copy);
        }
        // The list is exported once, so RowOf finds the same row that WithCell edits.
        const QByteArray csv = Export();
        const ImportResult result = Import(WithCell(csv, location, column, text));
        // A rule that is broken must produce exactly one problem, prefixed with the exported row
        // of that location. A rule that is kept must produce none.
        QCOMPARE(result.Problems,
                 problem.isEmpty()
                     ? QStringList()
                     : QStringList{QStringLiteral("row %1, ").arg(RowOf(csv, location)) + problem});
    }

    // A new channel on band 0 takes the frequencies of one the band holds, as a paste in the grid
    // makes it; none past 80.
    void fixedBandNewChannels_data() {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("problem");
        // A new channel is refused unless its cells match the frequency and offset of a channel
        // the band holds; 477.0 and 0.75 are channel 1's.
        QTest::newRow("a copy of channel 1") << QByteArray("5,477.0,0.75") << QString();
        QTest::newRow("a frequency of its own") << QByteArray("5,477.1,0.75")
                                                << "row 2, Frequency \"477.1\": the frequencies of this band "
                                                   "are fixed: a new channel takes those "
                                                   "of a channel the codeplug holds";
        QTest::newRow("past 80") << QByteArray("100,477.0,0.75")
                                 << "row 2, Location \"100\": this band has channels 1-80 only (the channel "
                                    "editor does not show 100)";
    }
    void fixedBandNewChannels() {
        QFETCH(QByteArray, row);
        QFETCH(QString, problem);
        LoadTemplate(0);
        // The header plus one row, so every problem is on row 2. Columns the list lacks take their
        // values from elsewhere and do not produce problems.
        const ImportResult result = Import("Location,Frequency,Offset\r\n" + row + "\r\n");
        QCOMPARE(result.Problems, problem.isEmpty() ? QStringList() : QStringList{problem});
    }

    // A Record cell is judged as the named columns are, for each value it changes; what is
    // accepted shows and writes as one value.
    void storedRecordJudgedAsColumns_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("problem");
        QTest::newRow("CTCSS 256 on the side not in use")
            << 0 << 1 << "row 2, rToneFreq \"\": not a CTCSS tone";
        QTest::newRow("RX frequency with a NUL inside")
            << 1 << 1 << "row 2, Frequency \"446.100000\": a frequency is needed";
        QTest::newRow("a new channel's RX frequency with a NUL inside")
            << 1 << 7 << "row 3, Frequency \"446.100000\": a frequency is needed";
    }
    void storedRecordJudgedAsColumns() {
        QFETCH(int, field);
        QFETCH(int, location);
        QFETCH(QString, problem);
        ChannelRecord& one = Codeplug::ChannelTable[ModPreFile::FindChannelIndex(1)];
        // Channel 1 gets a known frequency and a CTCSS encode side. EncodeType 2 then makes tone
        // side the one not in use.
        one.RxFreq = QStringLiteral("044620000");
        one.EncodeType = 2;
        one.EncodeCtcss = 9;
        // The table and the count are kept as they are before the odd values go in. The export is
        // taken from the odd record, and the import then compares it against the untouched table.
        const ChannelTableArray before = Codeplug::ChannelTable;
        const Integer count = Codeplug::ChannelCount;
        // Field 0 stores the tone index 256 on the tone side, which is not in use; the export
        // shows its rToneFreq as blank. Field 1 stores a frequency of eight digits plus a NUL,
        // which the Frequency cell still shows as 446.100000.
        if (field == 0)
            one.EncodeCtcss = 256;
        else
            one.RxFreq = QStringLiteral("04461000") + QChar(0);
        // Location 1 overwrites the existing channel. Location 7 turns the odd record into a new
        // channel, exported after channel 2 and so on row 3.
        one.ChannelNo = Integer(location);
        // The row as export writes it for the odd record: every cell says what the record holds.
        const QByteArray csv = Export();
        // Restoring here means the Record cell, not the codeplug, is what carries the odd value
        // into the import.
        Codeplug::ChannelTable = before;
        Codeplug::ChannelCount = count;
        const ImportResult result = Import(csv);
        // The odd value must be refused with the message its named column would give, and with
        // exactly that one problem.
        QCOMPARE(result.Problems, QStringList{problem});
    }

    void exportIsOrderedAndQuoted() {
        AddOddChannels();
        const QStringList lines =
            QString::fromUtf8(Export()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The header row is the column list the module publishes, in that order.
        QCOMPARE(lines.first(), ChannelCsv::ColumnNames().join(','));
        // The first columns are those of the common layout in kCommonHeader, without its last two
        // characters, so a list written for other programs reads as its own.
        QCOMPARE(lines.first().left(kCommonHeader.size() - 2), QString::fromLatin1(kCommonHeader).trimmed());
        QStringList locations;
        for (const QString& line : lines.mid(1))
            locations << line.section(',', 0, 0);
        // Rows come in ascending location order, and VFO1, VFO2 and RT (201-203) come last.
        QCOMPARE(locations.join(' '),
                 QStringLiteral("1 2 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 150 201 202 203"));
        // A name holding a control character is quoted; Latin-1 bytes are UTF-8 text.
        QVERIFY(lines.filter(QStringLiteral("18,\"\u00e9#\u0001 x\",")).size() == 1);
    }

    // A record is programmed by one test everywhere: export shows its frequency exactly when the
    // grid and show list it.
    void programmedAlike_data() {
        QTest::addColumn<int>("used");
        // Only 1 counts as programmed. Zero, 2 and -1 must all be treated as unused, by the export
        // and by the grid alike.
        QTest::newRow("1") << 1;
        QTest::newRow("0") << 0;
        QTest::newRow("2") << 2;
        QTest::newRow("-1") << -1;
    }
    void programmedAlike() {
        QFETCH(int, used);
        Codeplug::ChannelTable[ModPreFile::FindChannelIndex(2)].Used = Integer(used);
        // The third cell of channel 2's row is Frequency. It is blank when the channel is not
        // programmed, and it is also empty when no such row exists.
        const QString frequency = QString::fromUtf8(Export())
                                      .split("\r\n")
                                      .filter(QRegularExpression("^2,"))
                                      .value(0)
                                      .section(',', 2, 2);
        // The channel grid's text lines begin with the channel number and a space.
        const bool listed = !CodeplugText::ChannelGridLines().filter(QRegularExpression("^2 ")).isEmpty();
        QCOMPARE(!frequency.isEmpty(), used == 1);
        QCOMPARE(listed, used == 1);
    }

    // A cell changed by hand takes what it says; the other cells of the row keep the stored
    // values they show, also those outside the editor's lists.
    void editedCellKeepsTheRest_data() {
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Check>("check");
        QTest::newRow("name of a channel with odd tones") << 20 << "Name"
                                                          << "new" << Check([](const ChannelRecord& r) {
                                                                 // The typed name is stored in capitals and padded to
                                                                 // the radio's 5 characters. The odd tone values
                                                                 // elsewhere in the record stay as they are.
                                                                 QCOMPARE(r.Name, QStringLiteral("NEW  "));
                                                                 QCOMPARE(r.EncodeCtcss, Integer(60));
                                                                 QCOMPARE(r.DecodeDcs, Integer(2000));
                                                             });
        QTest::newRow("frequency of a channel with odd lists")
            << 22 << "Frequency"
            << "446.20000" << Check([](const ChannelRecord& r) {
                   // Only the frequency changes. The bandwidth 5 and squelch mode 9 stay, and the
                   // channel stays marked as used.
                   QCOMPARE(r.RxFreq, QStringLiteral("044620000"));
                   QCOMPARE(r.Bandwidth, Integer(5));
                   QCOMPARE(r.SquelchMode, Integer(9));
                   QCOMPARE(r.Used, Integer(1));
               });
        QTest::newRow("frequency typed for a stored unused channel")
            << 150 << "Frequency"
            << "430.0" << Check([](const ChannelRecord& r) {
                   // Typing a frequency on a channel that is stored but unused marks it as used,
                   // and stores the new frequency.
                   QCOMPARE(r.Used, Integer(1));
                   QCOMPARE(r.RxFreq, QStringLiteral("043000000"));
               });
        QTest::newRow("tone mode over a custom tone equal to a listed one")
            << 26 << "Tone"
            << "Tone" << Check([](const ChannelRecord& r) {
                   // The Tone cell sets encode to CTCSS, and decode to none. Encode gets the
                   // listed tone 9, which equals the custom tone.
                   QCOMPARE(r.EncodeType, Integer(1));
                   QCOMPARE(r.DecodeType, Integer(0));
                   QCOMPARE(r.EncodeCtcss, Integer(9));
                   QCOMPARE(r.DecodeCtcss, Integer(51)); // not shown, not changed
               });
        QTest::newRow("reserved bytes stay under a new name")
            << 29 << "Name"
            << "RES" << Check([](const ChannelRecord& r) { QCOMPARE(r.Reserved[5], Byte(0xAB)); });
        // "-" turns off the transmit inhibit and sets Direction 2, the value "-" gets in the
        // hand-written list. The stored 5 MHz offset, "000500000", is kept.
        QTest::newRow("duplex back on over an inhibited channel")
            << 28 << "Duplex"
            << "-" << Check([](const ChannelRecord& r) {
                   QCOMPARE(r.TxInhibit, Integer(0));
                   QCOMPARE(r.Direction, Integer(2));
                   QCOMPARE(r.OffsetFreq, QStringLiteral("000500000"));
               });
    }
    void editedCellKeepsTheRest() {
        QFETCH(int, location);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(Check, check);
        AddOddChannels();
        // A copy of the record is taken before the import, so the channel number can be compared
        // after it.
        const ChannelRecord before = Codeplug::ChannelTable[ModPreFile::FindChannelIndex(Integer(location))];
        const ImportResult result = Import(WithCell(Export(), location, column, text));
        QVERIFY2(result.Accepted(), qPrintable(result.Problems.join('\n')));
        // Only the edited channel is reported as set. Its other cells, exported from the same
        // record, must count as unchanged.
        QCOMPARE(result.SetChannels, QList<int>{location});
        // The record is looked up in the result's table, not in the live codeplug, which the
        // import does not store into.
        const ChannelRecord* after = Find(result, location);
        QVERIFY(after);
        check(*after);
        QCOMPARE(after->ChannelNo, before.ChannelNo);
    }
};

QTEST_MAIN(tst_ChannelCsv)
#include "tst_ChannelCsv.moc"
