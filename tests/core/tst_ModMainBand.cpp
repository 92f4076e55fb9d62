/*
 * Tests ModMain::InitBandLimits, which parses BandText of the form "name{Rx(low - high MHz) Tx(low
 * - high MHz)}" into RX and TX limits for both slots, and leaves the previous limits and range
 * text untouched when the text holds no valid band.
 */
#include "core/ModMain.h"

#include <QtTest>

class tst_ModMainBand : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QString>("bandText");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // The rows use equal RX and TX ranges, so one low and one high value are expected for
        // both.
        QTest::newRow("band 0") << "UHF{Rx(476 - 478 MHz) Tx(476 - 478 MHz)}" << 476.0 << 478.0;
        QTest::newRow("band 1") << "UHF{Rx(400 - 490 MHz) Tx(400 - 490 MHz)}" << 400.0 << 490.0;
        QTest::newRow("fraction") << "UHF{Rx(400.5 - 489.75 MHz) Tx(400.5 - 489.75 MHz)}" << 400.5 << 489.75;
    }
    void parse() {
        QFETCH(QString, bandText);
        QFETCH(double, low);
        QFETCH(double, high);
        ModMain::BandText = bandText;
        ModMain::InitBandLimits();
        // Both slots get the same limits from the one text.
        for (int slot = 0; slot < 2; ++slot) {
            QCOMPARE(ModMain::RxBandLow[slot], low);
            QCOMPARE(ModMain::RxBandHigh[slot], high);
            QCOMPARE(ModMain::TxBandLow[slot], low);
            QCOMPARE(ModMain::TxBandHigh[slot], high);
        }
    }

    void textWithoutBandChangesNothing_data() {
        QTest::addColumn<QString>("bandText");
        QTest::newRow("empty") << "";
        QTest::newRow("no braces") << "UHF Rx(400 - 490 MHz) Tx(400 - 490 MHz)";
        QTest::newRow("no closing brace") << "UHF{Rx(400 - 490 MHz) Tx(400 - 490 MHz)";
        QTest::newRow("no Tx") << "UHF{Rx(400 - 490 MHz)}";
        QTest::newRow("garbled numbers") << "UHF{Rx(abc - def MHz) Tx(400 - 490 MHz)}";
        // Non-finite numbers such as inf and nan are refused like garbled ones.
        QTest::newRow("no finite number") << "UHF{Rx(inf - 1e9 MHz) Tx(nan - 490 MHz)}";
    }
    void textWithoutBandChangesNothing() {
        QFETCH(QString, bandText);
        // A valid text is parsed first, so there are known limits to check afterwards.
        ModMain::BandText = QStringLiteral("UHF{Rx(476 - 478 MHz) Tx(476 - 478 MHz)}");
        ModMain::InitBandLimits();
        ModMain::BandText = bandText;
        ModMain::InitBandLimits();
        for (int slot = 0; slot < 2; ++slot) {
            QCOMPARE(ModMain::RxBandLow[slot], 476.0);
            QCOMPARE(ModMain::TxBandHigh[slot], 478.0);
            // RxRangeText keeps the text between the parentheses of the last valid parse.
            QCOMPARE(ModMain::RxRangeText[slot], QString("476 - 478 MHz"));
        }
    }
};

QTEST_MAIN(tst_ModMainBand)
#include "tst_ModMainBand.moc"
