// The round trips of the codeplug text over generated codeplugs, not only hand-made ones: valid
// documents of both bands that vary every field over its range, damaged files of random bytes,
// and codeplugs as a radio gives them back. Each generator is seeded; a failure names the seed,
// KM_ROUND_TRIP_SEED=N replays the cases from N, and KM_ROUND_TRIP_CASES=N runs N of each.
#include "core/ModFunLang.h"
#include "formats/text/CodeplugYaml.h"
#include "link/ImageDifferences.h"
#include "link/ModComm.h"
#include "support/CliRun.h"
#include "support/CodeplugGenerators.h"
#include "support/CodeplugYamlFixture.h"
#include "support/TempProgramFolder.h"

#include <QtTest>

using CodeplugYaml::Document;

class tst_CodeplugRoundTrips : public QObject {
    Q_OBJECT
    TempProgramFolder folder;

private slots:
    void initTestCase() { ModFunLang::UseLanguage(1); }

    // Through the program itself, as a user's script goes: decode a data file, encode its text
    // with no base and onto the file, and both give the file back byte for byte; show of the
    // text equals show of the file. (The library's own properties run over many more cases.)
    void decodeThenEncodeThroughTheProgram_data() { AddGenerators(Cases(1)); }
    void decodeThenEncodeThroughTheProgram() {
        QFETCH(Generator, generator);
        QFETCH(int, band);
        QFETCH(int, cases);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString dat = dir.filePath(QStringLiteral("doc.dat"));
        const QString yaml = dir.filePath(QStringLiteral("doc.yaml"));
        const QString alone = dir.filePath(QStringLiteral("alone.dat"));
        const QString onto = dir.filePath(QStringLiteral("onto.dat"));
        for (int i = 0; i < cases; ++i) {
            const quint32 seed = FirstSeed() + quint32(i);
            QRandomGenerator random(seed);
            const QByteArray file = CodeplugYaml::DataFileBytes(generator(band, random));
            WriteBytes(dat, file);
            const CliResult decoded = RunCli({QStringLiteral("decode"), dat, yaml});
            QVERIFY2(decoded.status == 0, qPrintable(Seeded(seed, decoded.err)));
            const CliResult encoded = RunCli({QStringLiteral("encode"), yaml, alone});
            QVERIFY2(encoded.status == 0, qPrintable(Seeded(seed, encoded.err)));
            QVERIFY2(FileBytes(alone) == file, qPrintable(Seeded(seed, "no base")));
            const CliResult based =
                RunCli({QStringLiteral("encode"), yaml, onto, QStringLiteral("--base"), dat});
            QVERIFY2(based.status == 0, qPrintable(Seeded(seed, based.err)));
            QVERIFY2(FileBytes(onto) == file, qPrintable(Seeded(seed, "own base")));
            const CliResult shownFile = RunCli({QStringLiteral("show"), dat});
            const CliResult shownText = RunCli({QStringLiteral("show"), yaml});
            QVERIFY2(shownFile.status == 0 && shownText.status == shownFile.status,
                     qPrintable(Seeded(seed, shownText.err)));
            QVERIFY2(shownText.out == shownFile.out, qPrintable(Seeded(seed, "show")));
        }
    }

    // A codeplug read from a radio, kept as a text and written again, leaves what the radio held;
    // and the differences of a written codeplug and its read-back name only what no radio holds.
    void radioRoundTripKeepsTheImage_data() { AddGenerators(Cases(8)); }
    void radioRoundTripKeepsTheImage() {
        QFETCH(Generator, generator);
        QFETCH(int, band);
        QFETCH(int, cases);
        // The language cannot change within a case: each text is read once.
        const ModFunLang::TextCacheScope texts;
        for (int i = 0; i < cases; ++i) {
            const quint32 seed = FirstSeed() + quint32(i);
            QRandomGenerator random(seed);
            const Document written = generator(band, random);
            const auto image = ImageOf(written);
            if (!image)
                continue;
            const Document read = ReadBack(written, *image);
            const auto result = CodeplugYaml::Encode(CodeplugYaml::Decode(read));
            QVERIFY2(result.Accepted(), qPrintable(Seeded(seed, Problems(result))));
            const auto again = ImageOf(result.Result);
            QVERIFY2(again, qPrintable(Seeded(seed, "the text's codeplug is not written")));
            // Byte for byte, but for RT's direction bits, which a read does not take: RT comes
            // back with its TX frequency, and a write of that sets them as such.
            auto held = *image, rewritten = *again;
            for (auto* i : {&held, &rewritten})
                (*i)[size_t(ModComm::SlotAddress(203) + 9)] &= Byte(~3);
            const QStringList changed = ImageDifferences::Describe(held, rewritten);
            QVERIFY2(changed.isEmpty(), qPrintable(Seeded(seed, changed.join(QLatin1Char('\n')))));
            QStringList shown;
            for (const auto& difference : CodeplugYaml::Differences(written, read))
                if (!difference.Path.endsWith(QLatin1String(".step")) &&
                    !difference.Path.startsWith(QLatin1String("unnamed.")))
                    shown << CodeplugYaml::DifferenceLine(difference);
            QVERIFY2(shown.isEmpty(), qPrintable(Seeded(seed, shown.join(QLatin1Char('\n')))));
        }
    }
};

QTEST_MAIN(tst_CodeplugRoundTrips)
#include "tst_CodeplugRoundTrips.moc"
