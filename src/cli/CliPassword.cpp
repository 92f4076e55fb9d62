#include "cli/CliPassword.h"

#include "core/ModFunLang.h"
#include "core/ModPreFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace CliPassword {
namespace {

// The password file as read, kept for the run: a pipe or /dev/stdin gives its line once, and a
// file changed during a line's run must not give its restarted ports another password.
struct FileRead {
    QString path;
    QString password;
};
std::optional<FileRead>& ReadOnce() {
    static std::optional<FileRead> read;
    return read;
}

} // namespace

bool Given(const CliCommands::Options& options, std::optional<QString>& password, QString& error) {
    password.reset();
    // Two passwords on the command line leave the user guessing which one the radio got.
    if (options.given.value(QStringLiteral("--password")).size() +
            options.given.value(QStringLiteral("--password-file")).size() >
        1) {
        error = ModFunLang::GetLangText(5680);
        return false;
    }
    if (options.flag(QStringLiteral("--password"))) {
        password = options.value(QStringLiteral("--password"));
        return true;
    }
    if (options.flag(QStringLiteral("--password-file"))) {
        const QString path = options.value(QStringLiteral("--password-file"));
        if (ReadOnce() && ReadOnce()->path == path) {
            password = ReadOnce()->password;
            return true;
        }
        // Opened without waiting for a writer: a pipe (<(...), /dev/stdin) gives its line once
        // written, a FIFO nobody writes gives none.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error = ModPreFile::FileReadErrorMessage(path, qt_error_string(errno));
            return false;
        }
        QFile file;
        file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        struct stat st {};
        // A file others may read is no secret: it is refused before its password is used.
        if (::fstat(fd, &st) != 0 || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
            error = ModFunLang::GetLangText(5631).arg(path);
            return false;
        }
        QByteArray line = file.readLine(4096);
        if (file.error() != QFileDevice::NoError) {
            error = ModPreFile::FileReadErrorMessage(path, file.errorString());
            return false;
        }
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // An empty file is most likely one not written yet, never a password.
        if (line.isEmpty()) {
            error = ModFunLang::GetLangText(5681).arg(path);
            return false;
        }
        password = QString::fromUtf8(line);
        ReadOnce() = FileRead{path, *password};
        return true;
    }
    if (qEnvironmentVariableIsSet(kEnvironment))
        password = qEnvironmentVariable(kEnvironment);
    return true;
}

std::optional<QString> Ask() {
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        return std::nullopt;
    termios saved{};
    const bool terminal = ::tcgetattr(tty, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= tcflag_t(~ECHO);
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    const QByteArray prompt = ModFunLang::GetLangText(5632).toUtf8() + ' ';
    QByteArray typed;
    if (terminal && ::write(tty, prompt.constData(), size_t(prompt.size())) >= 0) {
        char c = 0;
        ssize_t n = 0;
        while ((n = ::read(tty, &c, 1)) == 1 && c != '\n' && c != '\r' && typed.size() < 4096)
            typed += c;
        if (n < 0)
            typed.clear(); // Ctrl+C: no password
    }
    if (terminal) {
        ::tcsetattr(tty, TCSAFLUSH, &saved);
        (void)!::write(tty, "\n", 1);
    }
    ::close(tty);
    if (typed.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(typed);
}

void HandOver(CliCommands::Options& one, QProcessEnvironment& environment) {
    std::optional<QString> password;
    QString error; // the program checked the file before it started any port
    Given(one, password, error);
    one.given.remove(QStringLiteral("--password"));
    one.given.remove(QStringLiteral("--password-file"));
    if (password)
        environment.insert(QLatin1String(kEnvironment), *password);
}

} // namespace CliPassword
