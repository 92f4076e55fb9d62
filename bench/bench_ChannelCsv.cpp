// Times the export and the import of a full channel list (200 channels and the three special
// ones); each should take less than 20 ms in the release build (the sanitizers of the test
// build make it several times slower). Then the worst files the import's limits let through to
// its reading (4 MiB, 10,000 rows, 200 columns): each must be refused within 1 s and 100 MB,
// measured in a process of its own from the file on disk. Run by hand.
#include "formats/csv/ChannelCsv.h"
#include "support/ChannelTableFixture.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The median and the slowest of runs of f, in milliseconds.
template <typename F> std::pair<double, double> Time(F f) {
    std::vector<double> ms;
    for (int run = 0; run < 40; ++run) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void Report(const char* what, std::pair<double, double> ms) {
    std::printf("%s: median %.3f ms, slowest %.3f ms (limit 20 ms)%s\n", what, ms.first, ms.second,
                ms.first < 20 ? "" : "  TOO SLOW");
}

// Imports the file in a child process: its time and the growth of its peak memory.
void Worst(const char* what, const QString& path) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        QElapsedTimer t;
        t.start();
        const auto r = ChannelCsv::ImportChannelsFromFile(
            path, Codeplug::ChannelTable, Codeplug::ChannelCount, ChannelCsv::ImportMode::Replace);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const double mb = double(after.ru_maxrss - before.ru_maxrss) / 1024.0;
        const bool refused = !r.Accepted();
        std::printf("%s: %s in %.0f ms, %.1f MB more at peak (limits 1000 ms, 100 MB)%s\n", what,
                    refused ? "refused" : "ACCEPTED", ms, mb,
                    refused && ms < 1000 && mb < 100 ? "" : "  TOO COSTLY");
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    TempProgramFolder folder;
    NewFullDocument(1, 41000000);
    for (int i = 0; i < kChannelSlots; ++i)
        Codeplug::ChannelTable[i].DecodeCtcss = Integer((i + 7) % 51);

    QByteArray csv;
    Report("Export, 203 channels",
           Time([&] { csv = ChannelCsv::ExportChannels(Codeplug::ChannelTable, Codeplug::ChannelCount); }));
    Report("Import of the unedited export, 203 channels", Time([&] {
               ChannelCsv::ImportChannels(csv, Codeplug::ChannelTable, Codeplug::ChannelCount,
                                          ChannelCsv::ImportMode::Replace);
           }));
    // Every channel new: each row is parsed and judged in full.
    ChannelTableArray empty{};
    Report("Import into an empty table, 203 channels", Time([&] {
               const auto r = ChannelCsv::ImportChannels(csv, empty, 0, ChannelCsv::ImportMode::Merge);
               if (!r.Accepted())
                   std::printf("refused: %s\n", qPrintable(r.Problems.value(0)));
           }));

    // The worst files: each as large as the limits allow, or just past them.
    constexpr int kMiB = 1024 * 1024;
    const QTemporaryDir dir;
    const QByteArray header = csv.left(csv.indexOf("\r\n") + 2);
    const QByteArray row = csv.mid(header.size(), csv.indexOf("\r\n", header.size()) + 2 - header.size());
    QByteArray repeated = header;
    while (repeated.size() + row.size() <= 4 * kMiB && repeated.count('\n') < 10000)
        repeated += row;
    Worst("One row repeated up to the limits", Write(dir, "repeated.csv", repeated));
    Worst("Blank lines past the row limit",
          Write(dir, "blank.csv", header + QByteArray(4 * kMiB - 100, '\n')));
    Worst("A file just past 4 MiB", Write(dir, "large.csv", header + QByteArray(4 * kMiB, 'x')));
    QByteArray wide = "Location" + QByteArray(",Comment").repeated(199) + "\r\n";
    const QByteArray wideRow = "x" + QByteArray(",c").repeated(199) + "\r\n";
    while (wide.size() + wideRow.size() <= 4 * kMiB && wide.count('\n') < 10000)
        wide += wideRow;
    Worst("200 columns, every row refused", Write(dir, "wide.csv", wide));
    Worst("A million columns",
          Write(dir, "columns.csv", "Location" + QByteArray(",Comment").repeated(500000)));
    Worst("One quoted cell of 4 MiB",
          Write(dir, "quoted.csv", "Location,Comment\r\n1,\"" + QByteArray(4 * kMiB - 40, 'a')));
    return 0;
}
