// The fleet table: each row makes the base plus its own values and nothing else, every value is
// judged by the codeplug text's rule for its key, and a table with any problem is refused
// whole, naming row, column and reason.
#include "core/ModMain.h"
#include "fleet/FleetTable.h"
#include "formats/text/CodeplugYaml.h"
#include "support/ChannelListFixture.h"
#include "support/CliRun.h"
#include "support/TempProgramFolder.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using CodeplugYaml::Document;

namespace {

// Gathers the Path of each difference between the two documents in the order Differences returns
// them; callers sort the list before comparing, so that order is never asserted.
QStringList DifferencePaths(const Document& a, const Document& b) {
    QStringList paths;
    for (const CodeplugYaml::Difference& d : CodeplugYaml::Differences(a, b))
        paths << d.Path;
    return paths;
}

} // namespace

// QtTest runs each private slot as a test function and calls init before each one, so every test
// reads against a freshly built base.
class tst_FleetTable : public QObject {
    Q_OBJECT
    TempProgramFolder folder;
    // The document every table is read and applied against, rebuilt by init so that no test sees
    // another's changes.
    Document base;

private slots:
    // The language index is set before the template is loaded and the base is made from it, so
    // both of those steps run under index 1.
    void init() {
        ModMain::LanguageIndex = 1;
        LoadTemplate(1);
        base = CodeplugYaml::NewDocument(1);
    }

    // A row changes what its cells give and nothing else; an empty cell keeps the base's.
    void aRowMakesTheBasePlusItsValues_data() {
        QTest::addColumn<QByteArray>("csv");
        // Only the first data row is applied, so the expected paths describe that row alone.
        QTest::addColumn<QStringList>("changed"); // of the first row
        // The serial column is not a value of the codeplug, so it yields no difference; only the
        // three keyed cells do.
        QTest::addRow("identities") << QByteArray("serial,dtmf.own_id,five_tone.own_id,power_on.text\r\n"
                                                  "SN1,12345,54321,UNIT 1\r\n")
                                    << QStringList{"power_on.text", "dtmf.own_id", "five_tone.own_id"};
        QTest::addRow("a channel's name among the base's channels")
            << QByteArray("channels.2.name,dtmf.own_id\nBRAVO,101\n")
            << QStringList{"dtmf.own_id", "channels.2.name"};
        // Only entry 3 changes, which shows that writing past the first entries leaves entries 1
        // and 2 as the base has them.
        QTest::addRow("an entry of a list, the entries before it kept")
            << QByteArray("contacts.3.name\nDEPOT\n") << QStringList{"contacts.3.name"};
        // The byte-order mark is dropped and the semicolon found as separator; the empty
        // power_on.text cell keeps the base's text, so only dtmf.own_id differs.
        QTest::addRow("semicolons, a byte-order mark, an empty cell kept")
            << QByteArray("\xEF\xBB\xBF"
                          "dtmf.own_id;power_on.text\n111;\n")
            << QStringList{"dtmf.own_id"};
        // The tab separates the columns, but inside quotes it is part of the value, so the code
        // cell reads as A, tab, B.
        QTest::addRow("tabs, a quoted cell with the separator")
            << QByteArray("five_tone.codes.1.code\tdtmf.own_id\n\"A\tB\"\t222\n")
            << QStringList{"dtmf.own_id", "five_tone.codes.1.code"};
    }
    // Reads the table, applies row one to the base, and compares the paths that changed with the
    // expected ones; then each non-channel cell must read back from the result exactly as it was
    // written.
    void aRowMakesTheBasePlusItsValues() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, changed);
        const FleetTable::ReadResult read = FleetTable::Read(csv, base);
        QVERIFY2(read.Accepted(), qPrintable(read.Problems.join('\n')));
        QCOMPARE(read.Result.Rows.size(), 1);
        const FleetTable::Applier applier(base);
        const CodeplugYaml::ReadResult applied = applier.Apply(read.Result.Rows[0].Cells);
        QVERIFY(applied.Accepted());
        QStringList paths = DifferencePaths(base, applied.Result);
        paths.sort();
        changed.sort();
        QCOMPARE(paths, changed);
        // Keys under channels are skipped when values are read back; every other cell must show
        // its written value.
        for (const auto& [key, value] : read.Result.Rows[0].Cells)
            if (!key.startsWith("channels."))
                QCOMPARE(FleetTable::ShownValue(applied.Result, key), value);
    }

    void theValuesAndTheSerialOfEachRow() {
        const FleetTable::ReadResult read =
            FleetTable::Read("dtmf.own_id,serial,power_on.text\n101,,ACME\n\n102, SN2 ,ACME\n", base);
        QVERIFY2(read.Accepted(), qPrintable(read.Problems.join('\n')));
        QCOMPARE(read.Result.Columns, (QStringList{"dtmf.own_id", "power_on.text"}));
        QCOMPARE(read.Result.Rows.size(), 2);
        // Rows are numbered as the spreadsheet shows them: the blank line counts.
        QCOMPARE(read.Result.Rows[0].Number, 2);
        QCOMPARE(read.Result.Rows[0].Serial, QString());
        QCOMPARE(read.Result.Rows[1].Number, 4);
        QCOMPARE(read.Result.Rows[1].Serial, QString("SN2"));
        // One company's power-on text on every radio is no duplicate.
        QCOMPARE(read.Result.Rows[1].Cells,
                 (FleetTable::Values{{"dtmf.own_id", "102"}, {"power_on.text", "ACME"}}));
        // Writing a row's values to JSON and reading them back must give the same values.
        QCOMPARE(FleetTable::ValuesFromJson(FleetTable::ValuesJson(read.Result.Rows[1].Cells)),
                 read.Result.Rows[1].Cells);
    }

    void aChineseSpreadsheetsTableIsRead() {
        // GB18030, as a Chinese spreadsheet saves it; the text field takes Latin-1 only, so the
        // Chinese cell is refused by the field's rule, named by its row and column.
        QStringEncoder gb("GB18030");
        // The encoder turns the text into GB18030 bytes, so the Chinese text can appear in the
        // problem only if Read decodes those bytes.
        const QByteArray csv = gb(QStringLiteral("power_on.text,dtmf.own_id\n车队一,101\n"));
        const FleetTable::ReadResult read = FleetTable::Read(csv, base);
        // Exactly one problem, because the dtmf.own_id cell of 101 passes its rule.
        QCOMPARE(read.Problems.size(), 1);
        QVERIFY2(read.Problems[0].startsWith("row 2, column power_on.text: 车队一: holds"),
                 qPrintable(read.Problems[0]));
    }

    // One problem and nothing of the table is taken; each problem names where it is.
    void aBadTableIsRefusedWhole_data() {
        QTest::addColumn<QByteArray>("csv");
        // Each expected problem is only the start of the message, checked with startsWith, so the
        // text after it is not pinned.
        QTest::addColumn<QStringList>("problems");
        // Row 3 is the second data row, counting the header as row 1; 123456 has six characters
        // against a limit of five.
        QTest::addRow("an own ID too long")
            << QByteArray("dtmf.own_id\n101\n123456\n")
            << QStringList{"row 3, column dtmf.own_id: 123456: longer than 5 characters"};
        QTest::addRow("a value outside the field's list")
            << QByteArray("options.key_beep,dtmf.own_id\nmaybe,101\n")
            << QStringList{"row 2, column options.key_beep: maybe: "};
        QTest::addRow("a channel name too long")
            << QByteArray("channels.1.name\nTOOLONGNAME\n")
            << QStringList{"row 2, column channels.1.name: TOOLONGNAME: longer than 5 characters"};
        QTest::addRow("a name alone for a channel the base lacks")
            << QByteArray("serial,channels.7.name,options.backlight\n,AA,2\n")
            << QStringList{"row 2, column channels.7.name: channel 7 is not programmed in the base, so its "
                           "name alone"};
        QTest::addRow("two rows bound to one serial")
            << QByteArray("serial,dtmf.own_id\nSN1,101\nSN2,102\nSN1,103\n")
            << QStringList{"row 4, column serial: SN1 is bound to row 2 too"};
        // Problems in the header name the column by its position and key and carry no row number.
        QTest::addRow("an unknown column")
            << QByteArray("dtmf.own_idx,power_on.text\n101,A\n")
            << QStringList{"column 1 (dtmf.own_idx): it names no single value"};
        QTest::addRow("a column of a whole record")
            << QByteArray("dtmf\n101\n") << QStringList{"column 1 (dtmf): it names no single value"};
        QTest::addRow("a list entry past its end")
            << QByteArray("contacts.999.name\nX\n")
            << QStringList{"column 1 (contacts.999.name): contacts has entries 1 to 128"};
        QTest::addRow("a channel that is none")
            << QByteArray("channels.204.name\nX\n")
            << QStringList{"column 1 (channels.204.name): a channel's key is"};
        QTest::addRow("a column twice") << QByteArray("dtmf.own_id,dtmf.own_id\n101,102\n")
                                        << QStringList{"column 2 (dtmf.own_id): the column is given twice"};
        // Serial is not a key, so a header holding only serial names none.
        QTest::addRow("the serial alone")
            << QByteArray("serial\nSN1\n") << QStringList{"Its header row names no key"};
        // A blank line after the header counts as no row, so this table is refused the same way as
        // an empty file.
        QTest::addRow("a header and no rows")
            << QByteArray("dtmf.own_id\n\n") << QStringList{"It holds no rows"};
        QTest::addRow("an empty file") << QByteArray() << QStringList{"It holds no rows"};
        QTest::addRow("a quote left open")
            << QByteArray("dtmf.own_id,power_on.text\n101,\"A\n") << QStringList{"row 2, column 2: "};
        // The literal is split so the NUL is not read together with the following digits as one
        // escape; passing the length keeps the NUL in the array, where a terminator search would
        // stop before it.
        QTest::addRow("binary data") << QByteArray("dtmf.own_id\n1\0"
                                                   "01\n",
                                                   16)
                                     << QStringList{"It is not text"};
        // Reading goes on after a bad row, so the problems of every row are listed in row order;
        // five_tone.own_id allows six characters where dtmf.own_id allows five.
        QTest::addRow("every row's problem, in order")
            << QByteArray("dtmf.own_id,five_tone.own_id\n1234567,1\n2,1234567\n")
            << QStringList{"row 2, column dtmf.own_id: 1234567: longer than 5 characters",
                           "row 3, column five_tone.own_id: 1234567: longer than 6 characters"};
    }
    void aBadTableIsRefusedWhole() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, problems);
        const FleetTable::ReadResult read = FleetTable::Read(csv, base);
        QVERIFY(!read.Accepted());
        // The count must match exactly, so any extra problem fails the test.
        QCOMPARE(read.Problems.size(), problems.size());
        for (int i = 0; i < problems.size(); ++i)
            QVERIFY2(read.Problems[i].startsWith(problems[i]), qPrintable(read.Problems[i]));
    }

    // A table is read whole or refused with its size and the limit, never cut at the limit.
    void aTableIsReadWholeOrRefused_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("problem");
        // A file of exactly kLargestFile bytes is accepted; one byte more is refused, and the
        // message gives both sizes.
        QTest::addRow("at the limit") << FleetTable::kLargestFile << QString();
        QTest::addRow("a byte past it")
            << FleetTable::kLargestFile + 1
            << QString("It is %1 bytes long, larger than the %2 bytes (16 MiB) a fleet table may be")
                   .arg(FleetTable::kLargestFile + 1)
                   .arg(FleetTable::kLargestFile);
    }
    void aTableIsReadWholeOrRefused() {
        QFETCH(qint64, size);
        QFETCH(QString, problem);
        // The last value of the file is the one a cut would lose.
        const QByteArray head = "power_on.text\n";
        const QByteArray tail = "ZYXWVUT\n";
        // Spaces pad the file to the exact size: the head is 14 bytes and the tail 8, so the
        // padding is size minus 22; the expected cell shows those leading spaces are trimmed.
        const QByteArray csv = head + QByteArray(size - head.size() - tail.size(), ' ') + tail;
        QTemporaryDir dir;
        WriteBytes(dir.filePath("big.csv"), csv);
        const FleetTable::ReadResult read = FleetTable::ReadFile(dir.filePath("big.csv"), base);
        if (problem.isEmpty()) {
            QVERIFY2(read.Accepted(), qPrintable(read.Problems.join('\n')));
            // Rows.value(0) returns an empty row when there is none, so a missing row fails the
            // comparison instead of reading out of range.
            QCOMPARE(read.Result.Rows.value(0).Cells, (FleetTable::Values{{"power_on.text", "ZYXWVUT"}}));
        } else {
            QCOMPARE(read.Problems.size(), 1);
            QVERIFY2(read.Problems[0].startsWith(problem), qPrintable(read.Problems[0]));
        }
    }

    // A text cell a spreadsheet may have rewritten is taken and named by row and column; a
    // text that kept its leading zeros and a number of a number's column are not.
    void cellsASpreadsheetMayHaveRewrittenAreNamed_data() {
        // Warnings do not refuse the table: every case must still be accepted.
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("warnings");
        // C001 keeps its letters and is not named, but the bare 5 in a text column is.
        QTest::addRow("leading zeros dropped")
            << QByteArray("power_on.text,channels.2.name\nUNIT,C001\n5,C002\n")
            << QStringList{"row 3, column power_on.text: 5: a number or a date in a text column"};
        // With semicolon as separator, 1,2E+07 is one cell, and a decimal comma with E-notation
        // still reads as a number.
        QTest::addRow("E-notation, a decimal comma")
            << QByteArray("channels.2.name;two_tone.entries.1.name\n7;1,2E+07\n")
            << QStringList{"row 2, column channels.2.name: 7: a number",
                           "row 2, column two_tone.entries.1.name: 1,2E+07: a number"};
        // A text holding 0005 kept its leading zeros, and 2 in the number column backlight is
        // expected there, so neither raises a warning.
        QTest::addRow("leading zeros kept, a number's column")
            << QByteArray("power_on.text,options.backlight\n0005,2\n") << QStringList();
    }
    void cellsASpreadsheetMayHaveRewrittenAreNamed() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, warnings);
        const FleetTable::ReadResult read = FleetTable::Read(csv, base);
        QVERIFY2(read.Accepted(), qPrintable(read.Problems.join('\n')));
        QCOMPARE(read.Warnings.size(), warnings.size());
        for (int i = 0; i < warnings.size(); ++i)
            QVERIFY2(read.Warnings[i].startsWith(warnings[i]), qPrintable(read.Warnings[i]));
    }

    // kProblemsListed plus 7 bad rows give that many problems; the list stops at kProblemsListed
    // and adds one closing line counting the 7 left out.
    void aLongListOfProblemsIsCut() {
        QByteArray csv = "dtmf.own_id\n";
        for (int i = 0; i < FleetTable::kProblemsListed + 7; ++i)
            csv += "1234567\n";
        const FleetTable::ReadResult read = FleetTable::Read(csv, base);
        QCOMPARE(read.Problems.size(), FleetTable::kProblemsListed + 1);
        QCOMPARE(read.Problems.last(), QString("and 7 more"));
    }
};

// QTEST_GUILESS_MAIN builds a main that runs the tests without a GUI application.
QTEST_GUILESS_MAIN(tst_FleetTable)
#include "tst_FleetTable.moc"
