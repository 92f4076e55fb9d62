// The live display on a terminal, of the programming line and of a command on several ports:
// two radios in progress fit its width, on one line or one line a radio, and are drawn again to
// the new width when it is resized.
#include "support/LineRun.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace LineRun;

namespace {

void setWidth(int fd, int columns) {
    winsize size{};
    size.ws_row = 40;
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(fd, TIOCSWINSZ, &size);
}

// The widest row of the live display the terminal was given in `bytes` (rows with a
// percentage): rows end at a line end, a carriage return or a cursor move.
QString widestRow(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    text.replace(QRegularExpression("\\x1b\\[[0-9;]*[A-Za-z]"), "\n").remove('\a'); // a bell takes no room
    QString widest;
    for (const QString& row : text.split(QRegularExpression("[\\r\\n]"))) {
        if (row.contains('%') && row.size() > widest.size())
            widest = row;
    }
    return widest;
}

} // namespace

class tst_CliLineLive : public QObject {
    Q_OBJECT

private slots:
    void fitsTheTerminal_data() {
        QTest::addColumn<bool>("watch");
        QTest::newRow("line") << true;
        QTest::newRow("several ports") << false;
    }
    void fitsTheTerminal() {
        QFETCH(bool, watch);
        auto a = Box({{"SN0001", 1}});
        auto b = Box({{"SN0002", 1}});
        for (RadioBox* box : {a.get(), b.get()})
            box->sim.byteMs = 3;
        int master = -1, terminal = -1;
        QVERIFY(::openpty(&master, &terminal, nullptr, nullptr, nullptr) == 0);
        setWidth(master, 100);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        QByteArray before, after;
        bool resized = false;
        QSocketNotifier reader(master, QSocketNotifier::Read);
        connect(&reader, &QSocketNotifier::activated, this, [&] {
            char bytes[4096];
            ssize_t n;
            while ((n = ::read(master, bytes, sizeof bytes)) > 0)
                (resized ? after : before).append(bytes, n);
        });
        QProcess line;
        line.setProcessEnvironment(CliEnvironment());
        line.setChildProcessModifier([terminal] { ::dup2(terminal, STDERR_FILENO); });
        QStringList arguments{"write", "--port", a->device(), "--port", b->device(), kTemplate1};
        if (watch)
            arguments.insert(1, "--watch");
        line.start(CliProgram(), arguments);
        QVERIFY(line.waitForStarted());
        ::close(terminal);
        // Both ports in progress: the live display shows them side by side.
        QTRY_VERIFY_WITH_TIMEOUT(a->sim.countOf('W') > 3 && b->sim.countOf('W') > 3, RadioSim::kHangMs);
        resized = true;
        setWidth(master, 40);
        ::kill(pid_t(line.processId()), SIGWINCH);
        // What was on its way at the old width is not judged.
        QTest::qWait(300);
        after.clear();
        QTRY_VERIFY2_WITH_TIMEOUT(after.contains("writing"), (before + "\n---\n" + after).constData(),
                                  RadioSim::kHangMs);
        if (watch) {
            QTRY_VERIFY_WITH_TIMEOUT(a->isEmpty() && b->isEmpty(), RadioSim::kHangMs);
            ::kill(pid_t(line.processId()), SIGINT);
        }
        // The radios answer while it runs to its end.
        QTRY_VERIFY_WITH_TIMEOUT(line.state() == QProcess::NotRunning, RadioSim::kHangMs);
        QCOMPARE(line.exitCode(), 0);
        ::close(master);
        QVERIFY2(before.contains("writing"), before.constData());
        // Both ports on one line while they fit in 100 columns; one line each, cut to the
        // width, once the terminal is 40 columns wide.
        QVERIFY2(widestRow(before).size() < 100, qPrintable(widestRow(before)));
        QVERIFY2(widestRow(after).size() < 40, qPrintable(widestRow(after)));
    }
};

QTEST_MAIN(tst_CliLineLive)
#include "tst_CliLineLive.moc"
