// Times the check of a full codeplug of 200 channels: a realistic one (nothing to report) and
// one whose 200 channels all hold one frequency (every pair rule judges every pair, and each
// channel is a finding). Each should take less than 5 ms in the release build, so that the
// window can check as the user edits. Run by hand: build/release/bench_CodeplugCheck.
#include "check/CodeplugCheck.h"
#include "core/ModFunLang.h"
#include "support/CheckFixture.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Times {
    double median;
    double slowest;
    int findings;
};

Times Time(const CodeplugYaml::Document& document) {
    std::vector<double> runs;
    int findings = 0;
    for (int run = 0; run < 200; ++run) {
        QElapsedTimer t;
        t.start();
        findings = int(CodeplugCheck::Check(document).size());
        runs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    return {runs[runs.size() / 2], runs.back(), findings};
}

void Report(const char* what, Times t) {
    constexpr double kLimitMs = 5.0;
    std::printf("%s: %d findings, median %.3f ms, slowest %.3f ms (limit %.0f ms)%s\n", what, t.findings,
                t.median, t.slowest, kLimitMs, t.median < kLimitMs ? "" : "  TOO SLOW");
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    TempProgramFolder folder;
    ModFunLang::UseLanguage(1);
    CodeplugYaml::Document realistic = RealisticDocument(1);
    Report("realistic, 200 channels", Time(realistic));
    CodeplugYaml::Document alike = realistic;
    for (int n = 2; n <= 200; ++n) {
        ChannelRecord* c = ChannelOf(alike, n);
        c->RxFreq = ChannelOf(alike, 1)->RxFreq;
        c->Direction = 0;
        c->EncodeType = c->DecodeType = 0;
        c->OptSignal = 0;
        c->DtmfPttId = 0;
    }
    Report("200 channels on one frequency", Time(alike));
    return 0;
}
