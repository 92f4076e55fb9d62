// Whatever a channel list import accepts, a write sends as it is shown: every accepted record
// goes into the radio's slot and comes back from it equal. The rows are lists as export writes
// them for records holding odd values in one field, on a channel that exists and on a new one.
#include "core/CodeplugText.h"
#include "core/ModFreDataFun.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "formats/csv/ChannelCsv.h"
#include "link/ModComm.h"
#include "support/ChannelListFixture.h"

#include <QtTest>
#include <functional>

using Change = std::function<void(ChannelRecord&)>;

namespace {
// Builds one "name: value" line per field from CodeplugText::ChannelFields, so two records compare
// by what the program shows for them, and a failing compare names the field that differs.
QStringList Texts(const ChannelRecord& r) {
    QStringList texts;
    for (const CodeplugText::Field& field : CodeplugText::ChannelFields(r))
        texts << field.name + QStringLiteral(": ") + field.value;
    return texts;
}
} // namespace
Q_DECLARE_METATYPE(Change)

class tst_ChannelListImage : public ChannelListTest {
    Q_OBJECT

private slots:
    // Gives 21 integer fields times 12 values (252 rows), 6 texts each for RxFreq and OffsetFreq
    // (12 rows) and 4 names, 268 rows in all; each row holds a lambda that puts one odd value into
    // one field.
    void acceptedRecordsWriteAsShown_data() {
        QTest::addColumn<Change>("change");
        // Covers a negative value, small values and values on either side of 256 and 1024, so any
        // narrowing or masking of a field on its way into the slot is exercised.
        const QList<int> numbers{-1, 3, 4, 9, 16, 17, 52, 255, 256, 1023, 1024, 9999};
        // Member pointers let one lambda shape set any Integer field; the string is used only in
        // the row label.
        const std::pair<const char*, Integer ChannelRecord::*> fields[] = {
            {"EncodeType", &ChannelRecord::EncodeType},
            {"DecodeType", &ChannelRecord::DecodeType},
            {"EncodeCtcss", &ChannelRecord::EncodeCtcss},
            {"DecodeCtcss", &ChannelRecord::DecodeCtcss},
            {"EncodeDcs", &ChannelRecord::EncodeDcs},
            {"DecodeDcs", &ChannelRecord::DecodeDcs},
            {"CustomCtcss", &ChannelRecord::CustomCtcss},
            {"Direction", &ChannelRecord::Direction},
            {"TxInhibit", &ChannelRecord::TxInhibit},
            {"Power", &ChannelRecord::Power},
            {"Bandwidth", &ChannelRecord::Bandwidth},
            {"Talkaround", &ChannelRecord::Talkaround},
            {"Reverse", &ChannelRecord::Reverse},
            {"BusyLock", &ChannelRecord::BusyLock},
            {"SquelchMode", &ChannelRecord::SquelchMode},
            {"OptSignal", &ChannelRecord::OptSignal},
            {"DtmfIndex", &ChannelRecord::DtmfIndex},
            {"DtmfPttId", &ChannelRecord::DtmfPttId},
            {"FiveTonePttId", &ChannelRecord::FiveTonePttId},
            {"TwoToneNo", &ChannelRecord::TwoToneNo},
            {"FiveToneNo", &ChannelRecord::FiveToneNo}};
        // The init-capture field = field copies the structured binding, because lambdas before
        // C++20 cannot capture a structured binding directly.
        for (const auto& [name, field] : fields)
            for (int n : numbers)
                QTest::addRow("%s %d", name, n)
                    << Change([field = field, n](ChannelRecord& r) { r.*field = Integer(n); });
        // Row labels use the hex of the Latin-1 bytes, so a text holding a NUL or other
        // unprintable character still gets a readable, unique row name.
        const QString texts[] = {QStringLiteral("04461000") + QChar(0), QStringLiteral("4461"),
                                 QStringLiteral("0446100000"),          QStringLiteral("12AB56789"),
                                 QStringLiteral("FFFFFFFFF"),           QStringLiteral("044610001")};
        for (const QString& t : texts) {
            QTest::addRow("RxFreq %s", qPrintable(t.toLatin1().toHex()))
                << Change([t](ChannelRecord& r) { r.RxFreq = t; });
            QTest::addRow("OffsetFreq %s", qPrintable(t.toLatin1().toHex()))
                << Change([t](ChannelRecord& r) { r.OffsetFreq = t; });
        }
        // Names with an embedded NUL, a non-ASCII letter, trailing spaces and a single letter;
        // their labels use UTF-8 hex for the same reason as the frequency rows.
        for (const QString& t : {QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"),
                                 QStringLiteral("\u00e9    "), QStringLiteral("abc  "), QStringLiteral("A")})
            QTest::addRow("Name %s", qPrintable(t.toUtf8().toHex()))
                << Change([t](ChannelRecord& r) { r.Name = t; });
    }
    void acceptedRecordsWriteAsShown() {
        QFETCH(Change, change);
        // Snapshot of the codeplug, restored right after each export, so import always merges into
        // the unedited table and the second location starts clean.
        const ChannelTableArray table = Codeplug::ChannelTable;
        const Integer count = Codeplug::ChannelCount;
        // Location 1 overwrites the existing channel 1 in place; location 7 goes through
        // AppendChannel as an added record.
        for (int location : {1, 7}) {
            // RxFreq is set before the change, so the RxFreq rows still override it, while
            // ChannelNo is set after it so no row can move the record.
            ChannelRecord odd = Codeplug::ChannelTable[ModPreFile::FindChannelIndex(1)];
            odd.RxFreq = QStringLiteral("044620000");
            change(odd);
            odd.ChannelNo = Integer(location);
            if (location == 1)
                Codeplug::ChannelTable[ModPreFile::FindChannelIndex(1)] = odd;
            else
                ModFreDataFun::AppendChannel(odd);
            const QByteArray csv = ChannelCsv::ExportChannels(Codeplug::ChannelTable, Codeplug::ChannelCount);
            Codeplug::ChannelTable = table;
            Codeplug::ChannelCount = count;

            const ChannelCsv::ImportResult result =
                ChannelCsv::ImportChannels(csv, table, count, ChannelCsv::ImportMode::Merge);
            // A list import refuses is outside this test's claim; only accepted records must reach
            // the radio unchanged.
            if (!result.Accepted())
                continue;
            // Checks every channel the import set or added, not only the edited one, so side
            // effects on neighbouring records also fail the test.
            for (int no : result.SetChannels + result.AddedChannels) {
                const ChannelRecord& r =
                    result.Table[ModFreDataFun::FindChannelIndex(result.Table, result.Count, Integer(no))];
                const long address = ModComm::SlotAddress(no);
                QVERIFY2(ModComm::SetChannelToComm(r, address),
                         qPrintable(QStringLiteral("channel %1").arg(no)));
                // Takes the 32 bytes of the slot the write produced, to compare with a second
                // write later.
                const QByteArray slot(reinterpret_cast<const char*>(&ModComm::RadioImage[size_t(address)]),
                                      32);
                // Starting from a copy of r keeps any field the slot does not hold equal to r, so
                // only what the slot carries can differ after the read.
                ChannelRecord back = r;
                ModComm::GetChannelFromComm(back, address);
                // What the radio gets is what the program shows, and a verify of it finds no difference.
                QCOMPARE(Texts(back), Texts(r));
                // Writing the read-back record must reproduce the same bytes: one round trip
                // leaves the encoding fixed, so a verify of the radio finds nothing.
                QVERIFY(ModComm::SetChannelToComm(back, address));
                QCOMPARE(QByteArray(reinterpret_cast<const char*>(&ModComm::RadioImage[size_t(address)]), 32),
                         slot);
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_ChannelListImage)
#include "tst_ChannelListImage.moc"
