// The codeplug text as people and their tools meet it: every text the program writes is YAML
// a strict reader takes, whatever bytes a radio gave.
#include "core/ModFreDataFun.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/RecordCodec.h"
#include "formats/text/CodeplugYaml.h"
#include "formats/text/CodeplugYamlParts.h"
#include "formats/text/YamlTree.h"
#include "support/ChannelListFixture.h"
#include "support/ChannelTableFixture.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using CodeplugYaml::Document;

namespace {

// A template whose signalling and options record is random bytes, as a radio read back may
// hold: codes, names and texts of any byte value.
QByteArray RandomSignalling(int band, quint32 seed) {
    LoadTemplate(band);
    QByteArray bytes = SavedDataFile();
    QRandomGenerator random(seed);
    for (int i = 14; i < 14 + RecordCodec::kSettingsRecordSize; ++i)
        bytes[i] = char(random.bounded(256));
    return bytes;
}

// The documents whose texts go through the tools: both templates, random signalling and
// options, channels with values outside lists and bytes without a name.
void AddDocuments() {
    QTest::addColumn<QByteArray>("file");
    for (int band : {0, 1}) {
        LoadTemplate(band);
        QTest::addRow("band %d template", band) << SavedDataFile();
        AddOddChannels();
        QTest::addRow("band %d, odd channels and bytes without a name", band) << SavedDataFile();
        // Byte runs that YAML 1.2 or 1.1 reads as numbers unless they are quoted.
        LoadTemplate(band);
        ChannelRecord r = ModFreDataFun::MakeChannelRecord(9, QStringLiteral("446.10000"));
        for (const auto& [at, bytes] : {std::pair{0, "\x0e\x10"}, {30, "\x07"}, {50, "\x9e\x99"}, {70, "\x12\x34"}})
            for (int i = 0; bytes[i]; ++i)
                r.Reserved[size_t(at + i)] = Byte(bytes[i]);
        ModFreDataFun::AppendChannel(r);
        QTest::addRow("band %d, byte runs that read as numbers", band) << SavedDataFile();
    }
    // The signalling record is laid out alike on both bands.
    for (quint32 seed : {7u, 8u, 9u})
        QTest::addRow("band 1, random signalling %u", seed) << RandomSignalling(1, seed);
}

Document Opened(const QByteArray& file) {
    Document d;
    RecordCodec::decodeDataFile(file, d.Header, d.Channels);
    return d;
}

// Runs a program with the text on its standard input; what it printed, or a failure naming it.
QByteArray Run(const QString& program, const QStringList& arguments, const QByteArray& input, QString& failure) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        failure = program + QStringLiteral(" did not start: scripts/deps installs it");
        return {};
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        failure = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(" failed: ") +
                  QString::fromUtf8(process.readAllStandardError());
    return process.readAllStandardOutput();
}

// The script's exit status when the tool itself reads what it wrote as other data.
constexpr int kToolChangedTheData = 3;
const QString kYamlRoundTrip = QStringLiteral(KM_SOURCE_DIR "/tests/formats/text/yaml_roundtrip.sh");

// YAML 1.2's printable characters: what a text may hold unescaped.
bool Printable(char32_t c) {
    return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0x7E) || c == 0x85 ||
           (c >= 0xA0 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

class tst_CodeplugYamlTexts : public QObject {
    Q_OBJECT
    TempProgramFolder folder;

private slots:
    void init() { ModMain::LanguageIndex = 1; }

    // A control character, DEL or a C1 code from a radio is written as an escape inside
    // quotes, and read back as the same byte.
    void writtenTextIsPrintable_data() {
        QTest::addColumn<QByteArray>("file");
        for (int band : {0, 1})
            for (quint32 seed = 1; seed <= 12; ++seed)
                QTest::addRow("band %d, random signalling %u", band, seed) << RandomSignalling(band, seed);
    }
    void writtenTextIsPrintable() {
        QFETCH(QByteArray, file);
        const Document d = Opened(file);
        const QByteArray text = CodeplugYaml::Decode(d);
        const QString unicode = QString::fromUtf8(text);
        int line = 1;
        for (char32_t c : unicode.toUcs4()) {
            QVERIFY2(
                Printable(c),
                qPrintable(
                    QStringLiteral("U+%1 on line %2").arg(quint32(c), 4, 16, QLatin1Char('0')).arg(line)));
            line += c == U'\n';
        }
        // Values no person's form holds come back onto the file that holds them.
        const auto result = CodeplugYaml::Encode(text, &d);
        QVERIFY2(result.Accepted(),
                 qPrintable(CodeplugYaml::ProblemLines(result, QStringLiteral("t.yaml")).join('\n')));
        QCOMPARE(CodeplugYaml::DataFileBytes(result.Result), file);
    }

    // Decode writes the text through a writer of our own, the same bytes the YAML library's
    // emitter writes for the same values: the documents the tools read, every channel in use,
    // and files of random bytes in every record, as a damaged file holds.
    void writesAsTheLibrary_data() {
        AddDocuments();
        for (int band : {0, 1}) {
            NewFullDocument(band, band ? 41000000 : 13600000);
            QTest::addRow("band %d, every channel", band) << ModPreFile::DataFileBytes();
        }
        for (quint32 seed = 1; seed <= 20; ++seed) {
            LoadTemplate(int(seed % 2));
            QByteArray bytes = SavedDataFile();
            QRandomGenerator random(seed);
            for (int i = 0; i < 2000; ++i)
                bytes[14 + random.bounded(bytes.size() - 14)] = char(random.bounded(256));
            QTest::addRow("damaged %u", seed) << bytes;
        }
    }
    void writesAsTheLibrary() {
        QFETCH(QByteArray, file);
        const Document d = Opened(file);
        const QByteArray ours = CodeplugYaml::Decode(d);
        const QByteArray library = CodeplugYaml::DecodeThroughLibrary(d);
        if (ours != library) {
            const QList<QByteArray> a = ours.split('\n'), b = library.split('\n');
            qsizetype line = 0;
            while (line < a.size() && line < b.size() && a[line] == b[line])
                ++line;
            QFAIL(qPrintable(QStringLiteral("line %1:\n%2\n---- the library:\n%3")
                                 .arg(line + 1)
                                 .arg(QString::fromUtf8(a.value(line)), QString::fromUtf8(b.value(line)))));
        }
    }

    // A text past the largest is refused unread, whatever it holds; one of the largest size is
    // read.
    void sizeLimit_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the largest") << CodeplugYaml::kLargestText << true;
        QTest::newRow("one byte more") << CodeplugYaml::kLargestText + 1 << false;
        QTest::newRow("far larger") << qint64(40 * 1024 * 1024) << false;
    }
    void sizeLimit() {
        QFETCH(qint64, size);
        QFETCH(bool, accepted);
        QByteArray text = "km290q-codeplug: 1\nband: 1\n";
        const QByteArray comment = "# " + QByteArray(76, 'x') + "\n";
        while (text.size() + comment.size() <= size)
            text += comment;
        text += QByteArray(size - text.size() - 1, '#') + "\n";
        QCOMPARE(text.size(), size);
        const auto result = CodeplugYaml::Encode(text);
        QCOMPARE(result.Accepted(), accepted);
        if (!accepted)
            QCOMPARE(result.InputError,
                     QStringLiteral("It is larger than 2 MiB, so it was not read: a codeplug text "
                                    "is far smaller (a full one is about 70 kB)."));
    }

    // A refused value or key is shown by its first 40 characters: a long one would fill the
    // terminal or the message box.
    void longValueIsCut_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("line");
        const QByteArray a(5000, 'A');
        const QString cut = QString(40, 'A') + QChar(0x2026);
        QTest::newRow("name") << "km290q-codeplug: 1\nchannels:\n  - {number: 1, rx: 445, name: \"" + a +
                                     "\"}\n"
                              << "t.yaml:3:32: channels.1.name: " + cut + ": longer than 5 characters";
        QTest::newRow("option") << "km290q-codeplug: 1\noptions:\n  key_beep: " + a + "\n"
                                << "t.yaml:3:13: options.key_beep: " + cut +
                                       ": not one of off, 1, 2, 3, 4, 5";
        // YAML takes keys of up to 1024 characters.
        QTest::newRow("key") << "km290q-codeplug: 1\noptions:\n  " + a.left(1000) + ": 1\n"
                             << "t.yaml:3:3: options." + cut + ": unknown key";
    }
    void longValueIsCut() {
        QFETCH(QByteArray, text);
        QFETCH(QString, line);
        const auto result = CodeplugYaml::Encode(text);
        QCOMPARE(CodeplugYaml::ProblemLines(result, QStringLiteral("t.yaml")), QStringList{line});
    }

    // Past the first hundred, problems are counted, not kept: a text of many mistakes costs no
    // message each.
    void problemsPastAHundredAreCounted() {
        QByteArray text = "km290q-codeplug: 1\nchannels:\n";
        for (int n = 0; n < 20000; ++n)
            text += "  - 0\n";
        const auto result = CodeplugYaml::Encode(text);
        QCOMPARE(result.Problems.size(), CodeplugYaml::kProblemsListed);
        QCOMPARE(result.MoreProblems, 20000 - CodeplugYaml::kProblemsListed);
        const QStringList lines = CodeplugYaml::ProblemLines(result, QStringLiteral("t.yaml"));
        QCOMPARE(lines.size(), CodeplugYaml::kProblemsListed + 1);
        QCOMPARE(lines.last(), QStringLiteral("and 19900 more"));
    }

    // What a text costs is bounded by its keys and values and by how deep its brackets nest,
    // whatever it holds.
    void tooManyValuesOrTooDeep_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        QByteArray many = "km290q-codeplug: 1\nchannels: [";
        for (int n = 0; n < CodeplugYaml::kMostNodes; ++n)
            many += "0,";
        QTest::newRow("too many values")
            << many + "0]\n"
            << "It holds more than 50000 keys and values, so it was not read: a full "
               "codeplug's text holds about 9,000.";
        const QByteArray deep =
            "km290q-codeplug: 1\nchannels: " + QByteArray(65, '[') + QByteArray(65, ']') + "\n";
        QTest::newRow("too deep")
            << deep
            << "It nests lists and mappings in brackets ([ ], { }) deeper than 64 levels, so "
               "it was not read: a codeplug text nests them a few levels at most.";
        QByteArray nested = "km290q-codeplug: 1\nchannels:\n  ";
        for (int n = 0; n < YamlTree::kDeepest; ++n)
            nested += "- ";
        QTest::newRow("too deep without brackets")
            << nested + "0\n"
            << "It nests lists and mappings deeper than 100 levels, so it was not read: a codeplug "
               "text nests them a few levels at most.";
        QTest::newRow("brackets in quotes and comments")
            << "km290q-codeplug: 1\nchannels: [] # " + QByteArray(65, '[') + "\nmodel: \"" +
                   QByteArray(65, '{') + "\"\n"
            << QString();
    }
    void tooManyValuesOrTooDeep() {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        QCOMPARE(CodeplugYaml::Encode(text).InputError, error);
    }

    // A read asked to stop stops within the parse and gives no codeplug.
    void stopsWhenAsked() {
        QByteArray text = "km290q-codeplug: 1\nchannels:\n";
        for (int n = 0; n < 100000; ++n)
            text += "  - 0\n";
        int asked = 0;
        CodeplugYaml::StopHook = [&asked] { return ++asked > 3; };
        const auto result = CodeplugYaml::Encode(text);
        CodeplugYaml::StopHook = nullptr;
        QCOMPARE(result.InputError, QStringLiteral("Interrupted: the text was not read."));
        QCOMPARE(asked, 4);
        QVERIFY(!result.Accepted());
    }

    // What a YAML reader takes for a comment, and nothing inside a scalar.
    void commentsOfAText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("comments");
        QTest::newRow("lines and ends")
            << QByteArray("# fleet\nkm290q-codeplug: 1  # version\n  #  indented \n")
            << QStringList{"fleet", "version", "indented"};
        QTest::newRow("in double quotes")
            << QByteArray("name: \"A # \\\" # B\"  # real\n") << QStringList{"real"};
        QTest::newRow("in single quotes") << QByteArray("name: 'it''s # x' # real\n") << QStringList{"real"};
        QTest::newRow("quotes within plain")
            << QByteArray("name: it's#1 # a\nother: x\"y # b\n") << QStringList{"a", "b"};
        QTest::newRow("quoted over lines")
            << QByteArray("name: \"a\n  # not\"\nx: 1 # yes\n") << QStringList{"yes"};
        QTest::newRow("after a tag") << QByteArray("rx: !stored \"12 # 3\" # c\n") << QStringList{"c"};
        QTest::newRow("block scalar")
            << QByteArray("- note: |  # head\n    # inside\n\n    text\n  key: 1 # after\n")
            << QStringList{"head", "after"};
        QTest::newRow("flow") << QByteArray("- {number: 1, name: \"#1\"} # one\n") << QStringList{"one"};
    }
    void commentsOfAText() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, comments);
        QCOMPARE(CodeplugYaml::Comments(text), comments);
    }

    // The comments a person wrote are those the program would not write for the same values;
    // a save keeps none of them.
    void commentsAPersonWrote() {
        LoadTemplate(1);
        Document d = Opened(SavedDataFile());
        d.Header.Settings.Options.KeyBeep = 77; // a value outside its list, written with a comment
        const QByteArray text = CodeplugYaml::Decode(d);
        QVERIFY(!CodeplugYaml::Comments(text).isEmpty());
        QCOMPARE(CodeplugYaml::OwnComments(text, &d), QStringList());
        QByteArray edited = "# fleet of 2024\n" + text;
        edited.replace("  key_beep:", "  # louder\n  key_beep:");
        QCOMPARE(CodeplugYaml::OwnComments(edited, &d), QStringList({"fleet of 2024", "louder"}));
        QCOMPARE(CodeplugYaml::LostComments(edited, text, &d), QStringList({"fleet of 2024", "louder"}));
        // A refused text's comments are all its own.
        QCOMPARE(CodeplugYaml::OwnComments("km290q-codeplug: 1\nbogus: 1 # why\n"), QStringList{"why"});
    }

    // Every text the program writes passes yamllint with its default rules, and every value
    // that a YAML 1.2 or 1.1 reader would take for something other than text is quoted: hex
    // bytes, off and on.
    void writtenTextPassesYamllint_data() { AddDocuments(); }
    void writtenTextPassesYamllint() {
        QFETCH(QByteArray, file);
        const Document d = Opened(file);
        const QByteArray text = CodeplugYaml::Decode(d);
        QVERIFY(text.startsWith("---\nkm290q-codeplug: 1\n"));
        QString failure;
        const QByteArray said = Run(QStringLiteral("yamllint"), {QStringLiteral("-")}, text, failure);
        if (!failure.isEmpty() || !said.isEmpty()) {
            QFile kept(QDir::temp().filePath(QStringLiteral("yamllint-refused.yaml")));
            if (kept.open(QIODevice::WriteOnly))
                kept.write(text);
            QFAIL(qPrintable(failure + QString::fromUtf8(said) + kept.fileName()));
        }
        // PyYAML, a YAML 1.1 reader, reads every hex run as text.
        const QByteArray bad = Run(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, yaml\n"
                            "text = sys.stdin.read()\n"
                            "d = yaml.safe_load(text)\n"
                            "runs = (d.get('unnamed') or {}).get('bytes', [])\n"
                            "bad = [r['hex'] for r in runs if not isinstance(r['hex'], str)]\n"
                            "words = ('yes', 'no', 'on', 'off', 'y', 'n')\n"
                            "bad += [e.value for e in yaml.parse(text) if isinstance(e, yaml.ScalarEvent)\n"
                            "        and e.style is None and e.value.lower() in words]\n"
                            "print(bad if bad else '', end='')\n")},
            text, failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(bad, QByteArray());
    }

    // A text loaded and dumped again by each YAML library and tool people script it with, each
    // with its defaults (key order sorted, flow or block, other quotes, numbers as the
    // library writes them), encodes to the same bytes as the file it was decoded from.
    void toolsKeepEveryValue_data() { AddDocuments(); }
    void toolsKeepEveryValue() {
        QFETCH(QByteArray, file);
        const Document d = Opened(file);
        const QByteArray text = CodeplugYaml::Decode(d);
        QString failure;
        const QStringList tools = QString::fromUtf8(Run(kYamlRoundTrip, {QStringLiteral("--list")}, {}, failure))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(failure.isEmpty() && tools.size() >= 9, qPrintable(failure));
        // Each tool in a process of its own, all at once.
        QTemporaryDir dir;
        QFile in(dir.filePath(QStringLiteral("in.yaml")));
        QVERIFY(in.open(QIODevice::WriteOnly) && in.write(text) == text.size());
        in.close();
        std::vector<std::unique_ptr<QProcess>> runs;
        for (const QString& tool : tools) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->start(kYamlRoundTrip, {tool, in.fileName(), dir.filePath(tool + QStringLiteral(".yaml"))});
        }
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const QString& tool = tools[qsizetype(i)];
            QProcess& run = *runs[i];
            QVERIFY2(run.waitForFinished(60000) && run.exitStatus() == QProcess::NormalExit &&
                         (run.exitCode() == 0 || run.exitCode() == kToolChangedTheData),
                     qPrintable(tool + QStringLiteral(": ") + QString::fromUtf8(run.readAllStandardError())));
            // A tool that reads what it wrote as other data has changed the text: the text may
            // be refused then, but never read as other bytes.
            const bool toolChangedIt = run.exitCode() == kToolChangedTheData;
            QFile out(dir.filePath(tool + QStringLiteral(".yaml")));
            QVERIFY(out.open(QIODevice::ReadOnly));
            const QByteArray dumped = out.readAll();
            QVERIFY2(CodeplugYaml::ContentOf(dumped) == CodeplugYaml::Content::Text, qPrintable(tool));
            const auto result = CodeplugYaml::Encode(dumped, &d);
            if (toolChangedIt && !result.Accepted()) {
                qInfo().noquote() << tool << "changed the text, which is refused:"
                                  << CodeplugYaml::ProblemLines(result, tool + QStringLiteral(".yaml")).join('\n');
                continue;
            }
            if (!result.Accepted() || CodeplugYaml::DataFileBytes(result.Result) != file) {
                dir.setAutoRemove(false);
                QFAIL(qPrintable(tool + QStringLiteral(": ") +
                                 (result.Accepted() ? QStringLiteral("other bytes")
                                                    : result.InputError + CodeplugYaml::ProblemLines(
                                                                              result, tool + QStringLiteral(".yaml"))
                                                                              .join('\n')) +
                                 QStringLiteral("; texts kept in ") + dir.path()));
            }
        }
    }

    // Values as YAML tools write them back: YAML 1.2's truth values in every spelling, numbers
    // that stand for list items; YAML 1.1's yes and on, a null where a text is needed and a
    // number where hex bytes are needed are refused, saying why.
    void valuesAsToolsWriteThem_data() {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("problem");
        const QByteArray channel = "channels:\n  - {number: 1, rx: 445, ";
        QTest::newRow("True") << channel + "tx_inhibit: True}\n" << QString();
        QTest::newRow("FALSE") << channel + "tx_inhibit: FALSE}\n" << QString();
        QTest::newRow("quoted off") << QByteArray("options: {key_beep: \"off\"}\n") << QString();
        QTest::newRow("yes")
            << channel + "tx_inhibit: yes}\n"
            << "t.yaml:4:38: channels.1.tx_inhibit: yes: a truth value of YAML 1.1, which YAML "
               "1.2 reads as text: write true or false";
        for (const char* null : {"null", "NULL", "~"})
            QTest::addRow("name %s", null)
                << channel + "name: " + null + "}\n"
                << "t.yaml:4:32: channels.1.name: a null (nothing, ~ or null) is no text: write \"\" for an "
                   "empty text, and put a text that reads as null in quotes (\"null\")";
        // YAML tools write a name with a "?" plain within a flow; it is read as a name.
        QTest::newRow("question mark in a flow's plain name")
            << channel + "name: A?B}\n"
            << "t.yaml:4:32: channels.1.name: A?B: a name holds only the characters "
               "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ- and the space (not ?)";
        QTest::newRow("hex made a number")
            << QByteArray("unnamed:\n  bytes:\n    - {offset: 0x0100, hex: 0}\n")
            << "t.yaml:5:29: unnamed.bytes.1.hex: a number where hexadecimal bytes "
               "are needed: a YAML tool may have made a number of the bytes; write "
               "them in quotes (\"0e10\")";
    }
    void valuesAsToolsWriteThem() {
        QFETCH(QByteArray, lines);
        QFETCH(QString, problem);
        const auto result = CodeplugYaml::Encode("km290q-codeplug: 1\nband: 1\n" + lines);
        QCOMPARE(CodeplugYaml::ProblemLines(result, QStringLiteral("t.yaml")).join('\n'), problem);
    }
};

QTEST_GUILESS_MAIN(tst_CodeplugYamlTexts)
#include "tst_CodeplugYamlTexts.moc"
