// Compares the program's start with a bare Qt window of the same shape: the time from
// starting the process until its first window has shown, over many runs that alternate
// between the two. Run by hand on a release build in a graphical session, for example
//   xvfb-run build/release/StartUpBench 30
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <vector>

namespace {

long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

struct Run {
    double wallMs = -1; // from starting the process to its first shown window
    double cpuMs = -1;  // processor time the process used until then
    double peakMb = -1; // its peak resident memory until then
};

Run timeToFirstShow(const QString& program) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const long long start = nowNs();
    process.start(program, {});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    const QList<QByteArray> fields = process.readAllStandardOutput().simplified().split(' ');
    bool wallOk = false;
    bool cpuOk = false;
    bool peakOk = false;
    const long long shown = fields.value(0).toLongLong(&wallOk);
    const long long cpu = fields.value(1).toLongLong(&cpuOk);
    const long long peakKb = fields.value(2).toLongLong(&peakOk);
    if (!wallOk || !cpuOk || !peakOk)
        return {};
    return {double(shown - start) / 1e6, double(cpu) / 1e6, double(peakKb) / 1024};
}

struct Summary {
    double median, mean, min, max;
};

Summary summarize(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, std::accumulate(v.begin(), v.end(), 0.0) / double(n), v.front(), v.back()};
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const QDir here(QCoreApplication::applicationDirPath());
    const QString program = here.filePath(QStringLiteral("StartUpProgramWindow"));
    const QString bare = here.filePath(QStringLiteral("StartUpBareWindow"));

    // One run of each first, so both find the libraries and fonts in the page cache.
    if (timeToFirstShow(program).wallMs < 0 || timeToFirstShow(bare).wallMs < 0) {
        std::fprintf(stderr, "a window did not show: is there a graphical session (DISPLAY)?\n");
        return 1;
    }
    std::vector<double> programWall, bareWall, programCpu, bareCpu, programPeak, barePeak;
    for (int i = 0; i < runs; ++i) {
        // Alternate which of the two goes first in a pair.
        const bool programFirst = i % 2 == 0;
        for (int k = 0; k < 2; ++k) {
            const bool isProgram = (k == 0) == programFirst;
            const Run run = timeToFirstShow(isProgram ? program : bare);
            if (run.wallMs < 0) {
                std::fprintf(stderr, "run %d failed\n", i + 1);
                return 1;
            }
            (isProgram ? programWall : bareWall).push_back(run.wallMs);
            (isProgram ? programCpu : bareCpu).push_back(run.cpuMs);
            (isProgram ? programPeak : barePeak).push_back(run.peakMb);
        }
    }
    std::printf("%d runs each, alternating (ms, MB)     median   mean    min    max\n", runs);
    const auto line = [](const char* what, const std::vector<double>& v) {
        const Summary s = summarize(v);
        std::printf("  %-36s %6.1f %6.1f %6.1f %6.1f\n", what, s.median, s.mean, s.min, s.max);
    };
    line("program, time to first show", programWall);
    line("bare window, time to first show", bareWall);
    line("program, processor time", programCpu);
    line("bare window, processor time", bareCpu);
    line("program, peak memory (MB)", programPeak);
    line("bare window, peak memory (MB)", barePeak);
    std::printf("  program / bare window, time (medians)      %6.2f\n",
                summarize(programWall).median / summarize(bareWall).median);
    std::printf("  program / bare window, processor (medians) %6.2f\n",
                summarize(programCpu).median / summarize(bareCpu).median);
    std::printf("  program / bare window, peak memory (medians) %4.2f\n",
                summarize(programPeak).median / summarize(barePeak).median);
    return 0;
}
