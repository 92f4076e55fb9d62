// The codeplug text's properties over hundreds of generated codeplugs, called in the program's
// own process: the command line's round trips try the same generators through the program, on a
// few cases. KM_ROUND_TRIP_SEED=N replays the cases from N, KM_ROUND_TRIP_CASES=N runs N of each.
#include "core/ModFunLang.h"
#include "formats/text/CodeplugYaml.h"
#include "link/ImageDifferences.h"
#include "link/ModComm.h"
#include "support/CodeplugGenerators.h"
#include "support/CodeplugYamlFixture.h"
#include "support/TempProgramFolder.h"

#include <QtTest>

using CodeplugYaml::Document;

namespace {

// Each generator's case, its seed named on a failure.
template <typename Check> void EachCase(Check check) {
    QFETCH(Generator, generator);
    QFETCH(int, band);
    QFETCH(int, cases);
    // The language cannot change within a case: each text is read once.
    const ModFunLang::TextCacheScope texts;
    for (int i = 0; i < cases; ++i) {
        const quint32 seed = FirstSeed() + quint32(i);
        QRandomGenerator random(seed);
        check(seed, generator(band, random));
        if (QTest::currentTestFailed())
            return;
    }
}

// About a minute of the sanitizer build: a text's decode and encode cost a tenth of a second
// there, a write and read of an image far less.
constexpr int kTextCases = 12;
constexpr int kImageCases = 40;

} // namespace

class tst_CodeplugProperties : public QObject {
    Q_OBJECT
    TempProgramFolder folder;

private slots:
    void initTestCase() { ModFunLang::UseLanguage(1); }

    // Decode then encode gives the data file back byte for byte, with no base and with the
    // codeplug itself as the base.
    void decodeThenEncodeIsExact_data() { AddGenerators(Cases(kTextCases)); }
    void decodeThenEncodeIsExact() {
        EachCase([](quint32 seed, const Document& d) {
            const QByteArray file = CodeplugYaml::DataFileBytes(d);
            const QByteArray text = CodeplugYaml::Decode(d);
            for (const Document* base : {static_cast<const Document*>(nullptr), &d}) {
                const auto result = CodeplugYaml::Encode(text, base);
                QVERIFY2(result.Accepted(), qPrintable(Seeded(seed, Problems(result) + "\n" + text)));
                QVERIFY2(CodeplugYaml::DataFileBytes(result.Result) == file,
                         qPrintable(Seeded(seed, base ? "own base" : "no base")));
            }
        });
    }

    // The codeplug a text encodes to decodes to the same text.
    void decodeIsStable_data() { AddGenerators(Cases(kTextCases)); }
    void decodeIsStable() {
        EachCase([](quint32 seed, const Document& d) {
            const QByteArray text = CodeplugYaml::Decode(d);
            const auto result = CodeplugYaml::Encode(text);
            QVERIFY2(result.Accepted(), qPrintable(Seeded(seed, Problems(result) + "\n" + text)));
            const QByteArray again = CodeplugYaml::Decode(result.Result);
            QVERIFY2(again == text, qPrintable(Seeded(seed, QString::fromUtf8(again))));
        });
    }

    // A radio's image kept as a text and written again is the image, where the radio holds the
    // bytes.
    void imageThroughTextIsExact_data() { AddGenerators(Cases(kImageCases)); }
    void imageThroughTextIsExact() {
        EachCase([](quint32 seed, const Document& written) {
            const auto image = ImageOf(written);
            if (!image)
                return;
            const auto result = CodeplugYaml::Encode(CodeplugYaml::Decode(ReadBack(written, *image)));
            QVERIFY2(result.Accepted(), qPrintable(Seeded(seed, Problems(result))));
            const auto again = ImageOf(result.Result);
            QVERIFY2(again, qPrintable(Seeded(seed, "the text's codeplug is not written")));
            // RT's direction bits are none a read takes: RT comes back with its TX frequency, and
            // a write of that sets them as such.
            auto held = *image, rewritten = *again;
            for (auto* i : {&held, &rewritten})
                (*i)[size_t(ModComm::SlotAddress(203) + 9)] &= Byte(~3);
            const QStringList changed = ImageDifferences::Describe(held, rewritten);
            QVERIFY2(changed.isEmpty(), qPrintable(Seeded(seed, changed.join(QLatin1Char('\n')))));
        });
    }
};

QTEST_MAIN(tst_CodeplugProperties)
#include "tst_CodeplugProperties.moc"
