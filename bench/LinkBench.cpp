// Full read and full write of 200 channels against the simulated radio on a line paced
// like 9600 baud 8N1 (1.042 ms a byte each way, the cable's echo included). Prints the
// session time over the time the bytes need on the wire.
#include "core/Codeplug.h"
#include "link/ModCommFun.h"
#include "link/widgets/LinkDialogs.h"
#include "platform/MessageBox.h"
#include "support/LinkFixture.h"
#include "support/RadioSim.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace Codeplug;

namespace {
constexpr double kByteMs = 10.0 / 9600.0 * 1000.0; // start, 8 data bits, stop

void fillChannels() {
    ChannelCount = 0;
    for (int n = 1; n <= 203; ++n) {
        ChannelRecord r;
        r.ChannelNo = Integer(n);
        r.Used = 1;
        r.RxFreq = QStringLiteral("0%1").arg(47600000 + n * 1250, 8, 10, QLatin1Char('0'));
        ChannelTable[size_t(ChannelCount++)] = r;
    }
}

// Runs one command; the session runs from the confirmation's answer to the result message.
double run(RadioSim& radio, void (*command)(QObject*), const char* name) {
    QElapsedTimer clock;
    qint64 start = 0, end = 0;
    MessageBox::setResponder(
        [&](const QString&, MessageBox::Buttons buttons, MessageBox::Icon, const QString&) {
            if (buttons == MessageBox::Buttons::OkCancel)
                start = clock.nsecsElapsed();
            else
                end = clock.nsecsElapsed();
            return MessageBox::Answer::Ok;
        });
    const qint64 outBefore = radio.bytesOut;
    clock.start();
    command(nullptr);
    const double sessionMs = double(end - start) / 1e6;
    const double wireMs = double(radio.bytesOut - outBefore) * kByteMs;
    const double ratio = sessionMs / wireMs;
    std::printf("%-6s session %8.1f ms  wire %8.1f ms  (%lld bytes from the radio)  ratio %.4f\n", name,
                sessionMs, wireMs, static_cast<long long>(radio.bytesOut - outBefore), ratio);
    return ratio;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LinkDialogs::Install();
    TempProgramFolder folder;
    ResetLinkState();
    RadioSim radio;
    radio.byteMs = kByteMs;
    ConnectRadio(radio);
    fillChannels();
    const double write = run(radio, &ModCommFun::StartWrite, "write");
    const double read = run(radio, &ModCommFun::StartRead, "read");
    const bool ok = write <= 1.05 && read <= 1.05 && ChannelCount == 203;
    std::printf("%s (target: at most 1.05)\n", ok ? "within target" : "OVER TARGET");
    return ok ? 0 : 1;
}
