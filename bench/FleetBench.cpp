// The fleet register's share of a radio on the programming line: handing out a row (one
// transaction) and recording the result (another), as a port's process does for each radio,
// against an SQLite file and against a PostgreSQL server of its own on this machine (started
// with fsync on, as a bench's server would run).
// Run it from a release build: build/release/FleetBench [radios].
#include "fleet/FleetRegister.h"
#include "support/PostgresServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Milliseconds a radio costs the register, for each of `radios` radios.
QList<double> Measure(const QString& address, int radios, QString& error) {
    FleetRegister::Register reg;
    FleetTable::Table table;
    table.Columns = {QStringLiteral("power_on.text")};
    for (int i = 0; i < radios; ++i)
        table.Rows << FleetTable::Row{
            i + 2, QString(), {{table.Columns[0], QStringLiteral("UNIT %1").arg(i)}}};
    QList<double> costs;
    if (!reg.open(address, error) || !reg.load(table, error))
        return costs;
    for (int i = 0; i < radios; ++i) {
        QElapsedTimer clock;
        clock.start();
        FleetRegister::Entry entry;
        const QString serial = QStringLiteral("SN%1").arg(i, 5, 10, QLatin1Char('0'));
        if (reg.handOut(serial, QStringLiteral("ttyUSB0"), entry, error) != FleetRegister::Handout::Handed ||
            !reg.record(entry.Row, serial, true, QStringLiteral("verified"), QString(64, QLatin1Char('a')),
                        QString(), error))
            return {};
        costs << double(clock.nsecsElapsed()) / 1e6;
    }
    return costs;
}

void Report(const char* what, QList<double> costs) {
    std::sort(costs.begin(), costs.end());
    std::printf("%-11s %d radios: median %.2f ms, 95th percentile %.2f ms, at most %.2f ms a radio\n", what,
                int(costs.size()), costs[costs.size() / 2], costs[costs.size() * 95 / 100], costs.last());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int radios = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 300;
    QTemporaryDir dir;
    QString error;
    const QList<double> sqlite = Measure(dir.filePath(QStringLiteral("register.sqlite")), radios, error);
    if (sqlite.isEmpty()) {
        std::fprintf(stderr, "SQLite: %s\n", qPrintable(error));
        return 1;
    }
    Report("SQLite", sqlite);
    if (const QString missing = PostgresServer::Missing(); !missing.isEmpty()) {
        std::printf("PostgreSQL: not measured: %s\n", qPrintable(missing));
        return 0;
    }
    PostgresServer server;
    server.fsync = true;
    if (!server.start(error)) {
        std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(error));
        return 1;
    }
    const QList<double> postgres = Measure(server.newDatabase(error), radios, error);
    if (postgres.isEmpty()) {
        std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(error));
        return 1;
    }
    Report("PostgreSQL", postgres);
    return 0;
}
