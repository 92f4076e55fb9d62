// The fleet's share of a radio on the programming line, as a port's process spends it for each
// radio: handing out a row (one transaction), making the codeplug of the row (the row read onto
// the base, with a channel's name among its values, and the data file the write sends), and
// recording the result (another transaction); against an SQLite file and against a PostgreSQL
// server of its own on this machine (started with fsync on, as a bench's server would run).
// Run it from a release build: build/release/FleetBench [radios].
#include "core/RecordCodec.h"
#include "fleet/FleetRegister.h"
#include "support/PostgresServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

const QString kTemplate1 = QStringLiteral(KM_BINARY_DIR "/Init/KM290Q_1.dat");

// What a radio costs, in milliseconds: the whole share and the codeplug of its row alone.
struct Costs {
    QList<double> radio, row;
};

Costs Measure(const QString& address, const CodeplugYaml::Document& base, int radios, QString& error) {
    FleetRegister::Register reg;
    FleetTable::Table table;
    table.Columns = {QStringLiteral("power_on.text"), QStringLiteral("channels.2.name")};
    for (int i = 0; i < radios; ++i)
        table.Rows << FleetTable::Row{i + 2,
                                      QString(),
                                      {{table.Columns[0], QStringLiteral("U%1").arg(i)},
                                       {table.Columns[1], QStringLiteral("C%1").arg(i % 10000)}}};
    Costs costs;
    if (!reg.open(address, error) || !reg.load(table, error))
        return costs;
    const FleetTable::Applier applier(base);
    for (int i = 0; i < radios; ++i) {
        QElapsedTimer clock;
        clock.start();
        FleetRegister::Entry entry;
        const QString serial = QStringLiteral("SN%1").arg(i, 5, 10, QLatin1Char('0'));
        if (reg.handOut(serial, QStringLiteral("ttyUSB0"), entry, error) != FleetRegister::Handout::Handed)
            return {};
        const qint64 rowStart = clock.nsecsElapsed();
        const CodeplugYaml::ReadResult applied = applier.Apply(entry.Cells);
        if (!applied.Accepted()) {
            error = QStringLiteral("row %1 is refused").arg(entry.Row);
            return {};
        }
        const QByteArray bytes = CodeplugYaml::DataFileBytes(applied.Result);
        costs.row << double(clock.nsecsElapsed() - rowStart) / 1e6;
        if (bytes.isEmpty() || !reg.record(entry.Row, serial, true, QStringLiteral("verified"),
                                           QString(64, QLatin1Char('a')), QString(), error))
            return {};
        costs.radio << double(clock.nsecsElapsed()) / 1e6;
    }
    return costs;
}

void Report(const char* what, QList<double> costs) {
    std::sort(costs.begin(), costs.end());
    std::printf("%-11s %d radios: median %.2f ms, 95th percentile %.2f ms, at most %.2f ms a radio\n", what,
                int(costs.size()), costs[costs.size() / 2], costs[costs.size() * 95 / 100], costs.last());
}

void Report(const char* what, const Costs& costs) {
    Report(what, costs.radio);
    Report("  its rows", costs.row);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int radios = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 300;
    QFile file(kTemplate1);
    CodeplugYaml::Document base;
    if (!file.open(QIODevice::ReadOnly) ||
        !RecordCodec::decodeDataFile(file.readAll(), base.Header, base.Channels)) {
        std::fprintf(stderr, "%s cannot be read\n", qPrintable(kTemplate1));
        return 1;
    }
    QTemporaryDir dir;
    QString error;
    const Costs sqlite = Measure(dir.filePath(QStringLiteral("register.sqlite")), base, radios, error);
    if (sqlite.radio.isEmpty()) {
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
    const Costs postgres = Measure(server.newDatabase(error), base, radios, error);
    if (postgres.radio.isEmpty()) {
        std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(error));
        return 1;
    }
    Report("PostgreSQL", postgres);
    return 0;
}
