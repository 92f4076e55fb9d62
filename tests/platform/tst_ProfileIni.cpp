/*
 * Tests a reader and writer of INI profile files. Sections and keys match regardless of case, and
 * values lose surrounding blanks and quotes. Results are cut to a buffer size, and a missing key,
 * section or file yields the default. Writes keep the file's other lines and its line endings. A
 * ReadCacheScope keeps a file's lines while it lives: reads inside it ignore changes made on disk
 * but do see writes made through ProfileIni.
 */
#include "platform/ProfileIni.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_ProfileIni : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // One temporary folder serves every test function through the same t.ini path, so each test
    // writes or removes the file before using it.
    QString path() const { return dir.filePath(QStringLiteral("t.ini")); }
    void put(const QByteArray& bytes) {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray contents() {
        QFile f(path());
        // A missing or unreadable file reads as empty bytes, so a test fails on the comparison
        // instead of stopping.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void read_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<int>("buffer");
        QTest::addColumn<QString>("expected");
        // Section OTHER holds blanks around a key and its value, a quoted value and an empty one.
        // The last line ends in CRLF and holds UTF-8 text.
        const QByteArray file = "[OTHER]\n101=OK\n  Key = spaced value  \nQ=\"quoted \"\nE=\n"
                                "[other2]\n101=second\n[Msg]\n9001=中文 text\r\n";
        QTest::newRow("plain") << file << "OTHER"
                               << "101"
                               << "" << 255 << "OK";
        QTest::newRow("section case") << file << "other"
                                      << "101"
                                      << "" << 255 << "OK";
        QTest::newRow("key case and blanks") << file << "OTHER"
                                             << "key"
                                             << "" << 255 << "spaced value";
        QTest::newRow("quotes removed") << file << "OTHER"
                                        << "Q"
                                        << "" << 255 << "quoted ";
        // The key exists with an empty value, so the empty value wins over "dflt".
        QTest::newRow("empty value") << file << "OTHER"
                                     << "E"
                                     << "dflt" << 255 << "";
        QTest::newRow("other section not mixed") << file << "other2"
                                                 << "101"
                                                 << "" << 255 << "second";
        QTest::newRow("utf8 and crlf") << file << "MSG"
                                       << "9001"
                                       << "" << 255 << QString::fromUtf8("中文 text");
        // Trailing blanks are dropped from the default too: "dflt  " comes back as "dflt".
        QTest::newRow("missing key gives default") << file << "OTHER"
                                                   << "999"
                                                   << "dflt  " << 255 << "dflt";
        QTest::newRow("missing section") << file << "NONE"
                                         << "101"
                                         << "" << 255 << "";
        // A buffer of 6 yields only five characters, so "spaced value" comes back as "space".
        QTest::newRow("cut to buffer") << file << "OTHER"
                                       << "key"
                                       << "" << 6 << "space";
        // The UTF-8 byte-order mark before the first header is skipped, so "[A]" still matches
        // section "a".
        QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF[A]\nk=v\n") << "a"
                             << "K"
                             << "" << 255 << "v";
        // "k=0" comes before any header. A holds k twice, since "K" is the same key ignoring case.
        // "[ a ]" after B is a second A once its blanks are dropped.
        const QByteArray repeated = "k=0\n[A]\nk=1\nK=2\n[B]\nk=5\n[ a ]\nk=3\nj=4\n";
        QTest::newRow("first of a repeated key") << repeated << "A"
                                                 << "k"
                                                 << "" << 255 << "1";
        // j exists only in the second A section, and the lookup uses the first A alone, so the
        // default "d" comes back.
        QTest::newRow("only the first of a repeated section") << repeated << "A"
                                                              << "j"
                                                              << "d" << 255 << "d";
        // A key above every header belongs to no section, so it is not found in A.
        QTest::newRow("before any section") << QByteArray("k=0\n[A]\nx=1\n") << "A"
                                            << "k"
                                            << "d" << 255 << "d";
    }
    void read() {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, defaultText);
        QFETCH(int, buffer);
        QFETCH(QString, expected);
        put(file);
        QCOMPARE(ProfileIni::getString(section, key, defaultText, buffer, path()), expected);
        // The same from a file kept by a scope, also on a second look-up.
        const ProfileIni::ReadCacheScope scope;
        for (int i = 0; i < 2; ++i)
            QCOMPARE(ProfileIni::getString(section, key, defaultText, buffer, path()), expected);
    }

    void missingFileGivesDefault() {
        QCOMPARE(ProfileIni::getString("A", "k", "d", 255, dir.filePath("none.ini")), QString("d"));
    }

    void write_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // comPort matches comport ignoring case and is rewritten with the spelling given. The
        // comment line, blank line and other section stay byte for byte.
        QTest::newRow("replace keeps the rest")
            << QByteArray("; note\n[language]\nIsFirstRun=1\ncomPort=7\n\n[x]\ny=1\n") << "LANGUAGE"
            << "comport"
            << "3" << QByteArray("; note\n[language]\nIsFirstRun=1\ncomport=3\n\n[x]\ny=1\n");
        // A new key goes after the section's last key line, ahead of the blank line that separates
        // sections.
        QTest::newRow("new key before blank line")
            << QByteArray("[language]\nSkin=0\n\n[x]\ny=1\n") << "language"
            << "comPort"
            << "0" << QByteArray("[language]\nSkin=0\ncomPort=0\n\n[x]\ny=1\n");
        // A section not yet in the file is appended at the end, using the file's own CRLF endings.
        QTest::newRow("new section appended")
            << QByteArray("[x]\r\ny=1\r\n") << "language"
            << "comPort"
            << "2" << QByteArray("[x]\r\ny=1\r\n[language]\r\ncomPort=2\r\n");
        // An empty "before" means no file at all. The new file gets LF endings.
        QTest::newRow("file created") << QByteArray() << "language"
                                      << "IsFirstRun"
                                      << "0" << QByteArray("[language]\nIsFirstRun=0\n");
        // Values are stored as UTF-8 bytes.
        QTest::newRow("utf8 value") << QByteArray("[MSG]\n") << "MSG"
                                    << "1" << QString::fromUtf8("是")
                                    << QByteArray("[MSG]\n1=\xE6\x98\xAF\n");
    }
    void write() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QFile::remove(path());
        if (!before.isEmpty())
            put(before);
        QVERIFY(ProfileIni::writeString(section, key, value, path()));
        QCOMPARE(contents(), after);
        // Reading the key back ties the writer's output to what the reader accepts.
        QCOMPARE(ProfileIni::getString(section, key, "", 255, path()), value);
    }

    void cacheScopeReadsOnceAndSeesItsOwnWrites() {
        put("[S]\nk=1\n");
        {
            ProfileIni::ReadCacheScope scope;
            QCOMPARE(ProfileIni::getString("S", "k", "", 255, path()), QString("1"));
            // put writes the file directly rather than through ProfileIni, so the scope's kept
            // lines do not change.
            put("[S]\nk=2\n"); // behind the scope's back: the kept lines still answer
            QCOMPARE(ProfileIni::getString("S", "k", "", 255, path()), QString("1"));
            // A write inside the scope updates the kept lines as well as the file, so the next
            // read returns 3.
            QVERIFY(ProfileIni::writeString("S", "k", "3", path()));
            QCOMPARE(ProfileIni::getString("S", "k", "", 255, path()), QString("3"));
        }
        // Once the scope has ended, reads go to the disk again and see the outside change.
        put("[S]\nk=4\n");
        QCOMPARE(ProfileIni::getString("S", "k", "", 255, path()), QString("4"));
    }

    void writeIntoMissingFolderFails() {
        // A missing folder makes the write fail; no folders are created for it.
        QVERIFY(!ProfileIni::writeString("a", "b", "c", dir.filePath("no/such/dir/x.ini")));
    }
};

QTEST_MAIN(tst_ProfileIni)
#include "tst_ProfileIni.moc"
