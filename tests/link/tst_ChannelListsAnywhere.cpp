// An unedited channel list exported from any codeplug imports into any other codeplug of its
// band: a template, a radio read back and a full table of 200 channels, every pair both ways.
// The special channels' rows carry what export writes for them, cells they cannot hold
// included, and the RT channel as a radio gives it back.
#include "core/ModFreDataFun.h"
#include "core/ModMain.h"
#include "core/ModShowFreFun.h"
#include "formats/csv/ChannelCsv.h"
#include "link/ModComm.h"
#include "support/ChannelListFixture.h"
#include "support/TempProgramFolder.h"

#include <QtTest>

namespace {

enum class Source { Template, RadioRead, FullTable };

// The document of that kind, in the band's working codeplug.
void Load(Source source, int band) {
    LoadTemplate(band);
    switch (source) {
    case Source::Template:
        break;
    case Source::RadioRead:
        // A radio this program wrote a table of short names to, read back onto the template:
        // names with a NUL after them, no scan on the special channels, RT with its TX given.
        Load(Source::FullTable, band);
        ModComm::ClearCommData();
        ModComm::ImageBuildOK = -1;
        ModComm::SetCommData();
        QVERIFY(ModComm::ImageBuildOK);
        LoadTemplate(band);
        ModComm::GetDataFromComm();
        break;
    case Source::FullTable: {
        // Channels 1-200 of the band's own frequencies, named and set apart from each other.
        const ChannelRecord model = Codeplug::ChannelTable[size_t(
            ModFreDataFun::FindChannelIndex(Codeplug::ChannelTable, Codeplug::ChannelCount, 1))];
        for (int n = 1; n <= kNormalChannels; ++n) {
            ChannelRecord r = model;
            r.ChannelNo = Integer(n);
            r.Used = 1;
            r.ScanAdd = Integer(n % 2);
            r.Name = QStringLiteral("C%1").arg(n, 3, 10, QLatin1Char('0')).leftJustified(5);
            if (band == 1)
                r.RxFreq =
                    ModShowFreFun::FreqTextToStored(ModShowFreFun::FormatFixed(430.0 + n * 0.0125, 1, 5));
            r.Power = Integer(n % 3);
            const int at =
                ModFreDataFun::FindChannelIndex(Codeplug::ChannelTable, Codeplug::ChannelCount, Integer(n));
            if (at >= 0)
                Codeplug::ChannelTable[size_t(at)] = r;
            else
                QVERIFY(ModFreDataFun::AppendChannel(Codeplug::ChannelTable, Codeplug::ChannelCount, r));
        }
        break;
    }
    }
}

const char* Name(Source s) {
    return s == Source::Template ? "template" : s == Source::RadioRead ? "radio read back" : "200 channels";
}

} // namespace

Q_DECLARE_METATYPE(Source)

class tst_ChannelListsAnywhere : public QObject {
    Q_OBJECT
    TempProgramFolder folder;

private slots:
    void init() { ModMain::LanguageIndex = 1; }

    void uneditedExportImportsAnywhere_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<Source>("from");
        QTest::addColumn<Source>("into");
        for (Source from : {Source::Template, Source::RadioRead, Source::FullTable})
            for (Source into : {Source::Template, Source::RadioRead, Source::FullTable})
                if (from != into)
                    QTest::addRow("%s into %s", Name(from), Name(into)) << 1 << from << into;
    }
    void uneditedExportImportsAnywhere() {
        QFETCH(int, band);
        QFETCH(Source, from);
        QFETCH(Source, into);
        Load(from, band);
        const QByteArray list = ChannelCsv::ExportChannels(Codeplug::ChannelTable, Codeplug::ChannelCount);
        Load(into, band);
        const ChannelTableArray before = Codeplug::ChannelTable;
        const int count = Codeplug::ChannelCount;
        for (ChannelCsv::ImportMode mode : {ChannelCsv::ImportMode::Merge, ChannelCsv::ImportMode::Replace}) {
            const ChannelCsv::ImportResult result =
                ChannelCsv::ImportChannels(list, before, count, ChannelCsv::ImportOptions(mode));
            QVERIFY2(result.Accepted(), qPrintable(result.Problems.join('\n') + result.FileError));
            // What a special channel cannot hold stays as the codeplug had it.
            for (int n = kNormalChannels + 1; n <= kChannelSlots; ++n) {
                const int was = ModFreDataFun::FindChannelIndex(before, count, Integer(n));
                const int is = ModFreDataFun::FindChannelIndex(result.Table, result.Count, Integer(n));
                QVERIFY(was >= 0 && is >= 0);
                QCOMPARE(result.Table[size_t(is)].ScanAdd, before[size_t(was)].ScanAdd);
                // RT as a radio gives it back ("split", its offset field as the TX) keeps its
                // direction: the radio holds none for it.
                if (n == 203 && from == Source::RadioRead)
                    QCOMPARE(result.Table[size_t(is)].Direction, before[size_t(was)].Direction);
            }
            // And the list read back into the codeplug it came from changes nothing.
            ChannelCsv::StoreInCodeplug(result);
            const QByteArray again =
                ChannelCsv::ExportChannels(Codeplug::ChannelTable, Codeplug::ChannelCount);
            const ChannelCsv::ImportResult same =
                ChannelCsv::ImportChannels(again, Codeplug::ChannelTable, Codeplug::ChannelCount, {});
            QVERIFY2(same.Accepted() && !same.ChangesSomething(), qPrintable(same.Problems.join('\n')));
            Codeplug::ChannelTable = before;
            Codeplug::ChannelCount = Integer(count);
        }
    }
};

QTEST_MAIN(tst_ChannelListsAnywhere)
#include "tst_ChannelListsAnywhere.moc"
