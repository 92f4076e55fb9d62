#pragma once
// Reports the moment a program's first window has been shown and painted: prints the
// monotonic clock and the processor time the process has used so far, both in nanoseconds,
// and its peak resident memory in kilobytes, on one line, and ends the process at once (no
// shutdown work, no files written).
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

class FirstShowReporter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && !reported_) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                reported_ = true;
                // After the expose is handled: its paint has then been done and flushed.
                QTimer::singleShot(0, [] {
                    rusage usage{};
                    getrusage(RUSAGE_SELF, &usage);
                    std::printf("%lld %lld %ld\n", nanoseconds(CLOCK_MONOTONIC),
                                nanoseconds(CLOCK_PROCESS_CPUTIME_ID), usage.ru_maxrss);
                    std::fflush(stdout);
                    std::_Exit(0);
                });
            }
        }
        return false;
    }

private:
    static long long nanoseconds(clockid_t clock) {
        timespec ts{};
        clock_gettime(clock, &ts);
        return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    }
    bool reported_ = false;
};
