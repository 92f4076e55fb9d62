/*
 * Tests ModTestData in two ways. First, InitTestMode reads TestData.ini in the program folder and
 * sets FactoryMode to -1 or 0. Second, the 32 test values round-trip through the 128-byte .ted
 * encoding and through SaveTedFile and LoadTedFile. init clears TedFileName before every test, so
 * each test can check that only a successful save records the file's name. FileWith writes fixture
 * files directly with QFile, bypassing the module under test.
 */
#include "settings/ModTestData.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QtTest>

namespace {
// A file of the folder holding the bytes given: its path, or none when it could not be written.
QString FileWith(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    // A failed open or a short write returns an empty path, which the callers reject with QVERIFY
    // before using it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}
} // namespace

class tst_ModTestData : public QObject {
    Q_OBJECT
private slots:
    // TedFileName is shared state, so clearing it keeps one test's save from showing up in the
    // next test's checks.
    void init() { ModTestData::TedFileName.clear(); }

    void factoryMode_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("factoryMode");
        const QByteArray code(ModTestData::kFactoryMarkerText);
        // These rows show which contents count as the marker. The exact text counts, also followed
        // by blanks or cut off by a NUL. A blank before the NUL, a CR LF, lower case, other text,
        // an empty file or the text after 128 blanks all leave FactoryMode at 0.
        QTest::newRow("no file") << false << QByteArray() << 0;
        QTest::newRow("code") << true << code << -1;
        QTest::newRow("code, blanks") << true << code + QByteArray(96, ' ') << -1;
        QTest::newRow("code, NUL, rest") << true << code + QByteArray(1, '\0') + "garbage" << -1;
        QTest::newRow("code, blank, NUL") << true << code + " " + QByteArray(1, '\0') << 0;
        QTest::newRow("code, CR LF") << true << code + "\r\n" << 0;
        QTest::newRow("other text") << true << QByteArray("factory") << 0;
        QTest::newRow("empty") << true << QByteArray() << 0;
        QTest::newRow("lower case") << true << code.toLower() << 0;
        QTest::newRow("code after 128 bytes") << true << QByteArray(128, ' ') + code << 0;
    }
    void factoryMode() {
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        QFETCH(int, factoryMode);
        TempProgramFolder folder;
        if (present)
            folder.write(QStringLiteral("TestData.ini"), content);
        // Filling the record with 7 lets the last check prove that InitTestMode zeroes it in every
        // case, found or not.
        ModTestData::TestDataRecord.fill(7);
        ModTestData::InitTestMode();
        QCOMPARE(int(ModTestData::FactoryMode), factoryMode);
        QCOMPARE(ModTestData::TestDataRecord, ModTestData::TestValues{});
    }

    void tedBytes() {
        ModTestData::TestValues values{};
        for (int i = 0; i < 32; ++i)
            values[i] = i;
        // Value 31 is set negative to check the sign bytes, and value 30 to a number whose four
        // bytes differ, to check their order.
        values[31] = -2;
        values[30] = 0x12345678;
        const QByteArray bytes = ModTestData::EncodeTed(values);
        QCOMPARE(bytes.size(), 128);
        // Each value takes 4 little-endian bytes, so values 0, 1 and 2 fill the first 12 bytes.
        QCOMPARE(bytes.left(12).toHex(), QByteArray("000000000100000002000000"));
        // Bytes 120 to 127 hold values 30 and 31: 0x12345678 becomes 78 56 34 12, and -2 in two's
        // complement becomes fe ff ff ff.
        QCOMPARE(bytes.mid(120, 8).toHex(), QByteArray("78563412feffffff"));
        QCOMPARE(ModTestData::DecodeTed(bytes), values);
    }

    void saveAndLoadRoundTrip() {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("a.ted"));
        ModTestData::TestValues values{};
        for (int i = 0; i < 32; ++i)
            values[i] = (i % 2 ? -1 : 1) * i * 100000;
        // The most negative int32 checks that the extreme value survives the round trip unchanged.
        values[5] = std::numeric_limits<std::int32_t>::min();
        QCOMPARE(ModTestData::SaveTedFile(name, values), ModTestData::TedResult::Ok);
        // A successful save records the saved path in TedFileName.
        QCOMPARE(ModTestData::TedFileName, name);
        QCOMPARE(QFileInfo(name).size(), 128);
        ModTestData::TestValues loaded{};
        QCOMPARE(ModTestData::LoadTedFile(name, loaded), ModTestData::TedResult::Ok);
        QCOMPARE(loaded, values);
    }

    // The values take the first 128 bytes of a longer file; the bytes after them stay.
    void savingOverALongerFileKeepsTheRest() {
        QTemporaryDir dir;
        const QString name = FileWith(dir, QStringLiteral("long.ted"), QByteArray(200, 'x'));
        QVERIFY(!name.isEmpty());
        ModTestData::TestValues values{};
        values[0] = 1;
        QCOMPARE(ModTestData::SaveTedFile(name, values), ModTestData::TedResult::Ok);
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The 200-byte file keeps its length: the first 128 bytes are replaced and the remaining
        // 72 'x' bytes remain, so saving does not truncate.
        QCOMPARE(file.readAll(), ModTestData::EncodeTed(values) + QByteArray(72, 'x'));
    }

    void badFilesChangeNothing() {
        QTemporaryDir dir;
        // 127 bytes is one short of a full record.
        const QString shortName = FileWith(dir, QStringLiteral("short.ted"), QByteArray(127, '\x01'));
        QVERIFY(!shortName.isEmpty());
        ModTestData::TestValues values{};
        values[3] = 33;
        const ModTestData::TestValues before = values;
        // A failed load must leave the caller's values exactly as they were.
        QCOMPARE(ModTestData::LoadTedFile(shortName, values), ModTestData::TedResult::TooShort);
        QCOMPARE(ModTestData::LoadTedFile(dir.filePath(QStringLiteral("none.ted")), values),
                 ModTestData::TedResult::CannotRead);
        QCOMPARE(ModTestData::SaveTedFile(dir.filePath(QStringLiteral("no/such/folder/x.ted")), values),
                 ModTestData::TedResult::CannotWrite);
        // None of the three failures touched the values or recorded a file name.
        QCOMPARE(values, before);
        QVERIFY(ModTestData::TedFileName.isEmpty());
    }
};

QTEST_MAIN(tst_ModTestData)
#include "tst_ModTestData.moc"
