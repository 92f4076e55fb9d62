// Channel lists opened and saved again by the spreadsheets people keep them in (LibreOffice Calc
// and gnumeric, in English, German and Chinese settings, as CSV, tab-separated, .ods,
// Windows-1252 and GB18030) import as the list they were: nothing changes, and where a
// spreadsheet rewrote a name, the name is kept from its Record cell and said so.
#include "core/Codeplug.h"
#include "core/ModFreDataFun.h"
#include "core/ModMain.h"
#include "formats/csv/ChannelCsv.h"
#include "support/ChannelListFixture.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

const QString kScript = QStringLiteral(KM_SOURCE_DIR "/tests/formats/csv/spreadsheet_roundtrip.sh");
const QStringList kPaths = {"libreoffice",      "libreoffice-de", "libreoffice-tab", "libreoffice-ods",
                            "libreoffice-1252", "libreoffice-zh", "gnumeric",        "gnumeric-de"};

// Names a spreadsheet takes for numbers, dates and truth values, a 10 Hz offset, custom tones and
// a 6.25 kHz frequency, on band 1; comments in Chinese and French, which only some encodings hold.
void NamesAndNumbers() {
    LoadTemplate(1);
    auto add = [](int number, const char* rx, const std::function<void(ChannelRecord&)>& change) {
        ChannelRecord r = ModFreDataFun::MakeChannelRecord(Integer(number), QString::fromLatin1(rx));
        change(r);
        QVERIFY(ModFreDataFun::AppendChannel(r));
    };
    int number = 3;
    for (const char* name : {"007", "00123", "12E3", "1E5", "TRUE", "FALSE", "1E-3", "JAN-1", "1-2", "A B", "1-", "1E400"})
        add(number++, "446.10000", [name](ChannelRecord& r) { r.Name = FixedText(QString::fromLatin1(name), 5); });
    add(number++, "446.00625", [](ChannelRecord& r) {
        r.Direction = 1;
        r.OffsetFreq = QStringLiteral("000000001");
    });
    add(number++, "446.01875", [](ChannelRecord& r) {
        r.EncodeType = r.DecodeType = 1;
        r.EncodeCtcss = r.DecodeCtcss = 51;
        r.CustomCtcss = 1234;
    });
    add(number++, "439.99375", [](ChannelRecord& r) {
        r.EncodeType = 1;
        r.EncodeCtcss = 51;
        r.CustomCtcss = 500;
        r.DecodeType = 2;
        r.DecodeDcs = 10;
    });
}

struct List {
    QString Name;
    std::function<void()> Make;
    QStringList Comments; // Comment cells: location, text
};

const QList<List>& Lists() {
    static const QList<List> lists = {
        {QStringLiteral("band0"), [] { LoadTemplate(0); }, {}},
        {QStringLiteral("band1"), [] { LoadTemplate(1); }, {}},
        {QStringLiteral("names"), NamesAndNumbers, {QStringLiteral("3"), QStringLiteral("中继台"),
                                                    QStringLiteral("13"), QStringLiteral("自定义亚音"),
                                                    QStringLiteral("4"), QStringLiteral("Café")}},
    };
    return lists;
}

QByteArray ListCsv(const List& list) {
    list.Make();
    QByteArray csv = ChannelCsv::ExportChannels(Codeplug::ChannelTable, Codeplug::ChannelCount);
    for (qsizetype i = 0; i + 1 < list.Comments.size(); i += 2)
        csv = WithCell(csv, list.Comments[i].toInt(), QStringLiteral("Comment"), list.Comments[i + 1]);
    return csv;
}

} // namespace

class tst_SpreadsheetRoundTrip : public QObject {
    Q_OBJECT
    TempProgramFolder folder;
    QTemporaryDir written;

private slots:
    // Every list through every path, at once: the spreadsheets start slowly.
    void initTestCase() {
        ModMain::LanguageIndex = 1;
        QVERIFY(written.isValid());
        QStringList files;
        for (const List& list : Lists()) {
            QFile file(written.filePath(list.Name + QStringLiteral(".csv")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ListCsv(list));
            files << file.fileName();
        }
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(kScript, QStringList{written.filePath(QStringLiteral("saved"))} + files);
        QVERIFY2(run.waitForFinished(300000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                 qPrintable(QString::fromUtf8(run.readAll())));
    }

    void init() { ModMain::LanguageIndex = 1; }

    // Nothing changes; where a spreadsheet made numbers, dates or truth values of names (007,
    // 00123, 12E3, 1E5, 1E-3, JAN-1, 1- and 1E400 everywhere, TRUE and FALSE translated in
    // German), they are kept from the Record cell and counted; the encoding is named.
    void listComesBackUnchanged_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("summary");
        const QString nothing = QStringLiteral("Nothing changes: the list says what the channels already hold.");
        const QString kept = QStringLiteral(
            "Warning: %1 name(s) kept as the Record cell holds them: a spreadsheet had made a number, a date or a "
            "truth value of them (format the Name column as text).");
        const QString gb18030 = QStringLiteral("Warning: The file is not UTF-8; it was read as GB18030 (Chinese).");
        const QString windows1252 = QStringLiteral(
            "Warning: The file is neither UTF-8 nor GB18030; it was read as Windows-1252 (Western European).");
        for (const List& list : Lists())
            for (const QString& path : kPaths) {
                QStringList summary{nothing};
                // Only the list with comments holds more than ASCII.
                if (path == QLatin1String("libreoffice-zh") && !list.Comments.isEmpty())
                    summary << gb18030;
                if (path == QLatin1String("libreoffice-1252") && !list.Comments.isEmpty())
                    summary << windows1252;
                if (list.Name == QLatin1String("names"))
                    summary << kept.arg(path == QLatin1String("libreoffice-de") ? 10 : 8);
                QTest::addRow("%s, %s", qPrintable(list.Name), qPrintable(path)) << list.Name << path << summary;
            }
    }
    void listComesBackUnchanged() {
        QFETCH(QString, list);
        QFETCH(QString, path);
        QFETCH(QStringList, summary);
        const auto it = std::find_if(Lists().begin(), Lists().end(), [&](const List& l) { return l.Name == list; });
        it->Make();
        QFile file(written.filePath(QStringLiteral("saved/%1/%2.csv").arg(path, list)));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const ChannelCsv::ImportResult result =
            ChannelCsv::ImportChannels(file.readAll(), Codeplug::ChannelTable, Codeplug::ChannelCount, {});
        if (!result.Accepted() || ChannelCsv::SummaryLines(result) != summary)
            written.setAutoRemove(false);
        QVERIFY2(result.Accepted(), qPrintable((result.Problems + QStringList{result.FileError, file.fileName()})
                                                   .join(QLatin1Char('\n'))));
        QCOMPARE(ChannelCsv::SummaryLines(result), summary);
    }
};

QTEST_GUILESS_MAIN(tst_SpreadsheetRoundTrip)
#include "tst_SpreadsheetRoundTrip.moc"
