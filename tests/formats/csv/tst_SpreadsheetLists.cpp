// Channel lists as spreadsheets write them back: names a spreadsheet made numbers, dates or
// translated truth values of are kept from the Record cell and said so once, numbers in
// E-notation and quoted decimal commas are read, and a name's refusal shows every character a
// name may hold, the space included.
#include "core/ModFreDataFun.h"
#include "core/ModMain.h"
#include "formats/csv/ChannelCsv.h"
#include "support/ChannelListFixture.h"

#include <QtTest>

namespace {

QString Said(const ChannelCsv::ImportResult& r) {
    return (r.Problems + r.Warnings).join(QLatin1Char('\n')) + r.FileError;
}

// Channel 1 of the template, named as given; its number.
int NameChannel(const QString& name) {
    const int at = ModFreDataFun::FindChannelIndex(Codeplug::ChannelTable, Codeplug::ChannelCount, 1);
    Codeplug::ChannelTable[size_t(at)].Name = FixedText(name, 5);
    return 1;
}

} // namespace

class tst_SpreadsheetLists : public ChannelListTest {
    Q_OBJECT

private slots:
    // The export opened and saved by a spreadsheet: the Name cell is what it made of the name,
    // the Record cell still holds the name the radio had.
    void namesASpreadsheetRewroteAreKept_data() {
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("kept");
        QTest::newRow("leading zeros dropped") << "007"
                                               << "7" << true;
        QTest::newRow("leading zeros of five") << "00123"
                                               << "123" << true;
        QTest::newRow("E-notation expanded") << "12E3"
                                             << "12000" << true;
        QTest::newRow("E-notation past five characters") << "1E5"
                                                         << "100000" << true;
        QTest::newRow("E-notation rewritten") << "2E-5"
                                              << "2E-05" << true;
        // In a German locale, quoted in a comma-separated file.
        QTest::newRow("E-notation with a decimal comma") << "12E3"
                                                         << "\"1,20E+04\"" << true;
        QTest::newRow("a number with a decimal comma") << "1E-3"
                                                       << "\"0,001\"" << true;
        QTest::newRow("a trailing minus") << "1-"
                                          << "-1" << true;
        QTest::newRow("past a double, the largest written") << "1E400"
                                                            << "1.79769313486232E+308" << true;
        QTest::newRow("past a double, E-notation") << "1E400"
                                                   << "1E+400" << true;
        QTest::newRow("truth value translated") << "TRUE"
                                                << "WAHR" << true;
        QTest::newRow("a date") << "JAN-1"
                                << "01/01/26" << true;
        QTest::newRow("a name changed by hand") << "NEW1"
                                                << "NEW2" << false;
        QTest::newRow("zeros added by hand") << "7"
                                             << "007" << false;
    }
    void namesASpreadsheetRewroteAreKept() {
        QFETCH(QString, recorded);
        QFETCH(QString, cell);
        QFETCH(bool, kept);
        const int number = NameChannel(recorded);
        const QByteArray csv =
            WithCell(ChannelCsv::ExportChannels(Codeplug::ChannelTable, Codeplug::ChannelCount), number,
                     QStringLiteral("Name"), cell);
        const ChannelCsv::ImportResult result = Import(csv);
        QVERIFY2(result.Accepted(), qPrintable(Said(result)));
        QCOMPARE(Find(result, number)->Name.trimmed(), kept ? recorded : cell);
        const QStringList said = result.Warnings.filter(QStringLiteral("format the Name column as text"));
        QCOMPARE(said.size(), kept ? 1 : 0);
        if (kept)
            QVERIFY2(said[0].startsWith(QStringLiteral("1 name")), qPrintable(said[0]));
    }

    // Without a Record cell the name is refused, and the refusal says where its odd character
    // may have come from.
    void nameMadeANumberOrDateIsExplained_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("character");
        QTest::newRow("a number") << "0.001"
                                  << "(not .)";
        QTest::newRow("a date") << "01/01/26"
                                << "(not /)";
        QTest::newRow("a decimal comma") << "\"0,001\""
                                         << "(not ,)";
    }
    void nameMadeANumberOrDateIsExplained() {
        QFETCH(QString, cell);
        QFETCH(QString, character);
        const ChannelCsv::ImportResult result = Import("Location,Name\r\n1," + cell.toUtf8() + "\r\n");
        QCOMPARE(result.Problems.size(), 1);
        QVERIFY2(
            result.Problems[0].contains(character) &&
                result.Problems[0].contains(QStringLiteral("a spreadsheet may have made a number or a date")),
            qPrintable(result.Problems[0]));
    }

    // Numbers as spreadsheets write them: E-notation, and in a comma-separated file a quoted
    // decimal comma.
    void numbersAsSpreadsheetsWriteThem_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::newRow("E-notation") << QByteArray("Location,Frequency,Offset,Duplex,TStep,CustomTone\r\n"
                                                  "5,4.461E2,1E-05,+,2.5E0,2.511E+02\r\n");
        QTest::newRow("quoted decimal commas")
            << QByteArray("Location,Frequency,Offset,Duplex,TStep,CustomTone\r\n"
                          "5,\"446,1\",\"0,00001\",+,\"2,5\",\"251,1\"\r\n");
    }
    void numbersAsSpreadsheetsWriteThem() {
        QFETCH(QByteArray, csv);
        const ChannelCsv::ImportResult result = Import(csv);
        QVERIFY2(result.Accepted(), qPrintable(Said(result)));
        const ChannelRecord& five = *Find(result, 5);
        QCOMPARE(five.RxFreq, QStringLiteral("044610000"));
        QCOMPARE(five.OffsetFreq, QStringLiteral("000000001"));
        QCOMPARE(five.StepIndex, Integer(0));
        QCOMPARE(five.CustomCtcss, Integer(2511));
    }

    // A number with a comma that is no decimal comma says where one is read.
    void ambiguousCommaSaysWhereDecimalCommasAreRead() {
        const ChannelCsv::ImportResult result = Import("Location,Frequency\r\n5,\"1,446.1\"\r\n");
        QCOMPARE(result.Problems.size(), 1);
        QVERIFY2(result.Problems[0].contains(QStringLiteral("one comma and no point")),
                 qPrintable(result.Problems[0]));
    }

    void nameCharactersShowTheSpace() {
        const ChannelCsv::ImportResult result = Import("Location,Name\r\n1,A.B\r\n");
        QCOMPARE(result.Problems.size(), 1);
        QVERIFY2(result.Problems[0].contains(
                     QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ- and the space")),
                 qPrintable(result.Problems[0]));
    }
};

QTEST_GUILESS_MAIN(tst_SpreadsheetLists)
#include "tst_SpreadsheetLists.moc"
