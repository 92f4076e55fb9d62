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
#include <QThread>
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
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/km290q-cli"), arguments);
    if (process.waitForStarted())
        loop.exec();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? ms : -1;
}

// Each radio answers on a thread of its own, as each real radio is a machine of its own: a
// paced radio waits for each byte's time, and radios on one thread would wait for each other.
struct Radios {
    std::vector<std::unique_ptr<RadioSim>> list;
    std::vector<std::unique_ptr<QThread>> threads;
    ~Radios() {
        for (auto& thread : threads) {
            thread->quit();
            thread->wait();
        }
    }
};

std::unique_ptr<Radios> radios(int count, double byteMs = kByteMs) {
    auto result = std::make_unique<Radios>();
    for (int i = 0; i < count; ++i) {
        auto radio = std::make_unique<RadioSim>();
        radio->programOnThisThread = false;
        radio->byteMs = byteMs;
        radio->memory = fullMemory();
        auto thread = std::make_unique<QThread>();
        radio->moveToThread(thread.get());
        thread->start();
        result->list.push_back(std::move(radio));
        result->threads.push_back(std::move(thread));
    }
    return result;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;

    // The program's own share: the same read on a line with no pacing at all.
    auto unpaced = radios(1, 0);
    const double unpacedMs = readAll(unpaced->list, folder.path());
    if (unpacedMs < 0) {
        std::printf("a read failed\n");
        return 1;
    }
    std::printf("unpaced     %8.1f ms  (%d frames)\n", unpacedMs, int(unpaced->list[0]->frames.size()));

    // A busy machine only ever adds time to a run: the best of several runs of each is what the
    // program needs.
    constexpr int kRuns = 5;
    double bestOne = 0, bestFour = 0, wireMs = 0;
    for (int run = 0; run < kRuns; ++run) {
        auto one = radios(1);
        const double oneMs = readAll(one->list, folder.path());
        wireMs = double(one->list[0]->bytesOut) * kByteMs;
        auto four = radios(4);
        const double fourMs = readAll(four->list, folder.path());
        if (oneMs < 0 || fourMs < 0) {
            std::printf("a read failed\n");
            return 1;
        }
        std::printf(
            "run %d: one radio %8.1f ms, four radios %8.1f ms, wire %8.1f ms (%lld bytes from the radio)\n",
            run + 1, oneMs, fourMs, wireMs, static_cast<long long>(one->list[0]->bytesOut));
        bestOne = run == 0 ? oneMs : std::min(bestOne, oneMs);
        bestFour = run == 0 ? fourMs : std::min(bestFour, fourMs);
    }
    // The program's own time on top of the wire, measured where no pacing can add to it.
    std::printf("the program's share: (wire + unpaced run) over the wire %.4f\n",
                (wireMs + unpacedMs) / wireMs);
    const double ratio = bestOne / wireMs;
    const double together = bestFour / bestOne;
    std::printf("best: one radio over the wire %.4f (target 1.02), four radios over one %.4f (target 1.15)\n",
                ratio, together);
    const bool ok = ratio <= 1.02 && together <= 1.15;
    std::printf("%s\n", ok ? "within target" : "OVER TARGET");
    return ok ? 0 : 1;
}
