/*
 * Keeps a status display on standard error that can be erased and drawn again in place, by
 * remembering how many columns each printed line took. show() erases what is there and draws the
 * new parts; clear() moves the cursor up over the rows those lines now fill and erases to the end
 * of the screen; keep() leaves them and moves below. A SIGWINCH handler writes one byte into a
 * non-blocking pipe whose read end a QSocketNotifier watches, so the redraw runs in the event loop
 * and not inside the signal handler.
 */
#include "cli/CliLiveDisplay.h"

#include <QSocketNotifier>
#include <QTextStream>
#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace CliTerminal {
namespace {

// One pipe and one handler for the whole process; the first display made creates them and later
// displays reuse them.
int resizePipe[2] = {-1, -1};

// Writing one byte is all a signal handler may do here; if the pipe is full the write fails
// without blocking, and the bytes already waiting still cause a redraw.
void onResize(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(resizePipe[1], &byte, 1);
}

// Eighty columns when standard error is not a terminal or reports a width of zero.
int terminalWidth() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

bool wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The text cut to fit in `columns`.
QString fitted(const QString& text, int columns) {
    QString out;
    int used = 0;
    for (const char32_t c : text.toUcs4()) {
        const int w = wide(c) ? 2 : 1;
        // Stops at the first character that does not fit: with 5 columns, "ab中文" keeps a, b and 中
        // (4 columns), since 文 would make 6.
        if (used + w > columns)
            break;
        used += w;
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

} // namespace

int TerminalColumns(const QString& text) {
    int columns = 0;
    for (const char32_t c : text.toUcs4())
        columns += wide(c) ? 2 : 1;
    return columns;
}

LiveDisplay::LiveDisplay() {
    // The guard on resizePipe[0] makes only the first display create the pipe and install the
    // handler.
    if (resizePipe[0] < 0 && ::pipe(resizePipe) == 0) {
        for (const int fd : resizePipe)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        struct sigaction action {};
        action.sa_handler = onResize;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGWINCH, &action, nullptr);
    }
    if (resizePipe[0] >= 0) {
        m_resize = new QSocketNotifier(resizePipe[0], QSocketNotifier::Read, this);
        connect(m_resize, &QSocketNotifier::activated, this, [this] { resized(); });
    }
}

LiveDisplay::~LiveDisplay() = default;

void LiveDisplay::show(const QStringList& parts) {
    m_parts = parts;
    clear();
    draw();
}

void LiveDisplay::clear() {
    if (m_drawn.isEmpty())
        return;
    // The rows the lines take now: a terminal made narrower may have wrapped them.
    const int width = terminalWidth();
    int rows = 0;
    for (const int columns : m_drawn)
        rows += std::max(1, (columns + width - 1) / width);
    QTextStream err(stderr);
    // draw() ends without a newline, so the cursor is on the last row and only rows - 1 moves up
    // are needed.
    if (rows > 1)
        err << QStringLiteral("\033[%1A").arg(rows - 1);
    err << "\r\033[J" << Qt::flush;
    m_drawn.clear();
}

void LiveDisplay::keep() {
    if (m_drawn.isEmpty())
        return;
    QTextStream err(stderr);
    err << '\n' << Qt::flush;
    m_drawn.clear();
}

void LiveDisplay::draw() {
    if (m_parts.isEmpty())
        return;
    // The last column stays free: a line that fills it wraps on some terminals.
    const int width = terminalWidth() - 1;
    const QString one = m_parts.join(QStringLiteral("  |  "));
    const QStringList lines = TerminalColumns(one) <= width ? QStringList{one} : m_parts;
    QStringList shown;
    for (const QString& line : lines) {
        shown << fitted(line, width);
        m_drawn << TerminalColumns(shown.last());
    }
    QTextStream err(stderr);
    err << shown.join(QLatin1Char('\n')) << Qt::flush;
}

void LiveDisplay::resized() {
    char bytes[16];
    // Drains every byte, so several resizes in a row cause only one redraw.
    while (::read(resizePipe[0], bytes, sizeof bytes) > 0) {
    }
    // Nothing is drawn after clear() or keep(), so a resize then draws nothing.
    if (m_drawn.isEmpty())
        return;
    clear();
    draw();
}

} // namespace CliTerminal
