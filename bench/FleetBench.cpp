// The fleet's share of a radio on the programming line, as a port's process spends it for each
// radio: handing out a row (one transaction), making the codeplug of the row (the row read onto
// the base, with a channel's name among its values, and the data file the write sends), and
// recording the result (another transaction); against an SQLite file and against a PostgreSQL
// server of its own on this machine (started with fsync on, as a bench's server would run).
// Then a large table's share of a line's start (the register made to hold the table, new and
// again) and of "fleet status" (the register read and compared with the table).
// Run it from a release build: build/release/FleetBench [radios] [table rows].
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

FleetTable::Table LargeTable(int rows) {
    FleetTable::Table table;
    table.Columns = {QStringLiteral("power_on.text"), QStringLiteral("channels.1.name")};
    for (int i = 0; i < rows; ++i)
        table.Rows << FleetTable::Row{i + 2,
                                      QString(),
                                      {{table.Columns[0], QStringLiteral("UNIT %1").arg(i)},
                                       {table.Columns[1], QStringLiteral("C%1").arg(i % 1000)}}};
    return table;
}

double Milliseconds(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// A line's start with a table of `rows` (goal: 2 s in all, the table's reading included) and
// a status of it (goal: 1 s); false with the reason.
bool MeasureTable(const char* what, const QString& address, int rows, QString& error) {
    const FleetTable::Table table = LargeTable(rows);
    double first = 0, again = 0, status = 0;
    for (double* cost : {&first, &again}) {
        QElapsedTimer clock;
        clock.start();
        FleetRegister::Register reg;
        if (!reg.open(address, error) || !reg.load(table, error))
            return false;
        *cost = Milliseconds(clock);
    }
    {
        QElapsedTimer clock;
        clock.start();
        FleetRegister::Register reg;
        QList<FleetRegister::Entry> entries;
        if (!reg.open(address, error, FleetRegister::Register::Access::ReadOnly) ||
            !reg.entries(entries, error))
            return false;
        if (!FleetRegister::Mismatches(table, entries).isEmpty()) {
            error = QStringLiteral("the register does not hold the table");
            return false;
        }
        status = Milliseconds(clock);
    }
    std::printf("%-11s a table of %d rows: loaded in %.0f ms, loaded again in %.0f ms (a line's start, "
                "goal 2000 ms with the table's reading); read for a status in %.0f ms (goal 1000 ms)\n",
                what, rows, first, again, status);
    return true;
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
    const int rows = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 10000;
    QTemporaryDir dir;
    QString error;
    const Costs sqlite = Measure(dir.filePath(QStringLiteral("register.sqlite")), base, radios, error);
    if (sqlite.radio.isEmpty()) {
        std::fprintf(stderr, "SQLite: %s\n", qPrintable(error));
        return 1;
    }
    Report("SQLite", sqlite);
    if (!MeasureTable("SQLite", dir.filePath(QStringLiteral("table.sqlite")), rows, error)) {
        std::fprintf(stderr, "SQLite: %s\n", qPrintable(error));
        return 1;
    }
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
    if (!MeasureTable("PostgreSQL", server.newDatabase(error), rows, error)) {
        std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
