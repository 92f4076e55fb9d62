// The CSV records of a text: RFC 4180 read strictly, every fault named by its row and column
// (rows are records, as a spreadsheet shows them), the limits that stop a file no channel list
// could be, and the separator found from the header.
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "formats/csv/CsvTokenizer.h"

#include <QtTest>

namespace {

// The records of a text, "|" between fields and "/" between records; the fault's text after a
// "!" when one stops it.
QString Records(const QString& text, QChar separator = QLatin1Char(','), int maxRows = 10,
                int maxColumns = 5) {
    // The row and column limits are passed through; Records defaults them to 10 and 5, and those
    // defaults are the numbers in the malformed rows' messages.
    CsvTokenizer::Reader reader(text, separator, maxRows, maxColumns);
    QStringList records;
    QStringList fields;
    // Next refills fields with one record at a time and returns false at the end or at a fault, so
    // a faulted record is never joined. For example, "a,b\r\n1,2,3,4,5,6" yields only "a|b".
    while (reader.Next(fields))
        records << fields.join(QLatin1Char('|'));
    // An empty record joins as nothing, so "a\r\n\r\n\nb" gives a, two empty records and b, which
    // is "a///b".
    QString out = records.join(QLatin1Char('/'));
    // When the fault comes before any record, the result starts with "!".
    if (reader.Fault())
        out += QStringLiteral("!") + CsvTokenizer::FaultText(*reader.Fault());
    return out;
}

} // namespace

class tst_CsvTokenizer : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before every test function, so the language chineseFault switches to does
    // not carry into the tests after it.
    void init() { ModFunLang::UseLanguage(1); }

    void wellFormed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("records");
        // A line end at the very end of the text makes no empty record, so this gives two records,
        // not three.
        QTest::newRow("CRLF") << "a,b\r\nc,d\r\n"
                              << "a|b/c|d";
        QTest::newRow("LF, CR, no last line end") << "a,b\nc,d\re"
                                                  << "a|b/c|d/e";
        // "\r\n" is one line end, not two. The three line ends here give two blank records.
        QTest::newRow("blank lines are rows") << "a\r\n\r\n\nb"
                                              << "a///b";
        // A separator at the end of a line still ends a field, so ",a,," has four fields, the last
        // one empty.
        QTest::newRow("empty fields") << ",a,,\r\n"
                                      << "|a||";
        // A doubled quote inside quotes reads as one quote, and a line break inside quotes stays
        // in the field.
        QTest::newRow("quoted separator, quote, line break")
            << "\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\nnext"
            << "a,b|say \"hi\"|two\r\nlines/next";
        QTest::newRow("empty quoted field") << "\"\",x"
                                            << "|x";
        QTest::newRow("blanks kept") << " a , b "
                                     << " a | b ";
    }
    void wellFormed() {
        QFETCH(QString, text);
        QFETCH(QString, records);
        QCOMPARE(Records(text), records);
    }

    // Each fault stops the reading where it is: the rows before it are read, none after it.
    void malformed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // The fault points at the opening quote. The record holding it is dropped, and the lines
        // after it are not read as fields.
        QTest::newRow("quote never closed swallows nothing")
            << "a,b\r\nc,\"d\r\ne,f\r\ng,h\r\n"
            << "a|b!row 2, column 2: a quoted field begins here and is never closed";
        // Rows count records, not lines: the quoted line break in the first record leaves the
        // second record at row 2.
        QTest::newRow("quote never closed after a quoted line break")
            << "\"x\r\ny\",1\r\n2,\"z"
            << "x\r\ny|1!row 2, column 2: a quoted field begins here and is never closed";
        QTest::newRow("quote inside an unquoted field")
            << "a,b\r\n1,ab\"c\",d"
            << "a|b!row 2, column 2: a double quote inside a field that does not begin with one (put the "
               "whole field in quotes and write the quote twice)";
        // The field " \"b\"" starts with a blank, so its quote is inside the field. The whole
        // first record is dropped, including its good "a".
        QTest::newRow("blank before an opening quote")
            << "a, \"b\""
            << "!row 1, column 2: a double quote inside a field that does not begin with one "
               "(put the whole field in quotes and write the quote twice)";
        QTest::newRow("text after a closing quote")
            << "a,b\r\n\"x\"y,z"
            << "a|b!row 2, column 1: text after the closing quote (a quote inside a quoted field is written "
               "twice)";
        // A blank after the closing quote counts as text too, since blanks are never trimmed.
        QTest::newRow("blank after a closing quote")
            << "\"x\" ,z"
            << "!row 1, column 1: text after the closing quote (a quote inside a quoted field "
               "is written twice)";
        QTest::newRow("too many columns") << "a,b,c,d,e\r\n1,2,3,4,5,6"
                                          << "a|b|c|d|e!row 2, column 6: more than 5 columns";
        // There are eleven line ends. The eleventh row, a blank one, breaks the limit, so ten
        // records come back: h, 1 and eight empty ones.
        QTest::newRow("too many rows, blank ones included")
            << "h\r\n1\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
            << "h/1////////!row 11: more than 10 rows (blank ones included); a channel list has a few "
               "hundred";
    }
    void malformed() {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(Records(text), result);
    }

    void chineseFault() {
        ModFunLang::UseLanguage(2);
        QCOMPARE(Records("a,\"b"),
                 QStringLiteral("!第 1 行，第 2 列：带引号的字段从这里开始，但没有结束引号"));
    }

    void separatorFromTheHeader_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        // Only the header decides. The five semicolon fields below it do not count.
        QTest::newRow("comma") << "Location,Name,Frequency\r\n1;2;3;4;5"
                               << ",";
        QTest::newRow("semicolon, decimal commas below") << "Location;Name;Frequency\r\n1;A;446,00625"
                                                         << ";";
        QTest::newRow("tab") << "Location\tName\tComment\r\n"
                             << "\t";
        QTest::newRow("after blank lines") << "\r\n\r\nLocation;Name\r\n"
                                           << ";";
        // Separators inside quotes are not counted, so two semicolons beat five commas.
        QTest::newRow("quoted separators do not count") << "\"a,b,c\";\"d,e\";f"
                                                        << ";";
        // A header with no separator at all gives a comma.
        QTest::newRow("one column") << "Location\r\n1"
                                    << ",";
        // A line whose cells are all empty is not the header; the first line with a filled cell
        // is.
        QTest::newRow("after a line of tabs") << "\t\t\t\r\nLocation,Name,Frequency\r\n"
                                              << ",";
        // Cells holding only blanks count as empty too.
        QTest::newRow("after lines of semicolons and blanks") << ";;;\r\n ; ; \r\n\r\nLocation\tName\r\n"
                                                              << "\t";
        QTest::newRow("after a line of empty quoted cells") << "\"\",\"\",\"\"\r\nLocation;Name\r\n"
                                                            << ";";
        // A cell of one quote mark is a cell holding something: its line is the header.
        QTest::newRow("a header of lone quote marks") << "\"\"\"\";\"\"\"\"\r\n1,5;2,5,7\r\n"
                                                      << ";";
    }
    void separatorFromTheHeader() {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QCOMPARE(QString(CsvTokenizer::FindSeparator(text)), separator);
    }

    void semicolonsAndTabs() {
        // With a semicolon as the separator, a comma is ordinary text, and a quoted semicolon
        // stays in its field.
        QCOMPARE(Records("a;\"b;c\";1,5", QLatin1Char(';')), QStringLiteral("a|b;c|1,5"));
        // A tab separator leaves commas in the fields, and the tab at the end makes an empty last
        // field.
        QCOMPARE(Records("a\t,b\t", QLatin1Char('\t')), QStringLiteral("a|,b|"));
    }
};

// QTEST_GUILESS_MAIN builds a main that runs the tests without a GUI application.
QTEST_GUILESS_MAIN(tst_CsvTokenizer)
#include "tst_CsvTokenizer.moc"
