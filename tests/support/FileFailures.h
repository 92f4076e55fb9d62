#pragma once
// Ways to make a file operation fail for real, whoever runs the test (root ignores
// permissions), and the words the system gives for it.
#include <QString>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

// The system's words for an error number, as the program's file messages quote them.
inline QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// While one lives, a file cannot grow past the given size: a write stops part way, as on a
// full disk, and fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit small = previous_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
};
