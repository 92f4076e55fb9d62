// The programming line (km290q-cli write --watch --verify) against a box of simulated radios
// paced like 9600 baud 8N1, and against a cable with no radio:
// - per radio, what the line adds to the wire time of the write and of the verify: from the
//   radio's first answer to the line's result, less the two sessions' own time on the line;
// - idle, the processor time of the line's processes (the program and its port's process) as
//   a share of one core, while nothing is plugged.
// - with a fleet table of that many rows (its register an SQLite file), the same per radio, and
//   how long the line takes to start: from its launch to its start event, the table read and
//   loaded into the register.
// Run it from a release build: build/release/LineBench [radios] [idle seconds] [fleet rows].
#include "support/RadioBox.h"
#include "support/RadioMemoryFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
constexpr double kByteMs = 10.0 / 9600.0 * 1000.0; // start, 8 data bits, stop
const QString kTemplate1 = QStringLiteral(KM_BINARY_DIR "/Init/KM290Q_1.dat");

QString program() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/km290q-cli");
}

// Processor seconds (user and system) of a process and of its children still running.
double cpuSeconds(qint64 pid) {
    double ticks = 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        ticks = fields.value(11).toDouble() + fields.value(12).toDouble(); // utime, stime
    }
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    double seconds = ticks / double(sysconf(_SC_CLK_TCK));
    if (children.open(QIODevice::ReadOnly)) {
        for (const QByteArray& child : children.readAll().split(' '))
            if (!child.trimmed().isEmpty())
                seconds += cpuSeconds(child.trimmed().toLongLong());
    }
    return seconds;
}

void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void stop(QProcess& line) {
    ::kill(pid_t(line.processId()), SIGINT);
    line.waitForFinished(30000);
}

double idleShare(int seconds) {
    RadioSim cable;
    cable.programOnThisThread = false;
    cable.pullOut();
    QProcess line;
    line.start(program(), {"write", "--watch", "--quiet", "--port", cable.device(), kTemplate1});
    line.waitForStarted();
    waitMs(2000); // past the start
    const double before = cpuSeconds(line.processId());
    QElapsedTimer clock;
    clock.start();
    waitMs(seconds * 1000);
    const double used = cpuSeconds(line.processId()) - before;
    const double share = used / (double(clock.elapsed()) / 1000.0);
    stop(line);
    return share;
}

struct Stamp {
    int radio;
    char type;
    qint64 ms;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int idleSeconds = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    const int fleetRows = argc > 3 ? std::max(count, atoi(argv[3])) : 0;

    // A radio stays for the sessions after its write: the look that checks it before the
    // verify, the verify, and the look that finds it still there. Pulled out sooner, its verify
    // fails and the figure would be the line's wait for a radio that left.
    QList<RadioBox::Radio> radios;
    for (int i = 0; i < count; ++i)
        radios.append({QByteArray("SN") + QByteArray::number(1000 + i), 3});
    RadioBox box(radios, RadioMemoryOutsideLists(), 1);
    box.sim.byteMs = kByteMs;
    QElapsedTimer clock;
    clock.start();
    QList<Stamp> stamps;
    QObject::connect(&box.sim, &RadioSim::frameReceived, [&](char type, int) {
        if (box.sim.isPlugged())
            stamps.append({int(box.frames.size()) - 1, type, clock.elapsed()});
    });
    QList<qint64> results;
    QList<bool> verified;
    qint64 started = -1;
    QProcess line;
    QByteArray pending;
    QObject::connect(&line, &QProcess::readyReadStandardOutput, [&] {
        pending += line.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QJsonObject event = QJsonDocument::fromJson(pending.left(end)).object();
            pending.remove(0, end + 1);
            if (event.value(QStringLiteral("event")).toString() == QLatin1String("start"))
                started = clock.elapsed();
            if (event.value(QStringLiteral("event")).toString() == QLatin1String("result")) {
                results.append(clock.elapsed());
                verified.append(event.value(QStringLiteral("result")).toString() ==
                                QLatin1String("verified"));
                if (!verified.back())
                    std::printf("radio %lld: %s\n", qlonglong(results.size()),
                                qPrintable(event.value(QStringLiteral("message")).toString()));
            }
        }
    });
    QStringList arguments{"write", "--watch", "--verify", "--json", "--port", box.device(), kTemplate1};
    QTemporaryDir fleetDir;
    if (fleetRows > 0) {
        QFile table(fleetDir.filePath(QStringLiteral("fleet.csv")));
        QByteArray csv = "power_on.text,channels.2.name\r\n";
        for (int i = 0; i < fleetRows; ++i)
            csv += "U" + QByteArray::number(i) + ",C" + QByteArray::number(i % 10000) + "\r\n";
        if (!table.open(QIODevice::WriteOnly) || table.write(csv) != csv.size())
            return 1;
        table.close();
        arguments << "--fleet" << table.fileName() << "--register"
                  << fleetDir.filePath(QStringLiteral("register.sqlite"));
    }
    const qint64 launched = clock.elapsed();
    line.start(program(), arguments);
    QElapsedTimer limit;
    limit.start();
    while (!box.isEmpty() && !limit.hasExpired(600000))
        waitMs(100);
    stop(line);

    // Per radio: its first answer, and the line time of its write and verify sessions.
    std::vector<double> added;
    for (int i = 0; i < count && i < results.size(); ++i) {
        qint64 first = -1, sessionStart = -1, onLine = 0;
        for (const Stamp& s : stamps) {
            if (s.radio != i)
                continue;
            if (first < 0)
                first = s.ms;
            if (s.type == 'P')
                sessionStart = s.ms;
            if (s.type == 'E' && sessionStart >= 0) {
                // A look at the port reads three blocks; the write and the verify far more.
                int blocks = 0;
                for (const Stamp& t : stamps)
                    blocks += t.radio == i && t.ms >= sessionStart && t.ms <= s.ms &&
                              (t.type == 'W' || t.type == 'R');
                if (blocks > 3)
                    onLine += s.ms - sessionStart;
                sessionStart = -1;
            }
        }
        if (!verified[i]) {
            std::printf("radio %d: not verified, left out of the figure\n", i + 1);
            continue;
        }
        added.push_back(double(results[i] - first - onLine) / 1000.0);
        std::printf("radio %d: %.2f s from its first answer to the result, %.2f s of it the write and verify "
                    "on the line; the line adds %.2f s\n",
                    i + 1, double(results[i] - first) / 1000.0, double(onLine) / 1000.0, added.back());
    }
    if (fleetRows > 0)
        std::printf("a fleet table of %d rows: the line started in %.2f s\n", fleetRows,
                    double(started - launched) / 1000.0);
    if (!added.empty()) {
        std::sort(added.begin(), added.end());
        std::printf("added per radio: median %.2f s, most %.2f s (%d radios)\n", added[added.size() / 2],
                    added.back(), int(added.size()));
    }
    if (int(added.size()) < count)
        std::printf("%d of %d radios not verified: the figure is not the line's\n", count - int(added.size()),
                    count);
    std::printf("idle: %.2f%% of one core (%d s, nothing plugged)\n", 100.0 * idleShare(idleSeconds),
                idleSeconds);
    return 0;
}
