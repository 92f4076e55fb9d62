// Times the band chart of a full channel table (arranged and painted on a picture) and the
// whole programming sheet of it written as a PDF. Run by hand, from a release build: the chart
// should take at most 50 ms, the sheet at most 1 s.
#include "core/ModMain.h"
#include "core/ModPrintEnglish.h"
#include "report/BandChart.h"
#include "report/ProgrammingSheet.h"
#include "support/ChannelTableFixture.h"
#include "support/TempProgramFolder.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// The best of a few runs, in milliseconds: the others count what else the machine did.
double BestMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}
} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    TempProgramFolder folder;
    ModMain::PrepareConstants();
    ModPrintEnglish::InitPrintListCaptions();
    // Channels a plan's 12.5 kHz apart, so that labels and pairs are as many as they get.
    NewFullDocument(1, 45000000);
    for (ChannelRecord& r : Codeplug::ChannelTable)
        r.RxFreq = QStringLiteral("%1").arg(45000000 + r.ChannelNo * 1250, 9, 10, QLatin1Char('0'));

    QImage image(1200, 520, QImage::Format_RGB32);
    const double chart = BestMs(10, [&] {
        const BandChart::Model model = BandChart::FromWorkingCodeplug();
        const BandChart::Style style = BandChart::PaperStyle();
        QPainter painter(&image);
        BandChart::Paint(painter, model, BandChart::Arrange(model, image.rect(), style, &image), style);
    });
    QTemporaryDir dir;
    ProgrammingSheet::Sheet sheet;
    for (const ProgrammingSheet::ItemInfo& item : ProgrammingSheet::Items())
        sheet.items << item.item;
    const double pdf =
        BestMs(3, [&] { ProgrammingSheet::WritePdf(dir.filePath(QStringLiteral("s.pdf")), sheet, nullptr); });
    std::printf("band chart of 200 channels: %.1f ms (limit 50)\n", chart);
    std::printf("programming sheet of 200 channels as PDF: %.1f ms (limit 1000)\n", pdf);
    return chart <= 50 && pdf <= 1000 ? 0 : 1;
}
