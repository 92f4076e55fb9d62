// The programming sheet and the band chart as a user's script makes them, read back with the
// tools a reader has: the PDF's text and fonts through poppler, the SVG as XML, the PNG as an
// image.
#include "core/CodeplugText.h"
#include "core/ModInitData.h"
#include "core/ModPreFile.h"
#include "formats/CodeplugFiles.h"
#include "report/ProgrammingSheet.h"
#include "support/BandFixture.h"
#include "support/ChannelTableFixture.h"
#include "support/CliTestCase.h"

#include <QCryptographicHash>
#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// A poppler tool's output; a tool that fails fails the test.
QString Tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return QString();
    }
    // A CJK font maps some characters to their radicals' code points; a reader sees the same.
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// A row of the channel table as one line of the page's text: the label, then the receive and
// transmit frequencies and the name as the grid shows them.
QRegularExpression RowPattern(const QStringList& row) {
    QStringList parts;
    for (int c : {0, 1, 2, 3}) {
        if (!row[c].trimmed().isEmpty())
            parts << QRegularExpression::escape(row[c].trimmed());
    }
    return QRegularExpression(QStringLiteral("(^|\\n)\\s*") + parts.join(QStringLiteral("\\s+")) +
                              QStringLiteral("(\\s|$)"));
}

// The texts of an SVG, with the fill each is drawn in; empty when it is no well-formed XML.
QList<std::pair<QString, QString>> SvgTexts(const QByteArray& svg, bool* wellFormed) {
    QList<std::pair<QString, QString>> texts;
    QXmlStreamReader xml(svg);
    QStringList fills;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            fills << xml.attributes().value(QStringLiteral("fill")).toString();
            if (xml.name() == QLatin1String("text")) {
                QString fill;
                for (qsizetype i = fills.size() - 1; i >= 0 && fill.isEmpty(); --i)
                    fill = fills[i];
                texts.append({xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed(), fill});
                fills.removeLast();
            }
        } else if (xml.isEndElement()) {
            fills.removeLast();
        }
    }
    *wellFormed = !xml.hasError();
    return texts;
}

// Channels given as (number, rx, tx, CTCSS tone).
using ChannelList = QList<std::array<int, 4>>;

} // namespace

class tst_CliReport : public CliTestCase {
    Q_OBJECT

    // The band's new document with every channel filled, saved; the working document stays it.
    QString saveFull(const QString& name) {
        NewFullDocument(1, 43000000);
        ModPreFile::DataFileName = path(name);
        return ModPreFile::SaveDataFile() ? path(name) : QString();
    }

    // A wide-band codeplug of the channels given, each (number, rx, tx, tone), saved.
    QString saveChannels(const QString& name, const ChannelList& channels) {
        UseBand(1);
        ModInitData::NewDefaultData();
        Codeplug::ChannelTable = ChannelTableArray{};
        int k = 0;
        for (const auto& [number, rx, tx, tone] : channels) {
            ChannelRecord& r = Codeplug::ChannelTable[size_t(k++)];
            r.ChannelNo = Integer(number);
            r.Used = 1;
            r.RxFreq = QStringLiteral("%1").arg(rx, 9, 10, QLatin1Char('0'));
            r.Direction = tx == rx ? 0 : 3;
            r.OffsetFreq = QStringLiteral("%1").arg(tx == rx ? 0 : tx, 9, 10, QLatin1Char('0'));
            r.Name = QStringLiteral("N%1").arg(number, 4, 10, QLatin1Char('0'));
            r.EncodeType = tone ? 1 : 0;
            r.EncodeCtcss = Integer(tone);
        }
        Codeplug::ChannelCount = Integer(k);
        ModPreFile::DataFileName = path(name);
        return ModPreFile::SaveDataFile() ? path(name) : QString();
    }

private slots:
    void initTestCase() {
        StartCliTests();
        startWindowProgram();
    }
    void cleanupTestCase() { EndCliTests(); }

    // Every channel's row reads back as the grid shows it, in either language, from a data file
    // and from its codeplug text; every font is in the file; the header names the file's hash.
    void sheetReadsBackAsTheGrid_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("fromText");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("footer");
        QTest::newRow("English, data file") << 1 << false << "KM290Q Radio Programming Information"
                                            << "Page 1 of ";
        QTest::newRow("Chinese, data file") << 2 << false << "KM290Q 对讲机编程信息"
                                            << "第 1 "; // a CJK font maps 页 to its radical's code point
        QTest::newRow("English, codeplug text") << 1 << true << "KM290Q Radio Programming Information"
                                                << "Page 1 of ";
    }
    void sheetReadsBackAsTheGrid() {
        QFETCH(int, language);
        QFETCH(bool, fromText);
        QFETCH(QString, title);
        QFETCH(QString, footer);
        QString in = saveFull(QStringLiteral("full.dat"));
        QVERIFY(!in.isEmpty());
        const QString hash =
            QString::fromLatin1(QCryptographicHash::hash(FileBytes(in), QCryptographicHash::Sha256).toHex());
        if (fromText) {
            QCOMPARE(RunCli({"decode", in, path("full.yaml")}).status, 0);
            in = path("full.yaml");
        }
        const CliResult result =
            RunCli({"print", in, path("sheet.pdf"), "--lang", language == 2 ? "zh" : "en", "--page", "a4"});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);

        const QString text = Tool("pdftotext", {"-layout", path("sheet.pdf"), "-"});
        QVERIFY2(text.contains(title.normalized(QString::NormalizationForm_KC)), qPrintable(text.left(400)));
        QVERIFY2(text.contains(footer.normalized(QString::NormalizationForm_KC)),
                 qPrintable(text.right(400)));
        QVERIFY2(text.contains(hash), qPrintable(hash));
        // The command that names the same hash, for a data file and for its text alike.
        QCOMPARE(RunCli({"sha256", in}).out.section(QLatin1Char(' '), 0, 0), hash);
        ModFunLang::UseLanguage(language);
        const QList<const ChannelRecord*> records = CodeplugText::ChannelGridRecords();
        QCOMPARE(records.size(), kChannelSlots);
        for (const ChannelRecord* record : records) {
            const QStringList row = CodeplugText::ChannelGridRow(*record);
            QVERIFY2(text.contains(RowPattern(row)), qPrintable(row.join(QLatin1Char(' '))));
        }
        ModFunLang::UseLanguage(1);

        const QStringList fonts =
            Tool("pdffonts", {path("sheet.pdf")}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        // The first of the "emb sub uni" columns.
        const QRegularExpression embedded(
            QStringLiteral("\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"));
        for (const QString& font : fonts)
            QVERIFY2(embedded.match(font).captured(1) == QLatin1String("yes"), qPrintable(font));
        QVERIFY(fonts.join(QLatin1Char('\n')).contains(QLatin1String("DejaVuSans")));
        if (language == 2)
            QVERIFY(fonts.join(QLatin1Char('\n')).contains(QLatin1String("NotoSansCJK")));
    }

    // A full table falls on the pages the layout gives, each page with the table's header and
    // whole rows, each row on one page only.
    void pagesAsTheLayoutPromises_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("A4") << "a4";
        QTest::newRow("Letter") << "letter";
    }
    void pagesAsTheLayoutPromises() {
        QFETCH(QString, page);
        const QString in = saveFull(QStringLiteral("pages.dat"));
        QCOMPARE(
            RunCli({"print", in, path("pages.pdf"), "--items", "channels", "--page", page, "--lang", "en"})
                .status,
            0);

        ProgrammingSheet::Sheet sheet;
        sheet.items = {ProgrammingSheet::Item::Channels};
        sheet.page = page == QLatin1String("a4") ? QPageSize::A4 : QPageSize::Letter;
        QPdfWriter writer(path("layout.pdf"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(sheet.page), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter));
        const ProgrammingSheet::Pages pages = ProgrammingSheet::Paginate(writer, sheet);
        QVERIFY(pages.count > 1);
        QVERIFY(Tool("pdfinfo", {path("pages.pdf")})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages.count))));

        QHash<QString, const ChannelRecord*> byLabel;
        for (const ChannelRecord* record : CodeplugText::ChannelGridRecords())
            byLabel.insert(CodeplugText::ChannelGridRowLabel(record->ChannelNo), record);
        int rows = 0;
        for (int p = 0; p < pages.count; ++p) {
            const QString text = Tool("pdftotext", {"-layout", "-f", QString::number(p + 1), "-l",
                                                    QString::number(p + 1), path("pages.pdf"), "-"});
            QVERIFY2(text.contains(QLatin1String("RX Frequency")), qPrintable(QString::number(p + 1)));
            for (const QString& label : pages.channelRows[p])
                QVERIFY2(text.contains(RowPattern(CodeplugText::ChannelGridRow(*byLabel.value(label)))),
                         qPrintable(label));
            rows += int(pages.channelRows[p].size());
        }
        QCOMPARE(rows, kChannelSlots);
    }

    // What cannot be used stops the command with status 2 and a message that names it.
    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::newRow("unknown item")
            << QStringList{"print", "{T}", "{D}/a.pdf", "--items", "channels,bogus"} << "bogus";
        QTest::newRow("unknown page") << QStringList{"print", "{T}", "{D}/a.pdf", "--page", "a5"} << "a5";
        QTest::newRow("unknown language") << QStringList{"print", "{T}", "{D}/a.pdf", "--lang", "fr"} << "fr";
        QTest::newRow("missing input") << QStringList{"print", "{D}/none.dat", "{D}/a.pdf"} << "none.dat";
        QTest::newRow("damaged input")
            << QStringList{"chart", "{D}/damaged.dat", "{D}/a.svg"} << "damaged.dat";
        QTest::newRow("picture of no kind") << QStringList{"chart", "{T}", "{D}/a.jpg"} << "a.jpg";
        QTest::newRow("width") << QStringList{"chart", "{T}", "{D}/a.png", "--width", "12"} << "12";
    }
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        WriteBytes(path("damaged.dat"), QByteArray(100, 'x'));
        for (QString& argument : arguments)
            argument.replace("{D}", dir.path()).replace("{T}", kTemplate1);
        const CliResult result = RunCli(arguments);
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains(named), qPrintable(result.err));
        QVERIFY(!QFile::exists(path("a.pdf")) && !QFile::exists(path("a.svg")) &&
                !QFile::exists(path("a.png")));
    }

    // The SVG is XML that holds every channel's number as a text; the PNG is as wide as asked.
    void chartNamesEveryChannel() {
        const QString in = saveFull(QStringLiteral("chart.dat"));
        QCOMPARE(RunCli({"chart", in, path("chart.svg")}).status, 0);
        bool wellFormed = false;
        const auto texts = SvgTexts(FileBytes(path("chart.svg")), &wellFormed);
        QVERIFY(wellFormed);
        QSet<QString> words;
        for (const auto& text : texts)
            words.insert(text.first.section(QLatin1Char(' '), 0, 0));
        // The memory channels; the VFOs and the talk-around record are no part of the plan.
        for (const ChannelRecord* record : CodeplugText::ChannelGridRecords()) {
            if (record->ChannelNo <= kNormalChannels)
                QVERIFY2(words.contains(CodeplugText::ChannelGridRowLabel(record->ChannelNo)),
                         qPrintable(QString::number(record->ChannelNo)));
        }

        QCOMPARE(RunCli({"chart", in, path("chart.png"), "--width", "900"}).status, 0);
        const QImage image(path("chart.png"));
        QCOMPARE(image.width(), 900);
    }

    // The pairs that deserve a look are named under the chart and their labels drawn in red;
    // channels apart, or alike on one frequency, are not.
    void chartMarksPairs_data() {
        QTest::addColumn<ChannelList>("channels");
        QTest::addColumn<QString>("finding");
        QTest::addColumn<QStringList>("flagged");
        // number, rx, tx (10 Hz units), CTCSS tone (0: none)
        QTest::newRow("one frequency, other tones")
            << ChannelList{{1, 45000000, 45000000, 3}, {2, 45000000, 45000000, 5}, {3, 45100000, 45100000, 0}}
            << "Channels 1 and 2: Same frequency, different settings" << QStringList{"1", "2"};
        QTest::newRow("one frequency, alike")
            << ChannelList{{1, 45000000, 45000000, 3}, {2, 45000000, 45000000, 3}} << "" << QStringList{};
        QTest::newRow("closer than their bandwidths")
            << ChannelList{{4, 45000000, 45000000, 0}, {9, 45000500, 45000500, 0}}
            << "Channels 4 and 9: Closer than their bandwidths" << QStringList{"4", "9"};
        QTest::newRow("a bandwidth apart")
            << ChannelList{{4, 45000000, 45000000, 0}, {9, 45001250, 45001250, 0}} << "" << QStringList{};
        QTest::newRow("transmit on another's receive")
            << ChannelList{{1, 45000000, 45500000, 0}, {2, 45500000, 45500000, 0}}
            << "Channels 1 and 2: Transmits on the other's receive frequency" << QStringList{"1", "2"};
    }
    void chartMarksPairs() {
        QFETCH(ChannelList, channels);
        QFETCH(QString, finding);
        QFETCH(QStringList, flagged);
        const QString in = saveChannels(QStringLiteral("pairs.dat"), channels);
        QCOMPARE(RunCli({"chart", in, path("pairs.svg")}).status, 0);
        bool wellFormed = false;
        const auto texts = SvgTexts(FileBytes(path("pairs.svg")), &wellFormed);
        QVERIFY(wellFormed);
        QStringList findings;
        for (const auto& text : texts) {
            if (text.first.startsWith(QLatin1String("Channels ")))
                findings << text.first;
        }
        QCOMPARE(findings, finding.isEmpty() ? QStringList{} : QStringList{finding});
        for (const auto& channel : channels) {
            const QString label = QString::number(channel[0]);
            const auto mark = std::find_if(texts.begin(), texts.end(), [&](const auto& t) {
                return t.first.section(QLatin1Char(' '), 0, 0) == label;
            });
            QVERIFY(mark != texts.end());
            QCOMPARE(mark->second == QLatin1String("#c81e1e"), flagged.contains(label));
        }
    }
};

QTEST_MAIN(tst_CliReport)
#include "tst_CliReport.moc"
