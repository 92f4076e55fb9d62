// The programming line writes each radio once a run: radios that restart after their write,
// come back, or carry no serial number.
#include "cli/CliLine.h"
#include "support/LineRun.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

using namespace LineRun;

namespace {
const QByteArray kErased(16, char(0xFF));

RadioBox::Radio afterSilence(RadioBox::Radio r, int ms) {
    r.silenceBeforeMs = ms;
    return r;
}
} // namespace

class tst_CliLineOnce : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // A radio this port finished is not written again, however long it was away; the line says
    // once that it is done. A radio without a serial number is new only after an absence of
    // several seconds; --again writes a finished radio again after such an absence.
    void onceARun_data() {
        QTest::addColumn<Radios>("radios");
        QTest::addColumn<bool>("again");
        QTest::addColumn<QList<int>>("writes"); // per radio of the box
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("doneSaid"); // lines that say a radio is done
        // Silent past two looks of the line, as many radios are after programming.
        QTest::newRow("restarts after its write")
            << Radios{Restarting("SN0001", 2, 3000), Plugged("SN0002", 1)} << false << QList<int>{1, 1} << 2
            << 1;
        QTest::newRow("plugged in again") << Radios{Plugged("SN0001", 1), Plugged("SN0001", 3, false)}
                                          << false << QList<int>{1, 0} << 1 << 1;
        QTest::newRow("plugged in again, --again")
            << Radios{Plugged("SN0001", 1), afterSilence(Plugged("SN0001", 1), CliLine::kAbsentMs + 500)}
            << true << QList<int>{1, 1} << 2 << 0;
        QTest::newRow("erased serial numbers")
            << Radios{Restarting(kErased, 2, 3000),
                      afterSilence(Plugged(kErased, 1), CliLine::kAbsentMs + 500)}
            << false << QList<int>{1, 1} << 2 << 0;
    }
    void onceARun() {
        QFETCH(Radios, radios);
        QFETCH(bool, again);
        QFETCH(QList<int>, writes);
        QFETCH(int, rows);
        QFETCH(int, doneSaid);
        auto line = Box(radios);
        const QString log = dir.filePath(QStringLiteral("once-%1.csv").arg(QTest::currentDataTag()));
        QStringList arguments{"write", "--watch", "--log", log, "--port", line->device(), kTemplate1};
        if (again)
            arguments.insert(1, "--again");
        const CliResult result = RunLine(arguments, {line.get()});
        QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
        for (int i = 0; i < writes.size(); ++i)
            QCOMPARE(line->writeSessions(i), writes[i]);
        const QList<Row> logged = LogRows(log);
        QCOMPARE(logged.size(), rows);
        for (int i = 0; i < rows; ++i) {
            QCOMPARE(logged[i].result, QStringLiteral("written"));
            QCOMPARE(logged[i].serial,
                     radios[i].serial == kErased ? QString() : QString::fromLatin1(radios[i].serial));
        }
        QCOMPARE(result.err.count("is done in this run: it can be unplugged."), doneSaid);
        if (again)
            QVERIFY2(result.out.contains("plugged in again"), qPrintable(result.out));
    }
};

QTEST_MAIN(tst_CliLineOnce)
#include "tst_CliLineOnce.moc"
