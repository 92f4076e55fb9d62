/*
 * Checks the locale layer against a system locale that each test sets itself. It covers the
 * Windows-style LCID reported for each locale, and a mode in which a comma-decimal locale still
 * reads and writes numbers with a dot.
 */
#include "platform/LocaleInfo.h"

#include <QtTest>

class tst_LocaleInfo : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function, so the forced system locale and any dot-separator switch
    // never carry into the next test.
    void cleanup() {
        LocaleInfo::setSystemLocaleForTest(std::nullopt);
        LocaleInfo::restoreDecimalSeparator();
    }

    void lcid_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<long>("lcid");
        QTest::newRow("zh_CN") << "zh_CN" << 0x0804L;
        QTest::newRow("zh_TW") << "zh_TW" << 0x0404L;
        QTest::newRow("en_US") << "en_US" << 0x0409L;
        QTest::newRow("en_GB") << "en_GB" << 0x0809L;
        QTest::newRow("de_DE") << "de_DE" << 0x0407L;
    }
    void lcid() {
        QFETCH(QString, locale);
        QFETCH(long, lcid);
        LocaleInfo::setSystemLocaleForTest(QLocale(locale));
        QCOMPARE(LocaleInfo::systemDefaultLcid(), lcid);
    }

    void commaLocaleReadsAndWritesDots() {
        LocaleInfo::setSystemLocaleForTest(QLocale("de_DE"));
        QCOMPARE(LocaleInfo::userDecimalSeparator(), QString(","));
        QLocale::setDefault(QLocale("de_DE"));
        // From here the German default QLocale formats 1.5 as "1.5". parseNumber accepts
        // surrounding blanks but rejects the comma form.
        LocaleInfo::useDotDecimalSeparator();
        QCOMPARE(QLocale().toString(1.5), QString("1.5"));
        bool ok = false;
        QCOMPARE(LocaleInfo::parseNumber(" 476.125 ", &ok), 476.125);
        QVERIFY(ok);
        LocaleInfo::parseNumber("476,125", &ok);
        QVERIFY(!ok);
        QCOMPARE(LocaleInfo::formatNumber(476.0, 5), QString("476.00000"));
        QCOMPARE(LocaleInfo::formatNumber(400.5), QString("400.5"));
        // The comma comes back once the switch is undone, and the default locale is reset to C for
        // later tests.
        LocaleInfo::restoreDecimalSeparator();
        QCOMPARE(QLocale().decimalPoint(), QString(","));
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_MAIN(tst_LocaleInfo)
#include "tst_LocaleInfo.moc"
