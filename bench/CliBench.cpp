// km290q-cli against simulated radios on lines paced like 9600 baud 8N1 (1.042 ms a byte
// each way, the cable's echo included): a full read of 200 channels from one radio, then
// from four radios at once. Prints the command's whole run (its start included) over the
// time the bytes need on the wire, and the four radios' time over the one radio's.
// Run it from a release build: build/release/CliBench.
#include "support/RadioMemoryFixture.h"
#include "support/RadioSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr double kByteMs = 10.0 / 9600.0 * 1000.0; // start, 8 data bits, stop

QByteArray fullMemory() {
    QByteArray memory = RadioMemoryOutsideLists();
    for (int i = 0; i < 25; ++i)
        memory[0x1940 + i] = char(0xFF); // every one of the 200 channels is in use
    return memory;
}

// Runs a read of every radio in one command; the elapsed milliseconds, -1 when it failed.
double readAll(const std::vector<std::unique_ptr<RadioSim>>& radios, const QString& folder) {
    QStringList arguments{QStringLiteral("read"), QStringLiteral("--quiet")};
    for (const auto& radio : radios)
        arguments << QStringLiteral("--port") << radio->device();
    arguments << folder + QStringLiteral("/bench.dat");
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/km290q-cli"), arguments);
    loop.exec();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? ms : -1;
}

std::vector<std::unique_ptr<RadioSim>> radios(int count, double byteMs = kByteMs) {
    std::vector<std::unique_ptr<RadioSim>> list;
    for (int i = 0; i < count; ++i) {
        auto radio = std::make_unique<RadioSim>();
        radio->programOnThisThread = false;
        radio->byteMs = byteMs;
        radio->memory = fullMemory();
        list.push_back(std::move(radio));
    }
    return list;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;

    // The program's own share: the same read on a line with no pacing at all.
    auto unpaced = radios(1, 0);
    const double unpacedMs = readAll(unpaced, folder.path());
    std::printf("unpaced     %8.1f ms  (%d frames)\n", unpacedMs, int(unpaced[0]->frames.size()));

    // A busy machine delays a run now and then: the median of three runs of each.
    constexpr int kRuns = 3;
    std::vector<double> oneRatios, fourRatios;
    for (int run = 0; run < kRuns; ++run) {
        auto one = radios(1);
        const double oneMs = readAll(one, folder.path());
        const double wireMs = double(one[0]->bytesOut) * kByteMs;
        auto four = radios(4);
        const double fourMs = readAll(four, folder.path());
        if (oneMs < 0 || fourMs < 0) {
            std::printf("a read failed\n");
            return 1;
        }
        oneRatios.push_back(oneMs / wireMs);
        fourRatios.push_back(fourMs / oneMs);
        std::printf("run %d: one radio %8.1f ms, wire %8.1f ms (%lld bytes from the radio), ratio %.4f; "
                    "four radios %8.1f ms, over one %.4f\n",
                    run + 1, oneMs, wireMs, static_cast<long long>(one[0]->bytesOut), oneRatios.back(),
                    fourMs, fourRatios.back());
    }
    std::sort(oneRatios.begin(), oneRatios.end());
    std::sort(fourRatios.begin(), fourRatios.end());
    const double ratio = oneRatios[kRuns / 2];
    const double together = fourRatios[kRuns / 2];
    std::printf(
        "median: one radio over the wire %.4f (target 1.02), four radios over one %.4f (target 1.15)\n",
        ratio, together);
    const bool ok = ratio <= 1.02 && together <= 1.15;
    std::printf("%s\n", ok ? "within target" : "OVER TARGET");
    return ok ? 0 : 1;
}
